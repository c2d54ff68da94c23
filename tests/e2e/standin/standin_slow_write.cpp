#include "standin/standin_slow_write.h"

#include <windows.h>

#include <memory>

#include "platform/win32/scoped_win32.h"
#include "standin/standin_text.h"

namespace kembro::standin {
namespace {

struct SlowWrite {
  std::string path;
  int steps;
};

DWORD WINAPI Writer(void* parameter) {
  const std::unique_ptr<SlowWrite> job(static_cast<SlowWrite*>(parameter));
  for (int i = 0; i < job->steps; ++i) {
    Sleep(kSlowStepMs);
    ScopedFileHandle file(CreateFileFor(job->path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS));
    if (!file) continue;
    DWORD wrote = 0;
    WriteFile(file.get(), kSlowLine, sizeof(kSlowLine) - 1, &wrote, nullptr);
    FlushFileBuffers(file.get());
  }
  return 0;
}

}  // namespace

bool AppendSlowly(const std::string& path, int ms) {
  auto job = std::make_unique<SlowWrite>(SlowWrite{path, ms / static_cast<int>(kSlowStepMs)});
  // The thread owns the job once it runs; its handle is not needed.
  ScopedHandle thread(CreateThread(nullptr, 0, &Writer, job.get(), 0, nullptr));
  if (!thread) return false;
  job.release();
  return true;
}

}  // namespace kembro::standin
