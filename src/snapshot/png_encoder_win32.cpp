#include "snapshot/png_encoder_win32.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

// The description of a bottom-up 24-bit uncompressed DIB of width × height pixels.
BITMAPINFO Bottom24(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// An image copy in a DIB section, with the memory device context it was made with.
class DibSectionMemory : public ImageMemory {
 public:
  // A zero-filled copy of width × height pixels, or null when GDI cannot make one.
  static std::unique_ptr<DibSectionMemory> Make(LONG width, LONG height) {
    ScopedMemoryDC dc(CreateCompatibleDC(nullptr));
    if (!dc) return nullptr;
    BITMAPINFO info = Bottom24(width, height);
    void* bits = nullptr;
    ScopedBitmap section(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || bits == nullptr) return nullptr;
    std::memset(bits, 0, static_cast<size_t>(BytesPerRow(static_cast<uint32_t>(width))) *
                             static_cast<size_t>(height));
    return std::unique_ptr<DibSectionMemory>(
        new DibSectionMemory(std::move(dc), std::move(section), static_cast<uint8_t*>(bits)));
  }
  uint8_t* Bytes() override { return bits_; }

 private:
  DibSectionMemory(ScopedMemoryDC dc, ScopedBitmap section, uint8_t* bits)
      : dc_(std::move(dc)), section_(std::move(section)), bits_(bits) {}
  ScopedMemoryDC dc_;  // destroyed after the section
  ScopedBitmap section_;
  uint8_t* bits_;
};

// Creates the temporary file for a replace of `target`, under the fresh sibling name that every
// replacing writer uses (FreshTemporaryName). CREATE_NEW never opens a file that is there,
// so a file that took the name meanwhile is not written to either.
ScopedFileHandle CreateFreshFile(const std::string& target, std::string& name) {
  Win32FileSystem fs;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<std::string> fresh = FreshTemporaryName(fs, target);
    if (!fresh) break;
    ScopedFileHandle file(CreateFileW(Utf8ToWide(*fresh).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      name = *fresh;
      return file;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  name.clear();
  return ScopedFileHandle();
}

// Writes into a sibling temporary file, which it creates on the first write; Commit moves it
// over the target in one step. A temporary file that was not committed is deleted, so the
// folder holds either the old file or the complete new one, and nothing else.
class ReplacingFileSink : public PngSink {
 public:
  explicit ReplacingFileSink(const std::string& fileName) : fileName_(fileName) {}
  ~ReplacingFileSink() override { Discard(); }
  ReplacingFileSink(const ReplacingFileSink&) = delete;
  ReplacingFileSink& operator=(const ReplacingFileSink&) = delete;

  bool Write(const uint8_t* data, size_t size) override {
    if (!file_) {
      if (failed_ || !Replaceable()) return Fail();
      file_ = CreateFreshFile(fileName_, temporary_);
      if (!file_) return Fail();
    }
    while (size > 0) {
      const DWORD piece = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
      DWORD written = 0;
      if (!WriteFile(file_.get(), data, piece, &written, nullptr) || written == 0) return Fail();
      data += written;
      size -= written;
    }
    return true;
  }

  // Flushes the temporary file to the disk, closes it and puts it in the target's place. True
  // when the target now holds everything written.
  bool Commit() {
    if (!file_ || failed_) return false;
    const bool flushed = FlushFileBuffers(file_.get()) != 0;
    file_.Reset();
    // The target is looked at again: it may have changed while the picture was written.
    if (!flushed || !Replaceable() ||
        !MoveFileExW(Utf8ToWide(temporary_).c_str(), Utf8ToWide(fileName_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return Fail();
    }
    temporary_.clear();
    return true;
  }

 private:
  // A missing target, or a file that is not read-only. Windows refuses to move over a
  // read-only file and Wine does not; refusing here keeps the user's protection on both.
  bool Replaceable() const {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(fileName_).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
  }
  bool Fail() {
    failed_ = true;
    Discard();
    return false;
  }
  void Discard() {
    file_.Reset();
    if (!temporary_.empty()) DeleteFileW(Utf8ToWide(temporary_).c_str());
    temporary_.clear();
  }

  std::string fileName_;
  std::string temporary_;  // the temporary file's path while it exists
  ScopedFileHandle file_;
  bool failed_ = false;
};

}  // namespace

void TakeBitmap(PngEncoder& encoder, HBITMAP bitmap) {
  BITMAP description{};
  if (GetObjectType(bitmap) != OBJ_BITMAP || GetObjectW(bitmap, sizeof description, &description) == 0) {
    encoder.Clear();
    return;
  }
  const LONG height = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
  TakeBitmapPixels(encoder, bitmap, description.bmWidth, height);
}

void TakeBitmapPixels(PngEncoder& encoder, HBITMAP bitmap, LONG width, LONG height) {
  encoder.Clear();
  if (width <= 0 || height <= 0) return;
  std::unique_ptr<DibSectionMemory> copy = DibSectionMemory::Make(width, height);
  if (!copy) return;
  // GetDIBits converts every depth to the copy's 24 bits, rows bottom-up from row 0. A copy
  // of fewer rows than the picture has (a handle that died, a bitmap it cannot read) is no
  // picture of the bitmap.
  ScopedMemoryDC dc(CreateCompatibleDC(nullptr));
  BITMAPINFO info = Bottom24(width, height);
  if (!dc ||
      GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), copy->Bytes(), &info, DIB_RGB_COLORS) != height) {
    return;
  }
  dc.Reset();
  encoder.TakeImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height), std::move(copy));
}

bool ReplaceFileFromStream(const std::string& fileName, const std::function<bool(PngSink&)>& write) {
  ReplacingFileSink sink(fileName);
  return write(sink) && sink.Commit();
}

bool SaveToFile(const PngEncoder& encoder, const std::string& fileName) {
  return ReplaceFileFromStream(fileName, [&encoder](PngSink& sink) { return encoder.SaveToStream(sink); });
}

}  // namespace kembro
