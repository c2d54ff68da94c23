#include "ui/settings_window_win32.h"

#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/profile_win32.h"
#include "platform/win32/scoped_gdi.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "ui/folder_browser_win32.h"
#include "ui/language_texts.h"
#include "ui/window_fonts_win32.h"

namespace kembro {
namespace {

// As built: a tool window with caption, close box, resizing border and maximize box; Show takes
// the last two away.
constexpr DWORD kCreatedStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

struct ControlClass {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ControlClass ClassOf(const ControlLayout& layout) {
  switch (layout.kind) {
    case ControlKind::Label:
      return {L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::Link:
      return {L"Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0};
    case ControlKind::EditBox:
      return {L"Edit", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::PushButton: {
      // OK is the default button; Enter reaches it through the key rule, not the dialog manager.
      const DWORD kind = layout.control == Control::OkButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      return {L"Button", WS_TABSTOP | kind, 0};
    }
    case ControlKind::CheckBox:
      return {L"Button", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
  }
  return {L"Static", 0, 0};
}

// The window's frame for a client area of the layout's size under `style`.
SIZE FrameSize(DWORD style, DWORD exStyle) {
  RECT frame = {0, 0, kSettingsClientWidth, kSettingsClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// Sets a control's text, given in UTF-8, through the wide call: every character shows,
// whatever the system's ANSI code page is.
bool SetControlText(HWND control, const std::string& text) {
  return SetWindowTextW(control, Utf8ToWide(text).c_str()) != FALSE;
}

}  // namespace

int ControlId(Control control) {
  if (control == Control::OkButton) return IDOK;
  if (control == Control::CancelButton) return IDCANCEL;
  return kFirstControlId + static_cast<int>(IndexOf(control));
}

SettingsWindow::~SettingsWindow() {
  if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

SettingsWindow* SettingsWindow::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  return reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND SettingsWindow::Create(HINSTANCE instance) {
  const std::wstring className = Utf8ToWide(kSettingsWindowClass);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className.c_str();
  RegisterClassExW(&windowClass);

  const SIZE frame = FrameSize(kCreatedStyle, kExStyle);
  CreateWindowExW(kExStyle, className.c_str(), Utf8ToWide(kSettingsWindowCaption).c_str(), kCreatedStyle,
                  kDefaultLeft, kDefaultTop, frame.cx, frame.cy, nullptr, nullptr, instance, this);
  instance_ = instance;
  return window_;
}

bool SettingsWindow::CreateControls() {
  if (controlsMade_) return true;  // only the first call makes them
  controlsMade_ = true;
  // The font comes first: every control is given it as it is made.
  font_.Reset(CreateWindowFont(kSettingsFontFace, kSettingsFontCellHeight, DEFAULT_CHARSET, false));
  linkFont_.Reset(CreateWindowFont(kSettingsFontFace, kSettingsFontCellHeight, DEFAULT_CHARSET, true));
  // Texts with Cyrillic letters need the font's Cyrillic form where the system's own is another.
  if (GetACP() != 1251) {
    cyrillicFont_ = CreateCyrillicFont(kSettingsFontFace, kSettingsFontCellHeight, false);
    cyrillicLinkFont_ = CreateCyrillicFont(kSettingsFontFace, kSettingsFontCellHeight, true);
  }
  bool all = true;
  for (const ControlLayout& layout : SettingsControls()) {
    const ControlClass kind = ClassOf(layout);
    // Unicode controls, so that every text keeps every character.
    HWND control = CreateWindowExW(kind.exStyle, kind.className, Utf8ToWide(layout.text).c_str(), WS_CHILD | WS_VISIBLE | kind.style,
                                   layout.left, layout.top, layout.width, layout.height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout.control))),
                                   instance_, nullptr);
    controls_[IndexOf(layout.control)] = control;
    if (control == nullptr) {
      all = false;
      continue;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(layout.control, false)), FALSE);
    // Enter and Esc are watched on every control.
    controlProcs_[IndexOf(layout.control)] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
  }
  return all;
}

void SettingsWindow::Show(const Settings& settings, const std::string& settingsPath) {
  CreateControls();
  shown_ = settings;
  settingsPath_ = settingsPath;
  const SettingsWindowState state = ShownState(settings);

  // No resizing border, no maximize box, a tool window; the client area keeps its size.
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)) | WS_EX_TOOLWINDOW;
  SetWindowLongPtrW(window_, GWL_STYLE, style);
  SetWindowLongPtrW(window_, GWL_EXSTYLE, exStyle);
  const SIZE frame = FrameSize(style, exStyle);
  SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The folders as expanded at start, and the ticks.
  SetControlText(Item(Control::PagesFolderBox), state.PagesFolder);
  SetControlText(Item(Control::ImagesFolderBox), state.ImagesFolder);
  const struct {
    Control box;
    bool ticked;
  } ticks[] = {{Control::WriteHistoryBox, state.WriteHistory},
               {Control::OperaNineBox, state.OperaNine},
               {Control::EnglishBox, state.English},
               {Control::WriteDescriptionBox, state.WriteDescription},
               {Control::ReverseOrderBox, state.ReverseOrder}};
  for (const auto& tick : ticks) {
    SendMessageW(Item(tick.box), BM_SETCHECK, tick.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  // The texts of the chosen language; OK as the control that gets the focus back when the
  // window is activated again; the history controls enabled as their tick says; then the
  // window shown, above every window that is not topmost.
  ApplyLanguageTexts(state.English);
  lastFocus_ = Item(Control::OkButton);
  UpdateHistoryControls();
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  // The focus can only land once the window is shown and active.
  FocusOk();
}

HFONT SettingsWindow::FontFor(Control control, bool cyrillic) const {
  const bool link = LayoutOf(control).kind == ControlKind::Link;
  if (cyrillic && cyrillicFont_) return link && cyrillicLinkFont_ ? cyrillicLinkFont_.get() : cyrillicFont_.get();
  return link && linkFont_ ? linkFont_.get() : font_.get();
}

std::optional<Control> SettingsWindow::ControlOf(HWND window) const {
  for (size_t i = 0; i < kControlCount; ++i) {
    if (window != nullptr && controls_[i] == window) return static_cast<Control>(i);
  }
  return std::nullopt;
}

bool SettingsWindow::Ticked(Control box) const {
  return SendMessageW(Item(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string SettingsWindow::Text(Control control) const {
  HWND item = Item(control);
  const int length = GetWindowTextLengthW(item);
  if (length <= 0) return std::string();
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(item, text.data(), length + 1);
  return WideToUtf8(std::wstring_view(text.data(), read > 0 ? static_cast<size_t>(read) : 0));
}

void SettingsWindow::ApplyLanguageTexts(bool english) {
  Win32Profile profile(settingsPath_);
  for (const ControlText& text : ReadLanguageTexts(profile, english)) {
    HWND control = Item(text.control);
    SetControlText(control, text.text);
    const HFONT font = FontFor(text.control, text.cyrillic);
    if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != font) {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
}

void SettingsWindow::UpdateHistoryControls() {
  SettingsWindowState state;
  state.WriteHistory = Ticked(Control::WriteHistoryBox);
  const BOOL enabled = HistoryControlsEnabled(state) ? TRUE : FALSE;
  EnableWindow(Item(Control::OpenHistoryLink), enabled);
  EnableWindow(Item(Control::ReverseOrderBox), enabled);
}

void SettingsWindow::FocusOk() { SetFocus(Item(Control::OkButton)); }

void SettingsWindow::BrowseInto(Control box) {
  if (const auto chosen = BrowseForFolder(window_, BrowseStartFolder(Text(box)))) {
    SetControlText(Item(box), *chosen);
  }
}

void SettingsWindow::OpenHistoryPage() {
  const std::string page = HistoryPagePath(Text(Control::PagesFolderBox));
  if (const auto shellExecute = SystemFunction<decltype(&ShellExecuteW)>("shell32.dll", "ShellExecuteW")) {
    shellExecute(nullptr, L"open", Utf8ToWide(page).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

void SettingsWindow::StoreAndClose() {
  SettingsWindowState state;
  state.PagesFolder = Text(Control::PagesFolderBox);
  state.ImagesFolder = Text(Control::ImagesFolderBox);
  state.WriteHistory = Ticked(Control::WriteHistoryBox);
  state.ReverseOrder = Ticked(Control::ReverseOrderBox);
  state.WriteDescription = Ticked(Control::WriteDescriptionBox);
  state.OperaNine = Ticked(Control::OperaNineBox);
  state.English = Ticked(Control::EnglishBox);
  RECT place = {};
  GetWindowRect(window_, &place);
  state.Left = place.left;
  state.Top = place.top;
  Win32Profile profile(settingsPath_);
  StoreSettings(profile, shown_, state);
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

void SettingsWindow::Click(Control control) {
  switch (control) {
    case Control::WriteHistoryBox:
    case Control::ReverseOrderBox:
      UpdateHistoryControls();
      FocusOk();
      break;
    case Control::WriteDescriptionBox:
    case Control::OperaNineBox:
      FocusOk();
      break;
    case Control::EnglishBox:
      ApplyLanguageTexts(Ticked(Control::EnglishBox));
      FocusOk();
      break;
    case Control::BrowsePagesButton:
      BrowseInto(Control::PagesFolderBox);
      FocusOk();
      break;
    case Control::BrowseImagesButton:
      BrowseInto(Control::ImagesFolderBox);
      FocusOk();
      break;
    case Control::OpenHistoryLink:
      OpenHistoryPage();
      break;
    case Control::OkButton:
      StoreAndClose();
      break;
    case Control::CancelButton:
      PostMessageW(window_, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

bool SettingsWindow::HandleKey(UINT message, WPARAM key) {
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  if (message == WM_CHAR) return true;  // no beep from an edit box
  if (message == WM_KEYDOWN) {
    if (pressed_.Held()) return true;
    const auto button = ButtonForKey(key == VK_RETURN ? WindowKey::Enter : WindowKey::Esc, ControlOf(GetFocus()));
    if (button) pressed_.Press(Item(*button), key);
    return true;
  }
  if (message == WM_KEYUP) {
    if (const std::optional<Control> button = ControlOf(pressed_.Release(key))) Click(*button);
  }
  return true;
}

LRESULT CALLBACK SettingsWindow::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  SettingsWindow* self = FromHandle(GetParent(control));
  if (self == nullptr) return DefWindowProcW(control, message, wParam, lParam);
  const auto which = self->ControlOf(control);
  if (!which) return DefWindowProcW(control, message, wParam, lParam);
  if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) && self->HandleKey(message, wParam)) {
    return 0;
  }
  return CallWindowProcW(self->controlProcs_[IndexOf(*which)], control, message, wParam, lParam);
}

LRESULT CALLBACK SettingsWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<SettingsWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  SettingsWindow* self = FromHandle(window);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT SettingsWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto control = ControlOf(reinterpret_cast<HWND>(lParam));
      const WORD code = HIWORD(wParam);
      if (control && (code == BN_CLICKED || (*control == Control::OpenHistoryLink && code == STN_CLICKED))) {
        Click(*control);
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (HandleKey(message, wParam)) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == Item(Control::OpenHistoryLink)) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, IsWindowEnabled(Item(Control::OpenHistoryLink)) ? RGB(kLinkRed, kLinkGreen, kLinkBlue)
                                                                         : GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == Item(Control::OpenHistoryLink) && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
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
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool ShowSettingsWindow(HWND mainWindow, const Settings& settings, const std::string& settingsPath) {
  SettingsWindow* window = SettingsWindow::FromHandle(mainWindow);
  if (window == nullptr) return false;
  window->Show(settings, settingsPath);
  return true;
}

}  // namespace kembro
