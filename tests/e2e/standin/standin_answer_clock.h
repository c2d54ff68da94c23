// How long the stand-in's Save dialog keeps another thread waiting for its answers.
//
// A message sent from another thread waits until the dialog's thread takes it: at once when
// that thread is idle (waiting for messages), else when it has done what it was busy with —
// often the dialog's own work that the sender's previous message set off (a type change
// re-lists the folder through messages the dialog posts to itself). Then it waits for the
// answer. For each such message the clock counts
//   the handling: from its arrival in a subclassed window's procedure to its return, the files
//   a Save press writes included; and
//   the wait before it: from the later of the previous message's answer and the moment the
//   thread last left idle, to the arrival, when the thread was busy all that while. (The first
//   message of a dialog, or one that found the thread idle, waited for nothing the browser did.
//   The sender's own moments between an answer and its next message count too when the thread
//   is busy meanwhile: a few tenths of a millisecond a message, to the browser's side.)
// The thread is idle from the dialog's idle notice (WM_ENTERIDLE to its owner, sent when its
// queue is empty, right before it waits; the owner's window procedure passes it on with Idle)
// until it next takes a message from its queue (a thread hook on the taking; a hook on every
// message sent within the thread would itself slow the dialog down).
#pragma once

#include <windows.h>

#include "platform/win32/scoped_win32.h"

namespace kembro::standin {

namespace detail {
inline HHOOK NullHook() { return nullptr; }
}  // namespace detail

using ScopedHook = ScopedWin32<HHOOK, UnhookWindowsHookEx, detail::NullHook>;

// One per open dialog, made and used on the dialog's thread only (its hooks are thread hooks).
class AnswerClock {
 public:
  AnswerClock();
  ~AnswerClock();
  AnswerClock(const AnswerClock&) = delete;
  AnswerClock& operator=(const AnswerClock&) = delete;

  // An outermost message from another thread has reached a window of the dialog / has been
  // answered.
  void Arrived();
  void Answered();
  // The dialog's idle notice.
  void Idle();

  double Milliseconds() const;
  int Messages() const { return messages_; }
  // The idle notices seen: without any, the thread never told when it waited, and the waits
  // counted would hold the sender's own time.
  int IdleNotices() const { return idleNotices_; }

 private:
  static LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam);

  ScopedHook getMessage_;
  LONGLONG frequency_ = 1;
  LONGLONG counted_ = 0;       // ticks
  LONGLONG arrivedAt_ = 0;     // the message being handled
  LONGLONG answeredAt_ = 0;    // the previous message's answer, 0 before the first
  LONGLONG busySince_ = 0;     // while busy
  bool busy_ = false;
  int messages_ = 0;
  int idleNotices_ = 0;
};

}  // namespace kembro::standin
