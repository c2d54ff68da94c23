#include "platform/win32/bounded_call_win32.h"

#include "platform/win32/scoped_win32.h"

namespace kembro {

bool CallWithin(LPTHREAD_START_ROUTINE call, void* argument, uint32_t boundMs) {
  // Closing the handle neither ends the worker nor waits for it.
  const ScopedHandle worker(CreateThread(nullptr, 0, call, argument, 0, nullptr));
  if (!worker) return false;
  HANDLE handle = worker.get();
  const DWORD start = GetTickCount();
  for (;;) {
    // Handles the messages sent to this thread so far; posted ones stay queued.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    const DWORD waited = GetTickCount() - start;
    const DWORD left = waited < boundMs ? boundMs - waited : 0;
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return false;  // the bound has passed, or the wait failed
  }
}

}  // namespace kembro
