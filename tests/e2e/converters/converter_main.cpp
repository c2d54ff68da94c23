// A stand-in for the outside converters, built twice: as hhc.exe (the HTML Help compiler,
// KEMBRO_STANDIN_HELP) and as isiloxc.exe (the iSiloX converter). Started by Kembro exactly as
// a real converter, it keeps a record of what it was given, beside itself:
//
//   <name>.log        appended per run: "run <n>", "command <command line>", "show <state>"
//                     (the show state of its start-up information, or "show default"),
//                     "project <path>", one "file <path relative to the project's folder>
//                     <size> script|plain" per file of the staged tree in listing order,
//                     "staged complete" or "staged missing <path>", for a help project one
//                     "unlisted <path>" per staged file its list does not name, then
//                     "wrote <path>", "wrote nothing" or "ran on", and "end <n>".
//   <name>.project.<n> the project file's bytes as it found them in run n.
//
// "Complete" means the project's folder holds index.htm and every file the project names
// exists. (A file the browser wrote after the list was taken is reported as unlisted: the
// settle wait ends once two readings 100 ms apart agree, so a browser that pauses longer
// between its files can leave one out.) It then writes a small document
// at the path the project names ("Compiled file=" of a help project, the <Files> path of an
// iSiloX list, its character data unescaped).
//
// A file <name>.mode beside it changes what it does: "nothing" writes no document; "run-on"
// creates <name>.running and waits, without writing, until a file <name>.stop appears.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/scoped_win32.h"

namespace {

#ifdef KEMBRO_STANDIN_HELP
constexpr char kName[] = "hhc";
#else
constexpr char kName[] = "isiloxc";
#endif

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  const kembro::ScopedFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bytes.clear();
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  return true;
}

bool Write(const std::string& path, const std::string& bytes, bool append) {
  const kembro::ScopedFileHandle file(CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                                                  FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD wrote = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size();
}

bool IsFile(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

[[maybe_unused]] std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Every file below `folder` (ending in "\"), as paths relative to `base`, in listing order.
void ListTree(const std::string& folder, const std::string& relative, std::vector<std::string>& files) {
  WIN32_FIND_DATAA data;
  const kembro::ScopedFind find(FindFirstFileA((folder + "*").c_str(), &data));
  if (!find) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ListTree(folder + name + "\\", relative + name + "\\", files);
    } else {
      files.push_back(relative + name);
    }
  } while (FindNextFileA(find.get(), &data));
}

[[maybe_unused]] std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// XML character data back to ANSI bytes: the three entities and numeric references.
[[maybe_unused]] std::string XmlUnescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const size_t end = text.find(';', i);
    if (end == std::string::npos) {
      out += text.substr(i);
      break;
    }
    const std::string entity = text.substr(i + 1, end - i - 1);
    if (entity == "amp") {
      out += '&';
    } else if (entity == "lt") {
      out += '<';
    } else if (entity == "gt") {
      out += '>';
    } else if (!entity.empty() && entity[0] == '#') {
      const unsigned long point = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                                      ? strtoul(entity.c_str() + 2, nullptr, 16)
                                      : strtoul(entity.c_str() + 1, nullptr, 10);
      const wchar_t wide = static_cast<wchar_t>(point);
      char ansi[8] = {};
      const int n = WideCharToMultiByte(CP_ACP, 0, &wide, 1, ansi, sizeof(ansi), nullptr, nullptr);
      out.append(ansi, n > 0 ? n : 0);
    } else {
      out += text.substr(i, end - i + 1);
    }
    i = end;
  }
  return out;
}

// The text between the first `open` and the following `close` after position `from`.
[[maybe_unused]] std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
  const size_t at = text.find(open, from);
  if (at == std::string::npos) return "";
  const size_t start = at + open.size();
  return text.substr(start, text.find(close, start) - start);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string folder = ProgramFolder();
  const std::string logPath = folder + kName + ".log";
  std::string mode;
  ReadWhole(folder + kName + ".mode", mode);
  while (!mode.empty() && (mode.back() == '\r' || mode.back() == '\n' || mode.back() == ' ')) mode.pop_back();

  int run = 1;
  std::string previous;
  if (ReadWhole(logPath, previous)) {
    // Every finished run ends with a line "end <n>".
    for (size_t at = previous.find("\r\nend "); at != std::string::npos; at = previous.find("\r\nend ", at + 1)) ++run;
  }
  std::string log = "run " + std::to_string(run) + "\r\n";
  const std::string commandLine = GetCommandLineA();
  log += "command " + commandLine + "\r\n";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  log += (startup.dwFlags & STARTF_USESHOWWINDOW) ? "show " + std::to_string(startup.wShowWindow) + "\r\n"
                                                  : std::string("show default\r\n");

  // The project path is the last quoted piece of the command line.
  const size_t close = commandLine.find_last_of('"');
  const size_t open = close == std::string::npos || close == 0 ? std::string::npos : commandLine.rfind('"', close - 1);
  const std::string projectPath =
      open == std::string::npos ? std::string() : commandLine.substr(open + 1, close - open - 1);
  log += "project " + projectPath + "\r\n";
  std::string project;
  const bool haveProject = ReadWhole(projectPath, project);
  if (haveProject) Write(folder + kName + ".project." + std::to_string(run), project, false);

  const std::string stagingFolder = projectPath.substr(0, projectPath.find_last_of('\\') + 1);
  std::vector<std::string> tree;
  ListTree(stagingFolder, "", tree);
  for (const std::string& file : tree) {
    std::string bytes;
    ReadWhole(stagingFolder + file, bytes);
    const bool script = bytes.find("window.onerror=function(){return true}") != std::string::npos;
    log += "file " + file + " " + std::to_string(bytes.size()) + (script ? " script" : " plain") + "\r\n";
  }

  std::string missing;
  std::string unlisted;
  std::string document;
  if (!haveProject) {
    missing = projectPath;
  } else if (!IsFile(stagingFolder + "index.htm")) {
    missing = stagingFolder + "index.htm";
  }
#ifdef KEMBRO_STANDIN_HELP
  if (haveProject) {
    bool inFiles = false;
    std::vector<std::string> named;
    for (const std::string& line : Lines(project)) {
      if (line.rfind("Compiled file=", 0) == 0) document = line.substr(14);
      if (inFiles && !line.empty()) {
        named.push_back(line);
        if (missing.empty() && !IsFile(line)) missing = line;
      }
      if (line == "[FILES]") inFiles = true;
    }
    for (const std::string& file : tree) {
      if (file == "default.hhp") continue;
      bool listed = false;
      for (const std::string& n : named) listed = listed || LowerAscii(n) == LowerAscii(stagingFolder + file);
      if (!listed) unlisted += "unlisted " + stagingFolder + file + "\r\n";
    }
  }
#else
  if (haveProject) {
    const std::string source = XmlUnescape(Between(project, "<Sources>\r\n<Path>", "</Path>"));
    if (missing.empty() && !IsFile(source)) missing = source;
    document = XmlUnescape(Between(project, "<Files>\r\n<Path>", "</Path>"));
  }
#endif
  log += missing.empty() ? std::string("staged complete\r\n") : "staged missing " + missing + "\r\n";
  log += unlisted;

  if (mode == "run-on") {
    Write(folder + kName + ".running", "", false);
    while (!IsFile(folder + kName + ".stop")) Sleep(50);
    log += "ran on\r\n";
  } else if (mode == "nothing" || document.empty()) {
    log += "wrote nothing\r\n";
  } else {
    const std::string content = std::string("KEMBRO STAND-IN ") + kName + " DOCUMENT\r\n";
    log += Write(document, content, false) ? "wrote " + document + "\r\n" : "could not write " + document + "\r\n";
  }
  log += "end " + std::to_string(run) + "\r\n";
  Write(logPath, log, true);
  return 0;
}
