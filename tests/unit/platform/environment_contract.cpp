// What every Environment must do with %NAME% references, as ExpandEnvironmentStringsA does.
#include "platform/environment_contract.h"

namespace kembro {
namespace {

struct ExpandCase {
  const char* name;
  std::string text;
  std::string expanded;
};

TEST_P(EnvironmentContract, ExpandsDefinedVariables) {
  env().SetVariable("KEMBRO_TEST_HOME", "C:\\Users\\Ann");
  env().SetVariable("KEMBRO_TEST_SUB", "Saved pages");
  const ExpandCase cases[] = {
      {"one variable", "%KEMBRO_TEST_HOME%\\Pages", "C:\\Users\\Ann\\Pages"},
      {"name without regard to case", "%kembro_test_home%", "C:\\Users\\Ann"},
      {"two variables", "%KEMBRO_TEST_HOME%\\%KEMBRO_TEST_SUB%", "C:\\Users\\Ann\\Saved pages"},
      {"adjacent variables", "%KEMBRO_TEST_HOME%%KEMBRO_TEST_SUB%", "C:\\Users\\AnnSaved pages"},
      {"every occurrence", "%KEMBRO_TEST_SUB%-%KEMBRO_TEST_SUB%", "Saved pages-Saved pages"},
      {"undefined variable stays", "%KEMBRO_TEST_NOPE%\\x", "%KEMBRO_TEST_NOPE%\\x"},
      {"shell-folder placeholders are no variables", "%MyDocuments%\\%DesktopDir%", "%MyDocuments%\\%DesktopDir%"},
      {"lone percent stays", "50% off", "50% off"},
      {"unclosed reference stays", "a %KEMBRO_TEST_HOME", "a %KEMBRO_TEST_HOME"},
      {"no variables", "C:\\web", "C:\\web"},
      {"ANSI bytes pass", "C:\\\xCF\xE0\xEF\xEA\xE0", "C:\\\xCF\xE0\xEF\xEA\xE0"},
      {"empty text", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(env().environment().ExpandVariables(c.text), c.expanded);
  }
}

TEST_P(EnvironmentContract, LongExpansionsAreWhole) {
  const std::string longValue(3000, 'v');
  env().SetVariable("KEMBRO_TEST_LONG", longValue);
  EXPECT_EQ(env().environment().ExpandVariables("%KEMBRO_TEST_LONG%\\%KEMBRO_TEST_LONG%"),
            longValue + "\\" + longValue);
}

}  // namespace
}  // namespace kembro
