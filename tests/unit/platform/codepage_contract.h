// One behaviour contract for every Codepage implementation: the memory one natively in
// Windows-1252 and Windows-1251, the Win32 one under Wine in the code page of the run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "platform/codepage.h"

namespace kembro {

struct CodepageUnderTest {
  std::unique_ptr<Codepage> codepage;
  unsigned ansiCodePage = 1252;  // 1252 or 1251: which expectations hold
};

struct CodepageFactory {
  const char* name;
  std::function<CodepageUnderTest()> make;
};

inline void PrintTo(const CodepageFactory& factory, std::ostream* os) { *os << factory.name; }

class CodepageContract : public testing::TestWithParam<CodepageFactory> {
 protected:
  void SetUp() override { under_ = GetParam().make(); }
  Codepage& codepage() { return *under_.codepage; }
  unsigned ansiCodePage() const { return under_.ansiCodePage; }

 private:
  CodepageUnderTest under_;
};

}  // namespace kembro
