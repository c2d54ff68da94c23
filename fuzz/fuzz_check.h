// The one assertion of the fuzz targets: a broken promise stops the run where libFuzzer sees it.
#pragma once

#include <cstdlib>

namespace kembro::fuzz {

inline void Check(bool promiseKept) {
  if (!promiseKept) std::abort();
}

}  // namespace kembro::fuzz
