#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "lib/e2e.h"
#include "lib/window_view.h"
#include "platform/file_helpers.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/wide_text_win32.h"
#include "support/file_tree.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kPollMs = 50;
constexpr DWORD kIconPaintMs = 5000;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string KembroExePath() {
  if (const char* fromEnvironment = std::getenv("KEMBRO_EXE"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder = FolderOf(std::string(self, n));  // the runner's folder, tests\e2e
  for (int up = 0; up < 2; ++up) folder = FolderOf(folder.substr(0, folder.size() - 1));
  return folder + "Kembro.exe";
}

std::string HistoryWriterPath() { return FolderOf(KembroExePath()) + "tests\\e2e\\kembro_history_writer.exe"; }

std::string ConvertersFolder() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  return FolderOf(std::string(self, n)) + "converters\\";
}

ProgramFolder::ProgramFolder(const std::string& name) : path_("C:\\kembro-e2e\\" + name + "\\") {
  Win32FileSystem fs;
  RemoveTree(fs, path_);
  CreateFolderTree(fs, path_);
  CopyFileA(KembroExePath().c_str(), exe().c_str(), FALSE);
}

ProgramFolder::~ProgramFolder() {
  Win32FileSystem fs;
  RemoveTree(fs, path_);
}

bool ProgramFolder::Write(const std::string& relative, const std::string& bytes) const {
  Win32FileSystem fs;
  const std::string path = path_ + relative;
  CreateFolderTree(fs, FolderOf(path));
  return fs.WriteWhole(path, bytes);
}

std::optional<std::string> ProgramFolder::Read(const std::string& relative) const {
  Win32FileSystem fs;
  return fs.ReadWhole(path_ + relative);
}

bool ProgramFolder::Exists(const std::string& relative) const {
  Win32FileSystem fs;
  return fs.Exists(path_ + relative);
}

std::optional<Process> Process::Start(const std::string& commandLine, const std::string& folder) {
  return Create(commandLine, folder, 0);
}

std::optional<Process> Process::StartSuspended(const std::string& commandLine, const std::string& folder) {
  return Create(commandLine, folder, CREATE_SUSPENDED);
}

std::optional<Process> Process::StartUnicode(const std::string& commandLine, const std::string& folder) {
  return Create(commandLine, folder, 0, true);
}

std::optional<Process> Process::Create(const std::string& commandLine, const std::string& folder, DWORD flags,
                                       bool unicode) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  STARTUPINFOW startupW{};
  startupW.cb = sizeof(startupW);
  PROCESS_INFORMATION info{};
  std::string mutableLine = commandLine;
  std::wstring wideLine = Utf8ToWide(commandLine);
  const std::wstring wideFolder = Utf8ToWide(folder);
  // Wine now and then refuses a start on a busy machine and takes the same one a moment later;
  // a program that cannot start at all still fails every try.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) Sleep(300);
    started = unicode ? CreateProcessW(nullptr, &wideLine[0], nullptr, nullptr, FALSE, flags, nullptr,
                                       folder.empty() ? nullptr : wideFolder.c_str(), &startupW, &info) != 0
                      : CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, FALSE, flags, nullptr,
                                       folder.empty() ? nullptr : folder.c_str(), &startup, &info) != 0;
  }
  if (!started) return std::nullopt;
  // The first thread's handle is kept only while it waits for Resume.
  ScopedHandle thread(info.hThread);
  if ((flags & CREATE_SUSPENDED) == 0) thread.Reset();
  return Process(info.hProcess, info.dwProcessId, thread.release());
}

bool Process::Resume() {
  if (!thread_) return Running();
  const bool resumed = ResumeThread(thread_.get()) != static_cast<DWORD>(-1);
  thread_.Reset();
  return resumed;
}

Process::~Process() {
  if (process_ && Running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

std::optional<DWORD> Process::WaitExit(DWORD timeoutMs) const {
  if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

bool Process::Running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> RunProgram(const std::string& commandLine, DWORD timeoutMs, const std::string& folder) {
  auto process = Process::Start(commandLine, folder);
  if (!process) return std::nullopt;
  return process->WaitExit(timeoutMs);
}

namespace {

struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if ((search->processId == 0 || owner == search->processId) && IsWindowVisible(window)) {
    search->found.push_back(window);
  }
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
  WindowSearch search{processId, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    for (HWND window : TopLevelWindows(processId)) {
      if ((!className || ClassName(window) == className) && (!caption || WindowText(window) == caption)) {
        return window;
      }
    }
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(kPollMs);
  }
}

const char* ToString(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None: return "none";
    case BoxIcon::Information: return "information";
    case BoxIcon::Warning: return "warning";
    case BoxIcon::Error: return "error";
    case BoxIcon::Question: return "question";
    case BoxIcon::Unknown: return "unknown";
  }
  return "?";
}

namespace {

bool Close(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 12 || d < -12) return false;
  }
  return true;
}

HWND IconControl(HWND box) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        IsWindowVisible(child)) {
      return child;
    }
  }
  return nullptr;
}

BoxIcon IdentifyIcon(HWND box) {
  HWND control = IconControl(box);
  if (!control) return BoxIcon::None;
  const int size = GetSystemMetrics(SM_CXICON);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  const struct {
    BoxIcon kind;
    LPCSTR id;
  } candidates[] = {{BoxIcon::Information, IDI_ASTERISK},
                    {BoxIcon::Warning, IDI_EXCLAMATION},
                    {BoxIcon::Error, IDI_HAND},
                    {BoxIcon::Question, IDI_QUESTION}};
  // The box may still be painting when it appears (slowly on a busy machine): look again for
  // a few seconds before giving up.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kIconPaintMs) {
    const Pixels shown = Render(size, size, [&](HDC memory, HDC screen) {
      BitBlt(memory, 0, 0, size, size, screen, origin.x, origin.y, SRCCOPY);
    });
    if (shown.rgb.empty()) return BoxIcon::Unknown;
    BoxIcon best = BoxIcon::Unknown;
    size_t fewestDifferences = shown.rgb.size() * 3 / 100 + 1;  // a close match, not a guess
    for (const auto& candidate : candidates) {
      HICON icon = LoadIconA(nullptr, candidate.id);
      const uint32_t background = shown.rgb[0];
      const Pixels drawn = Render(size, size, [&](HDC memory, HDC) {
        ScopedBrush brush(CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF,
                                                           background & 0xFF)));
        RECT all{0, 0, size, size};
        FillRect(memory, &all, brush.get());
        DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
      });
      size_t differences = 0;
      for (size_t i = 0; i < shown.rgb.size() && i < drawn.rgb.size(); ++i) {
        if (!Close(shown.rgb[i], drawn.rgb[i])) ++differences;
      }
      if (differences < fewestDifferences) {
        fewestDifferences = differences;
        best = candidate.kind;
      }
    }
    if (best != BoxIcon::Unknown) return best;
    Sleep(kPollMs);
  }
  return BoxIcon::Unknown;
}

}  // namespace

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.caption = WindowText(box);
  HWND text = GetDlgItem(box, 0xFFFF);  // the message text's control id in the system's box
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string cls = ClassName(child);
    if (cls == "Button" && IsWindowVisible(child)) {
      view.buttons.emplace_back(GetDlgCtrlID(child), WindowText(child));
    } else if (!text && cls == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
      text = child;
    }
  }
  if (text) view.text = WindowText(text);
  view.icon = IdentifyIcon(box);
  return view;
}

bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return false;
  return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button)) != 0;
}

void ExpectStopWithFailure(const Process& process, const std::string& text, DWORD timeoutMs) {
  HWND box = WaitForWindow(process.id(), "#32770", "Kembro Error", timeoutMs);
  ASSERT_NE(box, nullptr) << "no failure box; expected: " << text;
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_EQ(view.text, text);
  EXPECT_EQ(view.icon, BoxIcon::Warning) << ToString(view.icon);
  ASSERT_EQ(view.buttons.size(), 1u);
  EXPECT_EQ(view.buttons[0].first, IDOK);
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
  EXPECT_TRUE(process.Running()) << "ended before the box was dismissed";
  ASSERT_TRUE(PressButton(box, IDOK));
  EXPECT_TRUE(process.WaitExit(timeoutMs).has_value()) << "still running after OK";
}

}  // namespace kembro::e2e
