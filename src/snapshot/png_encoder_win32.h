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

// Writes the encoder's PNG to `fileName` through ReplaceFileFromStream. True only when the
// file now holds the whole picture.
bool SaveToFile(const PngEncoder& encoder, const std::string& fileName);

// Replaces `fileName` (UTF-8, opened by its wide name) with the byte stream that `write` sends to the sink it is handed;
// `write` returns whether the whole stream was sent. The bytes go to a temporary file under a
// fresh sibling name (FreshTemporaryName; created with the first byte, opened for writing and
// shared for reading only), which is flushed and then moved over `fileName` in one step
// (MoveFileExW, replacing, write-through). The file of that name thus holds either its old
// bytes or the whole new stream, never a part: a stream that sends nothing or breaks off, a
// failed write, a read-only file or a folder of that name, or a file another program holds
// open (the move is refused) leaves it exactly as it was, and the temporary file is deleted.
// No other file is ever opened for writing. True only when the file was replaced or created.
bool ReplaceFileFromStream(const std::string& fileName, const std::function<bool(PngSink&)>& write);

}  // namespace kembro
