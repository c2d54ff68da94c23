// The contract of the Desktop seam, run against the in-memory implementation natively and
// against the system's window manager under Wine. Each implementation gives the suite a world
// to make windows in: the fake lays them out in memory; on Win32 they are real windows of the
// test process (a hung one on a thread of its own), all gone when the world is.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/desktop.h"

namespace kembro {

// A window for the world to make.
struct WindowToMake {
  // A class of the system's ("Edit", "Button", "ComboBox", "Static") or any other name, which
  // the world registers as a plain window class.
  std::string className;
  std::string text;
  WindowId parent = 0;  // 0: a top-level window
  int controlId = 0;    // a child's
  bool visible = true;
  bool minimized = false;  // a top-level window's
};

class DesktopUnderTest {
 public:
  virtual ~DesktopUnderTest() = default;
  virtual Desktop& desktop() = 0;

  // A window of this process (Desktop::OwnProcessId) as `wanted` says. Children of one parent
  // are made in the order asked for.
  virtual WindowId Make(const WindowToMake& wanted) = 0;
  // Ends the window and its children; its id then names no window.
  virtual void Destroy(WindowId window) = 0;
  // A shown top-level window of this process whose thread has stopped handling anything: it is
  // there, and no message or act reaches its window procedure while the world lasts.
  virtual WindowId MakeHung() = 0;

  // What the window holds, read by the world's own means rather than through the seam.
  virtual std::string TextOf(WindowId window) = 0;
  virtual bool IsEnabled(WindowId window) = 0;
  // Gives `window` the keyboard focus and puts the mouse pointer over it, so that input sent
  // through the seam is this process's to see.
  virtual void ReadyForInput(WindowId window) = 0;

  // Milliseconds as the implementation's bounds count them.
  virtual uint32_t Ticks() = 0;
  // True once `holds` does. What the system does to a window of the test's own thread (an act
  // queued to it, input) is done as that thread handles its messages, so the world handles them
  // between looks, for a few seconds at most; in memory it is done at once.
  virtual bool Eventually(const std::function<bool()>& holds) = 0;
};

struct DesktopImplementation {
  const char* name;
  std::unique_ptr<DesktopUnderTest> (*make)();
};

class DesktopContract : public testing::TestWithParam<DesktopImplementation> {
 protected:
  void SetUp() override { world_ = GetParam().make(); }
  void TearDown() override { world_.reset(); }
  DesktopUnderTest& world() { return *world_; }
  Desktop& desktop() { return world_->desktop(); }

 private:
  std::unique_ptr<DesktopUnderTest> world_;
};

inline void PrintTo(const DesktopImplementation& implementation, std::ostream* out) { *out << implementation.name; }

inline std::string DesktopImplementationName(const testing::TestParamInfo<DesktopImplementation>& info) {
  return info.param.name;
}

}  // namespace kembro
