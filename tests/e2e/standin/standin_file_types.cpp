#include "standin/standin_file_types.h"

#include <windows.h>

#include <optional>

#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "standin/standin_slow_write.h"
#include "standin/standin_text.h"

namespace kembro::standin {
namespace {

std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path less the extension of its file name (and its dot).
std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('\\');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// `bytes` as the whole file at `path`, as a browser writes what it saves: with no flush to the
// disk, which would only add the test machine's disk to the time Kembro waits on the Save press
// (a reader in another process sees the bytes as soon as WriteFile returns). False when the
// file could not be written.
bool WriteFileWhole(const std::string& path, const std::string& bytes) {
  ScopedFileHandle file(CreateFileFor(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  if (!file) return false;
  DWORD wrote = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size();
}

std::string ReplacedExtension(const std::string& name, const std::string& extension, bool addWhenNone) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("\\/");
  const bool hasOne = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasOne) return name.substr(0, dot + 1) + extension;
  return addWhenNone && !name.empty() ? name + "." + extension : name;
}

}  // namespace

std::vector<FileType> TypesOf(const Settings& s, DialogKind kind) {
  if (kind == DialogKind::Image) return {{"Image (*." + s.imageType + ")", s.imageType}};
  if (s.olderBrowser) return {{"HTML file (*.htm)", "htm"}, {"HTML file (*.html)", "html"}, {"Text file (*.txt)", "txt"}};
  return {{"HTML file (*.htm)", "htm"},
          {"HTML file (*.html)", "html"},
          {"Web archive (*.mht)", "mht"},
          {"Text file (*.txt)", "txt"}};
}

bool WriteSaved(const Settings& s, const FileType& type, const std::string& path) {
  const std::string& ext = type.extension;
  if (ext == "htm" || ext == "html") {
    const std::string base = WithoutExtension(path);
    const std::string files = FileNamePart(base) + "_files";
    std::string page = "<html><head><title>" + s.title + "</title><link rel=\"stylesheet\" href=\"" + files +
                       "/page.css\"></head><body>" + s.title + "</body></html>\r\n";
    if (!s.savedPage.empty()) {
      Win32FileSystem fs;
      std::optional<std::string> own = fs.ReadWhole(s.savedPage);
      if (!own) return false;
      page = std::move(*own);
    }
    if (!WriteFileWhole(path, page)) return false;
    MakeFolder(base + "_files");
    const std::string css = base + "_files\\page.css";
    if (!WriteFileWhole(css, "body { color: black; }\r\n")) return false;
    return s.writeSlowlyMs <= 0 || AppendSlowly(css, s.writeSlowlyMs);
  }
  if (ext == "mht") {
    return WriteFileWhole(path, "MIME-Version: 1.0\r\nContent-Type: text/html\r\nSubject: " + s.title +
                                    "\r\n\r\n<html><body>" + s.title + "</body></html>\r\n");
  }
  if (ext == "txt") return WriteFileWhole(path, s.title + "\r\n");
  return WriteFileWhole(path, "image " + ext + "\r\n");
}

std::string NameAfterTypeChange(const Settings& s, const std::string& name, const FileType& type) {
  if (s.typeChange == TypeChange::Keep) return name;
  return ReplacedExtension(name, type.extension, s.typeChange == TypeChange::Set);
}

}  // namespace kembro::standin
