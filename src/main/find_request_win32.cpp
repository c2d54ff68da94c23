#include "main/find_request_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "find/find_run.h"
#include "find/index_rebuild.h"
#include "job/save_job.h"
#include "paths/paths.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/locks_win32.h"
#include "platform/win32/program_end_win32.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "ui/index_progress_win32.h"

namespace kembro {
namespace {

// How long the pending pages may take before their progress is shown.
constexpr uint32_t kQuietCatchUpMs = 1000;

// The progress of a find's reading of pending pages: nothing for the first second, then the
// rebuild's progress window, whose Cancel cancels the find.
class LateProgress {
 public:
  LateProgress(Clock& clock, bool english) : clock_(clock), english_(english), start_(clock.TickCount()) {}

  bool Show(int64_t done, int64_t total) {
    if (!window_ && clock_.TickCount() - start_ < kQuietCatchUpMs) return true;
    if (!window_) window_.emplace(english_);
    return window_->Show(done, total);
  }

 private:
  Clock& clock_;
  bool english_;
  uint32_t start_;
  std::optional<IndexProgressWindow> window_;
};

}  // namespace

bool RunFindAndOpen(const Intake& intake, FileSystem& fs, Codepage& codepage, const std::string& query,
                    FindOrder order) {
  Win32Clock clock;
  Win32Locks locks;
  const IndexWorld world{fs, codepage, clock};
  FindRequest request;
  request.folder = WithTrailingBackslash(intake.settings.QuickSaveFolder);
  request.query = query;
  request.order = order;
  request.english = intake.settings.English;
  request.lockWaitMs =
      static_cast<uint32_t>(FolderLockWaitMs(static_cast<uint32_t>(intake.settings.TimeOut) * 1000u));
  FindOutcome outcome;
  {
    LateProgress progress(clock, request.english);
    outcome = RunFind(world, locks, request, [&](int64_t done, int64_t total) { return progress.Show(done, total); });
  }
  switch (outcome.end) {
    case FindEnd::Written:
      break;
    case FindEnd::Cancelled:
      return false;
    case FindEnd::NoIndex:
      ShowFailure(kIndexUpdateFailedText);
      return false;
    case FindEnd::NotWritten:
      ShowFailure(kFindPageFailedText);
      return false;
  }
  if (const auto shellExecute = SystemFunction<decltype(&ShellExecuteW)>("shell32.dll", "ShellExecuteW")) {
    shellExecute(nullptr, L"open", Utf8ToWide(outcome.pagePath).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  return true;
}

}  // namespace kembro
