#include "standin/standin_answer_clock.h"

namespace kembro::standin {
namespace {

AnswerClock* g_clock = nullptr;  // the one running on this thread

LONGLONG Now() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

AnswerClock::AnswerClock() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  g_clock = this;
  getMessage_.Reset(SetWindowsHookExA(WH_GETMESSAGE, OnGetMessage, nullptr, GetCurrentThreadId()));
}

AnswerClock::~AnswerClock() {
  getMessage_.Reset();
  g_clock = nullptr;
}

void AnswerClock::Arrived() {
  arrivedAt_ = Now();
  if (busy_ && answeredAt_ != 0) {
    const LONGLONG from = busySince_ > answeredAt_ ? busySince_ : answeredAt_;
    if (arrivedAt_ > from) counted_ += arrivedAt_ - from;
  }
}

void AnswerClock::Answered() {
  answeredAt_ = Now();
  counted_ += answeredAt_ - arrivedAt_;
  ++messages_;
}

double AnswerClock::Milliseconds() const {
  return 1000.0 * static_cast<double>(counted_) / static_cast<double>(frequency_);
}

// A message taken from the queue (not one only looked at): the thread is busy from here.
LRESULT CALLBACK AnswerClock::OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && g_clock && !g_clock->busy_) {
    g_clock->busy_ = true;
    g_clock->busySince_ = Now();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void AnswerClock::Idle() {
  busy_ = false;
  ++idleNotices_;
}

}  // namespace kembro::standin
