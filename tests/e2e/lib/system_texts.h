// Texts that the system, not the program under test, gives its controls, in the system's
// language: read once from controls the system makes in this process (its own Save dialog and
// message box), so that a check of another program's windows expects what this system shows
// there ("&Save" on an English system, "保存(&S)" on a Japanese one) instead of assuming English.
#pragma once

#include <string>

namespace kembro::e2e {

// A text in the two forms a test meets it in: UTF-8, as a wide read gives it, and the ANSI
// code page's bytes, as an "A" function (GetWindowTextA, the stand-in's ANSI mode) gives it.
struct SystemText {
  std::string utf8;
  std::string ansi;
};

struct SystemTexts {
  SystemText saveButton;    // the Save dialog's IDOK button ("&Save")
  SystemText cancelButton;  // the Save dialog's IDCANCEL button ("Cancel")
  SystemText boxOk;         // a message box's IDOK button ("OK")
  SystemText boxCancel;     // a message box's IDCANCEL button ("Cancel")
};

// The texts, read on the first call (GetSaveFileNameW in the explorer layout, MessageBoxW
// with MB_OKCANCEL, each opened in this process and closed at once). The e2e library reads
// them before the first case runs, while no program under test is on the desktop, since the
// windows it opens take the foreground for a moment.
const SystemTexts& TheSystemTexts();

// The stand-in's log line of a press on a button with this text: "press " and the text less
// "&", in the ANSI code page's bytes as its ANSI mode logs it, or in UTF-8 (`unicodeMode`).
std::string PressLine(const SystemText& button, bool unicodeMode = false);
// PressLine of the system Save dialog's Save button, and of its Cancel button.
std::string PressSaveLine(bool unicodeMode = false);
std::string PressCancelLine(bool unicodeMode = false);

}  // namespace kembro::e2e
