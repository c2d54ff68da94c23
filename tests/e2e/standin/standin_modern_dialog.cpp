#include "standin/standin_modern_dialog.h"

#include <commctrl.h>

#include <vector>

#include "standin/standin_text.h"
#include "standin/standin_watched_windows.h"
#include "support/window_texts_win32.h"

namespace kembro::standin {
namespace {

// The control ids the real dialog's windows have.
constexpr int kAddressId = 0xA205;   // the address band's edit, once the address was edited
constexpr int kNameComboId = 0x47C;  // the file-name combo box (cmb13's id)
constexpr int kTypeComboId = 0x470;  // the file-type combo box (cmb1's id)

// The size of the dialog's client area, in pixels.
constexpr int kWidth = 600;
constexpr int kHeight = 420;

// The real dialog's classes that neither the system nor comctl32 has under Wine.
const char* const kOwnClasses[] = {"WorkerW",      "Address Band Root", "Breadcrumb Parent", "DUIViewWndClassName",
                                   "DirectUIHWND", "FloatNotifySink"};

// What the dialog's procedure works on while the replica shows.
struct Replica {
  OpenDialog* open = nullptr;
  std::string caption;
  std::string proposedName;
  std::string folder;  // the dialog's current folder, for a name that is not a full path
  int chosen = 0;      // the type taken, 0-based
  std::optional<DialogChoice> choice;
};

Replica* g_replica = nullptr;

// The type box's parent takes the type from its box's notification, as a real combo box's
// parent does: the box's selection becomes the chosen type, and the name box follows the
// TypeChange setting, as the explorer dialog's name box does.
void TakeType(Replica& replica) {
  OpenDialog& open = *replica.open;
  const LRESULT selected = SendMessageA(open.typeBox, CB_GETCURSEL, 0, 0);
  if (selected < 0 || static_cast<size_t>(selected) >= open.types.size()) return;
  replica.chosen = static_cast<int>(selected);
  if (!open.ready || !open.nameBox) return;
  const std::string name = TextOf(open.nameBox);
  const std::string changed = NameAfterTypeChange(*open.settings, name, open.types[replica.chosen]);
  if (changed != name) SetText(open.nameBox, changed);
}

LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const int code = HIWORD(wParam);
    if (g_replica && window == g_replica->open->typeSink && lParam == reinterpret_cast<LPARAM>(g_replica->open->typeBox) &&
        (code == CBN_SELCHANGE || code == CBN_SELENDOK)) {
      TakeType(*g_replica);
    }
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool RegisterOwnClasses() {
  for (const char* name : kOwnClasses) {
    if (!RegisterWindowClass(name, OwnClassProc)) return false;
  }
  return true;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

HWND Make(const char* className, HWND parent, RECT place, DWORD style = kChild, int id = 0, const std::string& text = "") {
  return CreateControl(className, text, style, place, parent, id);
}

// The address band: WorkerW > ReBarWindow32 > Address Band Root > msctls_progress32 >
// Breadcrumb Parent > ToolbarWindow32, and beside the progress bar the hidden address box,
// ComboBoxEx32 > ComboBox > Edit, all three of the address's id.
void MakeBand(HWND dialog) {
  const DWORD bar = kChild | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
  HWND worker = Make("WorkerW", dialog, {0, 0, kWidth, 40});
  HWND rebar = Make(REBARCLASSNAMEA, worker, {0, 0, kWidth, 40}, bar);
  HWND root = Make("Address Band Root", rebar, {80, 6, kWidth - 10, 34});
  HWND progress = Make(PROGRESS_CLASSA, root, {0, 0, kWidth - 90, 28});
  HWND crumbs = Make("Breadcrumb Parent", progress, {0, 0, kWidth - 90, 28});
  Make(TOOLBARCLASSNAMEA, crumbs, {0, 0, kWidth - 90, 28}, bar);
  // Made hidden; under Wine its combo box and edit take the box's own id.
  Make(WC_COMBOBOXEXA, root, {0, 0, kWidth - 90, 200}, WS_CHILD | CBS_DROPDOWN, kAddressId);
}

// The view: DUIViewWndClassName > DirectUIHWND > the two FloatNotifySink windows, one holding
// the name box's combo box (its edit is the file-name box), the other the type box.
void MakeView(HWND dialog, Replica& replica) {
  OpenDialog& open = *replica.open;
  HWND view = Make("DUIViewWndClassName", dialog, {0, 70, kWidth, 370});
  HWND direct = Make("DirectUIHWND", view, {0, 0, kWidth, 300});
  HWND nameCombo = nullptr;
  const auto makeName = [&] {
    HWND sink = Make("FloatNotifySink", direct, {0, 200, kWidth, 230});
    nameCombo = Make(WC_COMBOBOXA, sink, {100, 0, kWidth - 20, 200}, kChild | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                     kNameComboId);
  };
  const auto makeType = [&] {
    open.typeSink = Make("FloatNotifySink", direct, {0, 240, kWidth, 270});
    open.typeBox = Make(WC_COMBOBOXA, open.typeSink, {100, 0, kWidth - 20, 200},
                        kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kTypeComboId);
  };
  if (open.settings->typeSinkFirst) {
    makeType();
    makeName();
  } else {
    makeName();
    makeType();
  }
  open.nameBox = nameCombo ? FindWindowExA(nameCombo, nullptr, "Edit", nullptr) : nullptr;
  for (const FileType& type : open.types) AddComboItem(open.typeBox, type.description);
  SendMessageA(open.typeBox, CB_SETCURSEL, 0, 0);
  replica.chosen = 0;
  if (open.nameBox) SetText(open.nameBox, replica.proposedName);
}

// The dialog's direct children in the order the ModernOrder setting gives.
void MakeParts(HWND dialog, Replica& replica) {
  for (const std::string& part : replica.open->settings->modernOrder) {
    if (part == "band") {
      MakeBand(dialog);
    } else if (part == "grip") {
      Make(WC_SCROLLBARA, dialog, {kWidth - 18, kHeight - 18, kWidth, kHeight},
           kChild | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN);
    } else if (part == "cancel") {
      Make(WC_BUTTONA, dialog, {500, 384, 590, 410}, kChild | WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, "Cancel");
    } else if (part == "save") {
      Make(WC_BUTTONA, dialog, {400, 384, 490, 410}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, "&Save");
    } else if (part == "toolbar") {
      Make(TOOLBARCLASSNAMEA, dialog, {0, 40, kWidth, 68}, kChild | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER);
    } else if (part == "view") {
      MakeView(dialog, replica);
    }
  }
}

BOOL CALLBACK WatchAsOther(HWND window, LPARAM) {
  Watch(window, Role::Other);
  return TRUE;
}

void WatchAll(HWND dialog, OpenDialog& open) {
  Watch(dialog, Role::Dialog);
  Watch(open.nameBox, Role::NameBox);
  Watch(open.typeBox, Role::TypeBox);
  Watch(open.typeSink, Role::TypeSink);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (lstrcmpiA(ClassName(child).c_str(), "Button") == 0) Watch(child, Role::Button);
  }
  // Every other window of the replica, so that a message meant for a watched one that goes
  // astray is logged where it went.
  EnumChildWindows(dialog, WatchAsOther, 0);
}

void OnInitDialog(HWND dialog, Replica& replica) {
  OpenDialog& open = *replica.open;
  open.dialog = dialog;
  SetText(dialog, replica.caption);
  RECT frame{0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 60, 60, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
  MakeParts(dialog, replica);
  WatchAll(dialog, open);
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetForegroundWindow(dialog);
  if (open.nameBox) SetFocus(open.nameBox);
  open.ready = true;
  // Last, so that a test which has read this line knows every message from now on is logged.
  Note("dialog \"" + TextOf(dialog) + "\"");
}

bool IsFullPath(const std::string& name) {
  return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) || name.rfind("\\\\", 0) == 0;
}

// The Save press: the name box's text is the path to save at (a bare name in the current
// folder); an empty box leaves the dialog open.
void OnSave(HWND dialog, Replica& replica) {
  OpenDialog& open = *replica.open;
  const std::string name = open.nameBox ? TextOf(open.nameBox) : std::string();
  if (name.empty()) return;
  const std::string path = IsFullPath(name) ? name : replica.folder + name;
  OnConfirmed(open, open.types[replica.chosen], path);
  replica.choice = DialogChoice{static_cast<DWORD>(replica.chosen + 1), path};
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (!g_replica) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog, *g_replica);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // Only the two buttons' commands: the type box is not the dialog's child, and what
      // reaches the dialog with its id changes nothing.
      if (LOWORD(wParam) == IDOK) {
        OnSave(dialog, *g_replica);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// An in-memory dialog template without controls or font, of the real dialog's frame.
std::vector<WORD> DialogTemplate() {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);  // then no menu, the dialog class, no title
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_CLIPCHILDREN;
  header->cdit = 0;
  header->cx = 400;
  header->cy = 280;
  return words;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<DialogChoice> RunModernDialog(HWND owner, const std::string& caption, const std::string& proposedName,
                                            OpenDialog& open) {
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_PROGRESS_CLASS | ICC_USEREX_CLASSES |
                                    ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (!RegisterOwnClasses()) return std::nullopt;
  Replica replica;
  replica.open = &open;
  replica.caption = caption;
  replica.proposedName = proposedName;
  replica.folder = FolderOf(open.settings->iniPath);
  g_replica = &replica;
  // DLGTEMPLATE needs DWORD alignment, which a vector of WORD's storage has.
  const std::vector<WORD> words = DialogTemplate();
  const auto* dialogTemplate = reinterpret_cast<const DLGTEMPLATE*>(words.data());
  const INT_PTR ended = UnicodeMode() ? DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner,
                                                                DialogProc, 0)
                                      : DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner,
                                                                DialogProc, 0);
  g_replica = nullptr;
  if (ended != IDOK) return std::nullopt;
  return replica.choice;
}

}  // namespace kembro::standin
