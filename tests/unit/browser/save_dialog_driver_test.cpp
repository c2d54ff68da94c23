#include "browser/save_dialog_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/desktop_world.h"

namespace kembro {
namespace {

using testing_support::DesktopWorld;
using Lines = std::vector<std::string>;

TEST(FileTypeIndexFor, FollowsTheBrowsersTypeList) {
  struct Case {
    std::string format;
    bool oldBrowser;
    int current;
    int expected;
  };
  const Case cases[] = {
      {"htm", false, 2, 0},  {"html", false, 2, 1}, {"mht", false, 2, 2},  {"txt", false, 2, 3},
      {"txt", true, 2, 2},   {"mht", true, 2, 2},   {"html", true, 2, 1},  {"img", false, 0, 0},
      {"", false, 2, 2},     {"other", false, 2, 2}, {"HTML", false, 2, 2}, {"imgs", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + (c.oldBrowser ? " older browser" : ""));
    EXPECT_EQ(FileTypeIndexFor(c.format, c.oldBrowser, c.current), c.expected);
  }
}

TEST(TypeExtension, IsTheExtensionOfTheTypeChosen) {
  struct Case {
    int index;
    std::string defaultExtension;
    bool oldBrowser;
    std::string expected;
  };
  const Case cases[] = {
      {0, ".htm", false, ".htm"}, {0, ".jpg", false, ".jpg"}, {1, ".htm", false, ".html"},
      {2, ".htm", false, ".mht"}, {2, ".htm", true, ".txt"},  {3, ".htm", false, ".txt"},
      {3, ".htm", true, ".txt"},  {4, ".htm", false, ""},     {-1, ".htm", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(TypeExtension(c.index, c.defaultExtension, c.oldBrowser), c.expected);
  }
}

SaveJob Job(const std::string& method, bool oldBrowser = false, const std::string& textName = "") {
  SaveJob job;
  job.MethodSimple = method == "simple";
  job.MethodAll = method == "all";
  job.AutoSave = method != "simple" && method != "other";
  job.OldBrowser = oldBrowser;
  job.TextName = textName;
  job.PageTitle = "News of the day";
  job.PageName = "news.site";
  job.DefaultExtension = ".htm";
  return job;
}

TEST(NameBoxText, TheFirstCaseThatAppliesDecides) {
  struct Case {
    const char* name;
    SaveJob job;
    std::string format;
    std::string proposed;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"simple with a text: the text, dots as underscores", Job("simple", false, "my.notes"), "html", "x.html", "my_notes"},
      {"proposed nothing: the page name, dots as underscores", Job("quick"), "html", "", "news_site"},
      {"proposed the default extension", Job("quick"), "html", ".htm", "news_site"},
      {"quick with a text: the text is not typed first", Job("quick", false, "t"), "html", "", "news_site"},
      {"older simple, proposal not in the title", Job("simple", true), "html", "Other.htm", "news_site"},
      {"older simple, proposal in the title: stays", Job("simple", true), "html", "News", std::nullopt},
      {"simple, proposal needs renaming", Job("simple"), "html", "a#b.html", "news_site"},
      {"simple, proposal of 201 bytes", Job("simple"), "html", std::string(201, 'a'), "news_site"},
      {"simple, proposal of 200 bytes stays", Job("simple"), "html", std::string(200, 'a'), std::nullopt},
      {"htm proposed for mht: the name less its extension", Job("quick"), "mht", "Day.news.htm", "Day_news"},
      {"MHT proposed for htm", Job("quick"), "htm", "Page.MHT", "Page"},
      {"htm proposed for html: stays", Job("quick"), "html", "page.htm", std::nullopt},
      {"txt proposed for html: the part after a colon", Job("all"), "html", "a: b.txt", "b"},
      {"older browser: a mismatch stays", Job("quick", true), "mht", "page.htm", std::nullopt},
      {"html proposed: never a mismatch", Job("quick"), "mht", "page.html", std::nullopt},
      {"image proposed: stays", Job("quick"), "img", "photo.jpg", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameBoxText(c.job, c.format, c.proposed), c.expected);
  }
}

TEST(FilesFolderCandidate, IsThePageNameCutTo64BytesAndTrimmed) {
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", "News", 0), "C:\\S\\News_files\\");
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", "News", 1), "C:\\S\\News_1_files\\");
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", "News", 12), "C:\\S\\News_12_files\\");
  const std::string cut = std::string(63, 'a') + ". tail";  // byte 64 is the dot
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", cut, 0), "C:\\S\\" + std::string(63, 'a') + "_files\\");
}

TEST(FilesFolderCandidate, CutsThePageNameTo64UnitsOfWholeCharacters) {
  const std::string zhe = "\xD0\x96";
  const std::string fire = "\xF0\x9F\x94\xA5";
  std::string zhes64, fires32;
  for (int i = 0; i < 64; ++i) zhes64 += zhe;
  for (int i = 0; i < 32; ++i) fires32 += fire;
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", zhes64 + zhe + zhe, 0), "C:\\S\\" + zhes64 + "_files\\");
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", fires32 + fire, 0), "C:\\S\\" + fires32 + "_files\\");
  // The pair across unit 64 is left out whole, and the blank it would have followed trimmed.
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", std::string(62, 'a') + " " + fire, 1),
            "C:\\S\\" + std::string(62, 'a') + "_1_files\\");
  EXPECT_EQ(FilesFolderCandidate("C:\\S\\", std::string(63, 'a') + "\xC2\xA0" + "b", 0),
            "C:\\S\\" + std::string(63, 'a') + "_files\\");
}

TEST(CurrentName, ATextNameWinsExceptForTheOlderBrowsersSingleSave) {
  struct Case {
    const char* name;
    SaveJob job;
    std::string expected;
  };
  const Case cases[] = {
      {"no text", Job("quick"), "box.html"},
      {"text, current browser", Job("quick", false, "T"), "T"},
      {"text, older browser, quick", Job("quick", true, "T"), "box.html"},
      {"text, older browser, all", Job("all", true, "T"), "T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CurrentName(c.job, "box.html"), c.expected);
  }
  EXPECT_TRUE(RereadsNameBox("a.htm", ".htm"));
  EXPECT_FALSE(RereadsNameBox("", ".htm"));
  EXPECT_FALSE(RereadsNameBox(".htm", ".htm"));
  EXPECT_TRUE(RereadsNameBox(".jpg", ".htm"));
}

TEST(NameWithExtension, KeepsAPageOrMediaExtensionElseAddsTheAddresssOrTheTypes) {
  struct Case {
    const char* name;
    std::string method;
    int index;
    bool oldBrowser;
    std::string fileName;
    std::string url;
    std::string expected;
  };
  const Case cases[] = {
      {"page extension kept", "quick", 1, false, "a.HTM", "", "a.HTM"},
      {"media extension kept", "quick", 1, false, "a.png", "", "a.png"},
      {"no extension: the type's", "quick", 1, false, "a", "", "a.html"},
      {"a dotted name gets the type's too", "quick", 1, false, "www.site.com", "", "www.site.com.html"},
      {"the address's .jpg wins over the type", "quick", 1, false, "a", "http://x/p.jpg", "a.jpg"},
      {"the address's .jpg is ignored in method all", "all", 1, false, "a", "http://x/p.jpg", "a.html"},
      {"an address's page extension does not count", "quick", 3, false, "a", "http://x/p.php", "a.txt"},
      {"mht", "quick", 2, false, "a", "", "a.mht"},
      {"older browser: index 2 is text", "quick", 2, true, "a", "", "a.txt"},
      {"htm: the default extension", "quick", 0, false, "a", "", "a.htm"},
      {"index outside the list: nothing", "quick", 7, false, "a", "", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJob job = Job(c.method, c.oldBrowser);
    job.FileTypeIndex = c.index;
    EXPECT_EQ(NameWithExtension(job, c.fileName, c.url), c.expected);
  }
}

TEST(CleanFileName, SanitizesTheNameAndKeepsItsExtension) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"News of the day.html", "News of the day.html"},
      {"a: b?.mht", "a_ b.mht"},
      {"..news...html", "news.html"},  // base "..news.." trims to "news"
      {"CON.html", "CON-.html"},       // a device name is saved as a file
      {"nul.txt", "nul-.txt"},
      {".html", "untitled.html"},      // nothing left of the name
      {"a.b\\..\\x", "a.b._x"},        // extension ".\x": no separator survives
      {"noext", "noext"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CleanFileName(c.name), c.expected);
  }
  EXPECT_FALSE(DropsConverter("a.html"));
  EXPECT_FALSE(DropsConverter("a.MHT"));
  EXPECT_TRUE(DropsConverter("a.jpg"));
  EXPECT_TRUE(DropsConverter("a"));
}

TEST(WaitDeadline, HoldsAcrossTheWrapAndCutsBudgetsIsPastCannotTell) {
  EXPECT_EQ(WaitDeadline(1000, 4000), 5000u);
  EXPECT_EQ(WaitDeadline(0xFFFFF000u, 0x2000), 0x1000u);
  EXPECT_FALSE(IsPast(0xFFFFFFFFu, WaitDeadline(0xFFFFF000u, 0x2000)));
  EXPECT_TRUE(IsPast(0x1001u, WaitDeadline(0xFFFFF000u, 0x2000)));
  // 3 x 4294967000 ms: cut to the farthest deadline that still lies ahead.
  const uint32_t far = WaitDeadline(1000, 3ull * 4294967000u);
  EXPECT_EQ(far, 1000u + 0x7FFFFFFFu);
  EXPECT_FALSE(IsPast(1000 + 0x7FFFFFFEu, far));
}

TEST(AnswerBound, IsWhatIsLeftOfTheDeadlineButNeverLessThanTheLeastAnswer) {
  struct Case {
    uint32_t now, deadline, expected;
  };
  const Case cases[] = {
      {1000, 5000, 4000},              // most of it left
      {1000, 1501, 501},               // just above the least
      {1000, 1400, kLeastAnswerMs},    // less left than the least
      {1000, 1000, kLeastAnswerMs},    // none left
      {2000, 1000, kLeastAnswerMs},    // past it
      {0xFFFFFF00u, 0x300, 0x400},     // across the wrap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.now) + " to " + std::to_string(c.deadline));
    EXPECT_EQ(AnswerBound(c.now, c.deadline), c.expected);
  }
}

TEST(SendPageKeystroke, PressesOnlyTheKeysNotDownAndAlwaysReleasesBoth) {
  struct Case {
    const char* name;
    bool ctrlHeld, sHeld;
    Lines expected;
  };
  const Case cases[] = {
      {"nothing held", false, false,
       {"sleep 50", "key ctrl down", "key s down", "sleep 50", "key s up", "key ctrl up"}},
      {"ctrl held", true, false, {"sleep 50", "key s down", "sleep 50", "key s up", "key ctrl up"}},
      {"both held", true, true, {"sleep 50", "sleep 50", "key s up", "key ctrl up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    world.desktop.HoldKey(InputKey::Control, c.ctrlHeld);
    world.desktop.HoldKey(InputKey::S, c.sHeld);
    SendPageKeystroke(world.desktop, world.clock);
    EXPECT_EQ(world.transcript.Lines(), c.expected) << world.transcript.Text();
  }
}

TEST(SendImageClick, ClicksWithCtrlWhereThePointerIs) {
  struct Case {
    const char* name;
    bool ctrlHeld, leftHeld;
    Lines expected;
  };
  const Case cases[] = {
      {"nothing held", false, false,
       {"sleep 50", "key ctrl down", "mouse left down", "sleep 50", "mouse left up", "key ctrl up"}},
      {"button held", false, true, {"sleep 50", "key ctrl down", "sleep 50", "mouse left up", "key ctrl up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWorld world;
    world.desktop.HoldKey(InputKey::Control, c.ctrlHeld);
    world.desktop.HoldKey(InputKey::LeftButton, c.leftHeld);
    SendImageClick(world.desktop, world.clock);
    EXPECT_EQ(world.transcript.Lines(), c.expected) << world.transcript.Text();
  }
}

// The driver on its own: a job as the save job leaves it for a quick html save into C:\S\.
struct DriverRun {
  DriverRun() {
    world.fs.AddFolder("C:\\S");
    data.BrowserWindow = world.desktop.AddBrowser({});
    job.TargetFolder = "C:\\S\\";
    job.PageTitle = "Page";
    job.PageName = "Page";
    job.TimeoutMs = 1000;
    job.AutoSave = true;
  }
  DialogsEnd Drive(const std::string& format = "html") {
    return DriveSaveDialogs(job, data, format, "", world.fs, world.desktop, world.clock,
                            [this](const std::string& text) {
                              afterSave.push_back(text);
                              return goOn;
                            });
  }
  DesktopWorld world;
  SaveJob job;
  TEnumData data;
  std::vector<std::string> afterSave;
  bool goOn = true;
};

TEST(DriveSaveDialogs, DropsTheConverterForGoodAtTheFirstNonPageName) {
  DriverRun run;
  run.job.MethodAll = true;
  run.job.Converter = "hhc.exe";
  MemoryDesktop::DialogSetup page, image;
  page.proposedName = "a.html";
  image.proposedName = "b.gif";
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, page);
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::AfterSavePress, image);
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::AfterSavePress, page);
  std::vector<std::string> converters;
  const DialogsEnd end = DriveSaveDialogs(run.job, run.data, "html", "", run.world.fs, run.world.desktop,
                                          run.world.clock, [&](const std::string&) {
                                            converters.push_back(run.job.Converter);
                                            return true;
                                          });
  EXPECT_EQ(end, DialogsEnd::TimedOut);
  EXPECT_EQ(converters, (Lines{"hhc.exe", "", ""}));
  EXPECT_EQ(run.job.PageName, "a.html");  // the clean name
  // Only the page saved while the converter was set went into a staging folder.
  std::vector<std::string> saved;
  for (const auto& save : run.world.desktop.Saves()) saved.push_back(save.path);
  EXPECT_EQ(saved, (Lines{"C:\\S\\_temp_\\index.htm", "C:\\S\\b.gif", "C:\\S\\a.html"}));
  EXPECT_EQ(run.job.StagingFolder, "C:\\S\\_temp_");
  EXPECT_EQ(run.job.SavedPath, "C:\\S\\a.html");
}

TEST(DriveSaveDialogs, HandsAfterSaveTheTextLastReadAndStopsWhenItSaysSo) {
  DriverRun run;
  run.job.MethodAll = true;
  MemoryDesktop::DialogSetup first, second;
  first.proposedName = "a.htm";
  first.typeChange = MemoryDesktop::TypeChange::Replace;
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, first);
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::AfterSavePress, second);
  run.goOn = false;
  EXPECT_EQ(run.Drive(), DialogsEnd::Stopped);
  EXPECT_EQ(run.afterSave, Lines{"a.html"});  // re-read after the type change
  EXPECT_EQ(run.world.desktop.Saves().size(), 1u);
}

TEST(DriveSaveDialogs, ADialogWithoutItsControlsGetsNothingTypedAndNoPress) {
  // The messages go to the handles the search holds (none for a first dialog): nothing reaches
  // a window, and the save that the browser never made is still handed to AfterSave.
  DriverRun run;
  MemoryDesktop::DialogSetup bare;
  bare.nameBox = false;
  bare.typeBox = false;
  const WindowId dialog = run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, bare);
  EXPECT_EQ(run.Drive(), DialogsEnd::Done);
  EXPECT_EQ(run.world.transcript.Lines(),
            (Lines{"sleep 100", "notify selchange", "notify selendok", "notify selchange", "notify selendok",
                   "sleep 100", "press Save"}));
  EXPECT_EQ(run.job.SavedPath, "C:\\S\\Page.html");
  EXPECT_EQ(run.afterSave, Lines{""});
  EXPECT_TRUE(run.world.desktop.Saves()[0].path.empty());
  EXPECT_FALSE(run.world.desktop.IsOpen(dialog));
}

TEST(DriveSaveDialogs, AHiddenOrBackgroundDialogIsNotTaken) {
  struct Case {
    const char* name;
    bool visible, foreground;
  };
  const Case cases[] = {{"hidden", false, true}, {"behind the browser", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DriverRun run;
    MemoryDesktop::DialogSetup setup;
    setup.visible = c.visible;
    setup.takesForeground = c.foreground;
    run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, setup);
    EXPECT_EQ(run.Drive(), DialogsEnd::TimedOut);
    EXPECT_EQ(run.world.transcript.Lines(), Lines(11, "sleep 100"));
  }
}

TEST(DriveSaveDialogs, APathLongerThanAFilePathIsNeitherTypedNorSaved) {
  struct Case {
    size_t folderBytes;  // the target folder's length, its backslash included
    bool saved;
  };
  // "Page.html" is 9 bytes: a folder of 250 bytes gives a path of 259, the longest there is.
  for (const Case& c : {Case{250, true}, Case{251, false}, Case{320, false}}) {
    SCOPED_TRACE(c.folderBytes);
    DriverRun run;
    run.job.TargetFolder = "C:\\S\\" + std::string(c.folderBytes - 6, 'p') + "\\";
    const WindowId dialog = run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, {});
    EXPECT_EQ(run.Drive(), c.saved ? DialogsEnd::Done : DialogsEnd::TimedOut);
    const std::string text = run.world.transcript.Text();
    EXPECT_EQ(text.find("press Save") != std::string::npos, c.saved) << text;
    EXPECT_EQ(text.find(run.job.TargetFolder) != std::string::npos, c.saved) << text;
    EXPECT_EQ(run.afterSave.size(), c.saved ? 1u : 0u);
    EXPECT_EQ(run.world.desktop.IsOpen(dialog), !c.saved);
  }
}

// The file path limit counts UTF-16 units: a folder of Cyrillic letters gives a path of 259
// units (but 503 bytes) that is typed and saved, and one letter more is not.
TEST(DriveSaveDialogs, APathOfLettersBeyondASCIIIsMeasuredInUtf16Units) {
  struct Row {
    size_t letters;  // "C:\S\" + letters + "\" + "Page.html": 15 units and the letters
    bool saved;
  };
  for (const Row& row : {Row{244, true}, Row{245, false}}) {
    SCOPED_TRACE(row.letters);
    DriverRun run;
    std::string folder = "C:\\S\\";
    for (size_t i = 0; i < row.letters; ++i) folder += "\xD0\x96";
    run.job.TargetFolder = folder + "\\";
    run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, {});
    EXPECT_EQ(run.Drive(), row.saved ? DialogsEnd::Done : DialogsEnd::TimedOut);
    const std::string text = run.world.transcript.Text();
    EXPECT_EQ(text.find("press Save") != std::string::npos, row.saved) << text;
    EXPECT_EQ(run.afterSave.size(), row.saved ? 1u : 0u);
  }
}

// The six messages that choose a type, as the fake writes them: index 0, then `index`.
Lines Typing(int index) {
  return {"select 0", "notify selchange", "notify selendok",
          "select " + std::to_string(index), "notify selchange", "notify selendok"};
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DriveSaveDialogs, AMessageBeforeThePressLeftUnansweredEndsTheRunAtTheDialogsDeadlineWithoutAfterSave) {
  using Hang = MemoryDesktop::Hang;
  struct Case {
    const char* name;
    Hang hang;
    int hangAt = 1;
    std::string proposed;
    uint32_t timeoutMs = 1000;
    Lines transcript;
    uint32_t endsAt;  // the dialog is taken at 1100, after the first poll
  };
  const std::string path = "name \"C:\\S\\Page.html\"";
  const Case cases[] = {
      {"the name box is not read", Hang::ReadName, 1, "", 1000, {"sleep 100", "hang read name"}, 2100},
      {"the page name is not taken", Hang::SetName, 1, "", 1000, {"sleep 100", "hang name \"Page\""}, 2100},
      {"the type is not selected", Hang::SelectType, 1, "", 1000, {"sleep 100", "name \"Page\"", "hang select 0"}, 2100},
      {"the name box is not read again", Hang::ReadName, 2, "a.htm", 1000,
       Lines{"sleep 100"} + Typing(1) + Lines{"hang read name"}, 2100},
      {"the path is not taken", Hang::SetName, 2, "", 1000,
       Lines{"sleep 100", "name \"Page\""} + Typing(1) + Lines{"hang " + path}, 2100},
      {"less left than the least answer: the path still gets it", Hang::SetName, 2, "", 300,
       Lines{"sleep 100", "name \"Page\""} + Typing(1) + Lines{"hang " + path}, 1100 + kLeastAnswerMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DriverRun run;
    run.job.TimeoutMs = c.timeoutMs;
    MemoryDesktop::DialogSetup setup;
    setup.proposedName = c.proposed;
    setup.hang = c.hang;
    setup.hangAt = c.hangAt;
    const WindowId dialog = run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, setup);
    EXPECT_EQ(run.Drive(), DialogsEnd::Unanswered);
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    EXPECT_EQ(run.world.clock.TickCount(), c.endsAt);
    EXPECT_TRUE(run.afterSave.empty()) << "nothing may be recorded";
    EXPECT_TRUE(run.world.desktop.IsOpen(dialog));
    EXPECT_TRUE(run.world.desktop.Saves().empty());
  }
}

// A press not answered is a save in progress: it has the whole time-out from the moment it is
// sent (at 1200, after the pause before it), not what is left of the dialog's, and is then
// handed to AfterSave, whose wait for the file tells whether the save happened. Nothing more is sent.
TEST(DriveSaveDialogs, ASavePressLeftUnansweredHasTheWholeTimeOutAndGoesToAfterSave) {
  struct Case {
    const char* name;
    uint32_t timeoutMs;
    MemoryDesktop::Hang hang;
    uint32_t pressAnswerMs;
    bool saved;       // the dialog handled the press (and wrote the file)
    uint32_t endsAt;
  };
  const Case cases[] = {
      {"never handled", 1000, MemoryDesktop::Hang::PressSave, 0, false, 2200},
      {"handled, answered after 1.5 time-outs", 1000, MemoryDesktop::Hang::None, 1500, true, 2200},
      {"a time-out below the least answer", 300, MemoryDesktop::Hang::PressSave, 0, false, 1200 + kLeastAnswerMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DriverRun run;
    run.job.TimeoutMs = c.timeoutMs;
    MemoryDesktop::DialogSetup setup;
    setup.hang = c.hang;
    setup.pressAnswerMs = c.pressAnswerMs;
    run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, setup);
    EXPECT_EQ(run.Drive(), DialogsEnd::Unanswered);
    EXPECT_EQ(run.afterSave, Lines{""});
    EXPECT_EQ(run.world.transcript.Lines().back(), c.saved ? "press Save" : "hang press Save");
    EXPECT_EQ(run.world.clock.TickCount(), c.endsAt);
    EXPECT_EQ(run.world.fs.ReadWhole("C:\\S\\Page.html").has_value(), c.saved);
  }
}

// The system's Save dialog shows a box of its own about a name it refuses while it handles the
// press (so Wine's does for "\\?\", "\\.\" and a "/" in the path): the press goes unanswered,
// and AfterSave finds no file there.
TEST(DriveSaveDialogs, APathTheDialogRefusesWithABoxOfItsOwnEndsTheRunAfterThePress) {
  for (const std::string folder : {"\\\\?\\C:\\S\\", "\\\\.\\C:\\S\\", "C:\\S\\Out/Sub\\"}) {
    SCOPED_TRACE(folder);
    DriverRun run;
    run.job.TargetFolder = folder;
    MemoryDesktop::DialogSetup box;
    box.hang = MemoryDesktop::Hang::PressSave;
    run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, box);
    EXPECT_EQ(run.Drive(), DialogsEnd::Unanswered);
    EXPECT_EQ(run.world.transcript.Lines().back(), "hang press Save");
    EXPECT_NE(run.world.transcript.Text().find("name \"" + folder + "Page.html\""), std::string::npos);
    EXPECT_EQ(run.afterSave, Lines{""});
    EXPECT_EQ(run.job.SavedPath, folder + "Page.html");
    EXPECT_EQ(run.world.clock.TickCount(), 2200u);
  }
}

TEST(DriveSaveDialogs, MethodAllEndsAtTheFirstDialogThatStopsAnswering) {
  DriverRun run;
  run.job.MethodAll = true;
  MemoryDesktop::DialogSetup first, second, third;
  second.hang = MemoryDesktop::Hang::PressSave;
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, first);
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::AfterSavePress, second);
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::AfterSavePress, third);
  EXPECT_EQ(run.Drive(), DialogsEnd::Unanswered);
  EXPECT_EQ(run.afterSave, (Lines{"", ""}));  // the first dialog's save and the pressed second's
  ASSERT_EQ(run.world.desktop.Saves().size(), 1u);
  EXPECT_EQ(run.world.desktop.Saves()[0].path, "C:\\S\\Page.html");
  const Lines& lines = run.world.transcript.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "hang press Save");
}

// Method "all" nudges the dialog it found again (SC_HOTKEY, then EnableWindow off and on): a
// dialog that leaves the nudge unanswered ends the run there, within what is left of the
// re-find (found at 1900, its deadline 2700) or the least answer, and nothing more is sent.
TEST(DriveSaveDialogs, ANudgeLeftUnansweredEndsMethodAllAtTheReFindsDeadline) {
  using Hang = MemoryDesktop::Hang;
  struct Case {
    const char* name;
    int hangAt;
    uint32_t timeoutMs;
    Lines nudge;
    uint32_t endsAt;
  };
  const Case cases[] = {
      {"at the disable", 1, 1000, {"hotkey", "sleep 100", "hang disable"}, 2700},
      {"at the enable", 2, 1000, {"hotkey", "sleep 100", "disable", "sleep 100", "hang enable"}, 2700},
      {"less left than the least answer", 1, 300, {"hotkey", "sleep 100", "hang disable"}, 2000 + kLeastAnswerMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DriverRun run;
    run.job.MethodAll = true;
    run.job.TimeoutMs = c.timeoutMs;
    MemoryDesktop::DialogSetup setup;
    setup.hang = Hang::Enable;
    setup.hangAt = c.hangAt;
    const WindowId dialog = run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, setup);
    EXPECT_EQ(run.Drive(), DialogsEnd::Unanswered);
    EXPECT_EQ(run.world.transcript.Lines(), Lines({"sleep 100", "sleep 400", "sleep 200", "sleep 200"}) + c.nudge)
        << run.world.Describe();
    EXPECT_EQ(run.world.clock.TickCount(), c.endsAt);
    EXPECT_TRUE(run.afterSave.empty()) << "nothing may be recorded";
    EXPECT_TRUE(run.world.desktop.IsOpen(dialog));
    EXPECT_TRUE(run.world.desktop.Saves().empty());
  }
}

// The Common Item Save dialog of Windows Vista to 11, in each order of its parts: the path goes
// into its name box, the type list's own parent (its sink) is told of the type chosen, which is
// what takes it there, and its Save button is pressed, whatever comes first.
TEST(DriveSaveDialogs, TheModernDialogSavesAtThePathWithTheTypeChosenInEveryOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> order;
    bool typeSinkFirst;
  };
  const Case cases[] = {
      {"Windows 11's order", {"band", "grip", "cancel", "save", "toolbar", "view"}, false},
      {"the view first", {"view", "band", "grip", "cancel", "save", "toolbar"}, false},
      {"Save first", {"band", "grip", "save", "cancel", "toolbar", "view"}, false},
      {"the type's sink first", {"band", "grip", "cancel", "save", "toolbar", "view"}, true},
  };
  const struct {
    std::string format;
    int index;
    std::string extension;
  } formats[] = {{"htm", 0, ".htm"}, {"html", 1, ".html"}, {"mht", 2, ".mht"}, {"txt", 3, ".txt"}};
  for (const auto& c : cases) {
    for (const auto& f : formats) {
      SCOPED_TRACE(std::string(c.name) + ", " + f.format);
      DriverRun run;
      MemoryDesktop::DialogSetup setup;
      setup.layout = MemoryDesktop::Layout::Modern;
      setup.modernOrder = c.order;
      setup.typeSinkFirst = c.typeSinkFirst;
      run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, setup);
      EXPECT_EQ(run.Drive(f.format), DialogsEnd::Done);
      const std::string path = "C:\\S\\Page" + f.extension;
      Lines expected = {"sleep 100", "name \"Page\""};
      for (int index : {0, f.index}) {
        expected = expected + Lines{"select " + std::to_string(index), "notify selchange", "notify selendok",
                                    "sink selchange", "sink selendok"};
      }
      expected = expected + Lines{"name \"" + path + "\"", "sleep 100", "press Save"};
      EXPECT_EQ(run.world.transcript.Lines(), expected) << run.world.Describe();
      ASSERT_EQ(run.world.desktop.Saves().size(), 1u);
      EXPECT_EQ(run.world.desktop.Saves()[0].typeIndex, f.index);
      EXPECT_EQ(run.world.fs.ReadWhole(path).value_or(""), "saved by the browser as type " + f.extension);
      EXPECT_EQ(run.afterSave, Lines{""});
    }
  }
}

// The same dialog with a name proposed and a browser that gives the name the chosen type's
// extension: the re-read name is the one saved.
TEST(DriveSaveDialogs, TheModernDialogsTypeChangeReachesTheNameBox) {
  DriverRun run;
  MemoryDesktop::DialogSetup setup;
  setup.layout = MemoryDesktop::Layout::Modern;
  setup.modernOrder = {"view", "band", "save", "cancel"};
  setup.typeSinkFirst = true;
  setup.proposedName = "Report.htm";  // typed as "Report" before the type is chosen
  setup.typeChange = MemoryDesktop::TypeChange::Set;
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, setup);
  EXPECT_EQ(run.Drive("mht"), DialogsEnd::Done);
  EXPECT_EQ(run.afterSave, Lines{"Report.mht"});
  EXPECT_EQ(run.world.fs.ReadWhole("C:\\S\\Report.mht").value_or(""), "saved by the browser as type .mht");
}

TEST(DriveSaveDialogs, ATimeOutOfNothingStillGivesEachMessageTheLeastAnswer) {
  DriverRun run;
  run.job.TimeoutMs = 0;
  run.world.desktop.ScheduleDialog(MemoryDesktop::Opens::Now, {});
  EXPECT_EQ(run.Drive(), DialogsEnd::Done);
  EXPECT_EQ(run.afterSave, Lines{""});
  EXPECT_EQ(run.world.fs.ReadWhole("C:\\S\\Page.html").value_or(""), "saved by the browser as type .html");
}

}  // namespace
}  // namespace kembro
