// The PNG encoder against its two peers on the same 1920×1080 pictures:
//   deflate  zlib's deflate alone over the same Sub-filtered scanlines at the same settings
//            (level 7, 15 window bits, memory level 8, default strategy, a 65535-byte output
//            buffer): the floor for any encoder bound to zlib level 7;
//   libpng   libpng writing the same PNG: Sub filter only, level 7, the same zlib parameters,
//            no interlace, 65535-byte IDAT chunks, reading the same bottom-up BGR rows.
// Pictures: "page", a page screenshot rendered by headless Chromium (fixtures/png/page.png,
// from page.html), and "photo", a synthetic photo-like picture (smooth light and colour with
// sensor grain). Each encoder writes into memory; our time is SaveToStream alone, the image
// copy being made before (as TakeBitmap does before SaveToFile).
//
// After the Google Benchmark run the program times paired rounds (the three encoders back to
// back on one picture, in rotating order, CPU time) and prints, from the medians over the
// rounds:
//   ms <image> <encoder> <median milliseconds>
//   ratio <image> <peer> <median of our time / peer time>
//   size <image> <peer> <our bytes / peer bytes>   (ours: the whole file; deflate: its stream)
// --figure_seconds=N sets the CPU time of the rounds a picture (30 by default, at least 9
// rounds); PNG_BENCH_DEBUG=1 also prints every round's ratios, sorted, to stderr.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "snapshot/png_encoder.h"

namespace {

using kembro::BytesPerRow;
using kembro::PngEncoder;

// A 24-bit picture in the encoder's input layout: bottom-up rows of BytesPerRow bytes, BGR.
struct Picture {
  std::string name;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rows;
  const uint8_t* Row(uint32_t topDownIndex) const {
    return rows.data() + (height - 1 - topDownIndex) * BytesPerRow(width);
  }
};

Picture LoadPage() {
  const std::string path = std::string(KEMBRO_SOURCE_DIR) + "/bench/fixtures/png/page.png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  image.format = PNG_FORMAT_BGR;
  std::vector<uint8_t> topDown(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, topDown.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot decode %s\n", path.c_str());
    std::exit(1);
  }
  Picture picture{"page", image.width, image.height, {}};
  const size_t stride = BytesPerRow(picture.width);
  picture.rows.assign(stride * picture.height, 0);
  for (uint32_t y = 0; y < picture.height; ++y) {
    std::memcpy(picture.rows.data() + (picture.height - 1 - y) * stride,
                topDown.data() + size_t(y) * picture.width * 3, size_t(picture.width) * 3);
  }
  return picture;
}

// A deterministic photo-like picture: several octaves of smooth value noise for light and
// colour, plus per-pixel grain, so that it compresses about as a real photograph does.
Picture MakePhoto(uint32_t width, uint32_t height) {
  uint32_t seed = 0x2545F491u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  struct Grid {
    int cell;
    int columns, lines;
    std::vector<float> values;
  };
  std::vector<Grid> grids;
  for (int cell : {384, 96, 24, 6}) {
    Grid grid{cell, int(width) / cell + 2, int(height) / cell + 2, {}};
    grid.values.resize(size_t(grid.columns) * grid.lines * 3);
    for (float& v : grid.values) v = float(next() % 1000) / 1000.0f;
    grids.push_back(std::move(grid));
  }
  const float weights[] = {0.55f, 0.25f, 0.13f, 0.07f};
  Picture picture{"photo", width, height, {}};
  const size_t stride = BytesPerRow(width);
  picture.rows.assign(stride * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* out = picture.rows.data() + (height - 1 - y) * stride;
    for (uint32_t x = 0; x < width; ++x) {
      float channel[3] = {0, 0, 0};
      for (size_t g = 0; g < grids.size(); ++g) {
        const Grid& grid = grids[g];
        const float fx = float(x) / grid.cell, fy = float(y) / grid.cell;
        const int cx = int(fx), cy = int(fy);
        const float tx = fx - cx, ty = fy - cy;
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        for (int c = 0; c < 3; ++c) {
          auto at = [&](int gx, int gy) { return grid.values[(size_t(gy) * grid.columns + gx) * 3 + c]; };
          const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
          const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
          // Light is shared by the channels; colour varies a little per channel.
          const float value = top + (bottom - top) * sy;
          channel[c] += weights[g] * value;
        }
      }
      const float light = (channel[0] + channel[1] + channel[2]) / 3;
      const int grain = int(next() % 9) + int(next() % 9) - 8;
      for (int c = 0; c < 3; ++c) {
        const float v = 255.0f * (0.7f * light + 0.3f * channel[c]);
        out[x * 3 + c] = uint8_t(std::clamp(int(v) + grain, 0, 255));
      }
    }
  }
  return picture;
}

// The scanlines exactly as the encoder compresses them: top row first, each the filter-type
// byte 1 and the Sub-filtered red, green, blue bytes.
std::vector<uint8_t> FilteredScanlines(const Picture& picture) {
  const size_t rowBytes = size_t(picture.width) * 3;
  std::vector<uint8_t> out;
  out.reserve((rowBytes + 1) * picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* bgr = picture.Row(y);
    out.push_back(1);
    for (size_t i = 0; i < rowBytes; ++i) {
      const size_t pixel = i / 3, channel = 2 - i % 3;  // red, green, blue from B, G, R
      const uint8_t raw = bgr[pixel * 3 + channel];
      const uint8_t left = pixel == 0 ? 0 : bgr[(pixel - 1) * 3 + channel];
      out.push_back(uint8_t(raw - left));
    }
  }
  return out;
}

// zlib alone: one stream over all scanlines through a 65535-byte buffer; returns its bytes.
size_t DeflateAlone(const std::vector<uint8_t>& scanlines, std::vector<uint8_t>* keep) {
  z_stream stream{};
  if (deflateInit(&stream, 7) != Z_OK) std::abort();
  static uint8_t buffer[65535];
  stream.next_in = const_cast<Bytef*>(scanlines.data());
  stream.avail_in = uInt(scanlines.size());
  size_t total = 0;
  int result;
  do {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    result = deflate(&stream, Z_FINISH);
    const size_t produced = sizeof buffer - stream.avail_out;
    if (keep) keep->insert(keep->end(), buffer, buffer + produced);
    total += produced;
  } while (result == Z_OK);
  if (result != Z_STREAM_END) std::abort();
  deflateEnd(&stream);
  return total;
}

void AppendToVector(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// libpng with the encoder's choices; the PNG goes into `out`.
void LibpngEncode(const Picture& picture, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 7);
  png_set_compression_mem_level(png, 8);
  png_set_compression_window_bits(png, 15);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_compression_buffer_size(png, 65535);
  png_write_info(png, info);
  png_set_bgr(png);
  for (uint32_t y = 0; y < picture.height; ++y) png_write_row(png, picture.Row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// CPU time of this process in milliseconds: what the encoders spend, without the time the
// machine gives to other work.
double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Picture> pictures;
  pictures.push_back(LoadPage());
  pictures.push_back(MakePhoto(1920, 1080));

  struct Sizes {
    size_t ours, deflate, libpng;
  };
  std::map<std::string, Sizes> sizes;
  std::vector<std::unique_ptr<PngEncoder>> encoders;
  std::vector<std::vector<uint8_t>> scanlines;
  encoders.reserve(pictures.size());
  scanlines.reserve(pictures.size());
  for (const Picture& picture : pictures) {
    auto encoder = std::make_unique<PngEncoder>();
    if (!encoder->TakePixels(picture.width, picture.height, picture.rows.data())) std::abort();
    scanlines.push_back(FilteredScanlines(picture));

    std::vector<uint8_t> ours, stream, theirs;
    kembro::VectorPngSink sink(ours);
    if (!encoder->SaveToStream(sink)) std::abort();
    DeflateAlone(scanlines.back(), &stream);
    LibpngEncode(picture, theirs);
    sizes[picture.name] = {ours.size(), stream.size(), theirs.size()};
    // Our IDAT data joined must be exactly the stream zlib makes alone.
    std::vector<uint8_t> joined;
    for (size_t at = 8; at + 12 <= ours.size();) {
      const size_t length = size_t(ours[at]) << 24 | size_t(ours[at + 1]) << 16 | size_t(ours[at + 2]) << 8 | ours[at + 3];
      if (std::memcmp(&ours[at + 4], "IDAT", 4) == 0) joined.insert(joined.end(), &ours[at + 8], &ours[at + 8] + length);
      at += 12 + length;
    }
    std::printf("%s: %ux%u, our file %zu bytes, its zlib stream %s deflate's alone, "
                "libpng's file %zu bytes and %s\n",
                picture.name.c_str(), picture.width, picture.height, ours.size(),
                joined == stream ? "identical to" : "DIFFERENT from", theirs.size(),
                theirs == ours ? "identical" : "different");
    encoders.push_back(std::move(encoder));
  }

  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    const PngEncoder& encoder = *encoders[i];
    const std::vector<uint8_t>& filtered = scanlines[i];
    const size_t capacity = sizes[picture.name].libpng * 2;
    benchmark::RegisterBenchmark(("ours/" + picture.name).c_str(), [&encoder, capacity](benchmark::State& state) {
      std::vector<uint8_t> out;
      out.reserve(capacity);
      for (auto _ : state) {
        out.clear();
        kembro::VectorPngSink sink(out);
        benchmark::DoNotOptimize(encoder.SaveToStream(sink));
      }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("deflate/" + picture.name).c_str(), [&filtered](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(DeflateAlone(filtered, nullptr));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("libpng/" + picture.name).c_str(), [&picture, capacity](benchmark::State& state) {
      std::vector<uint8_t> out;
      out.reserve(capacity);
      for (auto _ : state) {
        out.clear();
        LibpngEncode(picture, out);
        benchmark::DoNotOptimize(out.data());
      }
    })->Unit(benchmark::kMillisecond);
  }

  // --figure_seconds=N: CPU seconds of paired rounds a picture (30 unless given).
  double figureSeconds = 30;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--figure_seconds=", 17) == 0) {
      figureSeconds = std::atof(argv[i] + 17);
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The figures: rounds that time the three encoders back to back on one picture, in an
  // order that rotates from round to round, so that the machine's drifts reach all three
  // alike. A ratio is the median over the rounds of our time over the peer's in that round.
  std::printf("\nfigures from paired rounds (CPU time)\n");
  struct Figures {
    std::string image;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> ratios;
  };
  std::vector<Figures> figures;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    const PngEncoder& encoder = *encoders[i];
    const std::vector<uint8_t>& filtered = scanlines[i];
    std::vector<uint8_t> out;
    out.reserve(sizes[picture.name].libpng * 2);
    const std::vector<std::pair<std::string, std::function<void()>>> runs = {
        {"ours", [&] { out.clear(); kembro::VectorPngSink sink(out); encoder.SaveToStream(sink); }},
        {"deflate", [&] { benchmark::DoNotOptimize(DeflateAlone(filtered, nullptr)); }},
        {"libpng", [&] { out.clear(); LibpngEncode(picture, out); }},
    };
    // At least 9 rounds, an odd number; one round first to warm up.
    const double start = CpuMilliseconds();
    for (const auto& run : runs) run.second();
    const double roundMs = CpuMilliseconds() - start;
    const int rounds = std::max(9, int(figureSeconds * 1000 / std::max(roundMs, 1.0)) | 1);
    Figures f{picture.name, {}, {}};
    for (int round = 0; round < rounds; ++round) {
      std::map<std::string, double> took;
      for (size_t k = 0; k < runs.size(); ++k) {
        const auto& run = runs[(k + round) % runs.size()];
        const double begin = CpuMilliseconds();
        run.second();
        took[run.first] = CpuMilliseconds() - begin;
      }
      for (const auto& [who, ms] : took) f.times[who].push_back(ms);
      for (const char* peer : {"deflate", "libpng"}) f.ratios[peer].push_back(took["ours"] / took[peer]);
    }
    std::printf("%s: %d rounds\n", picture.name.c_str(), rounds);
    if (std::getenv("PNG_BENCH_DEBUG")) {
      for (const char* peer : {"deflate", "libpng"}) {
        std::vector<double> r = f.ratios[peer];
        std::sort(r.begin(), r.end());
        std::fprintf(stderr, "%s %s:", picture.name.c_str(), peer);
        for (double v : r) std::fprintf(stderr, " %.4f", v);
        std::fprintf(stderr, "\n");
      }
    }
    figures.push_back(std::move(f));
  }
  for (const Figures& f : figures) {
    for (const char* who : {"ours", "deflate", "libpng"}) {
      std::printf("ms %s %s %.3f\n", f.image.c_str(), who, Median(f.times.at(who)));
    }
  }
  for (const Figures& f : figures) {
    for (const char* peer : {"deflate", "libpng"}) {
      std::printf("ratio %s %s %.4f\n", f.image.c_str(), peer, Median(f.ratios.at(peer)));
    }
  }
  for (const Picture& picture : pictures) {
    const Sizes& s = sizes[picture.name];
    std::printf("size %s deflate %.5f\n", picture.name.c_str(), double(s.ours) / double(s.deflate));
    std::printf("size %s libpng %.5f\n", picture.name.c_str(), double(s.ours) / double(s.libpng));
  }
  return 0;
}
