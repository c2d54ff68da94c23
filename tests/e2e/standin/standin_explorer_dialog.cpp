#include "standin/standin_explorer_dialog.h"

#include <commdlg.h>
#include <dlgs.h>

#include "platform/win32/wide_text_win32.h"
#include "standin/standin_text.h"
#include "standin/standin_watched_windows.h"
#include "support/window_texts_win32.h"

namespace kembro::standin {
namespace {

HWND FirstEditBelow(HWND parent) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (lstrcmpiA(ClassName(child).c_str(), "Edit") == 0) return child;
    if (HWND below = FirstEditBelow(child)) return below;
  }
  return nullptr;
}

// The file-name box: the edit control inside the name combo box (cmb13) where the dialog has
// one, else the plain edit control (edt1).
HWND NameBoxOf(HWND explorer) {
  HWND combo = GetDlgItem(explorer, cmb13);
  // The dialog is not shown yet when this runs, so the control's own style tells.
  if (combo && (GetWindowLongA(combo, GWL_STYLE) & WS_VISIBLE)) {
    if (HWND edit = FirstEditBelow(combo)) return edit;
  }
  return GetDlgItem(explorer, edt1);
}

void OnTypeChange(const DialogChoice& ofn) {
  OpenDialog* open = ShownDialog();
  if (!open || !open->ready || !open->nameBox || open->settings->typeChange == TypeChange::Keep) return;
  const DWORD index = ofn.filterIndex;
  if (index < 1 || index > open->types.size()) return;
  const std::string name = TextOf(open->nameBox);
  const std::string changed = NameAfterTypeChange(*open->settings, name, open->types[index - 1]);
  if (changed != name) SetText(open->nameBox, changed);
}

void OnInitDone(HWND hookDialog) {
  OpenDialog* open = ShownDialog();
  if (!open || open->ready) return;
  HWND explorer = GetParent(hookDialog);
  open->dialog = explorer;
  open->nameBox = NameBoxOf(explorer);
  open->typeBox = GetDlgItem(explorer, cmb1);
  Watch(explorer, Role::Dialog);
  Watch(open->nameBox, Role::NameBox);
  Watch(open->typeBox, Role::TypeBox);
  for (HWND child = GetWindow(explorer, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (lstrcmpiA(ClassName(child).c_str(), "Button") == 0) Watch(child, Role::Button);
  }
  open->ready = true;
  // Last, so that a test which has read this line knows every message from now on is logged.
  Note("dialog \"" + TextOf(explorer) + "\"");
}

// The type chosen in the dialog: the type box's selection while it is there, else the index
// the dialog reports (1-based), else the first type.
const FileType& ChosenType(const OpenDialog& open, DWORD filterIndex) {
  const LRESULT selected = open.typeBox ? SendMessageA(open.typeBox, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (selected >= 0 && static_cast<size_t>(selected) < open.types.size()) return open.types[selected];
  return filterIndex >= 1 && filterIndex <= open.types.size() ? open.types[filterIndex - 1] : open.types[0];
}

void OnFileOk(const DialogChoice& ofn) {
  OpenDialog* open = ShownDialog();
  if (open == nullptr || ofn.file.empty()) return;
  OnConfirmed(*open, ChosenType(*open, ofn.filterIndex), ofn.file);
}

DialogChoice ChoiceOf(const OFNOTIFYA& notify) {
  const OPENFILENAMEA& ofn = *notify.lpOFN;
  return {ofn.nFilterIndex, ofn.lpstrFile ? std::string(ofn.lpstrFile) : std::string()};
}

DialogChoice ChoiceOf(const OFNOTIFYW& notify) {
  const OPENFILENAMEW& ofn = *notify.lpOFN;
  return {ofn.nFilterIndex, WideToUtf8(ofn.lpstrFile)};
}

// The notifications of GetSaveFileNameA carry OFNOTIFYA, those of GetSaveFileNameW OFNOTIFYW;
// the header and its code are the same in both.
DialogChoice ChoiceOf(LPARAM lParam) {
  return UnicodeMode() ? ChoiceOf(*reinterpret_cast<const OFNOTIFYW*>(lParam))
                       : ChoiceOf(*reinterpret_cast<const OFNOTIFYA*>(lParam));
}

UINT_PTR CALLBACK Hook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  switch (header->code) {
    case CDN_INITDONE: OnInitDone(hookDialog); break;
    case CDN_TYPECHANGE: OnTypeChange(ChoiceOf(lParam)); break;
    case CDN_FILEOK: OnFileOk(ChoiceOf(lParam)); break;
    default: break;
  }
  return 0;
}

constexpr DWORD kDialogFlags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY;

// GetSaveFileNameA of the filter (its parts NUL-separated, ending in two NULs), the caption and
// the proposed name; what was chosen, or nothing when the dialog was cancelled.
std::optional<DialogChoice> RunAnsi(HWND owner, const std::string& filter, const std::string& caption,
                                    const std::string& proposedName) {
  char file[MAX_PATH * 4] = {};
  lstrcpynA(file, proposedName.c_str(), sizeof(file));
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrTitle = caption.c_str();
  ofn.Flags = kDialogFlags;
  ofn.lpfnHook = Hook;
  if (!GetSaveFileNameA(&ofn)) return std::nullopt;
  return DialogChoice{ofn.nFilterIndex, file};
}

// The same dialog through GetSaveFileNameW, its texts UTF-8 on this side.
std::optional<DialogChoice> RunWide(HWND owner, const std::string& filter, const std::string& caption,
                                    const std::string& proposedName) {
  const std::wstring wideFilter = Utf8ToWide(filter);
  const std::wstring wideCaption = Utf8ToWide(caption);
  wchar_t file[MAX_PATH * 4] = {};
  lstrcpynW(file, Utf8ToWide(proposedName).c_str(), MAX_PATH * 4);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = wideFilter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH * 4;
  ofn.lpstrTitle = wideCaption.c_str();
  ofn.Flags = kDialogFlags;
  ofn.lpfnHook = Hook;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  return DialogChoice{ofn.nFilterIndex, WideToUtf8(file)};
}

}  // namespace

std::optional<DialogChoice> RunExplorerDialog(HWND owner, const std::string& caption, const std::string& proposedName,
                                              OpenDialog& open) {
  std::string filter;
  for (const FileType& type : open.types) {
    filter += type.description + '\0' + "*." + type.extension + '\0';
  }
  filter += '\0';
  return open.settings->unicode ? RunWide(owner, filter, caption, proposedName)
                                : RunAnsi(owner, filter, caption, proposedName);
}

}  // namespace kembro::standin
