#include "app/request.h"

#include <gtest/gtest.h>


namespace kembro {
namespace {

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
      {"page with comment", "<html><!-- Kembro settings /method=folder -->x</html>", "/format=phf /method=folder",
       "<html>x</html>"},
      {"only the first comment is taken out",
       "<!-- Kembro settings /method=folder --><p><!-- Kembro settings /method=all -->", "/format=phf /method=folder",
       "<p><!-- Kembro settings /method=all -->"},
      {"marker without end: blank appended, file kept", "<html><!-- Kembro settings /method=folder",
       "/format=phf ", std::nullopt},
      {"empty body", "<a><!-- Kembro settings  --></a>", "/format=phf ", "<a></a>"},
      {"end is the first one after the marker", "< -->x<!-- Kembro settings a --> b -->", "/format=phf a",
       "< -->x b -->"},
      {"content not beginning with < keeps the tail", "x<!-- Kembro settings /text=''T'' -->y",
       tail + " /text=''T''", "xy"},
      {"no < and no marker", "plain text", tail, std::nullopt},
      {"empty content (unreadable file)", "", tail, std::nullopt},
      {"marker case matters", "<!-- kembro settings /method=folder -->", "/format=phf", std::nullopt},
      {"marker needs its blank", "<!-- Kembro settings-->", "/format=phf", std::nullopt},
      {"the marker's own blank does not start the end", "<a><!-- Kembro settings --></a>", "/format=phf ",
       std::nullopt},
      {"body keeps line ends", "<!-- Kembro settings /a\r\n/b -->", "/format=phf /a\r\n/b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PageFileRequest page = ReadPageFileRequest(c.content, tail);
    EXPECT_EQ(page.requestText, c.requestText);
    EXPECT_EQ(page.newContent, c.newContent);
  }
}

TEST(ReadPageFileRequest, KeepsEveryByteAroundTheComment) {
  const std::string before("<\0\xFF\r\n", 5);
  const std::string after("\0\x80 -->", 6);
  const PageFileRequest page = ReadPageFileRequest(before + "<!-- Kembro settings \xC3\xA9 -->" + after, "");
  EXPECT_EQ(page.requestText, "/format=phf \xC3\xA9");
  ASSERT_TRUE(page.newContent);
  EXPECT_EQ(*page.newContent, before + after);
}

// The body is UTF-8: its characters join the request text as they are, a full-width look-alike
// of option syntax stays that character, and each byte that starts no well-formed sequence
// becomes "?".
TEST(ReadPageFileRequest, KeepsTheBodysCharactersAndMarksEachMalformedByte) {
  const struct {
    const char* name;
    std::string body;
    std::string joined;
  } cases[] = {
      {"letters of any script", "/text=''\xE6\x96\xB0\xD0\x96 \xF0\x9F\x94\xA5''",
       "/text=''\xE6\x96\xB0\xD0\x96 \xF0\x9F\x94\xA5''"},
      {"full-width look-alikes", "\xEF\xBC\x8Fmethod=all /text=\xEF\xBC\x87\xEF\xBC\x87x",
       "\xEF\xBC\x8Fmethod=all /text=\xEF\xBC\x87\xEF\xBC\x87x"},
      {"malformed bytes, one mark each", "bad \xC3\x28\xFF\xFE\xE2\x82 end", "bad ?(???? end"},
      {"an encoded surrogate and an overlong slash", "a\xED\xA0\x80" "b\xC0\xAF" "c", "a???b??c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PageFileRequest page = ReadPageFileRequest("<p><!-- Kembro settings " + c.body + " -->", "");
    EXPECT_EQ(page.requestText, "/format=phf " + c.joined);
    EXPECT_EQ(page.newContent, "<p>");
  }
}

TEST(ReadPageFileRequest, OwnTextIsTheRequestTextLessTheComment) {
  EXPECT_EQ(ReadPageFileRequest("<p><!-- Kembro settings /format=''png'' -->", " C:\\p.tmp").ownText,
            "/format=phf");
  EXPECT_EQ(ReadPageFileRequest("p<!-- Kembro settings /format=''png'' -->", " C:\\p.tmp").ownText,
            " C:\\p.tmp");
  EXPECT_EQ(ReadPageFileRequest("<p>", " C:\\p.tmp").ownText, "/format=phf");
}

struct RouteCase {
  const char* name;
  RequestSource source;
  std::string path;
  std::string format;
  std::string ownText;  // of a page file
  std::string pathAfter;
  std::string formatAfter;
};

TEST(ApplyRouteLimits, APageChoosesNoFolderOutsideAndNoFormat) {
  const auto command = RequestSource::CommandLine, data = RequestSource::DataAddress, page = RequestSource::PageFile;
  const std::string startup = "%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Startup";
  const RouteCase cases[] = {
      {"command line: a drive path stays", command, "C:\\web", "html", "", "C:\\web", "html"},
      {"command line: variables stay", command, startup, "mht", "", startup, "mht"},
      {"command line: a relative path stays", command, "..\\x", "", "", "..\\x", ""},
      {"command line: the \\\\?\\ namespace is dropped", command, "\\\\?\\C:\\web", "html", "", "", "html"},
      {"command line: the //./ namespace is dropped", command, "//./C:/web", "html", "", "", "html"},
      {"data: a name stays", data, "Sub\\Deep", "mht", "", "Sub\\Deep", "mht"},
      {"data: a drive path is dropped", data, "C:\\x", "mht", "", "", "mht"},
      {"data: climbing out is dropped", data, "..\\..\\x", "mht", "", "", "mht"},
      {"data: a variable is dropped", data, startup, "html", "", "", "html"},
      {"data: a share is dropped", data, "\\\\host\\share", "html", "", "", "html"},
      {"page file: a name stays", page, "Notes", "png", "/format=phf", "Notes", "phf"},
      {"page file: the Startup folder is dropped", page, startup, "phf", "/format=phf", "", "phf"},
      {"page file: the comment's format is not read", page, "", "png", "/format=phf", "", "phf"},
      {"page file: nor a converter's", page, "", "chm", "/format=phf", "", "phf"},
      {"page file not beginning with <: the tail's format", page, "", "png", " \"C:\\a /format=mht\"", "",
       "mht\""},
      {"page file not beginning with <: none in the tail", page, "", "png", " C:\\p.tmp", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRequest request;
    request.source = c.source;
    request.path = c.path;
    request.format = c.format;
    request.method = "quick";
    request.url = "http://example.com/";
    request.text = "Welcome";
    ApplyRouteLimits(request, c.ownText);
    EXPECT_EQ(request.path, c.pathAfter);
    EXPECT_EQ(request.format, c.formatAfter);
    EXPECT_EQ(request.method, "quick");
    EXPECT_EQ(request.url, "http://example.com/");
    EXPECT_EQ(request.text, "Welcome");
  }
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
