#include "main/request_handler_win32.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/intake.h"
#include "app/intake_host_win32.h"
#include "main/find_request_win32.h"
#include "main/find_window_actions_win32.h"
#include "main/main_window_win32.h"
#include "app/usage.h"
#include "convert/converter_run_win32.h"
#include "find/index_rebuild.h"
#include "find/sqlite_page_index.h"
#include "job/job_host_win32.h"
#include "job/save_job.h"
#include "paths/paths.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/locks_win32.h"
#include "platform/win32/profile_win32.h"
#include "platform/win32/program_end_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "ui/find_window_win32.h"
#include "ui/index_progress_win32.h"
#include "ui/settings_window_win32.h"

namespace kembro {
namespace {

// The executable's full path, however long, as UTF-8.
std::string ProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) return WideToUtf8(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

// The facts of the start as the C runtime and the system give them, in UTF-8: the runtime
// splits the wide command line (the program starts at wWinMain), so no argument passes
// through the ANSI code page.
StartFacts GatherStartFacts() {
  StartFacts facts;
  facts.argumentCount = __argc > 0 ? __argc - 1 : 0;
  if (__argc == 2 && __wargv != nullptr && __wargv[1] != nullptr) facts.argument = WideToUtf8(__wargv[1]);
  facts.commandLine = WideToUtf8(GetCommandLineW());
  facts.programPath = ProgramPath();
  return facts;
}

// The settings' position is the main window's, also while it stays hidden.
void ApplyWindowPosition(HWND mainWindow, const Settings& settings) {
  if (mainWindow == nullptr) return;
  SetWindowPos(mainWindow, nullptr, settings.Left, settings.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The whole save job on the system's seams. Everything it ran on is gone when this returns.
// `mainWindow` owns any box the shell shows while it removes a converter's staging folder.
JobOutcome RunSystemSaveJob(HWND mainWindow, const Intake& intake, FileSystem& fs, Environment& environment,
                            Codepage& codepage) {
  Win32Desktop desktop;
  Win32Clock clock;
  Win32JobHost host;
  Win32ConverterRun converterRun(mainWindow);
  Win32Locks locks;
  SqlitePageIndex index({fs, codepage, clock});
  JobWorld world{fs, environment, desktop, clock, codepage, host, converterRun, locks, index};
  return RunSaveJob(intake.request, intake.settings, intake.programFolder, world);
}

// Hand-over point of the save job (its own boxes and dialog are owned by the browser window or
// by none; the hidden main window owns only the shell's boxes while a converter's staging
// folder is removed). It returns only when the job is done, with the application marked
// terminated, so that the message loop that follows returns at once. A stop shows its message
// and ends the process, a time-out or a cancelled warning ends it silently, each once the
// job's objects are gone.
void HandOverToSaveJob(HWND mainWindow, const Intake& intake, FileSystem& fs, Environment& environment,
                       Codepage& codepage) {
  const JobOutcome outcome = RunSystemSaveJob(mainWindow, intake, fs, environment, codepage);
  switch (outcome.end) {
    case JobEnd::Stopped:
      StopWithFailure(outcome.message);
    case JobEnd::TimedOut:
    case JobEnd::Cancelled:
      EndProgram();
    case JobEnd::Done:
      break;
  }
  MarkApplicationTerminated();
}

// Hand-over point of the settings window (started without any argument): it is prepared from
// `intake.settings` and shown, and the message loop that follows runs until it closes. Without
// a window to show, the program ends here.
void HandOverToSettingsWindow(HWND mainWindow, const Intake& intake) {
  if (!ShowSettingsWindow(mainWindow, intake.settings, intake.settingsPath)) EndProgram();
}

// Hand-over point of the Find window ("/find" alone): it is shown with the settings' language,
// place and texts, its actions on the quick-save folder, and the message loop that follows runs
// until it closes. Without a window to show, the program ends here.
void HandOverToFindWindow(const Intake& intake) {
  FindWindowSetup setup;
  setup.english = intake.settings.English;
  setup.settingsPath = intake.settingsPath;
  setup.left = intake.settings.Left;
  setup.top = intake.settings.Top;
  if (!ShowFindWindow(GetModuleHandleW(nullptr), setup, std::make_unique<Win32FindWindowActions>(intake))) {
    EndProgram();
  }
}

}  // namespace

// The rebuild of the quick-save folder's index of saved pages, shown in its progress window;
// the program ends after it. An index that could not be made or written is told.
[[noreturn]] void RunIndexRebuild(const Intake& intake, FileSystem& fs, Codepage& codepage) {
  Win32Clock clock;
  Win32Locks locks;
  RebuildEnd end;
  {
    IndexProgressWindow window(intake.settings.English);
    const IndexWorld world{fs, codepage, clock};
    const uint32_t timeoutMs = static_cast<uint32_t>(intake.settings.TimeOut) * 1000u;
    end = RebuildIndex(world, locks, WithTrailingBackslash(intake.settings.QuickSaveFolder),
                       static_cast<uint32_t>(FolderLockWaitMs(timeoutMs)),
                       [&](int64_t done, int64_t total) { return window.Show(done, total); });
  }
  if (end == RebuildEnd::NoIndex || end == RebuildEnd::Busy || end == RebuildEnd::Failed) {
    StopWithFailure(kIndexUpdateFailedText);
  }
  EndProgram();
}

void RunRequestHandler(HWND mainWindow) {
  const StartFacts facts = GatherStartFacts();
  Win32FileSystem fs;
  Win32Profile profile(SettingsFilePath(facts.programPath));
  Win32Environment environment;
  Win32IntakeHost host;
  Win32Codepage codepage;

  const Intake intake = RunIntake(facts, fs, profile, environment, host, codepage);
  if (intake.settingsRead) ApplyWindowPosition(mainWindow, intake.settings);

  switch (intake.next) {
    case IntakeNext::Usage:
      MessageBoxW(nullptr, Utf8ToWide(UsageText()).c_str(), Utf8ToWide(kUsageCaption).c_str(),
                  MB_OK | MB_ICONINFORMATION);
      EndProgram();
    case IntakeNext::SecondInstance:
      EndProgram();
    case IntakeNext::ConverterMissing:
      StopWithFailure(intake.message);
    case IntakeNext::SaveJob:
      HandOverToSaveJob(mainWindow, intake, fs, environment, codepage);
      return;
    case IntakeNext::SettingsWindow:
      HandOverToSettingsWindow(mainWindow, intake);
      return;
    case IntakeNext::IndexRebuild:
      RunIndexRebuild(intake, fs, codepage);
    case IntakeNext::FindPagesWindow:
      HandOverToFindWindow(intake);
      return;
    case IntakeNext::Find:
      RunFindAndOpen(intake, fs, codepage, intake.findQuery, FindOrder::Newest);
      EndProgram();
  }
  EndProgram();
}

}  // namespace kembro
