#include "standin/standin_settings.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/win32/wide_text_win32.h"
#include "standin/standin_text.h"

namespace kembro::standin {
namespace {

constexpr char kSection[] = "StandIn";

// In the Unicode mode a value is read as UTF-16 (from a settings file in UTF-16 with its
// byte-order mark, which the profile functions read natively) and given as UTF-8.
std::string Read(const std::string& ini, const std::string& key, const char* fallback) {
  if (UnicodeMode()) {
    std::vector<wchar_t> value(32768);
    const DWORD n = GetPrivateProfileStringW(Utf8ToWide(kSection).c_str(), Utf8ToWide(key).c_str(),
                                             Utf8ToWide(fallback).c_str(), value.data(),
                                             static_cast<DWORD>(value.size()), Utf8ToWide(ini).c_str());
    return WideToUtf8(std::wstring_view(value.data(), n));
  }
  std::vector<char> value(32768);
  const DWORD n = GetPrivateProfileStringA(kSection, key.c_str(), fallback, value.data(),
                                           static_cast<DWORD>(value.size()), ini.c_str());
  return std::string(value.data(), n);
}

int ReadNumber(const std::string& ini, const char* key, int fallback) {
  return static_cast<int>(GetPrivateProfileIntA(kSection, key, fallback, ini.c_str()));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// The words of a comma-separated list, blanks around each trimmed, empty ones left out.
std::vector<std::string> Words(const std::string& list) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string word = list.substr(start, end - start);
    word.erase(0, word.find_first_not_of(" \t"));
    word.erase(word.find_last_not_of(" \t") + 1);
    if (!word.empty()) words.push_back(word);
    start = end + 1;
  }
  return words;
}

}  // namespace

std::string Settings::ProposedName(int n) const {
  // A key that is missing reads as the marker, which no name can be (a control character).
  const std::string own = Read(iniPath, "ProposedName" + std::to_string(n), "\x01");
  return own == "\x01" ? Read(iniPath, "ProposedName", "") : own;
}

Settings ReadSettings(const std::string& iniPath) {
  Settings s;
  s.iniPath = iniPath;
  s.unicode = ReadNumber(iniPath, "Unicode", 0) != 0;
  UseUnicode(s.unicode);
  const std::string folder = FolderOf(iniPath);
  s.className = Read(iniPath, "Class", "OpWindow");
  s.minimized = ReadNumber(iniPath, "Minimized", 0) != 0;
  // Read as text: the profile functions give no negative numbers.
  s.mainHangMs = std::atoi(Read(iniPath, "MainHangMs", "-1").c_str());
  s.title = Read(iniPath, "Title", "Stand-in page");
  s.olderBrowser = Read(iniPath, "Browser", "current") == "older";
  s.imageType = Read(iniPath, "ImageType", "jpg");

  s.kembro = Read(iniPath, "Kembro", (folder + "Kembro.exe").c_str());
  const std::string start = Read(iniPath, "Start", "command");
  s.start = start == "data"       ? StartMode::Data
            : start == "pagefile" ? StartMode::PageFile
            : start == "none"     ? StartMode::None
                                  : StartMode::Command;
  s.arguments = Read(iniPath, "Arguments", "");
  s.url = Read(iniPath, "Url", "http://example.com/page.html");
  s.dataEscape = ReadNumber(iniPath, "DataEscape", 1) != 0;
  s.pageFile = Read(iniPath, "PageFile", (folder + "page.html").c_str());
  s.pageContent = Read(iniPath, "PageContent", "<html><body>Stand-in page</body></html>");
  s.pageSource = Read(iniPath, "PageSource", "");

  s.dialogs = ReadNumber(iniPath, "Dialogs", 0);
  s.dialogKind = Read(iniPath, "DialogKind", "page") == "image" ? DialogKind::Image : DialogKind::Page;
  s.delayMs = ReadNumber(iniPath, "DelayMs", 300);
  s.caption = Read(iniPath, "Caption", "Save As");
  s.laterCaption = Read(iniPath, "LaterCaption", "");
  const std::string typeChange = Read(iniPath, "TypeChange", "keep");
  s.typeChange = typeChange == "replace" ? TypeChange::Replace
                 : typeChange == "set"   ? TypeChange::Set
                                         : TypeChange::Keep;
  s.layout = Read(iniPath, "Layout", "explorer") == "modern" ? Layout::Modern : Layout::Explorer;
  s.modernOrder = Words(Read(iniPath, "ModernOrder", "band,grip,cancel,save,toolbar,view"));
  s.typeSinkFirst = Read(iniPath, "SinkOrder", "name,type") == "type,name";

  s.savedPage = Read(iniPath, "SavedPage", "");
  s.writeSlowlyMs = ReadNumber(iniPath, "WriteSlowlyMs", 0);
  s.writeSaves = ReadNumber(iniPath, "WriteSaves", 1) != 0;
  s.writeAfterMs = ReadNumber(iniPath, "WriteAfterMs", 0);
  const std::string hang = Read(iniPath, "Hang", "");
  s.hang = hang == "name-read"     ? Hang::NameRead
           : hang == "name-set"    ? Hang::NameSet
           : hang == "type-select" ? Hang::TypeSelect
           : hang == "press"       ? Hang::Press
           : hang == "enable"      ? Hang::Enable
                                   : Hang::None;
  s.hangAt = ReadNumber(iniPath, "HangAt", 1);
  s.timeAnswers = ReadNumber(iniPath, "TimeAnswers", 0) != 0;
  // Read as text: the profile functions give no negative numbers.
  s.pressAnswerMs = std::atoi(Read(iniPath, "PressAnswerMs", "0").c_str());

  s.log = Read(iniPath, "Log", (WithoutExtension(iniPath) + ".log").c_str());
  s.timeOutMs = ReadNumber(iniPath, "TimeOutMs", 60000);
  return s;
}

}  // namespace kembro::standin
