#include "browser/window_search.h"

#include <map>

namespace kembro {
namespace {

// Control ids of the system's Save dialog templates.
constexpr int kSaveId = 1;             // IDOK
constexpr int kNameComboId = 0x47C;    // cmb13
constexpr int kNameEditId = 0x480;     // edt1
constexpr int kTypeListId = 0x470;     // cmb1

// The dialog's descendants by handle, for walking up from one of them.
class DialogTree {
 public:
  DialogTree(const std::vector<DialogWindow>& tree, WindowId dialog) : tree_(tree), dialog_(dialog) {
    for (const DialogWindow& w : tree) byWindow_[w.window] = &w;
  }

  const DialogWindow* Get(WindowId window) const {
    const auto it = byWindow_.find(window);
    return it == byWindow_.end() ? nullptr : it->second;
  }
  const DialogWindow* ParentOf(const DialogWindow& w) const { return Get(w.parent); }
  bool IsDirectChild(const DialogWindow& w) const { return w.parent == dialog_; }

  // The first child of `parent` of that class, in window order; null when none.
  const DialogWindow* ChildOf(WindowId parent, const char* className) const {
    for (const DialogWindow& w : tree_) {
      if (w.parent == parent && w.className == className) return &w;
    }
    return nullptr;
  }

  // True when the window lies inside an address band or a search box, whose edit and combo
  // boxes hold the folder or a search, never the file name or type.
  bool InBand(const DialogWindow& w) const {
    for (const DialogWindow* up = ParentOf(w); up != nullptr; up = ParentOf(*up)) {
      const std::string& c = up->className;
      if (c == "Address Band Root" || c == "ReBarWindow32" || c == "WorkerW" || c == "UniversalSearchBand") {
        return true;
      }
    }
    return false;
  }

  // True when the window's parent is of that class (and inside the dialog).
  bool ParentIs(const DialogWindow& w, const char* className) const {
    const DialogWindow* parent = ParentOf(w);
    return parent != nullptr && parent->className == className;
  }

  const std::vector<DialogWindow>& All() const { return tree_; }

 private:
  const std::vector<DialogWindow>& tree_;
  WindowId dialog_;
  std::map<WindowId, const DialogWindow*> byWindow_;
};

WindowId ChooseNameBox(const DialogTree& tree) {
  // The name combo box of the explorer templates, the edit box inside it.
  for (const DialogWindow& w : tree.All()) {
    if (!tree.IsDirectChild(w) || w.controlId != kNameComboId) continue;
    WindowId combo = 0;
    if (w.className == "ComboBox") {
      combo = w.window;
    } else if (w.className == "ComboBoxEx32") {
      const DialogWindow* inner = tree.ChildOf(w.window, "ComboBox");
      combo = inner != nullptr ? inner->window : 0;
    }
    const DialogWindow* edit = combo != 0 ? tree.ChildOf(combo, "Edit") : nullptr;
    if (edit != nullptr && !tree.InBand(*edit)) return edit->window;
    break;
  }
  // The Common Item dialog's name box.
  for (const DialogWindow& w : tree.All()) {
    if (w.className != "Edit" || tree.InBand(w) || !tree.ParentIs(w, "ComboBox")) continue;
    if (tree.ParentIs(*tree.ParentOf(w), "FloatNotifySink")) return w.window;
  }
  // The plain edit box of the templates without a name combo box.
  for (const DialogWindow& w : tree.All()) {
    if (tree.IsDirectChild(w) && w.className == "Edit" && w.controlId == kNameEditId) return w.window;
  }
  WindowId last = 0;
  for (const DialogWindow& w : tree.All()) {
    if (w.className == "Edit" && !tree.InBand(w)) last = w.window;
  }
  return last;
}

WindowId ChooseTypeList(const DialogTree& tree, WindowId nameBox) {
  const DialogWindow* name = tree.Get(nameBox);
  const WindowId nameCombo = name != nullptr ? name->parent : 0;
  for (const DialogWindow& w : tree.All()) {
    if (tree.IsDirectChild(w) && w.className == "ComboBox" && w.controlId == kTypeListId && w.window != nameCombo) {
      return w.window;
    }
  }
  for (const DialogWindow& w : tree.All()) {
    if (w.className != "ComboBox" || w.window == nameCombo || tree.InBand(w)) continue;
    if (tree.ParentIs(w, "FloatNotifySink") && tree.ChildOf(w.window, "Edit") == nullptr) return w.window;
  }
  WindowId last = 0;
  for (const DialogWindow& w : tree.All()) {
    if (w.className == "ComboBox" && w.window != nameCombo && !tree.InBand(w)) last = w.window;
  }
  return last;
}

}  // namespace

uint32_t GetParentProcessId(Desktop& desktop) { return desktop.ParentProcessId(); }

bool EnumBrowserWindowsProc(Desktop& desktop, WindowId window, TEnumData& data) {
  if (data.ProcessId != 0 && desktop.ProcessOf(window) != data.ProcessId) return true;
  const std::string text = CutToWindowTextBuffer(desktop.Text(window));
  const std::string className = CutToWindowTextBuffer(desktop.ClassName(window));
  if (!desktop.IsWindow(window) || !desktop.IsVisible(window) || text.empty() || className.empty()) {
    return true;
  }
  if (className != kBrowserClassCurrent && className != kBrowserClassOlder) return true;
  data.BrowserWindow = window;
  return false;
}

std::vector<DialogWindow> ReadDialogTree(Desktop& desktop, WindowId dialog) {
  std::vector<DialogWindow> tree;
  for (WindowId window : desktop.Descendants(dialog)) {
    const WindowId parent = desktop.Parent(window);
    tree.push_back({window, parent, desktop.ClassName(window), parent == dialog ? desktop.ControlId(window) : 0});
  }
  return tree;
}

DialogControls ChooseDialogControls(const std::vector<DialogWindow>& windows, WindowId dialog) {
  const DialogTree tree(windows, dialog);
  DialogControls controls;
  controls.nameBox = ChooseNameBox(tree);
  controls.typeList = ChooseTypeList(tree, controls.nameBox);
  return controls;
}

WindowId ChooseSaveButton(const std::vector<DialogWindow>& tree, WindowId dialog) {
  for (const DialogWindow& w : tree) {
    if (w.parent == dialog && w.className == "Button" && w.controlId == kSaveId) return w.window;
  }
  bool afterFirstButton = false;
  for (const DialogWindow& w : tree) {
    if (w.parent != dialog) continue;
    if (afterFirstButton) return w.window;
    afterFirstButton = w.className == "Button";
  }
  return 0;
}

bool EnumPageTitleProc(Desktop& desktop, WindowId window, TEnumData& data) {
  if (desktop.Text(window) != data.Title) return true;
  data.PageWindow = window;
  return false;
}

void FindBrowserWindow(Desktop& desktop, TEnumData& data) {
  for (WindowId window : desktop.TopLevelWindows()) {
    if (!EnumBrowserWindowsProc(desktop, window, data)) return;
  }
}

WindowId FindDialogControls(Desktop& desktop, WindowId dialog, TEnumData& data) {
  const std::vector<DialogWindow> tree = ReadDialogTree(desktop, dialog);
  const DialogControls controls = ChooseDialogControls(tree, dialog);
  if (controls.nameBox != 0) data.EditBox = controls.nameBox;
  if (controls.typeList != 0) data.TypeCombo = controls.typeList;
  return ChooseSaveButton(tree, dialog);
}

void FindPageWindow(Desktop& desktop, TEnumData& data) {
  for (WindowId window : desktop.Descendants(data.BrowserWindow)) {
    if (!EnumPageTitleProc(desktop, window, data)) return;
  }
}

WindowId FindSnapshotWindow(Desktop& desktop, TEnumData& data) {
  FindPageWindow(desktop, data);
  static const char* const kDescent[] = {kBrowserClassOlder, kBrowserClassCurrent, kBrowserClassOlder,
                                         kBrowserClassOlder};
  WindowId window = data.PageWindow;
  for (const char* className : kDescent) window = desktop.FindChild(window, className);
  return window != 0 ? window : data.BrowserWindow;
}

}  // namespace kembro
