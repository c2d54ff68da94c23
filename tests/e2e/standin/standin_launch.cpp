#include "standin/standin_launch.h"

#include <windows.h>

#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "standin/standin_text.h"

namespace kembro::standin {

std::string FillTemplate(const std::string& text, const std::string& url, const std::string& title) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'U' || text[i + 1] == 'T')) {
      out += text[i + 1] == 'U' ? url : title;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string UrlEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string KembroCommandLine(const Settings& s) {
  const std::string program = "\"" + s.kembro + "\"";
  const std::string filled = FillTemplate(s.arguments, s.url, s.title);
  switch (s.start) {
    case StartMode::Command:
      return filled.empty() ? program : program + " " + filled;
    case StartMode::Data:
      return program + " \"data:text/kembro;charset=UTF-8," + (s.dataEscape ? UrlEscape(filled) : filled) + "\"";
    case StartMode::PageFile:
      return program + " \"" + s.pageFile + "\"";
    case StartMode::None:
      break;
  }
  return "";
}

bool WritePageFile(const Settings& s) {
  Win32FileSystem fs;
  std::string bytes = s.pageContent;
  if (!s.pageSource.empty()) {
    auto source = fs.ReadWhole(s.pageSource);
    if (!source) return false;
    bytes = *source;
  }
  if (!s.unicode) return fs.WriteWhole(s.pageFile, bytes);
  ScopedFileHandle file(CreateFileFor(s.pageFile, GENERIC_WRITE, 0, CREATE_ALWAYS));
  DWORD wrote = 0;
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size();
}

std::optional<ScopedHandle> StartKembro(const Settings& s) {
  if (s.start == StartMode::PageFile && !WritePageFile(s)) return std::nullopt;
  const std::string line = KembroCommandLine(s);
  PROCESS_INFORMATION info{};
  // Wine now and then refuses a start on a busy machine and takes the same one a moment later;
  // a program that cannot start at all still fails every try.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) Sleep(300);
    started = StartProcess(line, info);
  }
  if (!started) return std::nullopt;
  const ScopedHandle thread(info.hThread);  // not waited for
  return ScopedHandle(info.hProcess);
}

}  // namespace kembro::standin
