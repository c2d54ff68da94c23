// Round trip through the PNG encoder and libpng: the first three bytes choose the size
// (width 1 to 400, height 1 to 64), the rest, repeated, are the bitmap's bytes including its
// row padding. The file must decode to exactly the pixels, with its IDAT chunks cut at 65535
// bytes and the standard IEND at its end.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "snapshot/png_encoder.h"

namespace {

using kembro::fuzz::Check;

uint32_t Big32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint32_t width = 1 + (uint32_t{data[0]} | uint32_t{data[1]} << 8) % 400;
  const uint32_t height = 1 + data[2] % 64;
  data += 3;
  size -= 3;

  const size_t stride = static_cast<size_t>(kembro::BytesPerRow(width));
  std::vector<uint8_t> rows(stride * height, 0);
  for (size_t i = 0; size > 0 && i < rows.size(); ++i) rows[i] = data[i % size];

  kembro::PngEncoder encoder;
  Check(encoder.TakePixels(width, height, rows.data()));
  std::vector<uint8_t> file;
  kembro::VectorPngSink sink(file);
  Check(encoder.SaveToStream(sink));

  // Chunk layout: IHDR, IDAT of 65535 bytes but the last (1 to 65535), IEND.
  size_t at = 8;
  std::vector<uint32_t> idat;
  Check(file.size() > at + 25 && Big32(&file[at]) == 13 && std::memcmp(&file[at + 4], "IHDR", 4) == 0);
  at += 25;
  while (at + 12 <= file.size() && std::memcmp(&file[at + 4], "IDAT", 4) == 0) {
    idat.push_back(Big32(&file[at]));
    at += 12 + size_t{idat.back()};
  }
  Check(!idat.empty());
  for (size_t i = 0; i + 1 < idat.size(); ++i) Check(idat[i] == 65535);
  Check(idat.back() >= 1 && idat.back() <= 65535);
  static const uint8_t kIend[12] = {0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  Check(at + 12 == file.size() && std::memcmp(&file[at], kIend, 12) == 0);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Check(png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0);
  Check(image.width == width && image.height == height);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  Check(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* bgr = &rows[(height - 1 - y) * stride];  // the top row is last in memory
    const uint8_t* decoded = &rgb[size_t{y} * width * 3];
    for (uint32_t x = 0; x < width; ++x) {
      Check(decoded[x * 3] == bgr[x * 3 + 2] && decoded[x * 3 + 1] == bgr[x * 3 + 1] &&
            decoded[x * 3 + 2] == bgr[x * 3]);
    }
  }
  return 0;
}
