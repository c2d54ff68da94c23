#include "fakes/memory_desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "paths/paths.h"
#include "platform/name_case.h"

namespace kembro {
namespace {

std::string Id(WindowId id) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(id));
  return buffer;
}

constexpr int kModernNameComboId = 0x47C;
constexpr int kModernNameEditId = 1001;
constexpr int kAddressEditId = 0xA205;

}  // namespace

MemoryDesktop::MemoryDesktop(Transcript& transcript, MemoryClock& clock, FileSystem* files)
    : transcript_(transcript), clock_(clock), files_(files) {}

void MemoryDesktop::Fail(const std::string& what) {
  if (onFailure_) {
    onFailure_(what + "\n" + State());
    return;
  }
  std::fprintf(stderr, "MemoryDesktop: %s\n%s", what.c_str(), State().c_str());
  std::abort();
}

void MemoryDesktop::SetProcesses(uint32_t own, uint32_t parent) {
  ownProcess_ = own;
  parentProcess_ = parent;
}

WindowId MemoryDesktop::AddWindow(const WindowSetup& setup) {
  const WindowId id = nextId_;
  nextId_ += 0x10;
  Window w;
  w.parent = setup.parent;
  w.className = setup.className;
  w.text = setup.text;
  w.process = setup.process;
  w.visible = setup.visible;
  w.minimized = setup.minimized;
  w.controlId = setup.controlId;
  w.hung = setup.hangs && setup.parent == 0;
  if (setup.parent != 0) {
    Window* parent = Get(setup.parent, "AddWindow");
    if (parent == nullptr) return 0;
    parent->children.push_back(id);
    if (w.process == 0) w.process = parent->process;
  } else {
    topLevel_.push_back(id);
  }
  windows_[id] = w;
  return id;
}

WindowId MemoryDesktop::AddBrowser(const BrowserSetup& setup) {
  const uint32_t process = setup.process != 0 ? setup.process : parentProcess_;
  browser_ = AddWindow({setup.className, setup.title + " - Opera", process, 0, true, setup.minimized});
  windows_[browser_].hang = setup.hang;
  innermostPage_ = 0;
  if (setup.pageWindows) {
    AddWindow({"OpWindow", "tabs", process, browser_});
    WindowId view = AddWindow({"OpWindow", setup.title, process, browser_});
    static const char* const kNested[] = {"OperaWindowClass", "OpWindow", "OperaWindowClass", "OperaWindowClass"};
    for (const char* className : kNested) view = AddWindow({className, "", process, view});
    innermostPage_ = view;
  }
  if (setup.foreground) foreground_ = browser_;
  return browser_;
}

void MemoryDesktop::MakeForeground(WindowId window) {
  if (Get(window, "MakeForeground") != nullptr || window == 0) foreground_ = window;
}

void MemoryDesktop::DelayForeground(WindowId window, std::optional<uint32_t> delayMs) {
  foregroundDelay_[window] = delayMs;
}

void MemoryDesktop::HoldKey(InputKey key, bool down) {
  switch (key) {
    case InputKey::Control: ctrlHeld_ = down; break;
    case InputKey::S: sHeld_ = down; break;
    case InputKey::LeftButton: leftHeld_ = down; break;
  }
}

void MemoryDesktop::Destroy(WindowId window) {
  Window* w = Get(window, "Destroy");
  if (w == nullptr) return;
  for (WindowId child : std::vector<WindowId>(w->children)) Destroy(child);
  w->destroyed = true;
  topLevel_.erase(std::remove(topLevel_.begin(), topLevel_.end(), window), topLevel_.end());
  if (w->parent != 0) {
    auto& siblings = windows_[w->parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  if (foreground_ == window) foreground_ = 0;
}

WindowId MemoryDesktop::ScheduleDialog(Opens when, const DialogSetup& setup, uint32_t delayMs) {
  if (when == Opens::Now) return OpenDialog(setup);
  Pending p{when, setup, delayMs, when == Opens::AfterDelay, clock_.TickCount()};
  pending_.push_back(p);
  return 0;
}

void MemoryDesktop::Arm(Opens event) {
  for (Pending& p : pending_) {
    if (!p.armed && p.when == event) {
      p.armed = true;
      p.armedAt = clock_.TickCount();
      return;
    }
  }
}

void MemoryDesktop::Pump() {
  const uint32_t now = clock_.TickCount();
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].armed && now - pending_[i].armedAt >= pending_[i].delayMs) {
      const DialogSetup setup = pending_[i].setup;
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      OpenDialog(setup);
      i = 0;
    } else {
      ++i;
    }
  }
  if (foregroundRequest_) {
    const auto [window, askedAt] = *foregroundRequest_;
    const auto delay = foregroundDelay_.find(window);
    if (delay != foregroundDelay_.end() && delay->second && now - askedAt >= *delay->second) {
      foreground_ = window;
      foregroundRequest_.reset();
    }
  }
}

WindowId MemoryDesktop::OpenDialog(const DialogSetup& setup) {
  const uint32_t process = setup.process != 0 ? setup.process : (browser_ != 0 ? windows_[browser_].process : parentProcess_);
  const WindowId dialog = AddWindow({"#32770", setup.caption, process, 0, setup.visible});
  // A new window opens on top of the others.
  topLevel_.pop_back();
  topLevel_.insert(topLevel_.begin(), dialog);
  Window& d = windows_[dialog];
  d.isDialog = true;
  d.dialog = setup;
  d.hang = setup.hang;
  d.hangAt = setup.hangAt;
  if (d.dialog.owner == 0) d.dialog.owner = browser_;
  if (setup.layout == Layout::Modern) {
    AddModernControls(dialog, setup, process);
  } else {
    AddExplorerControls(dialog, setup, process);
  }
  if (setup.takesForeground) foreground_ = dialog;
  return dialog;
}

void MemoryDesktop::AddExplorerControls(WindowId dialog, const DialogSetup& setup, uint32_t process) {
  AddWindow({"Static", "File name:", process, dialog});
  WindowId nameBox = 0, typeBox = 0;
  if (setup.nameBox) nameBox = AddWindow({"Edit", setup.proposedName, process, dialog, true, false, kNameBoxId});
  AddWindow({"Static", "Save as type:", process, dialog});
  if (setup.typeBox) typeBox = AddWindow({"ComboBox", "", process, dialog, true, false, kTypeBoxId});
  // The browser's Save button follows the dialog's first "Button" child.
  AddWindow({"Button", "Read only", process, dialog, false, false, kReadOnlyId});
  AddWindow({"Button", "Save", process, dialog, true, false, kSaveId});
  AddWindow({"Button", "Cancel", process, dialog, true, false, kCancelId});
  windows_[dialog].nameBox = nameBox;
  windows_[dialog].typeBox = typeBox;
}

void MemoryDesktop::AddModernControls(WindowId dialog, const DialogSetup& setup, uint32_t process) {
  WindowId nameBox = 0, typeBox = 0;
  const auto child = [&](WindowId parent, const char* className, int id = 0, bool visible = true,
                         const std::string& text = "") {
    return AddWindow({className, text, process, parent, visible, false, id});
  };
  const auto addSinks = [&](WindowId view) {
    const WindowId ui = child(view, "DirectUIHWND");
    for (int i = 0; i < 2; ++i) {
      const bool typeSink = (i == 0) == setup.typeSinkFirst;
      const WindowId sink = child(ui, "FloatNotifySink");
      if (typeSink) {
        if (setup.typeBox) typeBox = child(sink, "ComboBox", kTypeBoxId);
      } else if (setup.nameBox) {
        nameBox = child(child(sink, "ComboBox", kModernNameComboId), "Edit", kModernNameEditId, true,
                        setup.proposedName);
      }
    }
  };
  for (const std::string& part : setup.modernOrder) {
    if (part == "band") {
      const WindowId root = child(child(child(dialog, "WorkerW"), "ReBarWindow32"), "Address Band Root");
      child(child(child(root, "msctls_progress32"), "Breadcrumb Parent"), "ToolbarWindow32");
      child(child(child(root, "ComboBoxEx32", 0, false), "ComboBox", 0, false), "Edit", kAddressEditId, false);
    } else if (part == "grip") {
      child(dialog, "ScrollBar");
    } else if (part == "cancel") {
      child(dialog, "Button", kCancelId, true, "Cancel");
    } else if (part == "save") {
      child(dialog, "Button", kSaveId, true, "Save");
    } else if (part == "toolbar") {
      child(dialog, "ToolbarWindow32");
    } else if (part == "view") {
      addSinks(child(dialog, "DUIViewWndClassName"));
    } else {
      Fail("AddModernControls: no part \"" + part + "\"");
    }
  }
  windows_[dialog].nameBox = nameBox;
  windows_[dialog].typeBox = typeBox;
}

MemoryDesktop::Window* MemoryDesktop::DialogOf(WindowId window) {
  for (WindowId id = window; id != 0;) {
    auto it = windows_.find(id);
    if (it == windows_.end() || it->second.destroyed) return nullptr;
    if (it->second.isDialog) return &it->second;
    id = it->second.parent;
  }
  return nullptr;
}

MemoryDesktop::Window* MemoryDesktop::TopLevelOf(WindowId window) {
  for (WindowId id = window; id != 0;) {
    auto it = windows_.find(id);
    if (it == windows_.end() || it->second.destroyed) return nullptr;
    if (it->second.parent == 0) return &it->second;
    id = it->second.parent;
  }
  return nullptr;
}

std::string MemoryDesktop::Elsewhere(const Window& w) const {
  char id[16];
  std::snprintf(id, sizeof id, "0x%x", static_cast<unsigned>(w.controlId));
  return " at " + w.className + " " + id;
}

MemoryDesktop::Window* MemoryDesktop::Get(WindowId id, const char* call, bool allowNone) {
  if (id == 0) {
    if (!allowNone) Fail(std::string(call) + "(0): no window given");
    return nullptr;
  }
  auto it = windows_.find(id);
  if (it == windows_.end()) {
    Fail(std::string(call) + "(" + Id(id) + "): no window of that id was ever made");
    return nullptr;
  }
  return it->second.destroyed ? nullptr : &it->second;
}

const MemoryDesktop::Window* MemoryDesktop::Peek(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() || it->second.destroyed ? nullptr : &it->second;
}

std::string MemoryDesktop::TextOf(WindowId window) const {
  const Window* w = Peek(window);
  return w == nullptr ? std::string() : w->text;
}

WindowId MemoryDesktop::ControlOf(WindowId dialog, int controlId) const {
  const Window* d = Peek(dialog);
  if (d == nullptr) return 0;
  for (WindowId child : d->children) {
    if (windows_.at(child).controlId == controlId) return child;
  }
  return 0;
}

bool MemoryDesktop::IsOpen(WindowId window) const { return Peek(window) != nullptr; }

bool MemoryDesktop::IsEnabled(WindowId window) const {
  const Window* w = Peek(window);
  return w != nullptr && w->enabled;
}

std::string MemoryDesktop::State() const {
  std::string out = "time " + std::to_string(clock_.TickCount()) + ", foreground " + Id(foreground_) +
                    ", processes own " + std::to_string(ownProcess_) + " parent " + std::to_string(parentProcess_) + "\n";
  std::function<void(WindowId, int)> dump = [&](WindowId id, int depth) {
    const Window& w = windows_.at(id);
    out += std::string(2 * depth + 2, ' ') + Id(id) + " " + w.className + " \"" + w.text + "\" pid " +
           std::to_string(w.process) + (w.visible ? "" : " hidden") + (w.minimized ? " minimized" : "") +
           (w.enabled ? "" : " disabled") + (w.controlId != 0 ? " id " + std::to_string(w.controlId) : "") +
           (w.isDialog ? " selected " + std::to_string(w.selected) : "") + (w.hung ? " hung" : "") + "\n";
    for (WindowId child : w.children) dump(child, depth + 1);
  };
  for (WindowId id : topLevel_) dump(id, 0);
  for (const Pending& p : pending_) {
    out += "  waiting: dialog \"" + p.setup.caption + "\" event " + std::to_string(static_cast<int>(p.when)) +
           (p.armed ? " armed at " + std::to_string(p.armedAt) : "") + " +" + std::to_string(p.delayMs) + " ms\n";
  }
  out += std::string("  keys down:") + (IsKeyDownConst(InputKey::Control) ? " ctrl" : "") +
         (IsKeyDownConst(InputKey::S) ? " s" : "") + (IsKeyDownConst(InputKey::LeftButton) ? " left" : "") + "\n";
  return out;
}

bool MemoryDesktop::IsKeyDownConst(InputKey key) const {
  switch (key) {
    case InputKey::Control: return ctrlDown_ || ctrlHeld_;
    case InputKey::S: return sDown_ || sHeld_;
    case InputKey::LeftButton: return leftDown_ || leftHeld_;
  }
  return false;
}

// Desktop: finding windows.

std::vector<WindowId> MemoryDesktop::TopLevelWindows() {
  Pump();
  return topLevel_;
}

std::vector<WindowId> MemoryDesktop::Descendants(WindowId parent) {
  Pump();
  std::vector<WindowId> out;
  if (parent == 0) return topLevel_;
  if (Get(parent, "Descendants") == nullptr) return out;
  std::function<void(WindowId)> walk = [&](WindowId id) {
    for (WindowId child : windows_.at(id).children) {
      out.push_back(child);
      walk(child);
    }
  };
  walk(parent);
  return out;
}

WindowId MemoryDesktop::FindTopLevel(const std::string& className, const std::string& caption) {
  Pump();
  for (WindowId id : topLevel_) {
    const Window& w = windows_.at(id);
    if (FoldNameCase(w.className) == FoldNameCase(className) && FoldNameCase(w.text) == FoldNameCase(caption)) {
      return id;
    }
  }
  return 0;
}

WindowId MemoryDesktop::FindChild(WindowId parent, const std::string& className) {
  Pump();
  const std::vector<WindowId>* list = &topLevel_;
  if (parent != 0) {
    Window* p = Get(parent, "FindChild");
    if (p == nullptr) return 0;
    list = &p->children;
  }
  for (WindowId id : *list) {
    if (FoldNameCase(windows_.at(id).className) == FoldNameCase(className)) return id;
  }
  return 0;
}

WindowId MemoryDesktop::NextWindow(WindowId window) {
  Pump();
  Window* w = Get(window, "NextWindow");
  if (w == nullptr) return 0;
  const std::vector<WindowId>& siblings = w->parent != 0 ? windows_.at(w->parent).children : topLevel_;
  auto it = std::find(siblings.begin(), siblings.end(), window);
  return it == siblings.end() || it + 1 == siblings.end() ? 0 : *(it + 1);
}

WindowId MemoryDesktop::Parent(WindowId window) {
  Pump();
  const Window* w = Get(window, "Parent");
  return w == nullptr ? 0 : w->parent;
}

WindowId MemoryDesktop::Foreground() {
  Pump();
  return foreground_;
}

// Desktop: reading windows.

bool MemoryDesktop::IsWindow(WindowId window) {
  Pump();
  return Get(window, "IsWindow") != nullptr;
}

bool MemoryDesktop::IsVisible(WindowId window) {
  Pump();
  if (Get(window, "IsVisible") == nullptr) return false;
  // As IsWindowVisible: the window and every window it lies in are shown.
  for (WindowId id = window; id != 0; id = windows_.at(id).parent) {
    if (!windows_.at(id).visible) return false;
  }
  return true;
}

bool MemoryDesktop::IsMinimized(WindowId window) {
  Pump();
  const Window* w = Get(window, "IsMinimized");
  return w != nullptr && w->minimized;
}

uint32_t MemoryDesktop::ProcessOf(WindowId window) {
  Pump();
  const Window* w = Get(window, "ProcessOf");
  return w == nullptr ? 0 : w->process;
}

std::string MemoryDesktop::ClassName(WindowId window) {
  Pump();
  const Window* w = Get(window, "ClassName");
  return w == nullptr ? std::string() : CutToWindowTextBuffer(w->className);
}

std::string MemoryDesktop::Text(WindowId window) {
  Pump();
  const Window* w = Get(window, "Text");
  return w == nullptr ? std::string() : w->text;
}

int MemoryDesktop::ControlId(WindowId control) {
  Pump();
  const Window* w = Get(control, "ControlId");
  return w == nullptr ? 0 : w->controlId;
}

// Desktop: messages.

bool MemoryDesktop::Unanswered(WindowId window, Hang kind, const std::string& line, uint32_t boundMs) {
  Window* found = TopLevelOf(window);
  if (found == nullptr) return false;
  Window& top = *found;
  if (!top.hung && kind != Hang::None && kind == top.hang) top.hung = ++top.hangCount == top.hangAt;
  if (!top.hung) return false;
  transcript_.Add("hang " + line);
  clock_.Advance(boundMs);
  return true;
}

std::optional<std::string> MemoryDesktop::ControlText(WindowId control, uint32_t boundMs) {
  Pump();
  const Window* w = Get(control, "ControlText");
  if (w == nullptr) return std::string();
  const Window* dialog = DialogOf(control);
  const bool nameBox = dialog != nullptr ? dialog->nameBox == control : w->className == "Edit";
  if (Unanswered(control, nameBox ? Hang::ReadName : Hang::None, nameBox ? "read name" : "read text", boundMs)) {
    return std::nullopt;
  }
  return CutToWindowTextBuffer(w->text);
}

bool MemoryDesktop::SetControlText(WindowId control, const std::string& text, uint32_t boundMs) {
  Pump();
  Window* w = Get(control, "SetControlText");
  if (w == nullptr) return true;
  const Window* dialog = DialogOf(control);
  const bool nameBox = dialog != nullptr ? dialog->nameBox == control : w->className == "Edit";
  const std::string line =
      nameBox ? "name \"" + text + "\"" : "text " + std::to_string(w->controlId) + " \"" + text + "\"";
  if (Unanswered(control, nameBox ? Hang::SetName : Hang::None, line, boundMs)) return false;
  transcript_.Add(line);
  w->text = text;
  return true;
}

bool MemoryDesktop::SelectIndex(WindowId comboBox, int index, uint32_t boundMs) {
  Pump();
  Window* w = Get(comboBox, "SelectIndex");
  if (w == nullptr) return true;
  Window* dialog = DialogOf(comboBox);
  const bool typeBox = dialog == nullptr || dialog->typeBox == comboBox;
  const std::string line = "select " + std::to_string(index) + (typeBox ? "" : Elsewhere(*w));
  if (Unanswered(comboBox, typeBox ? Hang::SelectType : Hang::None, line, boundMs)) return false;
  transcript_.Add(line);
  if (dialog == nullptr) return true;
  if (!typeBox) {
    // A combo box whose list is empty selects nothing and empties its edit box (the name box,
    // when this is the name's combo box).
    for (WindowId child : w->children) windows_.at(child).text.clear();
    return true;
  }
  const bool inRange = index >= 0 && static_cast<size_t>(index) < dialog->dialog.types.size();
  w->comboSelection = inRange ? index : -1;
  // The explorer dialog reads its type list when it saves; the modern one takes the type only
  // from the list's notification.
  if (dialog->dialog.layout == Layout::Explorer) dialog->selected = w->comboSelection;
  return true;
}

void MemoryDesktop::TakeType(Window& dialog, int index) {
  if (index < 0) return;
  dialog.selected = index;
  if (dialog.dialog.typeChange == TypeChange::Keep) return;
  Window* nameBox = Get(dialog.nameBox, "TakeType");
  if (nameBox == nullptr) return;
  const std::string ext = FileExtension(nameBox->text);
  if (!ext.empty() || dialog.dialog.typeChange == TypeChange::Set) {
    nameBox->text = DropLastChars(nameBox->text, ext.size()) + dialog.dialog.types[index];
  }
}

bool MemoryDesktop::Command(WindowId dialog, int controlId, int code, WindowId control, uint32_t boundMs) {
  Pump();
  Window* d = Get(dialog, "Command");
  if (d == nullptr) return true;
  const Window* from = control != 0 ? Get(control, "Command") : nullptr;
  Window* owner = DialogOf(dialog);
  const bool selection = code == 1 || code == 9;
  // The type list's notification to the dialog, or (modern) to the list's sink.
  const bool fromTypeBox = owner != nullptr && control != 0 && owner->typeBox == control;
  const bool toSink = fromTypeBox && !d->isDialog && from != nullptr && from->parent == dialog;
  std::string line = "command " + std::to_string(controlId) + " " + std::to_string(code);
  if (selection && (d->isDialog || toSink)) line = std::string(code == 1 ? "selchange" : "selendok");
  if (d->isDialog && selection) line = "notify " + line;
  if (toSink) line = "sink " + line;
  if (owner != nullptr && !d->isDialog && !toSink) line += Elsewhere(*d);
  if (Unanswered(dialog, Hang::None, line, boundMs)) return false;
  transcript_.Add(line);
  if (!selection || owner == nullptr) return true;
  // A type change: the browser may give the name the extension of the type chosen.
  if (owner->dialog.layout == Layout::Explorer && d->isDialog) {
    TakeType(*owner, owner->selected);
  } else if (owner->dialog.layout == Layout::Modern && toSink) {
    TakeType(*owner, from->comboSelection);
  }
  return true;
}

bool MemoryDesktop::HotKey(WindowId dialog, uint32_t boundMs) {
  Pump();
  if (Get(dialog, "HotKey") == nullptr) return true;
  if (Unanswered(dialog, Hang::None, "hotkey", boundMs)) return false;
  transcript_.Add("hotkey");
  return true;
}

bool MemoryDesktop::Click(WindowId button, uint32_t boundMs) {
  Pump();
  Window* w = Get(button, "Click");
  if (w == nullptr) return true;
  const Window* owner = DialogOf(button);
  const bool isButton = w->className == "Button" || owner == nullptr;
  const std::string line = "press " + w->text + (isButton ? "" : Elsewhere(*w));
  if (Unanswered(button, w->controlId == kSaveId ? Hang::PressSave : Hang::None, line, boundMs)) return false;
  transcript_.Add(line);
  const WindowId dialog = w->parent;
  const Window* d = Peek(dialog);
  if (d == nullptr || !d->isDialog || !isButton) return true;
  const uint32_t answerMs = d->dialog.pressAnswerMs;
  if (w->controlId == kSaveId) {
    PressSave(dialog);
  } else if (w->controlId == kCancelId) {
    CloseDialog(dialog);
  }
  // A press answered late: handled at once, its answer held back.
  if (answerMs > boundMs) {
    clock_.Advance(boundMs);
    return false;
  }
  clock_.Advance(answerMs);
  return true;
}

// Desktop: acting on windows.

bool MemoryDesktop::Restore(WindowId window, uint32_t boundMs) {
  Pump();
  Window* w = Get(window, "Restore");
  if (w == nullptr) return true;
  if (Unanswered(window, Hang::Restore, "restore", boundMs)) return false;
  transcript_.Add("restore");
  w->minimized = false;
  return true;
}

bool MemoryDesktop::SetForeground(WindowId window, uint32_t boundMs) {
  Pump();
  if (Get(window, "SetForeground") == nullptr) return true;
  if (Unanswered(window, Hang::Foreground, "foreground", boundMs)) return false;
  transcript_.Add("foreground");
  Raise(window);
  const auto delay = foregroundDelay_.find(window);
  if (delay == foregroundDelay_.end()) {
    foreground_ = window;
  } else {
    foregroundRequest_ = std::make_pair(window, clock_.TickCount());
    Pump();
  }
  return true;
}

void MemoryDesktop::Raise(WindowId window) {
  const WindowId parent = windows_.at(window).parent;
  std::vector<WindowId>& siblings = parent != 0 ? windows_.at(parent).children : topLevel_;
  const auto it = std::find(siblings.begin(), siblings.end(), window);
  if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

bool MemoryDesktop::Enable(WindowId window, bool enable, uint32_t boundMs) {
  Pump();
  Window* w = Get(window, "Enable");
  if (w == nullptr) return true;
  // The system changes the window's state before it sends WM_ENABLE, answered or not.
  w->enabled = enable;
  const char* line = enable ? "enable" : "disable";
  if (Unanswered(window, Hang::Enable, line, boundMs)) return false;
  transcript_.Add(line);
  return true;
}

void MemoryDesktop::PressSave(WindowId dialog) {
  const Window& d = windows_.at(dialog);
  Save save;
  save.path = TextOf(d.nameBox);
  save.caption = d.text;
  save.typeIndex = d.selected;
  // The modern dialog does nothing on Save while its name box is empty.
  const bool refused = d.dialog.layout == Layout::Modern && save.path.empty();
  const bool fullPath = RootLength(save.path) >= 3 || (save.path.size() > 2 && save.path.compare(0, 2, "\\\\") == 0);
  if (files_ != nullptr && fullPath && d.dialog.closesOnSave && d.dialog.writesOnSave && !refused) {
    const std::string type = d.selected >= 0 ? d.dialog.types[d.selected] : std::string("none");
    save.written = files_->WriteWhole(save.path, "saved by the browser as type " + type);
  }
  saves_.push_back(save);
  if (!d.dialog.closesOnSave || refused) return;
  CloseDialog(dialog);
  Arm(Opens::AfterSavePress);
}

void MemoryDesktop::CloseDialog(WindowId dialog) {
  const WindowId owner = windows_.at(dialog).dialog.owner;
  const bool hadForeground = foreground_ == dialog;
  Destroy(dialog);
  if (hadForeground && Peek(owner) != nullptr) foreground_ = owner;
}

// Desktop: input.

bool MemoryDesktop::IsKeyDown(InputKey key) {
  Pump();
  return IsKeyDownConst(key);
}

void MemoryDesktop::SendInput(InputKey key, bool up) {
  Pump();
  const char* state = up ? "up" : "down";
  switch (key) {
    case InputKey::Control:
      transcript_.Add(std::string("key ctrl ") + state);
      ctrlDown_ = !up;
      break;
    case InputKey::S:
      transcript_.Add(std::string("key s ") + state);
      sDown_ = !up;
      if (!up && IsKeyDownConst(InputKey::Control)) Arm(Opens::OnCtrlS);
      break;
    case InputKey::LeftButton:
      transcript_.Add(std::string("mouse left ") + state);
      leftDown_ = !up;
      if (!up && IsKeyDownConst(InputKey::Control)) Arm(Opens::OnCtrlClick);
      break;
  }
  Pump();
}

}  // namespace kembro
