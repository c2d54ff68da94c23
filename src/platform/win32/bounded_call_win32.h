// A system call that may wait for another program's thread without end (EnableWindow sends
// WM_ENABLE and waits for its answer, and has no form that does not), made on a worker thread
// of its own so that its caller waits for it at most a bound.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kembro {

// Runs `call(argument)` on a new thread and waits at most `boundMs` for it to return; true when
// it did. While waiting, messages sent to the calling thread's windows are handled, as
// SendMessageTimeoutW handles them, so a call that sends to this thread's own windows returns.
// False when the call is still running at the bound: the worker is then left behind, to end
// when its call returns or with the process, so `call` may use only `argument`'s value and what
// lives as long as the process, never the caller's stack or heap. False too, with nothing run,
// when no thread could be made. `call` runs without the C runtime's thread set-up: it makes
// system calls only.
bool CallWithin(LPTHREAD_START_ROUTINE call, void* argument, uint32_t boundMs);

}  // namespace kembro
