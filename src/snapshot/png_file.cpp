#include "snapshot/png_file.h"

#include <optional>

#include "platform/file_helpers.h"

namespace kembro {
namespace {

// A missing file, or a file that is not read-only: what the replace may put a picture in the
// place of. Looked at before the first byte, so that no picture is written for nothing.
bool Replaceable(FileSystem& fs, const std::string& fileName) {
  const std::optional<uint32_t> attributes = fs.Attributes(fileName);
  return !attributes || (*attributes & (attr::ReadOnly | attr::Directory)) == 0;
}

// Hands the encoder's bytes to one FileReplacement of the file, once the file proved
// replaceable at the first of them.
class ReplacingSink : public PngSink {
 public:
  ReplacingSink(FileSystem& fs, const std::string& fileName) : fs_(fs), fileName_(fileName), replacement_(fs, fileName) {}

  bool Write(const uint8_t* data, size_t size) override {
    if (!looked_) {
      looked_ = true;
      refused_ = !Replaceable(fs_, fileName_);
    }
    return !refused_ && replacement_.Write(data, size);
  }
  // Fails when nothing was written: a refused file got no temporary file to commit.
  bool Commit() { return replacement_.Commit(); }

 private:
  FileSystem& fs_;
  const std::string& fileName_;
  FileReplacement replacement_;  // deletes what it wrote unless committed
  bool looked_ = false;
  bool refused_ = false;
};

}  // namespace

bool ReplaceFileFromStream(FileSystem& fs, const std::string& fileName, const std::function<bool(PngSink&)>& write) {
  ReplacingSink sink(fs, fileName);
  return write(sink) && sink.Commit();
}

bool SavePngFile(FileSystem& fs, const PngEncoder& encoder, const std::string& fileName) {
  return ReplaceFileFromStream(fs, fileName, [&encoder](PngSink& sink) { return encoder.SaveToStream(sink); });
}

}  // namespace kembro
