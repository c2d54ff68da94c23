#include "snapshot/png_encoder_win32.h"

#include <cstring>
#include <memory>

#include "platform/win32/scoped_gdi.h"
#include "platform/win32/scoped_win32.h"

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

// Writes to a file that it creates on the first write.
class FileSink : public PngSink {
 public:
  explicit FileSink(const std::string& fileName) : fileName_(fileName) {}

  bool Write(const uint8_t* data, size_t size) override {
    if (!file_) {
      file_.Reset(CreateFileA(fileName_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file_) return false;
    }
    while (size > 0) {
      const DWORD piece = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
      DWORD written = 0;
      if (!WriteFile(file_.get(), data, piece, &written, nullptr) || written == 0) return false;
      data += written;
      size -= written;
    }
    return true;
  }

  // Closes and deletes the file, if it was created.
  void Discard() {
    if (!file_) return;
    file_.Reset();
    DeleteFileA(fileName_.c_str());
  }

 private:
  std::string fileName_;
  ScopedFileHandle file_;
};

}  // namespace

void TakeBitmap(PngEncoder& encoder, HBITMAP bitmap) {
  BITMAP description{};
  if (GetObjectType(bitmap) != OBJ_BITMAP ||
      GetObjectA(bitmap, sizeof description, &description) == 0) {
    encoder.Clear();
    return;
  }
  const LONG width = description.bmWidth;
  const LONG height = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
  if (width <= 0 || height <= 0) {
    encoder.Clear();
    return;
  }
  std::unique_ptr<DibSectionMemory> copy = DibSectionMemory::Make(width, height);
  if (!copy) {
    encoder.Clear();
    return;
  }
  {
    // GetDIBits converts every depth to the copy's 24 bits, rows bottom-up from row 0.
    ScopedMemoryDC dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info = Bottom24(width, height);
    GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), copy->Bytes(), &info, DIB_RGB_COLORS);
  }
  encoder.TakeImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height), std::move(copy));
}

void SaveToFile(const PngEncoder& encoder, const std::string& fileName) {
  FileSink sink(fileName);
  if (!encoder.SaveToStream(sink)) sink.Discard();
}

}  // namespace kembro
