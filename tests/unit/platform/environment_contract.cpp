// What every Environment must do with %NAME% references, as ExpandEnvironmentStringsW does.
#include "platform/environment_contract.h"

#include "support/foreign_texts.h"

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
      {"letters beyond ASCII pass", "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"},
      {"empty text", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(env().environment().ExpandVariables(c.text), c.expanded);
  }
}

// Values, names around them and the text itself in scripts the ANSI code page lacks.
TEST_P(EnvironmentContract, ExpandsTextsInAnyScript) {
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    env().SetVariable("KEMBRO_TEST_FOREIGN", "C:\\" + row.text);
    EXPECT_EQ(env().environment().ExpandVariables("%KEMBRO_TEST_FOREIGN%\\" + row.text + " %KEMBRO_TEST_NOPE%"),
              "C:\\" + row.text + "\\" + row.text + " %KEMBRO_TEST_NOPE%");
    EXPECT_EQ(env().environment().ExpandVariables(row.text), row.text);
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
