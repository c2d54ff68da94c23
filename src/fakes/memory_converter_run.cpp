#include "fakes/memory_converter_run.h"

#include <optional>

#include "paths/paths.h"
#include "paths/utf8.h"

namespace kembro {

void MemoryConverterRun::RunAndWait(const std::string& commandLine, int showState, const std::string& folder) {
  if (transcript_ != nullptr) {
    transcript_->Add("run " + commandLine + " show " + std::to_string(showState) + (folder.empty() ? "" : " in " + folder));
  }
  runs_.push_back(commandLine);
  folder_ = folder;
  if (converter_) converter_(commandLine);
}

void MemoryConverterRun::RemoveFolderTree(const std::string& folder) {
  if (transcript_ != nullptr) transcript_->Add("remove tree " + folder);
  RemoveTree(folder);
}

void MemoryConverterRun::WriteNamedDocuments(const std::string& content) {
  converter_ = [this, content](const std::string& commandLine) {
    WriteNamedDocument(fs_, codepage_, commandLine, content, folder_);
  };
}

namespace {

// The character of a decimal reference's name ("#233"); nothing for any other name.
std::optional<char32_t> DecimalReference(const std::string& name) {
  if (name.size() < 2 || name.size() > 8 || name[0] != '#') return std::nullopt;
  char32_t code = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    code = code * 10 + static_cast<char32_t>(name[i] - '0');
  }
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

// XML character data read back: the three entities and numeric character references.
std::string XmlText(const std::string& data) {
  std::string text;
  for (size_t i = 0; i < data.size(); ++i) {
    const size_t end = data[i] == '&' ? data.find(';', i) : std::string::npos;
    if (end == std::string::npos) {
      text += data[i];
      continue;
    }
    const std::string entity = data.substr(i + 1, end - i - 1);
    if (entity == "amp") {
      text += '&';
    } else if (entity == "lt") {
      text += '<';
    } else if (entity == "gt") {
      text += '>';
    } else if (const auto code = DecimalReference(entity)) {
      AppendUtf8(text, *code);
    } else {
      text += data.substr(i, end - i + 1);
    }
    i = end;
  }
  return text;
}

// `path` as a converter started in `folder` finds it; nothing when it leads nowhere.
std::optional<std::string> InFolder(const std::string& path, const std::string& folder) {
  if (RootLength(path) > 0) return path;
  if (folder.empty()) return std::nullopt;
  return NormalisedAbsolutePath(WithTrailingBackslash(folder) + path);
}

}  // namespace

void WriteNamedDocument(FileSystem& fs, Codepage& codepage, const std::string& commandLine,
                        const std::string& content, const std::string& folder) {
  const size_t close = commandLine.find_last_of('"');
  if (close == std::string::npos || close == 0) return;
  const size_t open = commandLine.rfind('"', close - 1);
  if (open == std::string::npos) return;
  const auto projectPath = InFolder(commandLine.substr(open + 1, close - open - 1), folder);
  if (!projectPath) return;
  const auto bytes = fs.ReadWhole(*projectPath);
  if (!bytes) return;
  const std::string project = codepage.AnsiToUtf8(*bytes);
  std::string document;
  static const std::string kCompiled = "Compiled file=";
  static const std::string kFiles = "<Files>\r\n<Path>";
  if (size_t at = project.find(kCompiled); at != std::string::npos) {
    at += kCompiled.size();
    document = project.substr(at, project.find("\r\n", at) - at);
  } else if (size_t files = project.find(kFiles); files != std::string::npos) {
    files += kFiles.size();
    document = XmlText(project.substr(files, project.find("</Path>", files) - files));
  }
  if (document.empty()) return;
  if (const auto documentPath = InFolder(document, folder)) fs.WriteWhole(*documentPath, content);
}

void MemoryConverterRun::RemoveTree(const std::string& folder) {
  if (const auto entries = fs_.List(folder)) {
    for (const FolderEntry& entry : *entries) {
      const std::string path = WithTrailingBackslash(folder) + entry.name;
      if (entry.isFolder) {
        RemoveTree(path);
      } else {
        fs_.SetAttributes(path, attr::Normal);  // the shell deletes read-only files too
        fs_.Delete(path);
      }
    }
  }
  fs_.RemoveFolder(folder);
}

}  // namespace kembro
