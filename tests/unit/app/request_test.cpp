#include "app/request.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_codepage.h"

namespace kembro {
namespace {

// Marks converted text so that a test sees which bytes went through the conversion.
class TaggingCodepage : public Codepage {
 public:
  std::string AnsiToUtf8(const std::string& text) override { return text; }
  std::string Utf8ToAnsi(const std::string& text) override { return "<" + text + ">"; }
  std::string UnescapeUrl(const std::string& text) override { return text; }
};

TEST(RequestShape, DataAddressAndDrivePath) {
  EXPECT_TRUE(IsDataAddress("data:text/kembro;charset=UTF-8,/format=mht"));
  EXPECT_TRUE(IsDataAddress("data:text/kembro;charset=UTF-8,"));
  EXPECT_FALSE(IsDataAddress("data:text/kembro;charset=utf-8,/format=mht"));
  EXPECT_FALSE(IsDataAddress(" data:text/kembro;charset=UTF-8,/format=mht"));
  EXPECT_FALSE(IsDataAddress("data:text/html,x"));

  EXPECT_TRUE(HasDrivePathShape("C:\\page.html"));
  EXPECT_FALSE(HasDrivePathShape("\\\\host\\share\\page.html"));
  EXPECT_FALSE(HasDrivePathShape("page.html"));
  EXPECT_FALSE(HasDrivePathShape("CC:\\page.html"));
  // Only the first ":\" counts.
  EXPECT_FALSE(HasDrivePathShape("x/y:\\C:\\page.html"));
  EXPECT_FALSE(HasDrivePathShape("C:page:\\x"));
}

struct PageCase {
  const char* name;
  std::string content;
  std::string requestText;
  std::optional<std::string> newContent;
};

TEST(ReadPageFileRequest, TakesTheSettingsCommentOut) {
  const std::string tail = " C:\\t\\page.tmp";
  const PageCase cases[] = {
      {"page without comment", "<html>x</html>", "/format=phf", std::nullopt},
      {"page with comment", "<html><!-- Kembro settings /method=folder -->x</html>", "/format=phf </method=folder>",
       "<html>x</html>"},
      {"only the first comment is taken out",
       "<!-- Kembro settings /method=folder --><p><!-- Kembro settings /method=all -->", "/format=phf </method=folder>",
       "<p><!-- Kembro settings /method=all -->"},
      {"marker without end: blank appended, file kept", "<html><!-- Kembro settings /method=folder",
       "/format=phf <>", std::nullopt},
      {"empty body", "<a><!-- Kembro settings  --></a>", "/format=phf <>", "<a></a>"},
      {"end is the first one after the marker", "< -->x<!-- Kembro settings a --> b -->", "/format=phf <a>",
       "< -->x b -->"},
      {"content not beginning with < keeps the tail", "x<!-- Kembro settings /text=''T'' -->y",
       tail + " </text=''T''>", "xy"},
      {"no < and no marker", "plain text", tail, std::nullopt},
      {"empty content (unreadable file)", "", tail, std::nullopt},
      {"marker case matters", "<!-- kembro settings /method=folder -->", "/format=phf", std::nullopt},
      {"marker needs its blank", "<!-- Kembro settings-->", "/format=phf", std::nullopt},
      {"the marker's own blank does not start the end", "<a><!-- Kembro settings --></a>", "/format=phf <>",
       std::nullopt},
      {"body keeps line ends", "<!-- Kembro settings /a\r\n/b -->", "/format=phf </a\r\n/b>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaggingCodepage tagged;
    const PageFileRequest page = ReadPageFileRequest(c.content, tail, tagged);
    EXPECT_EQ(page.requestText, c.requestText);
    EXPECT_EQ(page.newContent, c.newContent);
  }
}

TEST(ReadPageFileRequest, KeepsEveryByteAroundTheComment) {
  const std::string before("<\0\xFF\r\n", 5);
  const std::string after("\0\x80 -->", 6);
  MemoryCodepage codepage;  // Windows-1252
  const PageFileRequest page = ReadPageFileRequest(before + "<!-- Kembro settings \xC3\xA9 -->" + after, "", codepage);
  EXPECT_EQ(page.requestText, "/format=phf \xE9");
  ASSERT_TRUE(page.newContent);
  EXPECT_EQ(*page.newContent, before + after);
}

struct ConverterCase {
  std::string format;
  std::string method;
  std::string converter;
  std::string formatAfter;
  std::string methodAfter;
};

TEST(Converter, ChoiceFormatAndDefaultMethod) {
  const ConverterCase cases[] = {
      {"chm", "", "hhc.exe", "html", "quick"},
      {"pdb", "", "isiloxc.exe", "html", "quick"},
      {"chm", "all", "hhc.exe", "html", "all"},
      {"CHM", "", "", "CHM", "simple"},
      {"html", "", "", "html", "simple"},
      {"", "", "", "", "simple"},
      {"mht", "folder", "", "mht", "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + "/" + c.method);
    SaveRequest request;
    request.format = c.format;
    request.method = c.method;
    EXPECT_EQ(ChooseConverter(request), !c.converter.empty());
    ApplyDefaultMethod(request);
    EXPECT_EQ(request.converter, c.converter);
    EXPECT_EQ(request.format, c.formatAfter);
    EXPECT_EQ(request.method, c.methodAfter);
  }
}

TEST(Converter, MissingMessageQuotesTheFullPath) {
  EXPECT_EQ(ConverterMissingMessage("C:\\Program Files\\Kembro\\hhc.exe"),
            "Converter \"C:\\Program Files\\Kembro\\hhc.exe\" not found!");
}

TEST(SingleInstanceGuard, OnlyForMethodAllExactly) {
  for (const char* method : {"all", "ALL", "all ", "quick", ""}) {
    SCOPED_TRACE(method);
    SaveRequest request;
    request.method = method;
    EXPECT_EQ(NeedsSingleInstanceGuard(request), std::string(method) == "all");
  }
}

}  // namespace
}  // namespace kembro
