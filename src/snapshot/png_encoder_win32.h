// The Windows half of the PNG encoder: the image copy from a GDI bitmap, and the file.
#pragma once

#include <windows.h>

#include <string>

#include "snapshot/png_encoder.h"

namespace kembro {

// Replaces the encoder's chunk list and image copy with the pixels of `bitmap` (a DDB or a
// DIB section, normally of 16, 24 or 32 bits per pixel; GDI converts any depth). The copy
// is a zero-filled bottom-up 24-bit DIB section of the bitmap's size, made with a memory
// device context compatible with the screen and owned by the encoder with that context;
// GetDIBits fills it. The bitmap itself is only read, and stays the caller's. A handle that
// is not a bitmap, an empty bitmap, or a copy that cannot be made leaves the encoder empty.
void TakeBitmap(PngEncoder& encoder, HBITMAP bitmap);

// Writes the encoder's PNG to `fileName`, opened by CreateFileA for GENERIC_WRITE, shared for
// reading only, CREATE_ALWAYS (an existing file is replaced), normal attributes. The file is
// created with the first byte, so an empty encoder or a compressor that cannot start leaves
// an existing file as it was and creates none; a failure after that (a write or zlib error)
// deletes the incomplete file. Nothing is reported.
void SaveToFile(const PngEncoder& encoder, const std::string& fileName);

}  // namespace kembro
