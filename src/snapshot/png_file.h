// The PNG encoder's file, over the FileSystem seam: the byte stream goes through the one
// replace of the file helpers (FileReplacement, platform/file_helpers.h), so that a picture is
// written, refused and faulted exactly as every other file the program replaces. Portable; the
// Windows half (SaveToFile, png_encoder_win32.h) runs it on the Win32 file system.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "snapshot/png_encoder.h"

namespace kembro {

// Replaces `fileName` with the byte stream that `write` sends to the sink it is handed; `write`
// returns whether the whole stream was sent. Before the first byte the file of that name is
// looked at: a read-only file or a folder is not replaced, and no temporary file is made for
// it. The bytes then go to a temporary file under a fresh sibling name, created with the first
// byte, which is flushed and moved over `fileName` in one step. The file of that name thus
// holds either its old bytes or the whole new stream, never a part: a stream that sends nothing
// or breaks off, a failed write, a refused move (a file another program holds open, a file made
// read-only meanwhile) leaves it exactly as it was, and the temporary file is deleted. No other
// file is ever opened for writing. True only when the file was replaced or created.
bool ReplaceFileFromStream(FileSystem& fs, const std::string& fileName, const std::function<bool(PngSink&)>& write);

// Writes the encoder's PNG to `fileName` through ReplaceFileFromStream: nothing for an empty
// encoder. True only when the file now holds the whole picture.
bool SavePngFile(FileSystem& fs, const PngEncoder& encoder, const std::string& fileName);

}  // namespace kembro
