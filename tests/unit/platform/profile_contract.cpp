// What every Profile must do, as the Windows private-profile functions do it.
#include "platform/profile_contract.h"

#include "paths/utf8.h"
#include "support/foreign_texts.h"

namespace kembro {
namespace {

struct TextCase {
  const char* name;
  std::string file;
  std::string key;
  std::string expected;  // with fallback "fallback"
  std::optional<std::string> expected1251 = std::nullopt;  // where code page 1251 reads the file otherwise
};

// The bytes of a UTF-16LE settings file holding the UTF-8 `text`, byte-order mark first.
std::string Utf16LeFile(const std::string& text) { return "\xFF\xFE" + Utf16Bytes(text); }

TEST_P(ProfileContract, ReadsTextValues) {
  const TextCase cases[] = {
      {"plain value", "[Main]\r\nKey=Value\r\n", "Key", "Value"},
      {"key without regard to case", "[Main]\r\nKey=Value\r\n", "KEY", "Value"},
      {"section without regard to case", "[MAIN]\r\nKey=Value\r\n", "Key", "Value"},
      {"blanks around the section name are dropped", "  [ Main ]  \r\nKey=Value\r\n", "Key", "Value"},
      {"blanks around the line and the = are dropped", "[Main]\r\n  Key \t=  Value \t \r\n", "Key", "Value"},
      {"blanks inside the value stay", "[Main]\r\nKey=a  b\r\n", "Key", "a  b"},
      {"present but empty is empty", "[Main]\r\nKey=\r\n", "Key", ""},
      {"present with blanks only is empty", "[Main]\r\nKey=   \r\n", "Key", ""},
      {"missing key gives the fallback", "[Main]\r\nOther=1\r\n", "Key", "fallback"},
      {"missing section gives the fallback", "[Position]\r\nKey=1\r\n", "Key", "fallback"},
      {"a line without = is no key", "[Main]\r\nKey\r\n", "Key", "fallback"},
      {"keys before the first section belong to none", "Key=1\r\n[Main]\r\n", "Key", "fallback"},
      {"the key of the asked section", "[Other]\r\nKey=1\r\n[Main]\r\nKey=2\r\n", "Key", "2"},
      {"the first of two keys", "[Main]\r\nKey=1\r\nKey=2\r\n", "Key", "1"},
      {"a commented line is another key", "[Main]\r\n;Key=1\r\n", "Key", "fallback"},
      {"double quotes around the value go", "[Main]\r\nKey=\"a b\"\r\n", "Key", "a b"},
      {"apostrophes around the value go", "[Main]\r\nKey='a b'\r\n", "Key", "a b"},
      {"only one pair of quotes goes", "[Main]\r\nKey=\"\"a\"\"\r\n", "Key", "\"a\""},
      {"two quotes alone give empty", "[Main]\r\nKey=\"\"\r\n", "Key", ""},
      {"a lone quote stays", "[Main]\r\nKey=\"\r\n", "Key", "\""},
      {"unmatched opening quote stays", "[Main]\r\nKey=\"a b\r\n", "Key", "\"a b"},
      {"mixed quotes stay", "[Main]\r\nKey=\"a'\r\n", "Key", "\"a'"},
      {"quotes inside the value stay", "[Main]\r\nKey=<F value=\"no\"/>\r\n", "Key", "<F value=\"no\"/>"},
      {"quoted blanks stay", "[Main]\r\nKey=\"  \"\r\n", "Key", "  "},
      {"line feeds alone end lines", "[Main]\nKey=V\nNext=W\n", "Next", "W"},
      {"carriage returns alone end lines", "[Main]\rKey=V\rNext=W\r", "Next", "W"},
      {"no line end after the last line", "[Main]\r\nKey=V", "Key", "V"},
      {"blank lines between", "\r\n\r\n[Main]\r\n\r\nKey=V\r\n\r\n", "Key", "V"},
      {"ANSI bytes pass", "[Main]\r\nKey=caf\xE9 \xC0\xFF\r\n", "Key", "caf\xC3\xA9 \xC3\x80\xC3\xBF",
       "caf\xD0\xB9 \xD0\x90\xD1\x8F"},  // "café Àÿ" in 1252, "cafй Ая" in 1251
      {"empty file", "", "Key", "fallback"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = GetParam().make();
    fresh->Create(c.file);
    EXPECT_EQ(fresh->profile().ReadText("Main", c.key, "fallback"),
              ansiCodePage() == 1251 && c.expected1251 ? *c.expected1251 : c.expected);
  }
}

TEST_P(ProfileContract, FallbackLosesItsTrailingBlanksOnly) {
  EXPECT_EQ(profile().ReadText("Main", "Key", "C:\\Kembro\\  "), "C:\\Kembro\\");
  EXPECT_EQ(profile().ReadText("Main", "Key", "  a b"), "  a b");
  EXPECT_EQ(profile().ReadText("Main", "Key", ""), "");
  EXPECT_EQ(profile().ReadText("Main", "Key", "<LinkOptions><FollowOffsite value=\"no\"/></LinkOptions>"),
            "<LinkOptions><FollowOffsite value=\"no\"/></LinkOptions>");
}

// A built-in text kept in a code page of its own (the settings window's Russian texts, in
// Windows-1251) is a fallback of bytes that are no UTF-8: they come back as they are.
TEST_P(ProfileContract, AFallbackThatIsNoUtf8ComesBackByteForByte) {
  const std::string cancel1251 = "\xce\xf2\xec\xe5\xed\xe0";  // "Отмена" in Windows-1251
  file().Create("[Language]\r\nOther=1\r\n");
  EXPECT_EQ(profile().ReadText("Language", "Missing", cancel1251 + "  "), cancel1251);
  EXPECT_EQ(profile().ReadText("Section", "Missing", cancel1251), cancel1251);
  EXPECT_EQ(profile().ReadText("Language", "Other", cancel1251), "1");
}

TEST_P(ProfileContract, TextIsCutAt4095Bytes) {
  const std::string longValue(5000, 'x');
  file().Create("[Main]\r\nKey=" + longValue + "\r\nExact=" + longValue.substr(0, 4095) + "\r\n");
  EXPECT_EQ(profile().ReadText("Main", "Key", ""), longValue.substr(0, 4095));
  EXPECT_EQ(profile().ReadText("Main", "Exact", ""), longValue.substr(0, 4095));
}

TEST_P(ProfileContract, ReadingWithoutAFileGivesFallbacksAndCreatesNothing) {
  EXPECT_EQ(profile().ReadText("Main", "QuickSaveDir", "C:\\Kembro\\"), "C:\\Kembro\\");
  EXPECT_EQ(profile().ReadInteger("Main", "TimeOut", 4), 4);
  EXPECT_EQ(profile().ReadInteger("Position", "Left", -1), -1);
  EXPECT_FALSE(file().Bytes().has_value());
}

struct IntegerCase {
  std::string value;
  int32_t expected;  // with fallback 7
};

TEST_P(ProfileContract, ReadsIntegersAsWindowsDoes) {
  const IntegerCase cases[] = {
      {"1", 1},
      {"-1", -1},
      {"+1", 1},
      {"0", 0},
      {"497", 497},
      {"12abc", 12},
      {"3.7", 3},
      {"1 2", 1},
      {"yes", 0},
      {"true", 0},
      {"B4294967297", 0},
      {"42A94967297", 42},
      {"4294967296", 0},
      {"4294967297", 1},
      {"-4294967297", -1},
      {"2147483648", -2147483647 - 1},
      {"", 7},
      {"\"\"", 7},
      {"\"12\"", 12},
      {"\" 5\"", 5},
      {"--1", 0},
      {"+-1", 0},
      {"- 1", 0},
      {"010", 10},
      {"0x10", 16},
      {"0xfF", 255},
      {"-0x10", -16},
      {"0X10", 0},
      {"0x", 0},
      {"0xg", 0},
      {"0o17", 15},
      {"0o8", 0},
      {"0b101", 5},
      {"0b2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("value " + c.value);
    auto fresh = GetParam().make();
    fresh->Create("[Main]\r\nKey=" + c.value + "\r\n");
    EXPECT_EQ(fresh->profile().ReadInteger("Main", "Key", 7), c.expected);
  }
}

TEST_P(ProfileContract, MissingIntegerGivesTheFallback) {
  file().Create("[Main]\r\nOther=1\r\nNoValue\r\n");
  EXPECT_EQ(profile().ReadInteger("Main", "Key", 9), 9);
  EXPECT_EQ(profile().ReadInteger("Main", "NoValue", -3), -3);
  EXPECT_EQ(profile().ReadInteger("Position", "Other", 387), 387);
}

TEST_P(ProfileContract, BooleansAreIntegersThatAreNotZero) {
  file().Create("[Main]\r\nA=yes\r\nB=2\r\nC=0\r\nD=\r\nE=-1\r\n");
  EXPECT_FALSE(ReadBoolean(profile(), "Main", "A", true));
  EXPECT_TRUE(ReadBoolean(profile(), "Main", "B", false));
  EXPECT_FALSE(ReadBoolean(profile(), "Main", "C", true));
  EXPECT_TRUE(ReadBoolean(profile(), "Main", "D", true));   // empty: the fallback
  EXPECT_FALSE(ReadBoolean(profile(), "Main", "D", false));
  EXPECT_TRUE(ReadBoolean(profile(), "Main", "E", false));
  EXPECT_TRUE(ReadBoolean(profile(), "Main", "Missing", true));
}

TEST_P(ProfileContract, WritesBuildAFileSectionBySection) {
  EXPECT_TRUE(profile().WriteText("App1", "key1", "string1"));
  EXPECT_EQ(file().Bytes(), "[App1]\r\nkey1=string1\r\n");
  EXPECT_TRUE(profile().WriteText("App1", "key2", "string2"));
  EXPECT_TRUE(profile().WriteText("App2", "key3", "string3"));
  EXPECT_TRUE(profile().WriteText("App1", "key4", ""));
  EXPECT_EQ(file().Bytes(), "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey4=\r\n[App2]\r\nkey3=string3\r\n");
  EXPECT_EQ(profile().ReadText("App1", "key4", "fallback"), "");
  EXPECT_EQ(profile().ReadText("App2", "key3", "fallback"), "string3");
}

TEST_P(ProfileContract, WritingAKeyReplacesItsValueAndKeepsTheRest) {
  file().Create("[Main]\r\nA=1\r\nB=2\r\n[Position]\r\nLeft=3\r\n");
  EXPECT_TRUE(profile().WriteText("Main", "B", "20"));
  EXPECT_EQ(file().Bytes(), "[Main]\r\nA=1\r\nB=20\r\n[Position]\r\nLeft=3\r\n");
  EXPECT_TRUE(profile().WriteText("Main", "C", "5"));
  EXPECT_EQ(file().Bytes(), "[Main]\r\nA=1\r\nB=20\r\nC=5\r\n[Position]\r\nLeft=3\r\n");
  EXPECT_TRUE(profile().WriteText("position", "left", "-40"));
  EXPECT_EQ(profile().ReadInteger("Position", "Left", 0), -40);
  EXPECT_EQ(profile().ReadText("Main", "A", ""), "1");
}

TEST_P(ProfileContract, WrittenNumbersReadBack) {
  EXPECT_TRUE(WriteInteger(profile(), "Position", "Left", -12));
  EXPECT_TRUE(WriteBoolean(profile(), "Main", "History", false));
  EXPECT_TRUE(WriteBoolean(profile(), "Main", "English", true));
  EXPECT_EQ(profile().ReadInteger("Position", "Left", 0), -12);
  EXPECT_FALSE(ReadBoolean(profile(), "Main", "History", true));
  EXPECT_TRUE(ReadBoolean(profile(), "Main", "English", false));
  EXPECT_EQ(profile().ReadText("Main", "History", ""), "0");
}

// A value whose letters the ANSI code page lacks turns the file into UTF-16LE once, every
// key, comment and letter of the ANSI file kept; the file then stays UTF-16LE.
TEST_P(ProfileContract, AValueTheCodePageCannotHoldMakesTheFileUtf16) {
  const std::string folder = "C:\\" + kChineseText + " " + kEmojiText;
  // "; caf\xE9" reads as "café" in 1252, as "cafй" in 1251.
  const std::string cafe = ansiCodePage() == 1251 ? "caf\xD0\xB9" : "caf\xC3\xA9";
  file().Create("; caf\xE9\r\n[Main]\r\nQuickSaveDir=C:\\Pages\r\nHistory=1\r\n[Position]\r\nLeft=3\r\n");
  EXPECT_TRUE(profile().WriteText("Main", "QuickSaveDir", folder));
  EXPECT_EQ(file().Bytes(), Utf16LeFile("; " + cafe + "\r\n[Main]\r\nQuickSaveDir=" + folder +
                                        "\r\nHistory=1\r\n[Position]\r\nLeft=3\r\n"));
  EXPECT_EQ(profile().ReadText("Main", "QuickSaveDir", ""), folder);
  EXPECT_EQ(profile().ReadInteger("Position", "Left", 0), 3);

  EXPECT_TRUE(profile().WriteText("Main", "History", "0"));
  EXPECT_TRUE(profile().WriteText("Main", "QuickSaveImgDir", kGreekText));
  EXPECT_EQ(file().Bytes(), Utf16LeFile("; " + cafe + "\r\n[Main]\r\nQuickSaveDir=" + folder +
                                        "\r\nHistory=0\r\nQuickSaveImgDir=" + kGreekText +
                                        "\r\n[Position]\r\nLeft=3\r\n"));
  EXPECT_EQ(profile().ReadText("Main", "QuickSaveImgDir", ""), kGreekText);
  EXPECT_FALSE(ReadBoolean(profile(), "Main", "History", true));
}

TEST_P(ProfileContract, AFirstWriteTheCodePageCannotHoldMakesAUtf16File) {
  EXPECT_TRUE(profile().WriteText("Main", "QuickSaveDir", kGreekText));
  EXPECT_EQ(file().Bytes(), Utf16LeFile("[Main]\r\nQuickSaveDir=" + kGreekText + "\r\n"));
  EXPECT_EQ(profile().ReadText("Main", "QuickSaveDir", ""), kGreekText);
}

// What the code page holds is written in it: the file stays ANSI byte for byte.
TEST_P(ProfileContract, AValueTheCodePageHoldsKeepsTheFileAnsi) {
  struct Case {
    const char* name;
    std::string value;
    std::optional<std::string> ansi1252;  // the value's bytes in the file; nothing: UTF-16LE
    std::optional<std::string> ansi1251;
  };
  const Case cases[] = {
      {"ASCII", "C:\\Saved pages", "C:\\Saved pages", "C:\\Saved pages"},
      {"Latin", "Caf\xC3\xA9", "Caf\xE9", std::nullopt},
      {"Cyrillic", kCyrillicText, std::nullopt, "\xCA\xE8\xF0\xE8\xEB\xEB\xE8\xF6\xE0"},
      {"Greek", kGreekText, std::nullopt, std::nullopt},
  };
  const std::string before = "; caf\xE9\r\n[Main]\r\nA=1\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = GetParam().make();
    fresh->Create(before);
    EXPECT_TRUE(fresh->profile().WriteText("Main", "Dir", c.value));
    const std::optional<std::string> ansi = ansiCodePage() == 1251 ? c.ansi1251 : c.ansi1252;
    const std::optional<std::string> bytes = fresh->Bytes();
    ASSERT_TRUE(bytes.has_value());
    if (ansi) {
      EXPECT_EQ(*bytes, before + "Dir=" + *ansi + "\r\n");
    } else {
      EXPECT_EQ(bytes->substr(0, 2), "\xFF\xFE");
    }
    EXPECT_EQ(fresh->profile().ReadText("Main", "Dir", ""), c.value);
    EXPECT_EQ(fresh->profile().ReadInteger("Main", "A", 0), 1);
  }
}

// A file saved as UTF-16LE with its byte-order mark (by an editor) reads in every script, and
// writes keep it so.
TEST_P(ProfileContract, AUtf16FileReadsAndWritesInAnyScript) {
  std::string lines = "[Main]\r\nTimeOut=7\r\n";
  for (const ForeignText& row : ForeignTexts()) lines += std::string(row.name) + "=" + row.text + "\r\n";
  file().Create(Utf16LeFile(lines));
  EXPECT_EQ(profile().ReadInteger("Main", "TimeOut", 4), 7);
  for (const ForeignText& row : ForeignTexts()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(profile().ReadText("Main", row.name, ""), row.text);
  }
  EXPECT_TRUE(profile().WriteText("Main", "TimeOut", "9"));
  EXPECT_EQ(file().Bytes(), Utf16LeFile("[Main]\r\nTimeOut=9\r\n" + lines.substr(std::string("[Main]\r\nTimeOut=7\r\n").size())));
}

// The text limit counts UTF-16 units, as the system's buffer does, and a cut never leaves half
// a character: an emoji that the 4095th unit would split is left out whole.
TEST_P(ProfileContract, TextIsCutAt4095Utf16Units) {
  const std::string chinese = [] {
    std::string text;
    for (int i = 0; i < 4100; ++i) text += kChineseText.substr(0, 3);  // 中, one unit of three bytes
    return text;
  }();
  const std::string splitPair = std::string(4094, 'x') + kEmojiText + "tail";
  const std::string wholePair = std::string(4093, 'x') + kEmojiText + "tail";
  file().Create(Utf16LeFile("[Main]\r\nChinese=" + chinese + "\r\nSplit=" + splitPair + "\r\nWhole=" + wholePair +
                            "\r\n"));
  EXPECT_EQ(profile().ReadText("Main", "Chinese", ""), chinese.substr(0, 4095 * 3));
  EXPECT_EQ(profile().ReadText("Main", "Split", ""), std::string(4094, 'x'));
  EXPECT_EQ(profile().ReadText("Main", "Whole", ""), std::string(4093, 'x') + kEmojiText);
}

}  // namespace
}  // namespace kembro
