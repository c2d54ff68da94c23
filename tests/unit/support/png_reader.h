// A small, strict reader of the PNG files the encoder writes, for tests on every platform
// (it needs zlib only): it checks the signature and each chunk's CRC, keeps the chunk list,
// inflates the image data and undoes all five filter types. 8-bit truecolour, no interlace.
// Also the helpers that lay out test pictures in the encoder's input format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kembro {

struct PngChunkRecord {
  std::string type;      // the 4 type bytes
  uint32_t length = 0;   // data length as written
  size_t offset = 0;     // where the chunk's length field starts in the file
  bool crcMatches = false;
};

struct PngFile {
  bool ok = false;
  std::string error;  // why reading stopped, when !ok
  std::vector<PngChunkRecord> chunks;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0, colourType = 0, compressionMethod = 0, filterMethod = 0,
          interlaceMethod = 0;
  std::vector<uint8_t> zlibStream;  // the IDAT data joined
  std::vector<uint8_t> scanlines;   // the inflated stream: a filter byte and a row, per row
  std::vector<uint8_t> rgb;         // the pixels, top row first, red-green-blue
};

// Reads a whole PNG file held in memory.
PngFile ReadPng(const std::vector<uint8_t>& bytes);

// The bytes of a file, or nothing (empty) when it cannot be read; `exists` tells which.
std::vector<uint8_t> ReadFileBytes(const std::string& path, bool* exists = nullptr);

// A test picture held top row first as red-green-blue bytes.
struct RgbPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
};

// Pseudo-random pixels from `seed`, the same on every platform.
RgbPicture NoisePicture(uint32_t width, uint32_t height, uint32_t seed);

// The picture in the encoder's input layout: rows bottom-up, blue-green-red, each row padded
// to a multiple of 4 bytes; the padding bytes are set to `padding`, which must never reach
// a file.
std::vector<uint8_t> ToBottomUpBgr(const RgbPicture& picture, uint8_t padding = 0xA5);

}  // namespace kembro
