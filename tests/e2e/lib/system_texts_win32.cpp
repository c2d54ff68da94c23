#include "lib/system_texts.h"

#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/window_view.h"
#include "platform/win32/scoped_win32.h"

namespace kembro::e2e {
namespace {

SystemText TextOf(HWND control) {
  char ansi[256] = {};
  const int n = GetWindowTextA(control, ansi, sizeof(ansi));
  return {Utf8(ControlTextW(control)), std::string(ansi, n > 0 ? n : 0)};
}

SystemTexts* g_reading = nullptr;  // the texts the Save dialog's hook fills in

// Reads the buttons once the dialog has made and named them, then cancels it.
UINT_PTR CALLBACK ReadSaveDialog(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    HWND dialog = GetParent(hook);
    g_reading->saveButton = TextOf(GetDlgItem(dialog, IDOK));
    g_reading->cancelButton = TextOf(GetDlgItem(dialog, IDCANCEL));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

void ReadSaveDialogButtons(SystemTexts& texts) {
  wchar_t file[MAX_PATH] = L"";
  OPENFILENAMEW open{};
  open.lStructSize = sizeof(open);
  open.lpstrFilter = L"HTML file (*.htm)\0*.htm\0\0";
  open.lpstrFile = file;
  open.nMaxFile = MAX_PATH;
  open.lpstrTitle = L"Kembro e2e: the system's texts";
  open.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  open.lpfnHook = ReadSaveDialog;
  g_reading = &texts;
  GetSaveFileNameW(&open);
  g_reading = nullptr;
}

constexpr wchar_t kBoxCaption[] = L"Kembro e2e: the system's box";

DWORD WINAPI ShowBox(void*) { return MessageBoxW(nullptr, L"", kBoxCaption, MB_OKCANCEL); }

void ReadMessageBoxButtons(SystemTexts& texts) {
  const ScopedHandle thread(CreateThread(nullptr, 0, ShowBox, nullptr, 0, nullptr));
  if (!thread) return;
  HWND box = nullptr;
  for (DWORD start = GetTickCount(); !box && GetTickCount() - start < kBoundMs; Sleep(10)) {
    box = FindWindowW(L"#32770", kBoxCaption);
  }
  if (box) {
    texts.boxOk = TextOf(GetDlgItem(box, IDOK));
    texts.boxCancel = TextOf(GetDlgItem(box, IDCANCEL));
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  }
  WaitForSingleObject(thread.get(), kBoundMs);
}

SystemTexts ReadSystemTexts() {
  SystemTexts texts;
  ReadSaveDialogButtons(texts);
  ReadMessageBoxButtons(texts);
  return texts;
}

// Reads the texts before the first case, and fails the run when one could not be read.
class SystemTextsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    const SystemTexts& texts = TheSystemTexts();
    for (const SystemText* text : {&texts.saveButton, &texts.cancelButton, &texts.boxOk, &texts.boxCancel}) {
      ASSERT_FALSE(text->utf8.empty()) << "a text of the system's Save dialog or message box could not be read";
    }
  }
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new SystemTextsEnvironment);

}  // namespace

const SystemTexts& TheSystemTexts() {
  static const SystemTexts texts = ReadSystemTexts();
  return texts;
}

std::string PressLine(const SystemText& button, bool unicodeMode) {
  std::string text = unicodeMode ? button.utf8 : button.ansi;
  std::erase(text, '&');
  return "press " + text;
}

std::string PressSaveLine(bool unicodeMode) { return PressLine(TheSystemTexts().saveButton, unicodeMode); }
std::string PressCancelLine(bool unicodeMode) { return PressLine(TheSystemTexts().cancelButton, unicodeMode); }

}  // namespace kembro::e2e
