#include "snapshot/png_encoder_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "support/file_tree.h"
#include "support/png_reader.h"
#include "support/scratch_folder_win32.h"

namespace kembro {
namespace {

using Bytes = std::vector<uint8_t>;

// The test pattern: red, green, blue of pixel (x, y), y counted from the top.
void Pattern(int x, int y, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(x * 37 + y * 11);
  rgb[1] = static_cast<uint8_t>(x * 5 + y * 29 + 100);
  rgb[2] = static_cast<uint8_t>((x * 13) ^ (y * 7));
}

// Writes the pattern into rows of `bits` bits per pixel (16 is 5-5-5), `stride` bytes apart,
// top row first.
void FillPattern(uint8_t* rows, int bits, int width, int height, size_t stride, bool topDown) {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint8_t rgb[3];
      Pattern(x, y, rgb);
      if (bits == 16) {
        const uint16_t v = static_cast<uint16_t>((rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3);
        row[x * 2] = static_cast<uint8_t>(v);
        row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
      } else {
        uint8_t* p = row + x * (bits / 8);
        p[0] = rgb[2];
        p[1] = rgb[1];
        p[2] = rgb[0];
        if (bits == 32) p[3] = 0;
      }
    }
  }
}

// A DIB section with the pattern; a negative height makes it top-down.
HBITMAP PatternDib(int bits, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!bitmap) return nullptr;
  const int rows = height < 0 ? -height : height;
  FillPattern(static_cast<uint8_t*>(pixels), bits, width, rows, (size_t(width) * bits + 31) / 32 * 4,
              height < 0);
  return bitmap;
}

// A device-dependent 32-bit bitmap with the pattern (rows top-down, 2-byte aligned).
HBITMAP PatternDdb(int width, int height) {
  std::vector<uint8_t> rows(size_t(width) * 4 * height);
  FillPattern(rows.data(), 32, width, height, size_t(width) * 4, true);
  return CreateBitmap(width, height, 1, 32, rows.data());
}

// The bitmap's pixels as GDI reports them in 24 bits, top row first, red-green-blue.
Bytes ReadBackRgb(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  Bytes bgr(stride * height);
  const ScopedMemoryDC dc(CreateCompatibleDC(nullptr));
  const int got = GetDIBits(dc.get(), bitmap, 0, height, bgr.data(), &info, DIB_RGB_COLORS);
  EXPECT_EQ(got, height);
  Bytes rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &bgr[stride * y + x * 3];
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  }
  return rgb;
}

Bytes PatternRgb(int width, int height) {
  Bytes rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t p[3];
      Pattern(x, y, p);
      rgb.insert(rgb.end(), p, p + 3);
    }
  }
  return rgb;
}

Bytes StreamOf(const PngEncoder& encoder) {
  Bytes out;
  VectorPngSink sink(out);
  EXPECT_TRUE(encoder.SaveToStream(sink));
  return out;
}

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.made()); }
  // Every file below the folder, by its path relative to it, with its bytes.
  std::map<std::string, Bytes> Listing() const {
    Win32FileSystem fs;
    std::map<std::string, Bytes> files;
    for (const std::string& name : ListFiles(fs, folder_)) files[name] = ReadFileBytes(folder_ + name);
    return files;
  }
  std::string Path(const std::string& name) {
    made_.push_back(folder_ + name);
    return made_.back();
  }
  static void WriteFile(const std::string& path, const Bytes& bytes) {
    DWORD written = 0;
    {
      const ScopedFileHandle file(
          CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
      ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    ASSERT_EQ(written, bytes.size());
  }
  static bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  const ScratchFolder scratch_{"png"};
  const std::string folder_ = scratch_.path();
  std::vector<std::string> made_;
};

TEST_F(PngFileTest, BitmapsOfEveryDepthSaveToTheirPixels) {
  struct Case {
    const char* name;
    int bits;
    int width, height;  // a negative height is a top-down DIB
    bool ddb;
    bool exactPattern;  // 24 and 32 bits hold the pattern exactly; 16 bits round it
  };
  const Case cases[] = {
      {"16 bits", 16, 13, 7, false, false},
      {"16 bits, odd width, many rows", 16, 301, 33, false, false},
      {"24 bits", 24, 13, 7, false, true},
      {"24 bits, one pixel", 24, 1, 1, false, true},
      {"24 bits, top-down", 24, 5, -9, false, true},
      {"24 bits, wide", 24, 640, 48, false, true},
      {"32 bits", 32, 13, 7, false, true},
      {"32-bit device-dependent bitmap", 32, 9, 4, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rows = c.height < 0 ? -c.height : c.height;
    ScopedBitmap bitmap(c.ddb ? PatternDdb(c.width, rows) : PatternDib(c.bits, c.width, c.height));
    ASSERT_NE(bitmap.get(), nullptr);
    PngEncoder encoder;
    TakeBitmap(encoder, bitmap.get());
    ASSERT_FALSE(encoder.empty());
    EXPECT_EQ(encoder.header().width, uint32_t(c.width));
    EXPECT_EQ(encoder.header().height, uint32_t(rows));

    const std::string path = Path("depth.png");
    SaveToFile(encoder, path);
    const Bytes file = ReadFileBytes(path);
    EXPECT_EQ(file, StreamOf(encoder));
    const PngFile png = ReadPng(file);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, uint32_t(c.width));
    EXPECT_EQ(png.height, uint32_t(rows));
    EXPECT_TRUE(png.rgb == ReadBackRgb(bitmap.get(), c.width, rows)) << "differs from the bitmap";
    if (c.exactPattern) {
      EXPECT_TRUE(png.rgb == PatternRgb(c.width, rows)) << "differs from the pattern";
    } else {
      const Bytes pattern = PatternRgb(c.width, rows);
      for (size_t i = 0; i < pattern.size(); ++i) {
        if (std::abs(int{png.rgb[i]} - int{pattern[i]}) > 7) {
          ADD_FAILURE() << "byte " << i << " is " << int{png.rgb[i]} << ", pattern " << int{pattern[i]};
          break;
        }
      }
    }
  }
}

// The snapshot hands over its bitmap while it is still selected into its drawing context.
TEST_F(PngFileTest, BitmapSelectedIntoADeviceContextIsCopied) {
  ScopedBitmap bitmap(PatternDib(24, 17, 5));
  ASSERT_NE(bitmap.get(), nullptr);
  PngEncoder encoder;
  {
    const ScopedMemoryDC dc(CreateCompatibleDC(nullptr));
    const ScopedSelection selected(dc.get(), bitmap.get());
    TakeBitmap(encoder, bitmap.get());
  }
  const std::string path = Path("selected.png");
  SaveToFile(encoder, path);
  const PngFile png = ReadPng(ReadFileBytes(path));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_TRUE(png.rgb == PatternRgb(17, 5));
}

TEST_F(PngFileTest, SavingOverAnExistingFileReplacesIt) {
  const std::string path = Path("existing.png");
  WriteFile(path, Bytes(300000, 'x'));
  ScopedBitmap bitmap(PatternDib(32, 40, 30));
  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  SaveToFile(encoder, path);
  EXPECT_EQ(ReadFileBytes(path), StreamOf(encoder));
  // Saving again over its own output gives the same file.
  SaveToFile(encoder, path);
  EXPECT_EQ(ReadFileBytes(path), StreamOf(encoder));
}

// The new picture is written beside the file and then put in its place in one step, which
// the system refuses while another program holds the file open, however it shares it: the
// old file then stays exactly as it was, and nothing is left beside it.
TEST_F(PngFileTest, AFileOpenElsewhereIsLeftAsItWas) {
  struct Case {
    const char* name;
    DWORD access;  // of the other program's handle
    DWORD share;
  };
  const Case cases[] = {
      {"open for reading, sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
      {"open for reading, sharing reads and writes", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"open for writing, sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
  };
  ScopedBitmap bitmap(PatternDib(24, 8, 8));
  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  const Bytes old = {'o', 'l', 'd'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("open.png");
    WriteFile(path, old);
    ScopedFileHandle other(
        CreateFileA(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(other.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SaveToFile(encoder, path));
    other.Reset();
    EXPECT_EQ(Listing(), (std::map<std::string, Bytes>{{"open.png", old}}));
    // Once the other program has let go, the save goes through.
    EXPECT_TRUE(SaveToFile(encoder, path));
    EXPECT_EQ(ReadFileBytes(path), StreamOf(encoder));
  }
}

// A stream that breaks off (a full disk, a zlib error) after some of its bytes: the file it
// was to replace keeps its old bytes, a new name gets no file, and no partial or temporary
// file is left in the folder. The other files of the folder are never touched.
TEST_F(PngFileTest, AStreamThatBreaksOffLeavesTheFolderAsItWas) {
  struct Case {
    const char* name;
    size_t bytesBeforeFailure;
    bool fileExisted;
  };
  const Case cases[] = {
      {"nothing written, over a file", 0, true},
      {"a few bytes, over a file", 100, true},
      {"more than a chunk, over a file", 300000, true},
      {"a few bytes, new file", 100, false},
      {"more than a chunk, new file", 300000, false},
  };
  const Bytes old(70000, 'o');
  const std::map<std::string, Bytes> neighbours = {
      {"picture.png.~tmp", {'u', 's', 'e', 'r'}}, {"~picture.png", {'m', 'i', 'n', 'e'}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, bytes] : neighbours) WriteFile(folder_ + name, bytes);
    const std::string path = folder_ + "picture.png";
    DeleteFileA(path.c_str());
    if (c.fileExisted) WriteFile(path, old);
    const std::map<std::string, Bytes> before = Listing();
    const bool saved = ReplaceFileFromStream(path, [&c](PngSink& sink) {
      const Bytes piece(1000, 'n');
      for (size_t done = 0; done < c.bytesBeforeFailure; done += piece.size()) {
        if (!sink.Write(piece.data(), std::min(piece.size(), c.bytesBeforeFailure - done))) return true;
      }
      return false;
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(Listing(), before);
  }
}

// A complete stream replaces the file in one step and leaves nothing else behind; a file the
// user made read-only, or a folder of that name, is not replaced. A stale read-only file under
// the first temporary name stays as it was and does not keep the picture from being saved.
TEST_F(PngFileTest, ACompleteStreamReplacesTheFileAndNothingElse) {
  struct Case {
    const char* name;
    DWORD attributes;  // of the file there before; 0: no file
    bool folder;
    bool replaced;
  };
  const Case cases[] = {
      {"new file", 0, false, true},
      {"normal file", FILE_ATTRIBUTE_NORMAL, false, true},
      {"archive file", FILE_ATTRIBUTE_ARCHIVE, false, true},
      {"read-only file", FILE_ATTRIBUTE_READONLY, false, false},
      {"folder", 0, true, false},
  };
  const Bytes old = {'o', 'l', 'd'};
  const Bytes next(200000, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ + "picture.png";
    WriteFile(folder_ + "other.png", old);
    const std::string stale = folder_ + "picture.png.~tmp";
    if (GetFileAttributesA(stale.c_str()) == INVALID_FILE_ATTRIBUTES) {
      WriteFile(stale, {'s', 't', 'a', 'l', 'e'});
      SetFileAttributesA(stale.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    if (c.folder) {
      ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    } else if (c.attributes != 0) {
      WriteFile(path, old);
      SetFileAttributesA(path.c_str(), c.attributes);
    }
    const std::map<std::string, Bytes> before = Listing();
    const bool saved = ReplaceFileFromStream(path, [&next](PngSink& sink) {
      return sink.Write(next.data(), next.size() / 2) && sink.Write(next.data() + next.size() / 2, next.size() / 2);
    });
    EXPECT_EQ(saved, c.replaced);
    std::map<std::string, Bytes> expected = before;
    if (c.replaced) expected["picture.png"] = next;
    EXPECT_EQ(Listing(), expected);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
  }
}

// The names of a folder's entries as the wide listing gives them, in UTF-8.
std::vector<std::string> WideNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  const ScopedFind find(FindFirstFileW(Utf8ToWide(folder + "*").c_str(), &data));
  if (!find) return names;
  do {
    const std::string name = WideToUtf8(data.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find.get(), &data));
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes of a file opened by its wide name; nothing when it cannot be opened.
std::optional<Bytes> ReadWide(const std::string& path) {
  const ScopedFileHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  Bytes bytes;
  uint8_t buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  return bytes;
}

// The picture's file and its temporary file are opened by their wide names: a name in any
// script is written, replaced and refused exactly as an ASCII one, in a folder of any script.
TEST_F(PngFileTest, NamesInAnyScriptAreWrittenUnderTheirOwnName) {
  struct Case {
    const char* name;
    std::string subfolder;  // UTF-8, made with its wide name
    std::string file;       // UTF-8
  };
  const Case cases[] = {
      {"Chinese", "", "\xE4\xB8\xAD\xE6\x96\x87.png"},                                        // 中文
      {"Cyrillic", "", "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8.png"},       // Новости
      {"Greek", "", "\xCE\x9D\xCE\xAD\xCE\xB1.png"},                                          // Νέα
      {"an emoji", "", "Deals \xF0\x9F\x94\xA5 today.png"},
      {"a Western letter", "", "Caf\xC3\xA9.png"},
      {"in a Chinese folder", "\xE4\xB8\xAD\\", "\xCE\x9D\xCE\xAD\xCE\xB1 \xF0\x9F\x94\xA5.png"},
  };
  ScopedBitmap bitmap(PatternDib(24, 5, 3));
  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  ASSERT_FALSE(encoder.empty());
  const Bytes stream = StreamOf(encoder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = folder_ + c.subfolder;
    if (!c.subfolder.empty()) {
      ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr));
    }
    const std::string path = folder + c.file;

    EXPECT_TRUE(SaveToFile(encoder, path));
    EXPECT_EQ(ReadWide(path), stream);
    EXPECT_EQ(WideNames(folder), std::vector<std::string>{c.file}) << "nothing else, no temporary file";

    // Saved again over itself: replaced through a temporary file of the same script.
    const Bytes other(100, 'x');
    EXPECT_TRUE(ReplaceFileFromStream(path, [&other](PngSink& sink) { return sink.Write(other.data(), other.size()); }));
    EXPECT_EQ(ReadWide(path), other);
    EXPECT_EQ(WideNames(folder), std::vector<std::string>{c.file});

    // A read-only file of that name is kept, and the temporary file removed.
    const std::wstring wide = Utf8ToWide(path);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(SaveToFile(encoder, path));
    EXPECT_EQ(ReadWide(path), other);
    EXPECT_EQ(WideNames(folder), std::vector<std::string>{c.file});
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
    if (!c.subfolder.empty()) RemoveDirectoryW(Utf8ToWide(folder).c_str());
  }
}

TEST_F(PngFileTest, NothingToWriteCreatesNoFileAndKeepsAnExistingOne) {
  const Bytes kept = {'k', 'e', 'e', 'p'};
  ScopedBitmap bitmap(PatternDib(24, 4, 4));
  const ScopedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
  struct Case {
    const char* name;
    HBITMAP handle;
  };
  const Case cases[] = {
      {"null handle", nullptr},
      {"not a bitmap", reinterpret_cast<HBITMAP>(brush.get())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngEncoder encoder;
    TakeBitmap(encoder, bitmap.get());
    ASSERT_FALSE(encoder.empty());
    TakeBitmap(encoder, c.handle);  // replaces the good picture with nothing
    EXPECT_TRUE(encoder.empty());
    const std::string fresh = Path("fresh.png");
    SaveToFile(encoder, fresh);
    EXPECT_FALSE(Exists(fresh));
    const std::string existing = Path("existing.png");
    WriteFile(existing, kept);
    SaveToFile(encoder, existing);
    EXPECT_EQ(ReadFileBytes(existing), kept);
  }
}

// The copy of the pixels fails after the bitmap was described: the encoder keeps no picture
// (not a zero-filled one), so nothing is written.
TEST_F(PngFileTest, APixelCopyThatFailsLeavesTheEncoderEmpty) {
  const ScopedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
  HBITMAP dead = nullptr;
  {
    const ScopedBitmap made(PatternDib(24, 8, 6));
    dead = made.get();
  }  // deleted here: from now on a dead handle
  ScopedBitmap live(PatternDib(24, 8, 6));
  struct Case {
    const char* name;
    HBITMAP handle;
    LONG width, height;  // as described before the copy
    bool taken;
  };
  const Case cases[] = {
      {"a live bitmap as described", live.get(), 8, 6, true},
      {"the handle died after it was described", dead, 8, 6, false},
      {"not a bitmap any more", reinterpret_cast<HBITMAP>(brush.get()), 8, 6, false},
      {"fewer rows than described", live.get(), 8, 9, false},
      {"described as empty", live.get(), 0, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngEncoder encoder;
    TakeBitmap(encoder, live.get());
    ASSERT_FALSE(encoder.empty());
    TakeBitmapPixels(encoder, c.handle, c.width, c.height);
    EXPECT_EQ(encoder.empty(), !c.taken);
    const std::string path = Path("copy.png");
    EXPECT_EQ(SaveToFile(encoder, path), c.taken);
    EXPECT_EQ(Exists(path), c.taken);
    if (c.taken) {
      const PngFile png = ReadPng(ReadFileBytes(path));
      ASSERT_TRUE(png.ok) << png.error;
      EXPECT_TRUE(png.rgb == PatternRgb(8, 6));
    }
    DeleteFileA(path.c_str());
  }
}

void* FailAlloc(void*, unsigned, unsigned) { return nullptr; }
void NoFree(void*, void*) {}

TEST_F(PngFileTest, CompressorThatCannotStartLeavesTheFileAlone) {
  ScopedBitmap bitmap(PatternDib(24, 8, 8));
  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  encoder.SetZlibMemory({FailAlloc, NoFree, nullptr});
  const std::string fresh = Path("fresh.png");
  SaveToFile(encoder, fresh);
  EXPECT_FALSE(Exists(fresh));
  const std::string existing = Path("existing.png");
  const Bytes kept = {'o', 'l', 'd'};
  WriteFile(existing, kept);
  SaveToFile(encoder, existing);
  EXPECT_EQ(ReadFileBytes(existing), kept);
}

TEST_F(PngFileTest, FileInAMissingFolderIsNotWritten) {
  ScopedBitmap bitmap(PatternDib(24, 8, 8));
  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  const std::string path = folder_ + "missing\\picture.png";
  SaveToFile(encoder, path);
  EXPECT_FALSE(Exists(path));
}

}  // namespace
}  // namespace kembro
