// The history writer of the Windows shell: the page made from the template resource, and the
// stop when an old page cannot be upgraded.
#include <gtest/gtest.h>

#include <string>

#include "lib/bounds.h"
#include "lib/e2e.h"

namespace kembro::e2e {
namespace {

std::string WriterCommand(const ProgramFolder& folder, const std::string& title) {
  return "\"" + HistoryWriterPath() + "\" \"" + folder.path() + "Q\" \"" + title + "\" \"" + folder.path() +
         "Q\\page.html\" \"http://example.com/page\"";
}

TEST(HistoryWriter, MakesTheFirstPageFromTheTemplateResourceAndAddsToIt) {
  ProgramFolder folder("history-first");
  ASSERT_TRUE(folder.Write("Q\\page.html", "<html></html>"));
  const auto code = RunProgram(WriterCommand(folder, "First page"), kBoundMs, folder.path());
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0u);
  const auto page = folder.Read("Q\\KembroHistory.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(page->find("<html"), std::string::npos);
  EXPECT_NE(page->find("First page"), std::string::npos);
  EXPECT_NE(page->find("http://example.com/page"), std::string::npos);
  EXPECT_NE(page->find("</html>"), std::string::npos);

  // The next save changes an existing page: its work copy is made and gone again.
  const auto again = RunProgram(WriterCommand(folder, "Second page"), kBoundMs, folder.path());
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, 0u);
  const auto next = folder.Read("Q\\KembroHistory.html");
  ASSERT_TRUE(next.has_value());
  EXPECT_NE(next->find("Second page"), std::string::npos);
  EXPECT_LT(next->find("First page"), next->find("Second page"));
  EXPECT_FALSE(folder.Exists("Q\\KembroHistory.html.tmp"));
  EXPECT_FALSE(folder.Exists("Q\\KembroHistory.html.~tmp"));
  EXPECT_FALSE(folder.Exists("Q\\KembroHistory.bak"));
}

TEST(HistoryWriter, StopsWithAMessageWhenAnOldPageCannotBeUpgraded) {
  ProgramFolder folder("history-upgrade");
  const std::string oldPage =
      "<html>\r\n<head>\r\n<title>saved pages</title>\r\n</head>\r\n<body>\r\n<table>\r\n</table>\r\n"
      "</body></html>\r\n";
  ASSERT_TRUE(folder.Write("Q\\KembroHistory.html", oldPage));
  auto writer = Process::Start(WriterCommand(folder, "New page"), folder.path());
  ASSERT_TRUE(writer.has_value());
  ExpectStopWithFailure(*writer, "Unable to update KembroHistory.html!", kBoundMs);
  EXPECT_EQ(folder.Read("Q\\KembroHistory.html"), oldPage);
  // The old page is kept beside it, and the work copy stays to become the ".bak" copy.
  EXPECT_EQ(folder.Read("Q\\KembroHistory.html.old"), oldPage);
  EXPECT_EQ(folder.Read("Q\\KembroHistory.html.tmp"), oldPage);
}

}  // namespace
}  // namespace kembro::e2e
