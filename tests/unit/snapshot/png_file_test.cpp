#include "snapshot/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fakes/memory_file_system.h"

namespace kembro {
namespace {

using Op = MemoryFileSystem::Op;

// A picture of 40 × 30 pixels of a few colours, big enough for some chunks.
const PngEncoder& Picture() {
  static PngEncoder picture;
  static const bool taken = [] {
    std::vector<uint8_t> rows(BytesPerRow(40) * 30);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7 % 251);
    return picture.TakePixels(40, 30, rows.data());
  }();
  EXPECT_TRUE(taken);
  return picture;
}

std::string StreamOf(const PngEncoder& encoder) {
  std::vector<uint8_t> bytes;
  VectorPngSink sink(bytes);
  EXPECT_TRUE(encoder.SaveToStream(sink));
  return std::string(bytes.begin(), bytes.end());
}

TEST(SavePngFile, APictureGoesThroughOneTemporaryFileMovedOverTheTarget) {
  struct Case {
    const char* name;
    const char* before;  // null: no file there
    uint32_t attributes;
  };
  const Case cases[] = {
      {"a new file", nullptr, attr::Archive},
      {"over a file", "old", attr::Archive},
      {"over a hidden file", "old", attr::Hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\q");
    if (c.before) fs.AddFile("C:\\q\\News.png", c.before, c.attributes);
    EXPECT_TRUE(SavePngFile(fs, Picture(), "C:\\q\\News.png"));
    EXPECT_EQ(fs.ReadWhole("C:\\q\\News.png"), StreamOf(Picture()));
    EXPECT_EQ(fs.Log(), (std::vector<std::string>{"write C:\\q\\News.png.~tmp",
                                                  "move C:\\q\\News.png.~tmp > C:\\q\\News.png"}));
  }
}

// What the picture cannot replace gets no temporary file, nor does a stream that sends nothing.
TEST(SavePngFile, NothingIsMadeForAFileThatCannotBeReplacedOrAStreamOfNothing) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> lay;
    std::function<bool(FileSystem&)> save;
  };
  const auto savePicture = [](FileSystem& fs) { return SavePngFile(fs, Picture(), "C:\\q\\News.png"); };
  const Case cases[] = {
      {"a read-only file", [](MemoryFileSystem& f) { f.AddFile("C:\\q\\News.png", "kept", attr::ReadOnly); },
       savePicture},
      {"a folder", [](MemoryFileSystem& f) { f.AddFolder("C:\\q\\News.png"); }, savePicture},
      {"an empty encoder", [](MemoryFileSystem&) {},
       [](FileSystem& fs) { return SavePngFile(fs, PngEncoder(), "C:\\q\\News.png"); }},
      {"a stream that sends nothing", [](MemoryFileSystem&) {},
       [](FileSystem& fs) { return ReplaceFileFromStream(fs, "C:\\q\\News.png", [](PngSink&) { return true; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\q");
    c.lay(fs);
    const std::string before = fs.Tree();
    EXPECT_FALSE(c.save(fs));
    EXPECT_TRUE(fs.Attempts().empty()) << fs.Tree();
    EXPECT_EQ(fs.Tree(), before);
  }
}

// Each call of a clean save, made to fail (a write also cut short half way): the save fails,
// the file keeps its old bytes or stays missing, and nothing is left beside it.
TEST(SavePngFile, EveryFaultOfTheWriteLeavesTheFolderAsItWas) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "over a file" : "a new file");
    const auto lay = [existed](MemoryFileSystem& fs) {
      fs.AddFolder("C:\\q");
      if (existed) fs.AddFile("C:\\q\\News.png", "old");
    };
    MemoryFileSystem clean;
    lay(clean);
    ASSERT_TRUE(SavePngFile(clean, Picture(), "C:\\q\\News.png"));
    const std::vector<MemoryFileSystem::Attempt> attempts = clean.Attempts();
    ASSERT_GT(attempts.size(), 4u);  // the creation, writes, the commit
    for (const MemoryFileSystem::Attempt& at : attempts) {
      for (const bool partial : {false, true}) {
        if (partial && at.op != Op::WriteWhole) continue;
        SCOPED_TRACE(std::string(partial ? "cut short " : "fail ") + MemoryFileSystem::OpName(at.op) + " #" +
                     std::to_string(at.occurrence));
        MemoryFileSystem fs;
        lay(fs);
        const std::string before = fs.Tree();
        if (partial) {
          fs.FailWriteAfter(at.path, at.bytes / 2, at.occurrence);
        } else {
          fs.FailOnce(at.op, at.path, at.occurrence);
        }
        EXPECT_FALSE(SavePngFile(fs, Picture(), "C:\\q\\News.png"));
        EXPECT_EQ(fs.PendingFailures(), 0u);
        EXPECT_EQ(fs.Tree(), before);
      }
    }
  }
}

}  // namespace
}  // namespace kembro
