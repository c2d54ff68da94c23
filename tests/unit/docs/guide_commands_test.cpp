// Every Kembro command line that the user guides show, run through the intake: each must give
// the options the guide says under it. A guide marks a command as a line "  > <command>" and
// the options under it as "    => key=value | key=value"; options it does not name must be
// empty. The rebuild of the index is "    => run=index rebuild", the Find window
// "    => run=find window" and a find at once "    => run=find | words=<the words>". Commands come in four forms: "Kembro.exe <options>", an Opera action
// 'Execute program, "<program>", "<options>"', a "data:" address (also inside
// 'Go to page, "..."'), and "page file: <content>".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/intake.h"
#include "app/options.h"
#include "app/request.h"
#include "app/usage.h"
#include "find/find_run.h"
#include "find/index_rebuild.h"
#include "find/results_texts.h"
#include "ui/find_window_texts.h"
#include "job/save_job.h"
#include "platform/codepage.h"
#include "fakes/memory_codepage.h"
#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_profile.h"
#include "records/history_page.h"

namespace kembro {
namespace {

const char kProgram[] = "C:\\Kembro\\Kembro.exe";
const char kPageFile[] = "C:\\Temp\\opera page.htm";

std::string ReadGuide(const std::string& name) {
  std::ifstream in(std::string(KEMBRO_SOURCE_DIR) + "/docs/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The intake's host: the guides' commands never meet another running instance.
class GuideHost : public IntakeHost {
 public:
  bool TakeSingleInstanceGuard() override { return true; }
};

// The C runtime's split of a command line into arguments, for what the guides hold: blanks
// separate, double quotes group and are dropped.
std::vector<std::string> SplitArguments(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false, any = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

// Opera's filling-in of %U and %T, with an address and a title that hold blanks.
std::string FillIn(std::string text, bool fill) {
  if (!fill) return text;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"%U", "http://example.com/a page?x=1&y=2"},
                                 {"%T", "News of the day - part 2"}}) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, 2, to);
  }
  return text;
}

// The quoted piece number `index` (0-based) of an Opera action line, or "" when it has none.
std::string QuotedPiece(const std::string& line, size_t from, int index) {
  size_t at = from;
  for (int i = 0; i <= index; ++i) {
    const size_t open = line.find('"', at);
    if (open == std::string::npos) return "";
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return "";
    if (i == index) return line.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  return "";
}

struct Outcome {
  std::map<std::string, std::string> options;
  std::string error;
};

Outcome RunCommand(const std::string& command, bool fill) {
  StartFacts facts;
  facts.programPath = kProgram;
  MemoryFileSystem fs;
  fs.AddFile(kProgram, "MZ");
  fs.AddFile("C:\\Kembro\\hhc.exe", "MZ");
  fs.AddFile("C:\\Kembro\\isiloxc.exe", "MZ");
  fs.AddFolder("C:\\Temp");
  const size_t action = command.find("Execute program, ");
  const size_t data = command.find("data:");
  if (command.rfind("Kembro.exe ", 0) == 0) {
    facts.commandLine = "\"" + std::string(kProgram) + "\"" + FillIn(command.substr(10), fill);
  } else if (action != std::string::npos) {
    const std::string program = QuotedPiece(command, action, 0);
    std::string parameters = QuotedPiece(command, action, 1);
    // In toolbar.ini the whole action is quoted once more; its last piece then ends at the
    // doubled quote before the end of the line.
    if (program != kProgram) return {{}, "the action starts " + program + ", not " + kProgram};
    facts.commandLine = "\"" + program + "\" " + FillIn(parameters, fill);
  } else if (data != std::string::npos) {
    std::string address = command.substr(data);
    if (!address.empty() && address.back() == '"') address.pop_back();
    facts.commandLine = "\"" + std::string(kProgram) + "\" " + address;
  } else if (command.rfind("page file: ", 0) == 0) {
    fs.AddFile(kPageFile, command.substr(11));
    facts.commandLine = "\"" + std::string(kProgram) + "\" \"" + kPageFile + "\"";
  } else {
    return {{}, "not a command form the test knows"};
  }
  const std::vector<std::string> arguments = SplitArguments(facts.commandLine);
  facts.argumentCount = static_cast<int>(arguments.size()) - 1;
  if (facts.argumentCount == 1) facts.argument = arguments[1];

  MemoryProfile profile;
  MemoryEnvironment env;
  MemoryCodepage codepage;
  GuideHost host;
  const Intake intake = RunIntake(facts, fs, profile, env, host, codepage);
  if (intake.next == IntakeNext::IndexRebuild) return {{{"run", "index rebuild"}}, ""};
  if (intake.next == IntakeNext::FindPagesWindow) return {{{"run", "find window"}}, ""};
  if (intake.next == IntakeNext::Find) return {{{"run", "find"}, {"words", intake.findQuery}}, ""};
  if (intake.next != IntakeNext::SaveJob) return {{}, "the intake does not go on to a save job"};
  const SaveRequest& r = intake.request;
  const char* source = r.source == RequestSource::DataAddress ? "data"
                       : r.source == RequestSource::PageFile  ? "page file"
                                                               : "";
  return {{{"format", r.format}, {"method", r.method}, {"url", r.url}, {"path", r.path}, {"text", r.text},
           {"converter", r.converter}, {"source", source}},
          ""};
}

// The options a "=>" line names; every option it leaves out is expected empty.
std::map<std::string, std::string> Expected(const std::string& line, bool fill) {
  std::map<std::string, std::string> expected = {{"format", ""}, {"method", ""}, {"url", ""},      {"path", ""},
                                                 {"text", ""},   {"converter", ""}, {"source", ""}};
  std::string rest = line.substr(line.find("=>") + 2);
  std::stringstream pieces(rest);
  for (std::string piece; std::getline(pieces, piece, '|');) {
    const size_t start = piece.find_first_not_of(' ');
    const size_t end = piece.find_last_not_of(' ');
    piece = piece.substr(start, end - start + 1);
    const size_t equals = piece.find('=');
    expected[piece.substr(0, equals)] = FillIn(piece.substr(equals + 1), fill);
  }
  return expected;
}

std::string Show(const std::map<std::string, std::string>& options) {
  std::string out;
  for (const auto& [key, value] : options) {
    if (!value.empty()) out += " " + key + "=[" + value + "]";
  }
  return out;
}

class GuideCommands : public testing::TestWithParam<const char*> {};

TEST_P(GuideCommands, EveryCommandGivesTheOptionsTheGuideSays) {
  const std::vector<std::string> lines = Lines(ReadGuide(GetParam()));
  ASSERT_GT(lines.size(), 100u) << "guide missing or short";
  int commands = 0;
  std::map<std::string, int> forms;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool marked = line.rfind("  > ", 0) == 0;
    // Anything that looks like a command must be marked, so that none escapes the check.
    const bool looksLikeCommand = line.find("Kembro.exe /") != std::string::npos ||
                                  line.find("charset=UTF-8,/") != std::string::npos ||
                                  (line.find("Execute program, \"") != std::string::npos &&
                                   line.find("<program>") == std::string::npos);
    if (!marked) {
      EXPECT_FALSE(looksLikeCommand) << GetParam() << " line " << i + 1 << " shows an unmarked command: " << line;
      continue;
    }
    ++commands;
    ASSERT_LT(i + 1, lines.size());
    const std::string& expectation = lines[i + 1];
    ASSERT_EQ(expectation.rfind("    => ", 0), 0u) << GetParam() << " line " << i + 2 << " should say what "
                                                  << line << " gives";
    const std::string command = line.substr(4);
    forms[command.rfind("Kembro.exe", 0) == 0                  ? "command line"
          : command.find("Execute program") != std::string::npos ? "Opera action"
          : command.rfind("page file", 0) == 0                   ? "page file"
                                                                 : "data address"]++;
    for (bool fill : {false, true}) {
      const Outcome got = RunCommand(command, fill);
      ASSERT_EQ(got.error, "") << GetParam() << " line " << i + 1 << ": " << command;
      EXPECT_EQ(Show(got.options), Show(Expected(expectation, fill)))
          << GetParam() << " line " << i + 1 << (fill ? " (with %U and %T filled in): " : ": ") << command;
    }
  }
  // The four usage-box commands, each as a button, a menu entry and a shortcut, and the
  // examples of the other routes.
  EXPECT_GE(forms["command line"], 4) << GetParam();
  EXPECT_GE(forms["Opera action"], 12) << GetParam();
  EXPECT_GE(forms["data address"], 2) << GetParam();
  EXPECT_GE(forms["page file"], 2) << GetParam();
  EXPECT_GE(commands, 20) << GetParam();
}

// Every box the program can show is in the guide, with its text exactly as the box shows it
// (a box's lines, which the program joins with a CR, each quoted on its own).
TEST_P(GuideCommands, ExplainsEveryMessageInTheProgramsOwnWords) {
  const std::string guide = ReadGuide(GetParam());
  std::vector<std::string> texts = {kWindowNotFoundText, kHistoryUpgradeFailedText, kIndexUpdateFailedText,
                                    kFindPageFailedText,
                                    ConverterMissingMessage("C:\\Kembro\\hhc.exe"), kUsageCaption};
  for (const std::string& box : {std::string(kLowFreeSpaceText), UsageText()}) {
    std::stringstream lines(box);
    for (std::string line; std::getline(lines, line, '\r');) {
      if (!line.empty() && line.find("Kembro.exe") == std::string::npos) texts.push_back(line);
    }
  }
  for (const std::string& text : texts) {
    EXPECT_NE(guide.find("\"" + text + "\""), std::string::npos) << GetParam() << " does not quote " << text;
  }
  EXPECT_NE(guide.find("\"Kembro Error\""), std::string::npos) << GetParam();
}

// The usage box's four commands are the guide's: each is a marked command line of its own, and
// the parameters of a toolbar button, a menu item and a key.
TEST_P(GuideCommands, ShowsTheUsageBoxsFourCommandsInEveryForm) {
  const std::vector<std::string> lines = Lines(ReadGuide(GetParam()));
  std::stringstream usage(UsageText());
  int commands = 0;
  for (std::string command; std::getline(usage, command, '\r');) {
    if (command.rfind("Kembro.exe ", 0) != 0) continue;
    ++commands;
    const std::string asAction = "\"" + std::string(kProgram) + "\", \"" + command.substr(11) + "\"";
    int marked = 0, actions = 0;
    for (const std::string& line : lines) {
      if (line == "  > " + command) ++marked;
      if (line.rfind("  > ", 0) == 0 && line.find("Execute program, " + asAction) != std::string::npos) ++actions;
    }
    EXPECT_GE(marked, 1) << GetParam() << " does not show " << command;
    EXPECT_GE(actions, 3) << GetParam() << " lacks a button, a menu item or a key for " << command;
  }
  EXPECT_EQ(commands, 4);
}

// The find is shown in every way to start it: the Find window as a command line, a toolbar
// button, a menu item and a key; words found at once as a command line, and the selected words
// as an item of the menu for selected text, which the guide names. The typographic quotes need
// a guide that is not ASCII; the English one names them instead.
TEST_P(GuideCommands, ShowsTheFindInEveryForm) {
  const std::string guide = ReadGuide(GetParam());
  const std::vector<std::string> lines = Lines(guide);
  std::map<std::string, int> shown;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("  > ", 0) != 0) continue;
    const std::string command = lines[i].substr(4);
    const std::string& expectation = lines[i + 1];
    const std::string form = command.rfind("Kembro.exe ", 0) == 0                    ? "command line"
                             : command.rfind("Button", 0) == 0                       ? "button"
                             : command.rfind("Item, ", 0) == 0                       ? "menu item"
                             : command.find(" ctrl alt = ") != std::string::npos     ? "key"
                                                                                     : "other";
    if (expectation == "    => run=find window") ++shown["window " + form];
    if (expectation == "    => run=find | words=%T") ++shown["selection " + form];
    if (expectation.rfind("    => run=find | words=", 0) == 0 && form == "command line") {
      ++shown[command.find(kOpenTypographic) != std::string::npos ? "typographic" : "words"];
    }
  }
  for (const char* form : {"window command line", "window button", "window menu item", "window key",
                           "selection menu item", "words"}) {
    EXPECT_GE(shown[form], 1) << GetParam() << " lacks the find as " << form;
  }
  EXPECT_NE(guide.find("[Hotclick Popup Menu]"), std::string::npos) << GetParam();
  const bool ascii = std::all_of(guide.begin(), guide.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    EXPECT_NE(guide.find("U+2018"), std::string::npos) << GetParam() << " names the typographic quotes";
  } else {
    EXPECT_GE(shown["typographic"], 1) << GetParam() << " lacks the find with typographic quotes";
  }
}

// The results page's texts that a user reads and may look up are the guide's, word for word, in
// the guide's language: the query rules, and what the page says when it lists nothing.
TEST_P(GuideCommands, QuotesTheResultsPagesTextsInItsLanguage) {
  const std::string guide = ReadGuide(GetParam());
  const ResultsTexts& texts = FindResultsTexts(std::string(GetParam()) == "guide-en.txt");
  for (const char* text : {texts.rules, texts.noWords, texts.noneFound, texts.fileMissing}) {
    EXPECT_NE(guide.find(text), std::string::npos) << GetParam() << " does not quote " << text;
  }
}

// The Find window's translatable texts are listed for translators as the guide's lines
// "  <key>  "<built-in text>"", in the guide's language (Cancel, shared with the settings
// window, is named there with its own texts).
TEST_P(GuideCommands, ListsTheFindWindowsKeysWithTheirBuiltInTexts) {
  const std::vector<std::string> lines = Lines(ReadGuide(GetParam()));
  const bool english = std::string(GetParam()) == "guide-en.txt";
  for (const FindLanguageEntry& entry : FindLanguageTable()) {
    if (std::string(entry.key) == "Cancel") continue;
    const std::string text = std::string("\"") + (english ? entry.english : entry.russian) + "\"";
    bool listed = false;
    for (const std::string& line : lines) {
      const size_t key = line.find(entry.key);
      listed = listed || (line.rfind("  ", 0) == 0 && key != std::string::npos &&
                          line.find_first_not_of(' ') == key && line.find(text, key) != std::string::npos);
    }
    EXPECT_TRUE(listed) << GetParam() << " does not list " << entry.key << " " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideCommands, testing::Values("guide-en.txt", "guide-ru.txt"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param).substr(6, 2);
                         });

// The ready snippets of the release zip (docs/opera/): their opening comment says which of
// Opera's files they go into and that Opera must be closed while it is edited; every action
// line is a line the guide marks, read by the intake as the guide says, under the headings the
// guide names, as many under each as the snippet promises.
struct Heading {
  std::string name;
  int actions;  // the action lines under it
};

struct Snippet {
  const char* file;
  const char* guide;
  const char* target;
  std::vector<Heading> headings;
};

void PrintTo(const Snippet& snippet, std::ostream* out) { *out << snippet.file << " against " << snippet.guide; }

class Snippets : public testing::TestWithParam<Snippet> {};

TEST_P(Snippets, HoldTheGuidesLinesUnderTheirHeadings) {
  const Snippet& snippet = GetParam();
  const std::vector<std::string> lines = Lines(ReadGuide(std::string("opera/") + snippet.file));
  ASSERT_FALSE(lines.empty()) << snippet.file << " missing";
  std::string opening;
  size_t i = 0;
  for (; i < lines.size() && lines[i].rfind(";", 0) == 0; ++i) opening += lines[i] + "\n";
  EXPECT_GE(i, 2u) << snippet.file << " opens with a comment";
  EXPECT_NE(opening.find(snippet.target), std::string::npos) << snippet.file << " names " << snippet.target;
  EXPECT_TRUE(opening.find("Close Opera") != std::string::npos ||
              opening.find("Закройте Opera") != std::string::npos)
      << snippet.file << " says to close Opera first";

  const std::vector<std::string> guide = Lines(ReadGuide(snippet.guide));
  std::vector<std::string> headings;
  std::map<std::string, int> actionsUnder;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line.rfind(";", 0) == 0) continue;
    if (line.front() == '[') {
      headings.push_back(line);
      continue;
    }
    ASSERT_FALSE(headings.empty()) << snippet.file << ": a line before any heading: " << line;
    size_t at = 0;
    while (at + 1 < guide.size() && guide[at] != "  > " + line) ++at;
    ASSERT_LT(at + 1, guide.size()) << snippet.file << ": not a line of " << snippet.guide << ": " << line;
    ++actionsUnder[headings.back()];
    for (bool fill : {false, true}) {
      const Outcome got = RunCommand(line, fill);
      ASSERT_EQ(got.error, "") << snippet.file << ": " << line;
      EXPECT_EQ(Show(got.options), Show(Expected(guide[at + 1], fill))) << snippet.file << ": " << line;
    }
  }
  std::vector<std::string> expectedHeadings;
  for (const Heading& heading : snippet.headings) expectedHeadings.push_back(heading.name);
  EXPECT_EQ(headings, expectedHeadings) << snippet.file;
  for (const Heading& heading : snippet.headings) {
    EXPECT_EQ(actionsUnder[heading.name], heading.actions) << snippet.file << " " << heading.name;
    EXPECT_NE(ReadGuide(snippet.guide).find(heading.name), std::string::npos)
        << snippet.guide << " names " << heading.name;
  }
}

// The usage box's four commands and the Find window in the page's menus, and the find of the
// selected words in the menu Opera shows for selected text.
const std::vector<Heading> kMenuHeadings = {
    {"[Document Popup Menu]", 5}, {"[Browser Button Menu Bar]", 5}, {"[Hotclick Popup Menu]", 1}};
const std::vector<Heading> kToolbarHeadings = {{"[Document Toolbar.content]", 5}};
const std::vector<Heading> kKeyboardHeadings = {{"[Application]", 5}};

INSTANTIATE_TEST_SUITE_P(
    Opera, Snippets,
    testing::Values(Snippet{"menu-en.txt", "guide-en.txt", "menu.ini", kMenuHeadings},
                    Snippet{"menu-ru.txt", "guide-ru.txt", "menu.ini", kMenuHeadings},
                    Snippet{"toolbar-en.txt", "guide-en.txt", "toolbar.ini", kToolbarHeadings},
                    Snippet{"toolbar-ru.txt", "guide-ru.txt", "toolbar.ini", kToolbarHeadings},
                    Snippet{"keyboard.txt", "guide-en.txt", "keyboard.ini", kKeyboardHeadings},
                    Snippet{"keyboard.txt", "guide-ru.txt", "keyboard.ini", kKeyboardHeadings}),
    [](const testing::TestParamInfo<Snippet>& param) {
      const std::string file = param.param.file;
      const std::string language = std::string(param.param.guide).substr(6, 2);
      std::string name = file.substr(0, file.find('.'));
      if (name.size() < 3 || name.substr(name.size() - 3) != "-" + language) name += "_" + language;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace kembro
