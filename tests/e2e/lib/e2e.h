// What an end-to-end test needs to drive a Windows program from outside: a program folder of
// its own on the prefix's drive, a child process with a time bound, and the windows it shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/scoped_win32.h"
#include "support/window_texts_win32.h"  // ClassName, WindowText

namespace kembro::e2e {

// The Kembro.exe under test: KEMBRO_EXE when set, else the one two folders above this runner
// (the runner lives in <build>\tests\e2e\, the program in <build>\).
std::string KembroExePath();
// The folder of the stand-in converters (hhc.exe, isiloxc.exe), beside this runner; ends in "\".
std::string ConvertersFolder();
// The real history writer of the Windows shell run as a program of its own
// (kembro_history_writer.exe), in tests\e2e\ below the folder of KembroExePath.
std::string HistoryWriterPath();

// A fresh folder C:\kembro-e2e\<name>\ holding a copy of Kembro.exe; removed when destroyed.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::string& path() const { return path_; }  // ends in "\"
  std::string exe() const { return path_ + "Kembro.exe"; }
  // Writes `bytes` to a file below the folder (making its folders); false on failure.
  bool Write(const std::string& relative, const std::string& bytes) const;
  std::optional<std::string> Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string path_;
};

// A child process, ended when its owner goes away if it still runs.
class Process {
 public:
  // Starts `commandLine` (the program's path in it is the caller's to quote) in `folder`.
  static std::optional<Process> Start(const std::string& commandLine, const std::string& folder = "");
  // As Start, with the process's first thread suspended until Resume: several processes
  // started this way and then resumed one right after another begin at one moment.
  static std::optional<Process> StartSuspended(const std::string& commandLine, const std::string& folder = "");
  // As Start, with `commandLine` and `folder` in UTF-8 handed to the system as UTF-16, as a
  // browser of Unicode windows starts a program: letters outside the ANSI code page arrive.
  static std::optional<Process> StartUnicode(const std::string& commandLine, const std::string& folder = "");
  // Lets a suspended process run; true when it runs now.
  bool Resume();
  Process(Process&&) = default;
  Process& operator=(Process&&) = default;
  ~Process();

  DWORD id() const { return id_; }
  HANDLE handle() const { return process_.get(); }
  // The exit code once the process has ended within `timeoutMs`, else nothing.
  std::optional<DWORD> WaitExit(DWORD timeoutMs) const;
  bool Running() const;

 private:
  Process(HANDLE process, DWORD id, HANDLE thread = nullptr) : process_(process), thread_(thread), id_(id) {}
  static std::optional<Process> Create(const std::string& commandLine, const std::string& folder, DWORD flags,
                                       bool unicode = false);
  ScopedHandle process_;
  ScopedHandle thread_;  // the first thread while it waits for Resume
  DWORD id_ = 0;
};

// Runs a program to its end: its exit code, or nothing when it did not end within the bound
// (it is then ended).
std::optional<DWORD> RunProgram(const std::string& commandLine, DWORD timeoutMs, const std::string& folder = "");

// The first visible top-level window of process `processId` (0: any process) whose class and
// caption equal the given ones (nullptr: any), waiting up to `timeoutMs`; null when none came.
HWND WaitForWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs);
// Every visible top-level window of the process, now.
std::vector<HWND> TopLevelWindows(DWORD processId);

enum class BoxIcon { None, Information, Warning, Error, Question, Unknown };
const char* ToString(BoxIcon icon);

struct MessageBoxView {
  std::string caption;
  std::string text;
  std::vector<std::pair<int, std::string>> buttons;  // control id and text, in child order
  BoxIcon icon = BoxIcon::None;
};

// Reads a message box (a "#32770" dialog) of another process: caption, text, buttons, and
// which of the system's icons it shows, told apart by the pixels on the screen.
MessageBoxView ReadMessageBox(HWND box);

// Clicks the dialog's button with this control id, as a user would.
bool PressButton(HWND dialog, int id);

// Waits for the box of a failure that stops the job (caption "Kembro Error", no owner, a
// warning icon, one OK button) from `process`, checks it and its text, presses OK and checks
// that the process then ends. Reports every difference as a test failure.
void ExpectStopWithFailure(const Process& process, const std::string& text, DWORD timeoutMs);

}  // namespace kembro::e2e
