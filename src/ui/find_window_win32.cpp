#include "ui/find_window_win32.h"

#include <string_view>
#include <vector>

#include "platform/win32/profile_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "ui/find_window_texts.h"
#include "ui/language_texts.h"
#include "ui/settings_window_layout.h"  // the window font of Kembro's windows
#include "ui/window_fonts_win32.h"

namespace kembro {
namespace {

// A window with caption, close box and minimize box, not resizable; in the taskbar, since it
// is the program's one window.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr int kFirstFindControlId = 100;

struct ControlClass {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ControlClass ClassOf(const FindControlLayout& layout) {
  switch (layout.kind) {
    case FindControlKind::Label: {
      // The counts line closes the group of the two order buttons.
      const DWORD group = layout.control == FindControl::CountsLine ? WS_GROUP : 0;
      return {L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX | group, 0};
    }
    case FindControlKind::EditBox:
      return {L"Edit", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case FindControlKind::RadioButton: {
      const DWORD group = layout.control == FindControl::NewestFirstButton ? WS_GROUP | WS_TABSTOP : 0;
      return {L"Button", BS_AUTORADIOBUTTON | group, 0};
    }
    case FindControlKind::PushButton: {
      // Find is the default button; Enter reaches it through the key rule, not the dialog manager.
      const DWORD kind = layout.control == FindControl::FindButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      return {L"Button", WS_TABSTOP | kind, 0};
    }
  }
  return {L"Static", 0, 0};
}

// Sets a control's text, given in UTF-8, through the wide call: every character shows, whatever
// the system's ANSI code page is.
void SetWideText(HWND control, const std::string& text) { SetWindowTextW(control, Utf8ToWide(text).c_str()); }

std::string WideTextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  if (length <= 0) return std::string();
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, text.data(), length + 1);
  return WideToUtf8(std::wstring_view(text.data(), read > 0 ? static_cast<size_t>(read) : 0));
}

// The work area of the screen that holds the point, or of the nearest screen.
ScreenArea WorkAreaAt(int32_t left, int32_t top) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  const HMONITOR monitor = MonitorFromPoint(POINT{left, top}, MONITOR_DEFAULTTONEAREST);
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top, work.right, work.bottom};
  }
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}  // namespace

int FindControlId(FindControl control) {
  if (control == FindControl::FindButton) return IDOK;
  if (control == FindControl::CancelButton) return IDCANCEL;
  return kFirstFindControlId + static_cast<int>(IndexOf(control));
}

FindPagesWindow::~FindPagesWindow() {
  if (window_ != nullptr) {
    // Gone without a close: no quit is posted, and the controls end in their own procedures.
    RestoreControlProcs();
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void FindPagesWindow::RestoreControlProcs() {
  for (size_t i = 0; i < kFindControlCount; ++i) {
    if (controls_[i] != nullptr && controlProcs_[i] != nullptr) {
      SetWindowLongPtrW(controls_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProcs_[i]));
    }
    controls_[i] = nullptr;
  }
}

FindPagesWindow* FindPagesWindow::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  return reinterpret_cast<FindPagesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool FindPagesWindow::Show(HINSTANCE instance, const FindWindowSetup& setup) {
  english_ = setup.english;
  const std::wstring className = Utf8ToWide(kFindWindowClass);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the program's icon, where it has one
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className.c_str();
  RegisterClassExW(&windowClass);  // fails harmlessly when a window before this one registered it

  RECT frame = {0, 0, kFindClientWidth, kFindClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const ScreenPoint place = FindWindowPlace(setup.left, setup.top, width, height, WorkAreaAt(setup.left, setup.top));
  CreateWindowExW(kExStyle, className.c_str(), Utf8ToWide(kFindWindowCaption).c_str(), kStyle, place.left, place.top,
                  width, height, nullptr, nullptr, instance, this);
  if (window_ == nullptr || !CreateControls(instance)) return false;

  Win32Profile profile(setup.settingsPath);
  for (const FindControlText& text : ReadFindWindowTexts(profile, english_)) {
    SetText(text.control, text.text, text.cyrillic);
  }
  SetState(setup.state);
  ShowCounts();
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  // The focus can only land once the window is shown and active.
  FocusOn(FindControl::QueryBox);
  return true;
}

bool FindPagesWindow::CreateControls(HINSTANCE instance) {
  // The fonts come first: every control is given its font as it is made.
  font_.Reset(CreateWindowFont(kSettingsFontFace, kSettingsFontCellHeight, DEFAULT_CHARSET, false));
  if (GetACP() != 1251) cyrillicFont_ = CreateCyrillicFont(kSettingsFontFace, kSettingsFontCellHeight, false);
  queryFont_.Reset(CreateWindowFont(kFindQueryFontFace, kSettingsFontCellHeight, DEFAULT_CHARSET, false));
  bool all = true;
  for (const FindControlLayout& layout : FindControls()) {
    const ControlClass kind = ClassOf(layout);
    // Unicode controls, so that every text keeps every character.
    HWND control = CreateWindowExW(kind.exStyle, kind.className, Utf8ToWide(layout.text).c_str(),
                                   WS_CHILD | WS_VISIBLE | kind.style, layout.left, layout.top, layout.width,
                                   layout.height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(FindControlId(layout.control))),
                                   instance, nullptr);
    controls_[IndexOf(layout.control)] = control;
    if (control == nullptr) {
      all = false;
      continue;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(layout.control, false)), FALSE);
    // The keys are watched on every control.
    controlProcs_[IndexOf(layout.control)] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
  }
  return all;
}

HFONT FindPagesWindow::FontFor(FindControl control, bool cyrillic) const {
  if (control == FindControl::QueryBox && queryFont_) return queryFont_.get();
  if (cyrillic && cyrillicFont_) return cyrillicFont_.get();
  return font_.get();
}

void FindPagesWindow::SetText(FindControl control, const std::string& text, bool cyrillic) {
  HWND item = Item(control);
  SetWideText(item, text);
  const HFONT font = FontFor(control, cyrillic);
  if (reinterpret_cast<HFONT>(SendMessageW(item, WM_GETFONT, 0, 0)) != font) {
    SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

FindWindowState FindPagesWindow::State() const {
  FindWindowState state;
  state.Query = WideTextOf(Item(FindControl::QueryBox));
  state.Order = SendMessageW(Item(FindControl::BestMatchButton), BM_GETCHECK, 0, 0) == BST_CHECKED
                    ? FindOrder::BestMatch
                    : FindOrder::Newest;
  return state;
}

void FindPagesWindow::SetState(const FindWindowState& state) {
  SetWideText(Item(FindControl::QueryBox), state.Query);
  SetOrder(state.Order);
}

void FindPagesWindow::SetOrder(FindOrder order) {
  for (const FindControl button : {FindControl::NewestFirstButton, FindControl::BestMatchButton}) {
    const bool chosen = button == OrderButton(order);
    SendMessageW(Item(button), BM_SETCHECK, chosen ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void FindPagesWindow::ShowCounts() {
  const std::string line = FindCountsLine(english_, actions_.Counts());
  SetText(FindControl::CountsLine, line, HasCyrillic(line));
}

void FindPagesWindow::FocusOn(FindControl control) {
  HWND item = Item(control);
  SetFocus(item);
  lastFocus_ = item;
  // Coming to the query box by a key or back from an action, the words are selected, so that
  // typing replaces them, as a dialog's edit box does.
  if (control == FindControl::QueryBox) SendMessageW(item, EM_SETSEL, 0, -1);
}

std::optional<FindControl> FindPagesWindow::ControlOf(HWND window) const {
  for (size_t i = 0; i < kFindControlCount; ++i) {
    if (window != nullptr && controls_[i] == window) return static_cast<FindControl>(i);
  }
  return std::nullopt;
}

template <typename Action>
void FindPagesWindow::RunDisabled(FindControl from, Action action) {
  if (busy_) return;
  busy_ = true;
  EnableWindow(window_, FALSE);
  const bool keepOpen = action();
  EnableWindow(window_, TRUE);
  busy_ = false;
  if (!keepOpen || closeWanted_) {
    Close();
    return;
  }
  ShowCounts();
  SetForegroundWindow(window_);
  FocusOn(from);
}

void FindPagesWindow::Close() {
  if (busy_) {
    closeWanted_ = true;  // the action's own window is in front; the close comes after it
    return;
  }
  DestroyWindow(window_);
}

void FindPagesWindow::Click(FindControl control) {
  switch (control) {
    case FindControl::NewestFirstButton:
    case FindControl::BestMatchButton:
      lastFocus_ = Item(control);
      break;
    case FindControl::FindButton:
      RunDisabled(FindControl::QueryBox, [this] {
        const FindWindowState state = State();
        return !actions_.Find(state.Query, state.Order);
      });
      break;
    case FindControl::RebuildButton:
      RunDisabled(FindControl::RebuildButton, [this] {
        actions_.Rebuild();
        return true;
      });
      break;
    case FindControl::CancelButton:
      Close();
      break;
    default:
      break;
  }
}

bool FindPagesWindow::HandleKey(HWND from, UINT message, WPARAM key) {
  const std::optional<FindControl> focus = ControlOf(from);
  if (key == VK_TAB) {
    if (message == WM_KEYDOWN) {
      const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      FocusOn(NextTabStop(focus, backwards, State().Order));
    }
    return message == WM_KEYDOWN || message == WM_CHAR;  // no tab character, no beep
  }
  if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) {
    // Between the two order buttons the arrows choose, as in a dialog's group.
    if (!focus || !OrderOf(*focus) || message != WM_KEYDOWN) return false;
    const FindControl other =
        *focus == FindControl::NewestFirstButton ? FindControl::BestMatchButton : FindControl::NewestFirstButton;
    SetOrder(*OrderOf(other));
    FocusOn(other);
    return true;
  }
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  if (message == WM_CHAR) return true;  // no beep from an edit box
  if (message == WM_KEYDOWN) {
    if (pressed_.Held()) return true;
    pressed_.Press(Item(FindButtonForKey(key == VK_RETURN ? FindWindowKey::Enter : FindWindowKey::Esc, focus)), key);
    return true;
  }
  if (message == WM_KEYUP) {
    if (const std::optional<FindControl> button = ControlOf(pressed_.Release(key))) Click(*button);
  }
  return true;
}

LRESULT CALLBACK FindPagesWindow::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  FindPagesWindow* self = FromHandle(GetParent(control));
  if (self == nullptr) return DefWindowProcW(control, message, wParam, lParam);
  const auto which = self->ControlOf(control);
  if (!which) return DefWindowProcW(control, message, wParam, lParam);
  const WNDPROC original = self->controlProcs_[IndexOf(*which)];
  if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) &&
      self->HandleKey(control, message, wParam)) {
    return 0;
  }
  return CallWindowProcW(original, control, message, wParam, lParam);
}

LRESULT CALLBACK FindPagesWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FindPagesWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  FindPagesWindow* self = FromHandle(window);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT FindPagesWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = ControlOf(reinterpret_cast<HWND>(lParam));
      if (control && HIWORD(wParam) == BN_CLICKED) Click(*control);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (HandleKey(nullptr, message, wParam)) return 0;
      break;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_.get());
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (ControlOf(GetFocus())) lastFocus_ = GetFocus();
      } else if (lastFocus_ != nullptr && IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      // The controls are destroyed after this, each in its own procedure.
      RestoreControlProcs();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      const HWND window = window_;
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool ShowFindWindow(HINSTANCE instance, const FindWindowSetup& setup, std::unique_ptr<FindWindowActions> actions) {
  // Kept until the process ends, as the settings window is: the message loop after the request
  // handler runs the window.
  static std::unique_ptr<FindWindowActions> keptActions;
  static std::unique_ptr<FindPagesWindow> keptWindow;
  if (!actions) return false;
  keptActions = std::move(actions);
  keptWindow = std::make_unique<FindPagesWindow>(*keptActions);
  return keptWindow->Show(instance, setup);
}

}  // namespace kembro
