// The windows of the shown Save dialog that the stand-in watches: each is subclassed, and a
// message Kembro sends it is logged (in the words of standin_settings.h), hung at as the Hang
// setting says, and, for a button's press, answered as late as PressAnswerMs says. A message is
// Kembro's when it comes from another thread (InSendMessage) and arrives while no watched
// window of this thread is handling another message: what the dialog does to its own windows,
// also in answer to Kembro's message, is not logged.
#pragma once

#include <windows.h>

namespace kembro::standin {

enum class Role {
  Dialog,    // the top-level dialog: WM_COMMAND, SC_HOTKEY, WM_ENABLE
  NameBox,   // the file-name box: WM_SETTEXT
  TypeBox,   // the file-type box: CB_SETCURSEL
  Button,    // a button of the dialog: BM_CLICK
  TypeSink,  // the type box's parent in the modern layout: WM_COMMAND
  Other,     // any other window of the modern layout: each of those messages, with its class and id
};

// Subclasses `window` (null: nothing) in `role` until it is destroyed; a window watched
// already keeps its first role.
void Watch(HWND window, Role role);

}  // namespace kembro::standin
