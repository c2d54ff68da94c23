#include "snapshot/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/png_reader.h"

namespace kembro {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const PngEncoder& encoder) {
  Bytes out;
  VectorPngSink sink(out);
  EXPECT_TRUE(encoder.SaveToStream(sink));
  return out;
}

Bytes Encode(const RgbPicture& picture) {
  PngEncoder encoder;
  EXPECT_TRUE(encoder.TakePixels(picture.width, picture.height, ToBottomUpBgr(picture).data()));
  return Encode(encoder);
}

// Decodes with libpng, the reference decoder; empty on any libpng error.
RgbPicture DecodeWithLibpng(const Bytes& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbPicture picture;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
  return RgbPicture{image.width, image.height, std::move(rgb)};
}

struct ChunkHead {
  std::string type;
  uint32_t length;
};

// Types and lengths of the chunks, walking the length fields only.
std::vector<ChunkHead> ChunkHeads(const Bytes& file) {
  std::vector<ChunkHead> heads;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                            uint32_t{file[at + 2]} << 8 | file[at + 3];
    heads.push_back({std::string(reinterpret_cast<const char*>(&file[at + 4]), 4), length});
    at += 12 + size_t{length};
  }
  return heads;
}

size_t CompressedStreamSize(const Bytes& file) {
  size_t total = 0;
  for (const ChunkHead& head : ChunkHeads(file)) {
    if (head.type == "IDAT") total += head.length;
  }
  return total;
}

// Everything a file of this encoder must be, for a picture of `width` × `height`: signature,
// IHDR (13 bytes, 8-bit truecolour, no interlace), IDAT chunks of 65535 bytes but the last
// (1 to 65535), the exact IEND, correct CRCs, a zlib stream starting 78 DA that is byte for
// byte zlib's own at level 7 over the scanlines, and every scanline Sub-filtered with exactly
// 1 + width × 3 bytes.
void ExpectWellFormed(const Bytes& file, uint32_t width, uint32_t height) {
  const PngFile png = ReadPng(file);
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_GE(png.chunks.size(), 3u);
  EXPECT_EQ(png.chunks.front().type, "IHDR");
  EXPECT_EQ(png.chunks.front().length, 13u);
  EXPECT_EQ(png.chunks.back().type, "IEND");
  for (size_t i = 1; i + 1 < png.chunks.size(); ++i) {
    SCOPED_TRACE("chunk " + std::to_string(i));
    EXPECT_EQ(png.chunks[i].type, "IDAT");
    if (i + 2 < png.chunks.size()) {
      EXPECT_EQ(png.chunks[i].length, 65535u);
    } else {
      EXPECT_GE(png.chunks[i].length, 1u);
      EXPECT_LE(png.chunks[i].length, 65535u);
    }
  }
  EXPECT_EQ(png.width, width);
  EXPECT_EQ(png.height, height);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, 2);
  EXPECT_EQ(png.compressionMethod, 0);
  EXPECT_EQ(png.filterMethod, 0);
  EXPECT_EQ(png.interlaceMethod, 0);
  ASSERT_GE(png.zlibStream.size(), 2u);
  EXPECT_EQ(png.zlibStream[0], 0x78);
  EXPECT_EQ(png.zlibStream[1], 0xDA);
  const size_t stored = 1 + size_t{width} * 3;
  for (uint32_t y = 0; y < height; ++y) {
    if (png.scanlines[y * stored] != 1) {
      ADD_FAILURE() << "scanline " << y << " has filter type " << int{png.scanlines[y * stored]};
      break;
    }
  }
  // zlib's default parameters at level 7 (15 window bits, memory level 8, default strategy)
  // decide every byte of the stream, not only its first two.
  uLongf bound = compressBound(static_cast<uLong>(png.scanlines.size()));
  Bytes expected(bound);
  ASSERT_EQ(compress2(expected.data(), &bound, png.scanlines.data(),
                      static_cast<uLong>(png.scanlines.size()), 7),
            Z_OK);
  expected.resize(bound);
  EXPECT_TRUE(png.zlibStream == expected) << "the stream is not zlib's at level 7";
  const Bytes iend = {0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  ASSERT_GE(file.size(), iend.size());
  EXPECT_EQ(Bytes(file.end() - 12, file.end()), iend);
}

std::string SourceRoot() {
  std::string path = __FILE__;  // <root>/tests/unit/snapshot/png_encoder_test.cpp
  for (int up = 0; up < 4; ++up) path.erase(path.find_last_of("/\\"));
  return path;
}

TEST(PngEncoderTest, FilesDecodeToTheInputPixels) {
  struct Case {
    const char* name;
    uint32_t width, height;
  };
  const Case cases[] = {
      {"1x1", 1, 1},         {"one pixel wide", 1, 9},  {"one row", 9, 1},
      {"width 2", 2, 5},     {"width 3", 3, 7},         {"width 4", 4, 3},
      {"width 5", 5, 1},     {"width 6", 6, 3},         {"width 7", 7, 11},
      {"width 23", 23, 3},   {"width 24", 24, 5},       {"width 25", 25, 3},
      {"width 26", 26, 3},   {"width 39", 39, 3},       {"width 40", 40, 3},
      {"width 101", 101, 7}, {"1920x1080 noise", 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbPicture picture = NoisePicture(c.width, c.height, c.width * 131 + c.height);
    const Bytes file = Encode(picture);
    ExpectWellFormed(file, c.width, c.height);
    const RgbPicture decoded = DecodeWithLibpng(file);
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_TRUE(decoded.rgb == picture.rgb) << "pixels differ";
  }
}

TEST(PngEncoderTest, PageScreenshotDecodesToTheSamePixels) {
  const Bytes fixture = ReadFileBytes(SourceRoot() + "/bench/fixtures/png/page.png");
  ASSERT_FALSE(fixture.empty());
  const RgbPicture page = DecodeWithLibpng(fixture);
  ASSERT_EQ(page.width, 1920u);
  ASSERT_EQ(page.height, 1080u);
  const Bytes file = Encode(page);
  ExpectWellFormed(file, page.width, page.height);
  EXPECT_TRUE(DecodeWithLibpng(file).rgb == page.rgb) << "pixels differ";
}

// The scanlines as stored before compression: top row first, the filter byte 1, then red,
// green, blue differences; the padding of the bitmap's rows never appears.
TEST(PngEncoderTest, ScanlinesAreTopRowFirstSubFilteredRgb) {
  struct Case {
    const char* name;
    uint32_t width, height;
    Bytes bottomUpBgr;  // rows padded to 4 bytes, padding 0xEE
    Bytes scanlines;
  };
  const Case cases[] = {
      {"bottom row blue, top row red", 1, 2,
       {0xFF, 0x00, 0x00, 0xEE, 0x00, 0x00, 0xFF, 0xEE},
       {1, 0xFF, 0x00, 0x00, 1, 0x00, 0x00, 0xFF}},
      {"one pixel wide rows are stored unchanged", 1, 1, {30, 20, 10, 0xEE}, {1, 10, 20, 30}},
      {"each byte minus the same channel to its left, modulo 256", 3, 1,
       {30, 20, 10, 40, 18, 15, 0, 255, 1, 0xEE, 0xEE, 0xEE},
       {1, 10, 20, 30, 5, 254, 10, 242, 237, 216}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngEncoder encoder;
    ASSERT_TRUE(encoder.TakePixels(c.width, c.height, c.bottomUpBgr.data()));
    const PngFile png = ReadPng(Encode(encoder));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.scanlines, c.scanlines);
  }
}

TEST(PngEncoderTest, WriteChunkLaysOutLengthTypeDataAndCrc) {
  Bytes iend;
  VectorPngSink iendSink(iend);
  ASSERT_TRUE(PngEncoder::WriteChunk(iendSink, "IEND", nullptr, 0));
  EXPECT_EQ(iend, (Bytes{0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));

  // Lengths around the sixteen-byte steps of the CRC, against zlib's CRC-32.
  for (size_t size : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 65535u}) {
    SCOPED_TRACE(size);
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    Bytes chunk;
    VectorPngSink sink(chunk);
    ASSERT_TRUE(PngEncoder::WriteChunk(sink, "tEsT", data.data(), data.size()));
    ASSERT_EQ(chunk.size(), size + 12);
    EXPECT_EQ(chunk[0] << 24 | chunk[1] << 16 | chunk[2] << 8 | chunk[3], static_cast<int>(size));
    EXPECT_EQ(std::string(chunk.begin() + 4, chunk.begin() + 8), "tEsT");
    EXPECT_TRUE(std::equal(data.begin(), data.end(), chunk.begin() + 8));
    const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(size + 4)));
    const uint8_t* tail = &chunk[size + 8];
    EXPECT_EQ(uint32_t{tail[0]} << 24 | uint32_t{tail[1]} << 16 | uint32_t{tail[2]} << 8 | tail[3], crc);
  }
}

// A picture of noise whose first `zeros` bytes (top row first, red-green-blue) are zero:
// each zero byte shortens the compressed stream by about one byte, which lets a search hit a
// stream size exactly.
RgbPicture PictureWithStreamSize(size_t target) {
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    const RgbPicture noise = NoisePicture(64, 360, seed);
    auto withZeros = [&noise](size_t zeros) {
      RgbPicture picture = noise;
      std::fill_n(picture.rgb.begin(), zeros, uint8_t{0});
      return picture;
    };
    auto streamSize = [&](size_t zeros) { return CompressedStreamSize(Encode(withZeros(zeros))); };
    // The fewest zeros that bring the stream down to the target or below.
    size_t low = 0, high = noise.rgb.size();
    if (streamSize(low) <= target) continue;
    while (high - low > 1) {
      const size_t mid = (low + high) / 2;
      (streamSize(mid) <= target ? high : low) = mid;
    }
    for (size_t zeros = high > 32 ? high - 32 : 0; zeros < high + 32; ++zeros) {
      if (streamSize(zeros) == target) return withZeros(zeros);
    }
  }
  ADD_FAILURE() << "no picture found with a stream of " << target << " bytes";
  return {};
}

TEST(PngEncoderTest, CompressedStreamIsCutIntoIdatChunksOf65535Bytes) {
  struct Case {
    size_t streamSize;
    std::vector<uint32_t> idatLengths;
  };
  const Case cases[] = {
      {65534, {65534}},
      {65535, {65535}},
      {65536, {65535, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streamSize);
    const RgbPicture picture = PictureWithStreamSize(c.streamSize);
    ASSERT_GT(picture.width, 0u);
    const Bytes file = Encode(picture);
    std::vector<uint32_t> idat;
    for (const ChunkHead& head : ChunkHeads(file)) {
      if (head.type == "IDAT") idat.push_back(head.length);
    }
    EXPECT_EQ(idat, c.idatLengths);
    ExpectWellFormed(file, picture.width, picture.height);
    EXPECT_TRUE(DecodeWithLibpng(file).rgb == picture.rgb);
  }
}

TEST(PngEncoderTest, EmptyOrOversizedPicturesWriteNothing) {
  struct Case {
    const char* name;
    uint32_t width, height;
  };
  const Case cases[] = {
      {"zero width", 0, 5},
      {"zero height", 5, 0},
      {"zero both", 0, 0},
      {"wider than PNG allows", 0x80000000u, 1},
      {"taller than PNG allows", 1, 0x80000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngEncoder encoder;
    ASSERT_TRUE(encoder.TakePixels(2, 2, ToBottomUpBgr(NoisePicture(2, 2, 1)).data()));
    encoder.TakeImage(c.width, c.height, HeapImageMemory::Make(64));
    EXPECT_TRUE(encoder.empty());
    Bytes out;
    VectorPngSink sink(out);
    EXPECT_FALSE(encoder.SaveToStream(sink));
    EXPECT_TRUE(out.empty());
  }
  PngEncoder fresh;
  Bytes out;
  VectorPngSink sink(out);
  EXPECT_FALSE(fresh.SaveToStream(sink));
  EXPECT_FALSE(fresh.TakePixels(0, 3, nullptr));
  EXPECT_TRUE(out.empty());
}

TEST(PngEncoderTest, TakingAPictureReplacesTheLastAndSavingLeavesItUnchanged) {
  const RgbPicture first = NoisePicture(5, 4, 1);
  const RgbPicture second = NoisePicture(3, 6, 2);
  PngEncoder encoder;
  ASSERT_TRUE(encoder.TakePixels(first.width, first.height, ToBottomUpBgr(first).data()));
  ASSERT_TRUE(encoder.TakePixels(second.width, second.height, ToBottomUpBgr(second).data()));
  const Bytes once = Encode(encoder);
  EXPECT_EQ(Encode(encoder), once);
  ExpectWellFormed(once, second.width, second.height);
  EXPECT_TRUE(DecodeWithLibpng(once).rgb == second.rgb);
  EXPECT_EQ(once, Encode(second));
}

// zlib's memory: fails from the `failFrom`-th allocation on.
struct FailingAllocator {
  int calls = 0;
  int failFrom = 1;
  static void* Alloc(void* opaque, unsigned items, unsigned size) {
    auto* self = static_cast<FailingAllocator*>(opaque);
    if (++self->calls >= self->failFrom) return nullptr;
    return std::calloc(items, size);
  }
  static void Free(void*, void* address) { std::free(address); }
};

TEST(PngEncoderTest, CompressorThatCannotStartWritesNothing) {
  for (int failFrom : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(failFrom);
    FailingAllocator allocator;
    allocator.failFrom = failFrom;
    PngEncoder encoder;
    ASSERT_TRUE(encoder.TakePixels(4, 4, ToBottomUpBgr(NoisePicture(4, 4, 3)).data()));
    encoder.SetZlibMemory({FailingAllocator::Alloc, FailingAllocator::Free, &allocator});
    Bytes out;
    VectorPngSink sink(out);
    EXPECT_FALSE(encoder.SaveToStream(sink));
    EXPECT_TRUE(out.empty());
  }
}

// Accepts writes until the `failAt`-th, which fails; counts every call.
class FailingSink : public PngSink {
 public:
  explicit FailingSink(size_t failAt) : failAt_(failAt) {}
  bool Write(const uint8_t*, size_t) override { return ++calls_ != failAt_; }
  size_t calls() const { return calls_; }

 private:
  size_t failAt_;
  size_t calls_ = 0;
};

TEST(PngEncoderTest, FailedWriteStopsTheEncoder) {
  PngEncoder encoder;
  const RgbPicture picture = NoisePicture(250, 200, 4);  // three IDAT chunks
  ASSERT_TRUE(encoder.TakePixels(picture.width, picture.height, ToBottomUpBgr(picture).data()));
  FailingSink counting(0);
  ASSERT_TRUE(encoder.SaveToStream(counting));
  const size_t total = counting.calls();
  ASSERT_EQ(total, 1 + 3 + 3 * 3 + 2u);  // signature, IHDR, IDAT × 3, IEND without data

  for (size_t failAt : {size_t{1}, size_t{2}, size_t{4}, size_t{5}, size_t{7}, total / 2, total - 1, total}) {
    SCOPED_TRACE(failAt);
    FailingSink sink(failAt);
    EXPECT_FALSE(encoder.SaveToStream(sink));
    EXPECT_EQ(sink.calls(), failAt);
  }
}

// zlib's memory, which can be wiped on a chosen write of the sink: the stream's state then no
// longer names its stream, so every later zlib call fails at once (and deflateEnd frees
// nothing, which the allocator then does).
class WipingZlibMemory : public PngSink {
 public:
  explicit WipingZlibMemory(size_t wipeAt) : wipeAt_(wipeAt) {}
  ~WipingZlibMemory() override {
    for (const Block& block : blocks_) std::free(block.address);
  }
  ZlibMemory memory() { return {Alloc, Free, this}; }
  bool Write(const uint8_t*, size_t) override {
    if (++calls_ == wipeAt_) {
      for (const Block& block : blocks_) std::memset(block.address, 0, block.size);
    }
    // A stream that never ends would write on for ever; stop it here and tell the test.
    runaway_ = calls_ > 1000;
    return !runaway_;
  }
  size_t calls() const { return calls_; }
  bool runaway() const { return runaway_; }

 private:
  struct Block {
    void* address;
    size_t size;
  };
  static void* Alloc(void* opaque, unsigned items, unsigned size) {
    auto* self = static_cast<WipingZlibMemory*>(opaque);
    void* address = std::calloc(items, size);
    if (address) self->blocks_.push_back({address, size_t{items} * size});
    return address;
  }
  static void Free(void* opaque, void* address) {
    auto& blocks = static_cast<WipingZlibMemory*>(opaque)->blocks_;
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [address](const Block& b) { return b.address == address; }),
                 blocks.end());
    std::free(address);
  }

  size_t wipeAt_;
  size_t calls_ = 0;
  bool runaway_ = false;
  std::vector<Block> blocks_;
};

// Writes: 1 the signature, 2 to 4 IHDR, then three for each IDAT chunk.
TEST(PngEncoderTest, ZlibErrorStopsTheEncoder) {
  struct Case {
    const char* name;
    RgbPicture picture;
    size_t wipeAt;
    size_t writes;  // made in all, the last the one after which zlib failed
  };
  const Case cases[] = {
      {"before the first row", NoisePicture(250, 200, 4), 1, 4},
      // Three IDAT chunks; the buffer first fills while rows are fed.
      {"while the rows are fed", NoisePicture(250, 200, 4), 7, 7},
      // The stream's last bytes are zlib's trailer, made while finishing: its first chunk of
      // 65535 bytes is written by the finishing loop, which then calls deflate again.
      {"while the stream is finished", PictureWithStreamSize(65536), 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngEncoder encoder;
    ASSERT_TRUE(encoder.TakePixels(c.picture.width, c.picture.height, ToBottomUpBgr(c.picture).data()));
    WipingZlibMemory sink(c.wipeAt);
    encoder.SetZlibMemory(sink.memory());
    EXPECT_FALSE(encoder.SaveToStream(sink));
    EXPECT_FALSE(sink.runaway());
    EXPECT_EQ(sink.calls(), c.writes);
  }
}

}  // namespace
}  // namespace kembro
