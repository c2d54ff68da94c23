// How long the end-to-end runners wait for what the programs they drive do under Wine. A bound
// is what only a fault runs out: a case that meets it has failed, and waits that long once.
#pragma once

#include <windows.h>

namespace kembro::e2e {

// A window, a log line, a program's end: a first start after idle can take Wine seconds.
inline constexpr DWORD kBoundMs = 30000;
// A round of many real saves at one moment, on one machine or on two, whose runs wait in turn
// for one folder's lock; and what one machine waits for of the other meanwhile.
inline constexpr DWORD kManySavesBoundMs = 90000;
// What Kembro may take beyond its time-out to end, on a busy machine under Wine.
inline constexpr DWORD kEndMarginMs = 2500;
// How often a wait looks again.
inline constexpr DWORD kPollMs = 20;

}  // namespace kembro::e2e
