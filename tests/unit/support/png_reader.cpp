#include "support/png_reader.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kembro {

namespace {

uint32_t Big32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

PngFile Fail(PngFile file, const std::string& why) {
  file.ok = false;
  file.error = why;
  return file;
}

bool Inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& error) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    error = "inflateInit failed";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  uint8_t buffer[16384];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  const bool trailing = stream.avail_in != 0;
  inflateEnd(&stream);
  if (result != Z_STREAM_END) {
    error = "zlib stream incomplete or corrupt";
    return false;
  }
  if (trailing) {
    error = "bytes after the end of the zlib stream";
    return false;
  }
  return true;
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

PngFile ReadPng(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PngFile file;
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    return Fail(std::move(file), "no PNG signature");
  }
  size_t at = 8;
  bool ended = false;
  while (at < bytes.size()) {
    if (ended) return Fail(std::move(file), "bytes after IEND");
    if (bytes.size() - at < 12) return Fail(std::move(file), "truncated chunk");
    PngChunkRecord chunk;
    chunk.offset = at;
    chunk.length = Big32(&bytes[at]);
    if (chunk.length > 0x7FFFFFFF || bytes.size() - at - 12 < chunk.length) {
      return Fail(std::move(file), "chunk length past the end of the file");
    }
    chunk.type.assign(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const uint8_t* data = &bytes[at + 8];
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &bytes[at + 4], chunk.length + 4));
    chunk.crcMatches = crc == Big32(data + chunk.length);
    file.chunks.push_back(chunk);
    if (!chunk.crcMatches) return Fail(std::move(file), "CRC mismatch in " + chunk.type);

    if (chunk.type == "IHDR") {
      if (chunk.length != 13 || file.chunks.size() != 1) return Fail(std::move(file), "bad IHDR");
      file.width = Big32(data);
      file.height = Big32(data + 4);
      file.bitDepth = data[8];
      file.colourType = data[9];
      file.compressionMethod = data[10];
      file.filterMethod = data[11];
      file.interlaceMethod = data[12];
    } else if (chunk.type == "IDAT") {
      file.zlibStream.insert(file.zlibStream.end(), data, data + chunk.length);
    } else if (chunk.type == "IEND") {
      ended = true;
    } else if (file.chunks.size() == 1) {
      return Fail(std::move(file), "first chunk is not IHDR");
    }
    at += 12 + size_t{chunk.length};
  }
  if (!ended) return Fail(std::move(file), "no IEND");
  if (file.bitDepth != 8 || file.colourType != 2 || file.compressionMethod != 0 ||
      file.filterMethod != 0 || file.interlaceMethod != 0) {
    return Fail(std::move(file), "not 8-bit truecolour without interlace");
  }
  if (!Inflate(file.zlibStream, file.scanlines, file.error)) return Fail(std::move(file), file.error);

  const size_t rowBytes = size_t{file.width} * 3;
  if (file.scanlines.size() != (rowBytes + 1) * file.height) {
    return Fail(std::move(file), "image data is not height × (1 + width × 3) bytes");
  }
  file.rgb.assign(rowBytes * file.height, 0);
  for (uint32_t y = 0; y < file.height; ++y) {
    const uint8_t filter = file.scanlines[y * (rowBytes + 1)];
    const uint8_t* in = &file.scanlines[y * (rowBytes + 1) + 1];
    uint8_t* out = &file.rgb[y * rowBytes];
    const uint8_t* up = y > 0 ? out - rowBytes : nullptr;
    for (size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 3 ? out[i - 3] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= 3 ? up[i - 3] : 0;
      int predictor = 0;
      switch (filter) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: predictor = Paeth(a, b, c); break;
        default: return Fail(std::move(file), "unknown filter type");
      }
      out[i] = static_cast<uint8_t>(in[i] + predictor);
    }
  }
  file.ok = true;
  return file;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, bool* exists) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (exists) *exists = f != nullptr;
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  return bytes;
}

RgbPicture NoisePicture(uint32_t width, uint32_t height, uint32_t seed) {
  RgbPicture picture{width, height, std::vector<uint8_t>(size_t{width} * height * 3)};
  uint32_t state = seed * 2654435761u + 0x9E3779B9u;
  for (uint8_t& byte : picture.rgb) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<uint8_t>(state >> 11);
  }
  return picture;
}

std::vector<uint8_t> ToBottomUpBgr(const RgbPicture& picture, uint8_t padding) {
  const size_t rowBytes = size_t{picture.width} * 3;
  const size_t stride = (rowBytes + 3) / 4 * 4;
  std::vector<uint8_t> rows(stride * picture.height, padding);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* in = &picture.rgb[y * rowBytes];
    uint8_t* out = &rows[(picture.height - 1 - y) * stride];
    for (size_t x = 0; x < picture.width; ++x) {
      out[x * 3] = in[x * 3 + 2];
      out[x * 3 + 1] = in[x * 3 + 1];
      out[x * 3 + 2] = in[x * 3];
    }
  }
  return rows;
}

}  // namespace kembro
