#include "standin/standin_dialog.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "standin/standin_answer_clock.h"
#include "standin/standin_slow_write.h"
#include "standin/standin_text.h"

namespace kembro::standin {
namespace {

struct FileType {
  std::string description;
  std::string extension;  // without the dot
};

std::vector<FileType> TypesOf(const Settings& s, DialogKind kind) {
  if (kind == DialogKind::Image) return {{"Image (*." + s.imageType + ")", s.imageType}};
  if (s.olderBrowser) return {{"HTML file (*.htm)", "htm"}, {"HTML file (*.html)", "html"}, {"Text file (*.txt)", "txt"}};
  return {{"HTML file (*.htm)", "htm"},
          {"HTML file (*.html)", "html"},
          {"Web archive (*.mht)", "mht"},
          {"Text file (*.txt)", "txt"}};
}

// What the hook and the subclassed controls of the one open dialog share.
struct OpenDialog {
  const Settings* settings = nullptr;
  Log* log = nullptr;
  HANDLE kembro = nullptr;  // whose end releases a hang
  int hangCount = 0;        // messages of the Hang kind from outside so far
  bool hung = false;        // the dialog has stopped answering Kembro
  std::vector<FileType> types;
  HWND explorer = nullptr;
  HWND nameBox = nullptr;
  HWND typeBox = nullptr;
  bool ready = false;  // set at CDN_INITDONE; type changes before it are the dialog's own
  bool written = false;  // what the confirmed dialog saves is written (at CDN_FILEOK)
  bool writeLater = false;  // WriteAfterMs: written once the dialog has closed
  AnswerClock* answers = nullptr;  // with TimeAnswers
};

OpenDialog* g_open = nullptr;

enum class Role { Dialog, NameBox, TypeBox, Button };

constexpr char kOldProc[] = "kembro.standin.proc";
constexpr char kRole[] = "kembro.standin.role";

std::string WithoutAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '&') out += c;
  }
  return out;
}

void Note(const std::string& line) {
  if (g_open && g_open->log) g_open->log->Line(line);
}

// Subclassed windows' procedures running now on this thread: a message that arrives while
// one runs is the dialog's own doing, even when InSendMessage, which tells only that the
// outermost message came from another thread, says otherwise.
int g_handling = 0;

// Logs what a message from another thread does to the dialog, before the window handles it.
void LogFromOutside(Role role, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_handling > 0 || !InSendMessage()) return;
  switch (role) {
    case Role::Dialog:
      if (message == WM_COMMAND) {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (g_open && g_open->typeBox && id == GetDlgCtrlID(g_open->typeBox) && code == CBN_SELCHANGE) {
          Note("notify selchange");
        } else if (g_open && g_open->typeBox && id == GetDlgCtrlID(g_open->typeBox) && code == CBN_SELENDOK) {
          Note("notify selendok");
        } else {
          Note("command " + std::to_string(id) + " " + std::to_string(code));
        }
      } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_HOTKEY) {
        Note("hotkey");
      } else if (message == WM_ENABLE) {
        Note(wParam ? "enable" : "disable");
      }
      break;
    case Role::NameBox:
      if (message == WM_SETTEXT) Note("name \"" + SetTextParameter(lParam) + "\"");
      break;
    case Role::TypeBox:
      if (message == CB_SETCURSEL) Note("select " + std::to_string(static_cast<int>(wParam)));
      break;
    case Role::Button:
      if (message == BM_CLICK) Note("press " + WithoutAmpersands(TextOf(window)));
      break;
  }
}

// The line of a message Kembro sends, in the log's words, when it is of the Hang setting's kind;
// nothing otherwise.
std::optional<std::string> HangLine(Role role, HWND window, UINT message, WPARAM wParam, LPARAM lParam, Hang hang) {
  switch (hang) {
    case Hang::NameRead:
      if (role == Role::NameBox && message == WM_GETTEXT) return std::string("read name");
      break;
    case Hang::NameSet:
      if (role == Role::NameBox && message == WM_SETTEXT) {
        return "name \"" + SetTextParameter(lParam) + "\"";
      }
      break;
    case Hang::TypeSelect:
      if (role == Role::TypeBox && message == CB_SETCURSEL) return "select " + std::to_string(static_cast<int>(wParam));
      break;
    case Hang::Press:
      if (role == Role::Button && message == BM_CLICK) return "press " + WithoutAmpersands(TextOf(window));
      break;
    case Hang::None:
      break;
  }
  return std::nullopt;
}

// The messages Kembro sends, which a hung dialog no longer answers.
bool IsKembrosKind(Role role, UINT message) {
  switch (role) {
    case Role::Dialog: return message == WM_COMMAND || message == WM_SYSCOMMAND;
    case Role::NameBox: return message == WM_SETTEXT || message == WM_GETTEXT;
    case Role::TypeBox: return message == CB_SETCURSEL;
    case Role::Button: return message == BM_CLICK;
  }
  return false;
}

// True when the message from outside is not to be answered: the dialog hangs at it (it blocks
// here until Kembro has ended, at most the stand-in's bound) or has hung before.
bool HangsAt(Role role, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_open == nullptr || g_handling > 0 || !InSendMessage()) return false;
  if (g_open->hung) return IsKembrosKind(role, message);
  const auto line = HangLine(role, window, message, wParam, lParam, g_open->settings->hang);
  if (!line || ++g_open->hangCount != g_open->settings->hangAt) return false;
  g_open->hung = true;
  Note("hang " + *line);
  const DWORD bound = static_cast<DWORD>(g_open->settings->timeOutMs);
  if (g_open->kembro) {
    WaitForSingleObject(g_open->kembro, bound);
  } else {
    Sleep(bound);
  }
  return true;
}

LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto oldProc = reinterpret_cast<WNDPROC>(GetPropA(window, kOldProc));
  const auto role = static_cast<Role>(reinterpret_cast<uintptr_t>(GetPropA(window, kRole)) - 1);
  if (HangsAt(role, window, message, wParam, lParam)) return 0;
  LogFromOutside(role, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowProc(window, oldProc);
    RemovePropA(window, kOldProc);
    RemovePropA(window, kRole);
  }
  AnswerClock* answers = g_open && g_handling == 0 && InSendMessage() ? g_open->answers : nullptr;
  if (answers) answers->Arrived();
  ++g_handling;
  const LRESULT result = CallOldProc(oldProc, window, message, wParam, lParam);
  --g_handling;
  if (answers) answers->Answered();
  return result;
}

void Subclass(HWND window, Role role) {
  if (!window || GetPropA(window, kOldProc)) return;
  SetPropA(window, kRole, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(role) + 1));
  SetPropA(window, kOldProc, reinterpret_cast<HANDLE>(WindowProcOf(window)));
  SetWindowProc(window, &Subclassed);
}

HWND FirstEditBelow(HWND parent) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32];
    if (GetClassNameA(child, name, sizeof(name)) && lstrcmpiA(name, "Edit") == 0) return child;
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

std::string ReplacedExtension(const std::string& name, const std::string& extension, bool addWhenNone) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("\\/");
  const bool hasOne = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasOne) return name.substr(0, dot + 1) + extension;
  return addWhenNone && !name.empty() ? name + "." + extension : name;
}

// What the hook reads of the dialog's OPENFILENAMEA or OPENFILENAMEW: the type chosen (1-based)
// and the path in the file buffer.
struct DialogChoice {
  DWORD filterIndex = 0;
  std::string file;
};

void OnTypeChange(const DialogChoice& ofn) {
  if (!g_open || !g_open->ready || !g_open->nameBox || g_open->settings->typeChange == TypeChange::Keep) return;
  const DWORD index = ofn.filterIndex;
  if (index < 1 || index > g_open->types.size()) return;
  const std::string name = TextOf(g_open->nameBox);
  const std::string changed =
      ReplacedExtension(name, g_open->types[index - 1].extension, g_open->settings->typeChange == TypeChange::Set);
  if (changed != name) SetText(g_open->nameBox, changed);
}

void OnInitDone(HWND hookDialog) {
  if (!g_open || g_open->ready) return;
  HWND explorer = GetParent(hookDialog);
  g_open->explorer = explorer;
  g_open->nameBox = NameBoxOf(explorer);
  g_open->typeBox = GetDlgItem(explorer, cmb1);
  Subclass(explorer, Role::Dialog);
  Subclass(g_open->nameBox, Role::NameBox);
  Subclass(g_open->typeBox, Role::TypeBox);
  for (HWND child = GetWindow(explorer, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[32];
    if (GetClassNameA(child, name, sizeof(name)) && lstrcmpiA(name, "Button") == 0) Subclass(child, Role::Button);
  }
  g_open->ready = true;
  // Last, so that a test which has read this line knows every message from now on is logged.
  Note("dialog \"" + TextOf(explorer) + "\"");
}

void OnFileOk(const DialogChoice& ofn);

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

std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path less the extension of its file name (and its dot).
std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('\\');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// `bytes` as the whole file at `path`, as a browser writes what it saves: with no flush to the
// disk, which would only add the test machine's disk to the time Kembro waits on the Save press
// (a reader in another process sees the bytes as soon as WriteFile returns). False when the
// file could not be written.
bool WriteFileWhole(const std::string& path, const std::string& bytes) {
  ScopedFileHandle file(CreateFileFor(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  if (!file) return false;
  DWORD wrote = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size();
}

// Writes what the browser saves for this type at `path`; false when a file could not be written.
bool WriteSaved(const Settings& s, const FileType& type, const std::string& path) {
  const std::string& ext = type.extension;
  if (ext == "htm" || ext == "html") {
    const std::string base = WithoutExtension(path);
    const std::string files = FileNamePart(base) + "_files";
    const std::string page = "<html><head><title>" + s.title + "</title><link rel=\"stylesheet\" href=\"" + files +
                             "/page.css\"></head><body>" + s.title + "</body></html>\r\n";
    if (!WriteFileWhole(path, page)) return false;
    MakeFolder(base + "_files");
    const std::string css = base + "_files\\page.css";
    if (!WriteFileWhole(css, "body { color: black; }\r\n")) return false;
    return s.writeSlowlyMs <= 0 || AppendSlowly(css, s.writeSlowlyMs);
  }
  if (ext == "mht") {
    return WriteFileWhole(path, "MIME-Version: 1.0\r\nContent-Type: text/html\r\nSubject: " + s.title +
                                    "\r\n\r\n<html><body>" + s.title + "</body></html>\r\n");
  }
  if (ext == "txt") return WriteFileWhole(path, s.title + "\r\n");
  return WriteFileWhole(path, "image " + ext + "\r\n");
}

// The type chosen in the dialog: the type box's selection while it is there, else the index
// the dialog reports (1-based), else the first type.
const FileType& ChosenType(const OpenDialog& open, DWORD filterIndex) {
  const LRESULT selected = open.typeBox ? SendMessageA(open.typeBox, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (selected >= 0 && static_cast<size_t>(selected) < open.types.size()) return open.types[selected];
  return filterIndex >= 1 && filterIndex <= open.types.size() ? open.types[filterIndex - 1] : open.types[0];
}

void WriteAndLog(OpenDialog& open, const FileType& type, const std::string& path) {
  open.log->Line((WriteSaved(*open.settings, type, path) ? "saved " : "failed ") + path);
  open.written = true;
}

// The files are written while the Save press is still being handled, as the dialog accepts the
// name: by the time the sender of that press goes on, the page is there, and only a save told to
// write slowly keeps growing afterwards. A save told to write nothing, or to write later, writes
// nothing here.
void OnFileOk(const DialogChoice& ofn) {
  if (g_open == nullptr || ofn.file.empty()) return;
  if (!g_open->settings->writeSaves) {
    g_open->log->Line("wrote nothing " + ofn.file);
    g_open->written = true;
  } else if (g_open->settings->writeAfterMs > 0) {
    g_open->writeLater = true;
  } else {
    WriteAndLog(*g_open, ChosenType(*g_open, ofn.filterIndex), ofn.file);
  }
}

struct BoxSearch {
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK NoteOwnedBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  char name[32];
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner &&
      GetClassNameA(window, name, sizeof(name)) && lstrcmpA(name, "#32770") == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The first visible box of this thread that `dialog` owns, or null.
HWND OwnedBox(HWND dialog) {
  BoxSearch search{dialog};
  EnumThreadWindows(GetCurrentThreadId(), NoteOwnedBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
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

void NoteDialogIdle() {
  if (g_open && g_open->answers) g_open->answers->Idle();
}

HWND OpenSaveDialog() { return g_open ? g_open->explorer : nullptr; }

bool CloseDialogsBox() {
  static HWND closed = nullptr;  // the box asked to close last, logged once
  HWND dialog = OpenSaveDialog();
  HWND box = dialog ? OwnedBox(dialog) : nullptr;
  if (box == nullptr) return false;
  if (box != closed) {
    Note("closed box \"" + TextOf(box) + "\"");
    closed = box;
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

void RunSaveDialog(HWND owner, const Settings& settings, DialogKind kind, const std::string& caption,
                   const std::string& proposedName, Log& log, HANDLE kembro) {
  OpenDialog open;
  open.settings = &settings;
  open.log = &log;
  open.kembro = kembro;
  open.types = TypesOf(settings, kind);
  std::string filter;
  for (const FileType& type : open.types) {
    filter += type.description + '\0' + "*." + type.extension + '\0';
  }
  filter += '\0';

  std::optional<AnswerClock> answers;
  if (settings.timeAnswers) open.answers = &answers.emplace();
  g_open = &open;
  const std::optional<DialogChoice> chosen =
      settings.unicode ? RunWide(owner, filter, caption, proposedName) : RunAnsi(owner, filter, caption, proposedName);
  g_open = nullptr;
  if (answers) {
    // Without an idle notice the waits would hold the sender's own time: no figure then.
    char line[96];
    if (answers->IdleNotices() > 0) {
      std::snprintf(line, sizeof(line), "answered %.3f ms in %d messages", answers->Milliseconds(),
                    answers->Messages());
    } else {
      std::snprintf(line, sizeof(line), "answered unknown: the dialog never told it was idle");
    }
    log.Line(line);
  }
  if (!chosen) {
    log.Line("cancelled");
    return;
  }
  if (!open.written) {
    const DWORD index = chosen->filterIndex >= 1 && chosen->filterIndex <= open.types.size() ? chosen->filterIndex : 1;
    if (open.writeLater) Sleep(static_cast<DWORD>(settings.writeAfterMs));
    WriteAndLog(open, open.types[index - 1], chosen->file);
  }
}

}  // namespace kembro::standin
