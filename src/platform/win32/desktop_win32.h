// The desktop seam on the system's window manager and input queue: each member is one call
// (or one enumeration) of the system, made so that a wait for another program's thread ends at
// the member's bound, and nothing here decides which window is which.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>

#include "platform/desktop.h"

namespace kembro {

class Win32Desktop : public Desktop {
 public:
  std::vector<WindowId> TopLevelWindows() override;
  std::vector<WindowId> Descendants(WindowId parent) override;
  WindowId FindTopLevel(const std::string& className, const std::string& caption) override;
  WindowId FindChild(WindowId parent, const std::string& className) override;
  WindowId NextWindow(WindowId window) override;
  WindowId Parent(WindowId window) override;
  WindowId Foreground() override;

  bool IsWindow(WindowId window) override;
  bool IsVisible(WindowId window) override;
  bool IsMinimized(WindowId window) override;
  uint32_t ProcessOf(WindowId window) override;
  std::string ClassName(WindowId window) override;
  std::string Text(WindowId window) override;
  int ControlId(WindowId control) override;

  std::optional<std::string> ControlText(WindowId control, uint32_t boundMs) override;
  bool SetControlText(WindowId control, const std::string& text, uint32_t boundMs) override;
  bool SelectIndex(WindowId comboBox, int index, uint32_t boundMs) override;
  bool Command(WindowId dialog, int controlId, int code, WindowId control, uint32_t boundMs) override;
  bool HotKey(WindowId dialog, uint32_t boundMs) override;
  bool Click(WindowId button, uint32_t boundMs) override;

  bool Restore(WindowId window, uint32_t boundMs) override;
  bool SetForeground(WindowId window, uint32_t boundMs) override;
  bool Enable(WindowId window, bool enable, uint32_t boundMs) override;

  bool IsKeyDown(InputKey key) override;
  void SendInput(InputKey key, bool up) override;

  uint32_t OwnProcessId() override;
  // Through the tool-help functions of kernel32.dll, looked up at the first call.
  uint32_t ParentProcessId() override;
};

// The three tool-help functions as looked up by name in one module; null where missing.
struct ToolHelp {
  using SnapshotFunction = HANDLE(WINAPI*)(DWORD, DWORD);
  using WalkFunction = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
  SnapshotFunction createSnapshot = nullptr;  // CreateToolhelp32Snapshot
  WalkFunction first = nullptr;                // Process32First
  WalkFunction next = nullptr;                 // Process32Next
};

// Looks the tool-help functions up in `module` (null module: none found).
ToolHelp FindToolHelp(HMODULE module);

// The parent process that a process snapshot taken through `toolHelp` records for
// `processId`: the first entry of that id gives it. 0 when a function is missing, the
// snapshot fails or no entry matches. The snapshot is closed before this returns.
uint32_t ParentProcessIdOf(const ToolHelp& toolHelp, uint32_t processId);

}  // namespace kembro
