#include <windows.h>

#include <gtest/gtest.h>

#include "platform/codepage_contract.h"
#include "platform/win32/codepage_win32.h"

namespace kembro {
namespace {

INSTANTIATE_TEST_SUITE_P(Win32, CodepageContract, testing::Values(CodepageFactory{"win32", [] {
                           return CodepageUnderTest{std::make_unique<Win32Codepage>(), GetACP()};
                         }}));

}  // namespace
}  // namespace kembro
