// The Windows half of the PNG encoder: the image copy from a GDI bitmap, and the file.
#pragma once

#include <windows.h>

#include <functional>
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

// TakeBitmap after its first step, for a bitmap that GetObjectW described as width × height
// pixels: empties the encoder, makes the image copy and fills it from `bitmap`. A copy that
// cannot be made, or that GetDIBits does not fill with all its rows (the handle died after it
// was described, the bitmap has fewer rows), leaves the encoder empty.
void TakeBitmapPixels(PngEncoder& encoder, HBITMAP bitmap, LONG width, LONG height);

// Writes the encoder's PNG to `fileName` (UTF-8, opened by its wide name): SavePngFile
// (png_file.h) on the Win32 file system. True only when the file now holds the whole picture.
bool SaveToFile(const PngEncoder& encoder, const std::string& fileName);

// ReplaceFileFromStream (png_file.h) on the Win32 file system: the temporary file is created
// with CREATE_NEW, opened for writing and shared for reading only, flushed, and moved over
// `fileName` with MoveFileExW (replacing, write-through); a file another program holds open
// is thus left as it was.
bool ReplaceFileFromStream(const std::string& fileName, const std::function<bool(PngSink&)>& write);

}  // namespace kembro
