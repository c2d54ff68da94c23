#include "snapshot/png_encoder.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kembro {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kMaxDimension = 0x7FFFFFFF;

// The standard PNG CRC-32 (reflected polynomial 0xEDB88320). tables[0] is the classic
// 256-entry table; tables[1..15] are derived from it so that sixteen bytes are taken a step.
// Built on the first chunk written and kept for the life of the process.
using CrcTables = std::array<std::array<uint32_t, 256>, 16>;
const CrcTables& Crc() {
  static const CrcTables tables = [] {
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][n] = c;
    }
    for (size_t k = 1; k < t.size(); ++k) {
      for (uint32_t n = 0; n < 256; ++n) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    }
    return t;
  }();
  return tables;
}

// Continues a CRC register (not complemented) over `size` bytes.
uint32_t CrcUpdate(uint32_t crc, const uint8_t* data, size_t size) {
  const CrcTables& t = Crc();
  for (; size >= 16; data += 16, size -= 16) {
    const uint32_t low = crc ^ (uint32_t{data[0]} | uint32_t{data[1]} << 8 |
                                uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24);
    crc = t[15][low & 0xFF] ^ t[14][(low >> 8) & 0xFF] ^ t[13][(low >> 16) & 0xFF] ^
          t[12][low >> 24] ^ t[11][data[4]] ^ t[10][data[5]] ^ t[9][data[6]] ^ t[8][data[7]] ^
          t[7][data[8]] ^ t[6][data[9]] ^ t[5][data[10]] ^ t[4][data[11]] ^ t[3][data[12]] ^
          t[2][data[13]] ^ t[1][data[14]] ^ t[0][data[15]];
  }
  for (; size > 0; ++data, --size) crc = t[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBig32(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
}

#if defined(__SSE2__)
__m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Byte masks for a 16-byte block of the filtered row that starts at a byte position p with
// p mod 3 = r: kTake[r][m][i] is 0xFF when byte i of the block lies at position ≡ m mod 3.
constexpr auto kTake = [] {
  std::array<std::array<std::array<uint8_t, 16>, 3>, 3> masks{};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 16; ++i) masks[r][(r + i) % 3][i] = 0xFF;
  }
  return masks;
}();
#endif

// Makes the Sub-filtered scanline of one image-copy row: for each of `width` pixels the bytes
// red, green, blue (swapped from the copy's blue, green, red), each minus the same channel of
// the pixel before it (0 before the first pixel), modulo 256. Reads width × 3 bytes of `bgr`
// (never the row's padding) and writes width × 3 bytes.
void SubFilterRow(const uint8_t* bgr, uint32_t width, uint8_t* out) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  size_t done = 0;  // bytes of `out` made so far, always whole pixels
#if defined(__SSE2__)
  // Sixteen bytes a step. d[j] = bgr[j] − bgr[j − 3] is the difference in the copy's own
  // byte order; output byte p is d[p + 2], d[p] or d[p − 2] for p mod 3 = 0, 1, 2, which
  // swaps red and blue. The first two pixels are made below, so that j − 3 stays in the row.
  constexpr size_t kStart = 6;
  if (rowBytes >= kStart + 64) {
    for (size_t p = 0; p < kStart; ++p) {
      const size_t j = p - p % 3 + (2 - p % 3);
      out[p] = static_cast<uint8_t>(bgr[j] - (j >= 3 ? bgr[j - 3] : 0));
    }
    done = kStart;
    // carry holds d[done − 2] and d[done − 1] in its two low bytes.
    __m128i carry = _mm_cvtsi32_si128(static_cast<uint8_t>(bgr[4] - bgr[1]) |
                                      static_cast<uint8_t>(bgr[5] - bgr[2]) << 8);
    __m128i current = _mm_sub_epi8(Load16(bgr + done), Load16(bgr + done - 3));
    // Each step reads up to bgr[done + 63]; the three blocks start at positions ≡ 0, 1, 2.
    for (; done + 64 <= rowBytes; done += 48) {
      for (int r = 0; r < 3; ++r) {
        const size_t at = done + 16 * r;
        const __m128i next = _mm_sub_epi8(Load16(bgr + at + 16), Load16(bgr + at + 13));
        const __m128i plus2 = _mm_or_si128(_mm_srli_si128(current, 2), _mm_slli_si128(next, 14));
        const __m128i minus2 = _mm_or_si128(_mm_slli_si128(current, 2), carry);
        const __m128i block =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(plus2, Load16(kTake[r][0].data())),
                                      _mm_and_si128(current, Load16(kTake[r][1].data()))),
                         _mm_and_si128(minus2, Load16(kTake[r][2].data())));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), block);
        carry = _mm_srli_si128(current, 14);
        current = next;
      }
    }
  }
#endif
  uint8_t prevBlue = 0, prevGreen = 0, prevRed = 0;
  if (done > 0) {
    prevBlue = bgr[done - 3];
    prevGreen = bgr[done - 2];
    prevRed = bgr[done - 1];
  }
  for (size_t at = done; at < rowBytes; at += 3) {
    const uint8_t blue = bgr[at], green = bgr[at + 1], red = bgr[at + 2];
    out[at] = static_cast<uint8_t>(red - prevRed);
    out[at + 1] = static_cast<uint8_t>(green - prevGreen);
    out[at + 2] = static_cast<uint8_t>(blue - prevBlue);
    prevBlue = blue;
    prevGreen = green;
    prevRed = red;
  }
}

// Asks for the first cache lines of `size` bytes at `data` to be loaded ahead of use.
void PrefetchStart(const uint8_t* data, size_t size) {
#if defined(__GNUC__)
  const size_t end = size < 256 ? size : 256;
  for (size_t at = 0; at < end; at += 64) __builtin_prefetch(data + at);
#else
  (void)data;
  (void)size;
#endif
}

// One zlib deflate stream at the encoder's settings: level 7, deflate method, 15 window bits,
// memory level 8, default strategy (the stream begins 78 DA). Ended with the object.
class Deflater {
 public:
  explicit Deflater(const ZlibMemory& memory) {
    stream_.zalloc = memory.alloc;
    stream_.zfree = memory.free;
    stream_.opaque = memory.opaque;
    started_ = deflateInit(&stream_, PngEncoder::CompressionLevel) == Z_OK;
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  ~Deflater() {
    if (started_) deflateEnd(&stream_);
  }

  bool started() const { return started_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool started_ = false;
};

// The image-data step: compresses the scanlines, top row first, through one fixed output
// buffer of MaxIdatLength bytes, and writes an IDAT chunk each time the buffer fills and one
// for the rest at the end. Every IDAT but the last carries exactly MaxIdatLength bytes and
// none is empty. False at the first zlib error or failed write.
bool WriteImageData(PngSink& sink, z_stream& stream, const PngHeader& header,
                    const uint8_t* image) {
  constexpr uInt kBufferSize = static_cast<uInt>(PngEncoder::MaxIdatLength);
  std::unique_ptr<uint8_t[]> output(new (std::nothrow) uint8_t[kBufferSize]);
  const size_t rowBytes = static_cast<size_t>(header.width) * 3;
  std::unique_ptr<uint8_t[]> filtered(new (std::nothrow) uint8_t[rowBytes]);
  if (!output || !filtered) return false;

  stream.next_out = output.get();
  stream.avail_out = kBufferSize;
  auto writeBuffer = [&](size_t size) {
    if (!PngEncoder::WriteChunk(sink, "IDAT", output.get(), size)) return false;
    stream.next_out = output.get();
    stream.avail_out = kBufferSize;
    return true;
  };
  // Hands `size` bytes to the compressor, writing out the buffer whenever it is full.
  auto feed = [&](const uint8_t* data, size_t size) {
    while (size > 0) {
      // zlib counts its input in 32 bits; a longer row goes in pieces.
      const uInt piece = static_cast<uInt>(size < (1u << 30) ? size : (1u << 30));
      stream.next_in = const_cast<Bytef*>(data);
      stream.avail_in = piece;
      while (stream.avail_in > 0) {
        if (deflate(&stream, Z_NO_FLUSH) != Z_OK) return false;
        if (stream.avail_out == 0 && !writeBuffer(kBufferSize)) return false;
      }
      data += piece;
      size -= piece;
    }
    return true;
  };

  const size_t stride = static_cast<size_t>(BytesPerRow(header.width));
  const uint8_t filterType = PngEncoder::FilterType;
  // The copy is stored bottom-up: the picture's top row is the last row in memory.
  for (uint32_t row = header.height; row-- > 0;) {
    SubFilterRow(image + row * stride, header.width, filtered.get());
    // Rows are read from the end of the copy backwards, which the processor does not foresee:
    // ask for the start of the next one while this one is compressed.
    if (row > 0) PrefetchStart(image + (row - 1) * stride, rowBytes);
    if (!feed(&filterType, 1) || !feed(filtered.get(), rowBytes)) return false;
  }

  stream.next_in = nullptr;
  stream.avail_in = 0;
  for (;;) {
    const int result = deflate(&stream, Z_FINISH);
    if (result == Z_STREAM_END) break;
    const size_t produced = kBufferSize - stream.avail_out;
    // Z_OK means the buffer filled; any other result, or no progress, would never end.
    if (result != Z_OK || produced == 0) return false;
    if (!writeBuffer(produced)) return false;
  }
  if (stream.avail_out < kBufferSize && !writeBuffer(kBufferSize - stream.avail_out)) {
    return false;
  }
  return true;
}

}  // namespace

bool VectorPngSink::Write(const uint8_t* data, size_t size) {
  bytes_.insert(bytes_.end(), data, data + size);
  return true;
}

std::unique_ptr<HeapImageMemory> HeapImageMemory::Make(uint64_t size) {
  if (size == 0 || size > std::numeric_limits<size_t>::max()) return nullptr;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
  if (!bytes) return nullptr;
  return std::unique_ptr<HeapImageMemory>(new HeapImageMemory(std::move(bytes)));
}

uint64_t BytesPerRow(uint32_t width) { return (static_cast<uint64_t>(width) * 24 + 31) / 32 * 4; }

void PngEncoder::Clear() {
  chunks_.clear();
  image_.reset();
  header_ = PngHeader{};
}

void PngEncoder::TakeImage(uint32_t width, uint32_t height, std::unique_ptr<ImageMemory> memory) {
  Clear();
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension || !memory) {
    return;
  }
  // The whole copy, and each scanline, must be addressable.
  if (BytesPerRow(width) > std::numeric_limits<size_t>::max() / height) return;

  header_.width = width;
  header_.height = height;

  PngChunk ihdr;
  ihdr.type = {'I', 'H', 'D', 'R'};
  ihdr.data.resize(13);
  PutBig32(&ihdr.data[0], header_.width);
  PutBig32(&ihdr.data[4], header_.height);
  ihdr.data[8] = header_.bitDepth;
  ihdr.data[9] = header_.colourType;
  ihdr.data[10] = header_.compressionMethod;
  ihdr.data[11] = header_.filterMethod;
  ihdr.data[12] = header_.interlaceMethod;
  chunks_.push_back(std::move(ihdr));
  chunks_.push_back(PngChunk{{'I', 'D', 'A', 'T'}, {}});
  chunks_.push_back(PngChunk{{'I', 'E', 'N', 'D'}, {}});
  image_ = std::move(memory);
}

bool PngEncoder::TakePixels(uint32_t width, uint32_t height, const uint8_t* rows) {
  Clear();
  if (width == 0 || height == 0 || rows == nullptr) return false;
  const uint64_t stride = BytesPerRow(width);
  if (stride > std::numeric_limits<uint64_t>::max() / height) return false;
  std::unique_ptr<HeapImageMemory> memory = HeapImageMemory::Make(stride * height);
  if (!memory) return false;
  std::memcpy(memory->Bytes(), rows, static_cast<size_t>(stride * height));
  TakeImage(width, height, std::move(memory));
  return !empty();
}

bool PngEncoder::SaveToStream(PngSink& sink) const {
  if (empty()) return false;
  // The compressor is started before the first byte goes out, so that a failure to start it
  // writes nothing at all.
  Deflater deflater(zlibMemory_);
  if (!deflater.started()) return false;

  if (!sink.Write(kSignature, sizeof kSignature)) return false;
  for (const PngChunk& chunk : chunks_) {
    const bool written = std::memcmp(chunk.type.data(), "IDAT", 4) == 0
                             ? WriteImageData(sink, deflater.stream(), header_, image_->Bytes())
                             : WriteChunk(sink, chunk.type.data(), chunk.data.data(), chunk.data.size());
    if (!written) return false;
  }
  return true;
}

bool PngEncoder::WriteChunk(PngSink& sink, const char* type, const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return false;
  uint8_t head[8];
  PutBig32(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uint32_t crc = CrcUpdate(0xFFFFFFFFu, head + 4, 4);
  crc = CrcUpdate(crc, data, size) ^ 0xFFFFFFFFu;
  uint8_t tail[4];
  PutBig32(tail, crc);
  return sink.Write(head, sizeof head) && (size == 0 || sink.Write(data, size)) &&
         sink.Write(tail, sizeof tail);
}

}  // namespace kembro
