// The Russian runs of these tests are only worth something if Wine really gives them the
// Cyrillic ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kembro {
namespace {

TEST(CodePage, FollowsTheLocaleOfTheRun) {
  const char* locale = std::getenv("LC_ALL");
  if (locale != nullptr && std::string(locale).rfind("ru_RU", 0) == 0) {
    EXPECT_EQ(GetACP(), 1251u);
  } else {
    EXPECT_EQ(GetACP(), 1252u);
  }
}

}  // namespace
}  // namespace kembro
