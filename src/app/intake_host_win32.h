// The IntakeHost of the real program: the named mutex of method "all".
#pragma once

#include "app/intake.h"
#include "app/single_instance_win32.h"

namespace kembro {

class Win32IntakeHost : public IntakeHost {
 public:
  // The guard stays taken for as long as this host lives.
  bool TakeSingleInstanceGuard() override { return guard_.Take(); }

 private:
  SingleInstanceGuard guard_;
};

}  // namespace kembro
