// PNG encoding of a 24-bit device-independent pixel buffer: 8-bit truecolour, no interlace,
// every scanline Sub-filtered, the image data compressed by zlib at level 7 and cut into IDAT
// chunks of at most 65535 bytes. The chunks written are IHDR, IDAT (one or more) and IEND,
// nothing else. Portable: the Windows half (TakeBitmap, SaveToFile) is in
// png_encoder_win32.h and fills the encoder through TakeImage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kembro {

// Where an encoder's bytes go.
class PngSink {
 public:
  virtual ~PngSink() = default;
  // Writes all `size` bytes, or returns false; a false result stops the encoder at once.
  virtual bool Write(const uint8_t* data, size_t size) = 0;
};

// A sink that appends to a byte vector it does not own.
class VectorPngSink : public PngSink {
 public:
  explicit VectorPngSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Write(const uint8_t* data, size_t size) override;

 private:
  std::vector<uint8_t>& bytes_;
};

// The memory of an image copy: rows stored bottom-up (the first row in memory is the bottom
// row of the picture), each pixel the three bytes blue, green, red, each row padded to
// BytesPerRow(width) bytes. The owner frees it with the object (heap memory natively, a DIB
// section with its device context on Windows).
class ImageMemory {
 public:
  virtual ~ImageMemory() = default;
  virtual uint8_t* Bytes() = 0;
};

// Zero-filled heap memory for an image copy.
class HeapImageMemory : public ImageMemory {
 public:
  // Null when `size` bytes cannot be had.
  static std::unique_ptr<HeapImageMemory> Make(uint64_t size);
  uint8_t* Bytes() override { return bytes_.get(); }

 private:
  explicit HeapImageMemory(std::unique_ptr<uint8_t[]> bytes) : bytes_(std::move(bytes)) {}
  std::unique_ptr<uint8_t[]> bytes_;
};

// Bytes of one row of a 24-bit image of `width` pixels, padded to a whole number of 32-bit
// words: ((width × 24 + 31) div 32) × 4.
uint64_t BytesPerRow(uint32_t width);

// The fields of the IHDR chunk, in the order they are written.
struct PngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 8;
  uint8_t colourType = 2;  // truecolour
  uint8_t compressionMethod = 0;
  uint8_t filterMethod = 0;
  uint8_t interlaceMethod = 0;
};

// One chunk of the chunk list: its 4-byte type and data. The IDAT entry carries no data of
// its own; the image-data step makes its chunks while the file is written.
struct PngChunk {
  std::array<char, 4> type{};
  std::vector<uint8_t> data;
};

// Where zlib takes its working memory; null functions mean zlib's own allocator. Lets tests
// make the compressor fail to start.
struct ZlibMemory {
  void* (*alloc)(void* opaque, unsigned items, unsigned size) = nullptr;
  void (*free)(void* opaque, void* address) = nullptr;
  void* opaque = nullptr;
};

class PngEncoder {
 public:
  static constexpr uint8_t FilterType = 1;  // Sub, on every scanline
  static constexpr int CompressionLevel = 7;
  static constexpr uint8_t InterlaceMethod = 0;
  static constexpr size_t MaxIdatLength = 65535;

  PngEncoder() = default;
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // Replaces the chunk list, the header and the image copy. `memory` holds height rows of
  // BytesPerRow(width) bytes in the layout of ImageMemory; the encoder owns it from now on.
  // An image of zero width or height, or one too large for a PNG (more than 2^31 − 1 pixels
  // either way) or for memory, leaves the encoder empty: it then writes nothing.
  void TakeImage(uint32_t width, uint32_t height, std::unique_ptr<ImageMemory> memory);
  // Same, copying the pixels from `rows` (height rows of BytesPerRow(width) bytes, bottom-up,
  // blue-green-red) into a new zero-filled image copy. False when the encoder is left empty.
  bool TakePixels(uint32_t width, uint32_t height, const uint8_t* rows);
  // Frees the image copy and the chunk list.
  void Clear();

  bool empty() const { return image_ == nullptr; }
  const PngHeader& header() const { return header_; }

  // Writes the whole PNG byte stream. Nothing is written for an empty encoder, nor when the
  // compressor cannot be started. Stops at the first failed write or zlib error. True only
  // when the complete stream was written.
  bool SaveToStream(PngSink& sink) const;

  // Writes one chunk: data length (big-endian 32 bits), the 4 bytes of `type`, the data,
  // then the CRC-32 of type and data (big-endian). `size` is at most 2^31 − 1.
  static bool WriteChunk(PngSink& sink, const char* type, const uint8_t* data, size_t size);

  // For tests: where zlib takes its memory for the next saves.
  void SetZlibMemory(const ZlibMemory& memory) { zlibMemory_ = memory; }

 private:
  PngHeader header_;
  std::vector<PngChunk> chunks_;
  std::unique_ptr<ImageMemory> image_;
  ZlibMemory zlibMemory_;
};

}  // namespace kembro
