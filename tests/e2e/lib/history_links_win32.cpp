#include "lib/history_links.h"

#include <windows.h>

#include "lib/wide_files.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kPollMs = 50;
constexpr char kWorkFolder[] = "C:\\kembro-e2e\\";

std::string JsonString(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The Unix path of a Windows path whose folder exists (the file itself may not).
std::string UnixPathOfFile(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  const std::string folder = UnixPathOf(path.substr(0, slash + 1));
  return folder.empty() ? "" : folder + "/" + path.substr(slash + 1);
}

std::vector<LinkResult> AllFailed(size_t n, const std::string& why) { return std::vector<LinkResult>(n, {false, why}); }

}  // namespace

std::vector<LinkResult> FollowHistoryLinks(const std::vector<LinkCheck>& checks, unsigned timeoutMs) {
  const std::string stem = std::string(kWorkFolder) + "links-" + std::to_string(GetCurrentProcessId());
  const std::string input = stem + ".json", output = stem + ".txt";
  std::string json = "[";
  for (const LinkCheck& check : checks) {
    if (json.size() > 1) json += ",";
    json += "{\"page\":" + JsonString(UnixPathOfFile(check.page)) + ",\"index\":" + std::to_string(check.index) +
            ",\"target\":" + JsonString(UnixPathOfFile(check.target)) + "}";
  }
  json += "]";
  DeleteFileW(Utf8ToWide(output).c_str());
  if (!WriteFileW(input, json)) return AllFailed(checks.size(), "the checks could not be written to " + input);
  const std::string unixInput = UnixPathOf(input);
  const std::string unixOutput = UnixPathOfFile(output);
  // A Linux program started through Wine gives no process handle to wait on: its result file,
  // renamed into place when complete, says that it has ended.
  std::wstring line = Utf8ToWide("\"" KEMBRO_E2E_NODE "\" \"" KEMBRO_E2E_LINK_CHECK "\" \"" + unixInput + "\" \"" +
                                 unixOutput + "\"");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return AllFailed(checks.size(), "node could not be started: " + WideToUtf8(line));
  }
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  std::optional<std::string> text;
  for (DWORD start = GetTickCount(); !(text = ReadFileW(output)) && GetTickCount() - start < timeoutMs;) {
    Sleep(kPollMs);
  }
  DeleteFileW(Utf8ToWide(input).c_str());
  DeleteFileW(Utf8ToWide(output).c_str());
  if (!text) return AllFailed(checks.size(), "Chromium gave no result within the bound: " + WideToUtf8(line));
  std::vector<LinkResult> results;
  for (size_t at = 0; at < text->size();) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string one = text->substr(at, end - at);
    const bool ok = one.rfind("ok ", 0) == 0;
    results.push_back({ok, one.substr(one.find(' ') == std::string::npos ? one.size() : one.find(' ') + 1)});
    at = end + 1;
  }
  if (results.size() != checks.size()) return AllFailed(checks.size(), "Chromium's results do not match: " + *text);
  return results;
}

}  // namespace kembro::e2e
