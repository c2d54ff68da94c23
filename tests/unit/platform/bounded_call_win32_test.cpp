// A call made on a worker thread and waited for within a bound: answered at once, left behind
// at its bound while it blocks (and finishing once released), and able to send to the waiting
// thread's own windows, which that thread handles while it waits.
#include "platform/win32/bounded_call_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/scoped_win32.h"

namespace kembro {
namespace {

constexpr DWORD kLongMs = 10000;  // a wait that only a fault would run out

DWORD WINAPI SetsItsEvent(void* event) {
  SetEvent(static_cast<HANDLE>(event));
  return 0;
}

// Blocks until its event is set, then sets the next one (the pair lives as long as the test).
struct Relay {
  ScopedHandle release{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  ScopedHandle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};
DWORD WINAPI WaitsForRelease(void* relay) {
  auto* r = static_cast<Relay*>(relay);
  WaitForSingleObject(r->release.get(), kLongMs);
  SetEvent(r->done.get());
  return 0;
}

DWORD WINAPI SendsToTheWindow(void* window) {
  SendMessageA(static_cast<HWND>(window), WM_APP + 7, 0, 0);
  return 0;
}

int g_received = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 7) {
    ++g_received;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CallWithin, ACallThatReturnsInTimeIsAnswered) {
  const ScopedHandle ran(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  EXPECT_TRUE(CallWithin(SetsItsEvent, ran.get(), 5000));
  EXPECT_EQ(WaitForSingleObject(ran.get(), 0), WAIT_OBJECT_0) << "the call had run when it was answered";
}

TEST(CallWithin, ACallThatBlocksIsLeftBehindAtItsBoundAndGoesOnByItself) {
  Relay relay;
  constexpr uint32_t kBound = 300;
  const DWORD start = GetTickCount();
  EXPECT_FALSE(CallWithin(WaitsForRelease, &relay, kBound));
  const DWORD took = GetTickCount() - start;
  EXPECT_GE(took + 20, kBound) << "gave up before its bound";
  EXPECT_LT(took, kBound + 2000) << "waited on past its bound";
  EXPECT_NE(WaitForSingleObject(relay.done.get(), 0), WAIT_OBJECT_0);
  SetEvent(relay.release.get());
  EXPECT_EQ(WaitForSingleObject(relay.done.get(), kLongMs), WAIT_OBJECT_0) << "the worker left behind ran on";
}

// EnableWindow on a window of the caller's own thread sends to that thread: a caller that only
// waited would hold its own call up until the bound.
TEST(CallWithin, MessagesTheCallSendsToTheWaitingThreadAreHandled) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CountingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KembroBoundedCallTest";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "KembroBoundedCallTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  g_received = 0;
  EXPECT_TRUE(CallWithin(SendsToTheWindow, window, kLongMs));
  EXPECT_EQ(g_received, 1);
  DestroyWindow(window);
}

}  // namespace
}  // namespace kembro
