#include "snapshot/png_encoder_win32.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_gdi.h"
#include "snapshot/png_file.h"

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
  Win32FileSystem fs;
  return ReplaceFileFromStream(fs, fileName, write);
}

bool SaveToFile(const PngEncoder& encoder, const std::string& fileName) {
  Win32FileSystem fs;
  return SavePngFile(fs, encoder, fileName);
}

}  // namespace kembro
