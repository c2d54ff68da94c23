#include "job/save_job.h"

#include <gtest/gtest.h>

#include <optional>

#include "job/save_job_fixture.h"

namespace kembro {
namespace {

using namespace testing_job;

std::string Day(const std::string& titles) { return "Tuesday 22.12.2026: " + titles; }

// A help compiler run on a staged page that settled at once.
const Lines kConverted = {"sleep 100", "sleep 100", "run \"C:\\Kembro\\hhc.exe\" \"C:\\Saved\\_temp_\\default.hhp\" show 0",
                          "remove tree C:\\Saved\\_temp_"};

struct Case {
  Scenario s;
  JobEnd end = JobEnd::Done;
  Lines transcript;
  std::vector<std::string> files;  // below C:\Saved
  std::string history;             // "" when no page
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.name);
    SaveJobRun run(c.s);
    const JobOutcome outcome = run.Run();
    EXPECT_EQ(outcome.end, c.end) << outcome.message;
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    EXPECT_EQ(run.Files(), c.files);
    EXPECT_EQ(run.History(), c.history);
  }
}

TEST(SaveJob, EveryMethodWithHtml) {
  const auto box = [] { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog("News.htm", MemoryDesktop::TypeChange::Replace)}}; };
  RunCases({
      {{.name = "quick", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "folder: a subfolder for the host", .method = "folder", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "site.com\\News.html"),
       {"site.com\\", "site.com\\News.html"}, Day("News")},
      {{.name = "folder without an address: no subfolder", .method = "folder", .url = "", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "folder with an address that has nothing after its host", .method = "folder",
        .url = "http://site.com", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "folder with a host that sanitises to nothing: no subfolder", .method = "folder",
        .url = "http://.../page", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "folder-time: the local time as subfolder", .method = "folder-time", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "20261222100000\\News.html"),
       {"20261222100000\\", "20261222100000\\News.html"}, Day("News")},
      {{.name = "folder-name: the text names the subfolder", .method = "folder-name", .text = "My.Notes",
        .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "My.Notes\\News.html"),
       {"My.Notes\\", "My.Notes\\News.html"}, Day("News")},
      {{.name = "folder-name without a text: the page name", .method = "folder-name", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News\\News.html"), {"News\\", "News\\News.html"},
       Day("News")},
      {{.name = "simple: type chosen, nothing pressed, no history", .method = "simple", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1), {}, ""},
      {{.name = "simple with a text: the text, dots as underscores", .method = "simple", .text = "my.page.v2",
        .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Name("my_page_v2") + Types(1), {}, ""},
      {{.name = "a method outside the vocabulary behaves like simple", .method = "bogus", .text = "t.x",
        .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1), {}, ""},
      {{.name = "path option relative to the quick-save folder", .path = "Inbox", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "Inbox\\News.html"), {"Inbox\\", "Inbox\\News.html"},
       Day("News")},
      {{.name = "path option absolute", .path = "C:\\Saved\\Abs\\", .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "Abs\\News.html"), {"Abs\\", "Abs\\News.html"},
       Day("News")},
      {{.name = "path option in the \\\\?\\ namespace: the folder chosen so far", .path = "\\\\?\\C:\\Saved\\Abs\\",
        .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "path option in the //./ namespace: the folder chosen so far", .path = "//./C:/Saved/Abs/",
        .dialogs = box()},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
  });
}

TEST(SaveJob, EachFormatsTypeIndexAndFinalName) {
  const auto nothing = [] { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog("")}}; };
  RunCases({
      {{.name = "htm", .format = "htm", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(0) + Press(kQuick + "News.htm"), {"News.htm"}, Day("News")},
      {{.name = "html", .format = "html", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "News.html"), {"News.html"},
       Day("News")},
      {{.name = "mht", .format = "mht", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(2) + Press(kQuick + "News.mht"), {"News.mht"}, Day("News")},
      {{.name = "txt", .format = "txt", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(3) + Press(kQuick + "News.txt"), {"News.txt"}, Day("News")},
      {{.name = "a format outside the vocabulary keeps index 2", .format = "xyz", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(2) + Press(kQuick + "News.mht"), {"News.mht"}, Day("News")},
      {{.name = "an empty format too", .format = "", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(2) + Press(kQuick + "News.mht"), {"News.mht"}, Day("News")},
      {{.name = "chm saves like html into a staging folder, then converts", .format = "chm", .dialogs = nothing()},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "_temp_\\index.htm") + kConverted,
       {"News.chm"}, Day("News")},
      {{.name = "mht: the browser's .htm proposal loses its extension and dots, then takes the type's",
        .format = "mht", .dialogs = {{Opens::Now, 0, Dialog("Day.news.htm", MemoryDesktop::TypeChange::Replace)}}},
       JobEnd::Done, Sleeps(100, 1) + Name("Day_news") + Types(2) + Press(kQuick + "Day_news.mht"), {"Day_news.mht"},
       Day("News")},
  });
}

MemoryDesktop::DialogSetup OlderDialog(const std::string& proposed) {
  MemoryDesktop::DialogSetup setup = Dialog(proposed);
  setup.types = {".htm", ".html", ".txt"};
  return setup;
}

TEST(SaveJob, OlderBrowserMode) {
  const std::string url = "http://www.site.com/page";
  RunCases({
      {{.name = "mht: index 2 and .txt, in a _files folder", .operaVersion = 8, .format = "mht",
        .dialogs = {{Opens::Now, 0, OlderDialog("")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(2) + Press(kQuick + "News_files\\News.txt"),
       {"News.html", "News_files\\", "News_files\\News.txt"}, Day("News")},
      {{.name = "txt: index 2 too", .operaVersion = 8, .format = "txt", .dialogs = {{Opens::Now, 0, OlderDialog("")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(2) + Press(kQuick + "News_files\\News.txt"),
       {"News.html", "News_files\\", "News_files\\News.txt"}, Day("News")},
      {{.name = "a mismatching proposal stays", .operaVersion = 8, .format = "mht",
        .dialogs = {{Opens::Now, 0, OlderDialog("News.htm")}}},
       JobEnd::Done, Sleeps(100, 1) + Types(2) + Press(kQuick + "News_files\\News.htm"),
       {"News.html", "News_files\\", "News_files\\News.htm"}, Day("News")},
      {{.name = "the text names the folder and the file", .operaVersion = 8, .text = "Kept",
        .dialogs = {{Opens::Now, 0, OlderDialog("")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "Kept_files\\Kept.html"),
       {"Kept.html", "Kept_files\\", "Kept_files\\Kept.html"}, Day("News")},
      {{.name = "simple: a proposal not in the title is replaced", .operaVersion = 8, .method = "simple",
        .dialogs = {{Opens::Now, 0, OlderDialog("Other.htm")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1), {}, ""},
      {{.name = "simple: a proposal in the title stays", .operaVersion = 8, .method = "simple",
        .dialogs = {{Opens::Now, 0, OlderDialog("News")}}},
       JobEnd::Done, Sleeps(100, 1) + Types(1), {}, ""},
      {{.name = "a converter keeps the current browser's mode", .operaVersion = 8, .format = "chm",
        .dialogs = {{Opens::Now, 0, OlderDialog("")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "_temp_\\index.htm") + kConverted,
       {"News.chm"}, Day("News")},
  });
}

TEST(SaveJob, OlderBrowserFolderIsNumberedAndDescribedThroughItsIndexPage) {
  Scenario s{.name = "older browser", .operaVersion = 8, .description = true, .format = "mht",
             .dialogs = {{Opens::Now, 0, OlderDialog("")}}};
  SaveJobRun run(s);
  run.world.fs.AddFolder(kQuick + "News_files");
  run.world.fs.AddFile(kQuick + "News_1_files", "a file takes the name too");
  EXPECT_EQ(run.Run().end, JobEnd::Done);
  EXPECT_EQ(run.world.transcript.Lines(), Sleeps(100, 1) + Name("News") + Types(2) +
                                               Press(kQuick + "News_2_files\\News.txt"))
      << run.world.Describe();
  EXPECT_EQ(run.Files(), (std::vector<std::string>{"News_1_files", "News_2.html", "News_2_files\\",
                                                   "News_2_files\\News.txt", "News_files\\", "descript.ion"}));
  EXPECT_EQ(run.Read(kQuick + "descript.ion"), "News_2.html http://www.site.com/page\r\n");
  EXPECT_NE(run.Read(kQuick + "News_2.html").find("News_2_files/News.txt"), std::string::npos);
  EXPECT_EQ(run.History(), Day("News"));
}

TEST(SaveJob, ImagesGoToTheImageFolderWithTheImageNameInTheHistoryTitle) {
  const auto image = [](Opens when) {
    MemoryDesktop::DialogSetup setup = Dialog("photo.jpg");
    setup.caption = "Save image";
    setup.types = {".jpg"};
    return std::vector<DialogPlan>{{when, 0, setup}};
  };
  const auto gif = [](MemoryDesktop::TypeChange typeChange) {
    MemoryDesktop::DialogSetup setup = Dialog("photo", typeChange);
    setup.types = {".gif"};
    return setup;
  };
  RunCases({
      {{.name = "img", .format = "img", .dialogs = image(Opens::Now)},
       JobEnd::Done, Sleeps(100, 1) + Types(0) + Press(kQuick + "_Images\\photo.jpg"),
       {"_Images\\", "_Images\\photo.jpg"}, Day("photo.jpg (News)")},
      {{.name = "imgs: Ctrl+click opens the dialog", .format = "imgs", .dialogs = image(Opens::OnCtrlClick)},
       JobEnd::Done, kCtrlClick + Sleeps(100, 1) + Types(0) + Press(kQuick + "_Images\\photo.jpg"),
       {"_Images\\", "_Images\\photo.jpg"}, Day("photo.jpg (News)")},
      {{.name = "imgs: half the time-out (TimeOut 1: five polls)", .format = "imgs"},
       JobEnd::TimedOut, kCtrlClick + Sleeps(100, 6), {"_Images\\"}, ""},
      {{.name = "img with a path option: inside the image folder", .format = "img", .path = "Cats",
        .dialogs = image(Opens::Now)},
       JobEnd::Done, Sleeps(100, 1) + Types(0) + Press(kQuick + "_Images\\Cats\\photo.jpg"),
       {"_Images\\", "_Images\\Cats\\", "_Images\\Cats\\photo.jpg"}, Day("photo.jpg (News)")},
      {{.name = "img with method all: no image mode", .format = "img", .method = "all", .dialogs = image(Opens::Now)},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(2) + Press(kQuick + "photo.jpg") + Sleeps(200, 7),
       {"photo.jpg"}, Day("photo")},
      {{.name = "a name without extension gets the default .jpg", .format = "img",
        .dialogs = {{Opens::Now, 0, gif(MemoryDesktop::TypeChange::Keep)}}},
       JobEnd::Done, Sleeps(100, 1) + Types(0) + Press(kQuick + "_Images\\photo.jpg"),
       {"_Images\\", "_Images\\photo.jpg"}, Day("photo (News)")},
      {{.name = "the browser's own type, given on the type change, wins", .format = "img",
        .dialogs = {{Opens::Now, 0, gif(MemoryDesktop::TypeChange::Set)}}},
       JobEnd::Done, Sleeps(100, 1) + Types(0) + Press(kQuick + "_Images\\photo.gif"),
       {"_Images\\", "_Images\\photo.gif"}, Day("photo.gif (News)")},
      {{.name = "img proposing nothing: the page name with .jpg", .format = "img",
        .dialogs = {{Opens::Now, 0, Dialog(".jpg")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(0) + Press(kQuick + "_Images\\News.jpg"),
       {"_Images\\", "_Images\\News.jpg"}, Day(".jpg (News)")},
  });
}

TEST(SaveJob, DataRequestSendsCtrlSForTheFourPageFormatsOnly) {
  RunCases({
      {{.name = "html", .source = RequestSource::DataAddress, .dialogs = {{Opens::OnCtrlS, 0, Dialog("")}}},
       JobEnd::Done, kCtrlS + Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "News.html"), {"News.html"},
       Day("News")},
      {{.name = "txt", .format = "txt", .source = RequestSource::DataAddress,
        .dialogs = {{Opens::OnCtrlS, 250, Dialog("")}}},
       JobEnd::Done, kCtrlS + Sleeps(100, 2) + Name("News") + Types(3) + Press(kQuick + "News.txt"), {"News.txt"},
       Day("News")},
      {{.name = "a command-line request sends nothing", .dialogs = {{Opens::OnCtrlS, 0, Dialog("")}}},
       JobEnd::TimedOut, Sleeps(100, 11), {}, ""},
      {{.name = "another format sends nothing", .format = "xyz", .source = RequestSource::DataAddress,
        .dialogs = {{Opens::OnCtrlS, 0, Dialog("")}}},
       JobEnd::TimedOut, Sleeps(100, 11), {}, ""},
  });
}

TEST(SaveJob, MethodAllSavesEveryDialogOfTheFirstCaption) {
  MemoryDesktop::DialogSetup other = Dialog("x.jpg");
  other.caption = "Save image";
  MemoryDesktop::DialogSetup foreign = Dialog("secret.txt");
  foreign.process = 999;
  RunCases({
      {{.name = "three of one caption, then one of another",
        .method = "all",
        .dialogs = {{Opens::Now, 0, Dialog("News.htm")},
                    {Opens::AfterSavePress, 300, Dialog("News.htm")},
                    {Opens::AfterSavePress, 300, Dialog("")},
                    {Opens::AfterSavePress, 0, other}}},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "News.htm") +  //
           Refound() + Types(1) + Press(kQuick + "News_1.htm") +                            //
           Refound() + Name("News_htm") + Types(1) + Press(kQuick + "News_2.htm") +         //
           Sleeps(200, 7),
       {"News.htm", "News_1.htm", "News_2.htm"}, Day("News, News_1, News_2")},
      {{.name = "the first wait is three time-outs, polled every 500 ms", .method = "all"},
       JobEnd::TimedOut, [] {
         Lines lines;
         for (int i = 0; i < 7; ++i) lines = lines + Sleeps(100, 1) + Sleeps(400, 1);
         return lines;
       }(),
       {}, ""},
      {{.name = "older browser: no nudge, one time-out, 100 ms polls", .operaVersion = 8, .method = "all",
        .dialogs = {{Opens::Now, 0, OlderDialog("")}, {Opens::AfterSavePress, 100, OlderDialog("")}}},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(200, 2) + Name("News") + Types(1) + Press(kQuick + "News.html") +  //
           Sleeps(200, 2) + Name("News_html") + Types(1) + Press(kQuick + "News_1.html") + Sleeps(200, 7),
       {"News.html", "News_1.html"}, Day("News, News_1")},
      {{.name = "a dialog of the same caption from another program is not touched", .method = "all",
        .dialogs = {{Opens::Now, 0, Dialog("News.htm")}, {Opens::AfterSavePress, 0, foreign}}},
       JobEnd::TimedOut, Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "News.htm") + Sleeps(200, 7),
       {"News.htm"}, Day("News")},
      {{.name = "a dialog still open after its Save is not saved again", .method = "all",
        .dialogs = {{Opens::Now, 0, [] {
                      MemoryDesktop::DialogSetup refusing = Dialog("News.htm");
                      refusing.closesOnSave = false;
                      return refusing;
                    }()}}},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "News.htm") + kNoSavedFile +
           Sleeps(200, 7),
       {}, ""},
      {{.name = "the text names every save", .method = "all", .text = "T",
        .dialogs = {{Opens::Now, 0, Dialog("News.htm")}, {Opens::AfterSavePress, 0, Dialog("")}}},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "T.html") +  //
           Refound() + Name("T_html") + Types(1) + Press(kQuick + "T_1.html") + Sleeps(200, 7),
       {"T.html", "T_1.html"}, Day("T, T_1")},
  });
}

TEST(SaveJob, NoDialogNoBrowserAndTheParentCheck) {
  RunCases({
      {{.name = "a dialog that never comes: silent end after the time-out"},
       JobEnd::TimedOut, Sleeps(100, 11), {}, ""},
      {{.name = "TimeOut 0: one poll", .timeOut = 0}, JobEnd::TimedOut, Sleeps(100, 1), {}, ""},
      {{.name = "the tick count wraps during the wait", .clockStart = 0xFFFFFFFFu - 250},
       JobEnd::TimedOut, Sleeps(100, 11), {}, ""},
      {{.name = "the dialog comes late across the wrap", .dialogs = {{Opens::AfterDelay, 900, Dialog("")}},
        .clockStart = 0xFFFFFFFFu - 250},
       JobEnd::Done, Sleeps(100, 9) + Name("News") + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "no browser window", .browser = false}, JobEnd::Stopped, {}, {}, ""},
      {{.name = "CheckParent on, the browser did not start us", .browserProcess = 999,
        .dialogs = {{Opens::Now, 0, Dialog("")}}},
       JobEnd::Stopped, {}, {}, ""},
      {{.name = "CheckParent off: any browser window", .checkParent = false, .browserProcess = 999,
        .dialogs = {{Opens::Now, 0, Dialog("")}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
  });
}

TEST(SaveJob, NoBrowserWindowStopsWithTheMessage) {
  SaveJobRun run({.name = "no browser", .browser = false});
  const JobOutcome outcome = run.Run();
  EXPECT_EQ(outcome.end, JobEnd::Stopped);
  EXPECT_EQ(outcome.message, "The window of Opera is not found!");
}

TEST(SaveJob, AForegroundDialogOfAnotherProcessIsNeverTypedInto) {
  MemoryDesktop::DialogSetup foreign = Dialog("secret.txt");
  foreign.process = 999;
  foreign.caption = "Save as";
  RunCases({
      {{.name = "alone: the wait runs out", .dialogs = {{Opens::Now, 0, foreign}}}, JobEnd::TimedOut, Sleeps(100, 11), {}, ""},
      {{.name = "the browser's dialog comes after it",
        .dialogs = {{Opens::Now, 0, foreign}, {Opens::AfterDelay, 300, Dialog("")}}},
       JobEnd::Done, Sleeps(100, 3) + Name("News") + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
  });
  SaveJobRun run({.name = "foreign", .dialogs = {{Opens::Now, 0, foreign}}});
  const WindowId dialog = run.world.desktop.Foreground();
  run.Run();
  EXPECT_TRUE(run.world.desktop.IsOpen(dialog));
  EXPECT_EQ(run.world.desktop.TextOf(run.world.desktop.ControlOf(dialog, MemoryDesktop::kNameBoxId)), "secret.txt");
  EXPECT_TRUE(run.world.desktop.Saves().empty());
}

TEST(SaveJob, NamesFromTheEdgeCases) {
  const auto plan = [](const std::string& proposed) { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog(proposed)}}; };
  RunCases({
      {{.name = "proposed the default extension", .dialogs = plan(".htm")},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "News.html"), {"News.html"}, Day("News")},
      {{.name = "proposed another extension", .dialogs = plan("Page.mht")},
       JobEnd::Done, Sleeps(100, 1) + Name("Page") + Types(1) + Press(kQuick + "Page.html"), {"Page.html"}, Day("News")},
      {{.name = "proposed a media name", .dialogs = plan("pic.png")},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "pic.png"), {"pic.png"}, Day("News")},
      {{.name = "the address's .jpg wins", .url = "http://site.com/pic.jpg", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "News.jpg"), {"News.jpg"}, Day("News")},
      {{.name = "a text name with dots", .text = "my.page.v2", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "my.page.v2.html"),
       {"my.page.v2.html"}, Day("News")},
      {{.name = "a page name with dots", .title = "www.site.com", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("www_site_com") + Types(1) + Press(kQuick + "www.site.com.html"),
       {"www.site.com.html"}, Day("www.site.com")},
      {{.name = "a title with \" - Opera\" twice", .title = "A - Opera news", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("A - Opera news") + Types(1) + Press(kQuick + "A - Opera news.html"),
       {"A - Opera news.html"}, Day("A - Opera news")},
      {{.name = "percent escapes: a blank, and never a separator", .title = "Hello%20World%2Fpart%5Cx",
        .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("Hello World_part_x") + Types(1) + Press(kQuick + "Hello World_part_x.html"),
       {"Hello World_part_x.html"}, Day("Hello World/part\\x")},
      {{.name = "a title that sanitises to nothing", .title = " ._. ", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("untitled") + Types(1) + Press(kQuick + "untitled.html"),
       {"untitled.html"}, Day("untitled")},
      {{.name = "an empty title", .title = "", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("untitled") + Types(1) + Press(kQuick + "untitled.html"),
       {"untitled.html"}, Day("untitled")},
      {{.name = "a device name", .title = "CON", .dialogs = plan("")},
       JobEnd::Done, Sleeps(100, 1) + Name("CON-") + Types(1) + Press(kQuick + "CON-.html"), {"CON-.html"}, Day("CON")},
      {{.name = "a proposed device name", .dialogs = plan("aux.html")},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "aux-.html"), {"aux-.html"}, Day("News")},
      {{.name = "a name taken: made unique", .dialogs = plan("Taken.html"), .existing = {"Taken.html"}},
       JobEnd::Done, Sleeps(100, 1) + Types(1) + Press(kQuick + "Taken_1.html"), {"Taken.html", "Taken_1.html"},
       Day("News")},
  });
}

// Every letter of a title reaches the name typed, the file and the history title, in any
// script; an escaped run reads as UTF-8, or in the ANSI code page (here 1252) when it is none.
TEST(SaveJob, TitlesInAnyScriptKeepTheirLetters) {
  const std::string chinese = "\xE6\x96\xB0\xE9\x97\xBB \xE4\xBB\x8A\xE6\x97\xA5";  // 新闻 今日
  const std::string russian = "Новости дня — обзор";
  const std::string emoji = "Deals \xF0\x9F\x94\xA5 today";
  const std::string escapedName = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
  const struct {
    const char* name;
    std::string title;
    std::string file;  // and the history title
  } cases[] = {
      {"Chinese", chinese, chinese},
      {"Cyrillic with a dash outside 1252", russian, russian},
      {"an emoji", emoji, emoji},
      {"an escaped UTF-8 run", "%E4%B8%AD%E6%96%87", escapedName},
      {"an escaped ANSI run", "Caf%E9", "Caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJobRun run({.name = c.name, .title = c.title, .dialogs = {{Opens::Now, 0, Dialog("")}}});
    EXPECT_EQ(run.Run().end, JobEnd::Done);
    EXPECT_EQ(run.world.transcript.Lines(), Sleeps(100, 1) + Name(c.file) + Types(1) + Press(kQuick + c.file + ".html"))
        << run.world.Describe();
    EXPECT_EQ(run.Files(), std::vector<std::string>{c.file + ".html"});
    EXPECT_EQ(HistoryTitle(run.codepage, " " + c.title + "_"), c.file);
  }
}

TEST(SaveJob, DescriptionLineAfterASingleSave) {
  SaveJobRun run({.name = "description", .description = true, .dialogs = {{Opens::Now, 0, Dialog("a b.html")}}});
  EXPECT_EQ(run.Run().end, JobEnd::Done);
  EXPECT_EQ(run.Read(kQuick + "descript.ion"), "\"a b.html\" http://www.site.com/page\r\n");
}

// A browser that stops answering, or that saves nothing where it was told: nothing is recorded,
// history page and descript.ion alike (Description is on in every row).
struct UnsavedCase {
  Scenario s;
  JobEnd end;
  Lines transcript;
  std::optional<uint32_t> endsAt;  // the clock when the job has ended (it starts at 1000)
  std::vector<std::string> files;  // below C:\Saved
  std::string history = "";
};

void RunUnsavedCases(const std::vector<UnsavedCase>& cases) {
  for (const UnsavedCase& c : cases) {
    SCOPED_TRACE(c.s.name);
    Scenario s = c.s;
    s.description = true;
    SaveJobRun run(s);
    const JobOutcome outcome = run.Run();
    EXPECT_EQ(outcome.end, c.end) << outcome.message;
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    if (c.endsAt) {
      EXPECT_EQ(run.world.clock.TickCount(), *c.endsAt);
    }
    EXPECT_EQ(run.Files(), c.files);
    EXPECT_EQ(run.History(), c.history);
  }
}

MemoryDesktop::DialogSetup Hanging(MemoryDesktop::Hang hang, int at = 1, const std::string& proposed = "") {
  MemoryDesktop::DialogSetup setup = Dialog(proposed);
  setup.hang = hang;
  setup.hangAt = at;
  return setup;
}

MemoryDesktop::DialogSetup WritingNothing(const std::string& proposed = "") {
  MemoryDesktop::DialogSetup setup = Dialog(proposed);
  setup.writesOnSave = false;
  return setup;
}

// The dialog is taken after the first poll, at 1100; the messages that name and type the save
// share the second after that. The Save press, at 1200, has a second of its own, and a press
// left unanswered is a save that may still come: the file is looked for another second.
TEST(SaveJob, ADialogThatStopsAnsweringEndsTheJobAtItsDeadlineWithNothingRecorded) {
  using Hang = MemoryDesktop::Hang;
  const Lines typed = Sleeps(100, 1) + Name("News") + Types(1);
  const std::string path = "name \"" + kQuick + "News.html\"";
  RunUnsavedCases({
      {{.name = "the name box never answers WM_GETTEXT", .dialogs = {{Opens::Now, 0, Hanging(Hang::ReadName)}}},
       JobEnd::TimedOut, Sleeps(100, 1) + Lines{"hang read name"}, 2100, {}},
      {{.name = "nor WM_SETTEXT with the page name", .dialogs = {{Opens::Now, 0, Hanging(Hang::SetName)}}},
       JobEnd::TimedOut, Sleeps(100, 1) + Lines{"hang name \"News\""}, 2100, {}},
      {{.name = "the type box never answers CB_SETCURSEL", .dialogs = {{Opens::Now, 0, Hanging(Hang::SelectType)}}},
       JobEnd::TimedOut, Sleeps(100, 1) + Name("News") + Lines{"hang select 0"}, 2100, {}},
      {{.name = "the name box never answers the re-read", .dialogs = {{Opens::Now, 0, Hanging(Hang::ReadName, 2, "a.htm")}}},
       JobEnd::TimedOut, Sleeps(100, 1) + Types(1) + Lines{"hang read name"}, 2100, {}},
      {{.name = "nor WM_SETTEXT with the path", .dialogs = {{Opens::Now, 0, Hanging(Hang::SetName, 2)}}},
       JobEnd::TimedOut, typed + Lines{"hang " + path}, 2100, {}},
      {{.name = "the Save press never returns", .dialogs = {{Opens::Now, 0, Hanging(Hang::PressSave)}}},
       JobEnd::TimedOut, typed + Lines{path, "sleep 100", "hang press Save"} + kNoSavedFile, 3300, {}},
      {{.name = "the browser's own box about a path it refuses holds the press", .path = "Out/Sub",
        .dialogs = {{Opens::Now, 0, Hanging(Hang::PressSave)}}},
       JobEnd::TimedOut,
       typed + Lines{"name \"" + kQuick + "Out/Sub\\News.html\"", "sleep 100", "hang press Save"} + kNoSavedFile,
       3300, {"Out\\", "Out\\Sub\\"}},
      {{.name = "TimeOut 4: four seconds for the press, four for its file", .timeOut = 4,
        .dialogs = {{Opens::Now, 0, Hanging(Hang::PressSave)}}},
       JobEnd::TimedOut, typed + Lines{path, "sleep 100", "hang press Save"} + Sleeps(100, 41), 9300, {}},
      {{.name = "method all: the saves before the hung dialog stay recorded", .method = "all",
        .dialogs = {{Opens::Now, 0, Dialog("a.html")}, {Opens::AfterSavePress, 0, Hanging(Hang::PressSave, 1, "b.html")}}},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "a.html") + Refound() + Types(1) +
           Lines{"name \"" + kQuick + "b.html\"", "sleep 100", "hang press Save"} + kNoSavedFile,
       std::nullopt, {"a.html"}, Day("a")},
  });
}

MemoryDesktop::DialogSetup AnsweringLate(uint32_t answerMs, const std::string& proposed = "", bool writes = true) {
  MemoryDesktop::DialogSetup setup = Dialog(proposed);
  setup.pressAnswerMs = answerMs;
  setup.writesOnSave = writes;
  return setup;
}

// A browser that writes the page (or asks something) while it handles the Save press answers
// the press late: the save is recorded when its file is there within the time-out after the
// press's own bound, as for a press answered at once; nothing more is sent to that dialog.
TEST(SaveJob, APressAnsweredLateIsRecordedWhenItsFileCame) {
  const Lines typed = Sleeps(100, 1) + Name("News") + Types(1) + Press(kQuick + "News.html");
  const Lines allTyped =
      Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "a.html");
  RunUnsavedCases({
      {{.name = "answered after 1.5 time-outs, the file written", .description = true,
        .dialogs = {{Opens::Now, 0, AnsweringLate(1500)}}},
       JobEnd::TimedOut, typed, 2200, {"News.html", "descript.ion"}, Day("News")},
      {{.name = "answered after 1.5 time-outs, nothing written",
        .dialogs = {{Opens::Now, 0, AnsweringLate(1500, "", false)}}},
       JobEnd::TimedOut, typed + kNoSavedFile, 3300, {}},
      {{.name = "never answered, the file written", .dialogs = {{Opens::Now, 0, AnsweringLate(0xFFFFFFFFu)}}},
       JobEnd::TimedOut, typed, 2200, {"News.html", "descript.ion"}, Day("News")},
      {{.name = "answered within the time-out", .dialogs = {{Opens::Now, 0, AnsweringLate(800)}}},
       JobEnd::Done, typed, 2000, {"News.html", "descript.ion"}, Day("News")},
      {{.name = "method all: recorded, and the next dialog is left alone", .method = "all",
        .dialogs = {{Opens::Now, 0, AnsweringLate(1500, "a.html")}, {Opens::AfterSavePress, 0, Dialog("b.html")}}},
       JobEnd::TimedOut, allTyped, std::nullopt, {"a.html"}, Day("a")},
  });
}

TEST(SaveJob, OnlyAFileTheBrowserWroteIsRecorded) {
  const Lines typed = Sleeps(100, 1) + Name("News") + Types(1);
  RunUnsavedCases({
      {{.name = "the dialog closes with OK and writes nothing", .dialogs = {{Opens::Now, 0, WritingNothing()}}},
       JobEnd::Done, typed + Press(kQuick + "News.html") + kNoSavedFile, 2300, {}},
      {{.name = "a path option naming a file", .path = "C:\\Saved\\blocker", .dialogs = {{Opens::Now, 0, Dialog("")}},
        .existing = {"blocker"}},
       JobEnd::Done, typed + Press(kQuick + "blocker\\News.html") + kNoSavedFile, 2300, {"blocker"}},
      {{.name = "a share that cannot be reached", .path = "\\\\nosuchserver\\share\\Saved",
        .dialogs = {{Opens::Now, 0, Dialog("")}}},
       JobEnd::Done, typed + Press("\\\\nosuchserver\\share\\Saved\\News.html") + kNoSavedFile, 2300, {}},
      {{.name = "older browser: no index page either", .operaVersion = 8, .format = "mht",
        .dialogs = {{Opens::Now, 0, [] {
                      MemoryDesktop::DialogSetup setup = WritingNothing();
                      setup.types = {".htm", ".html", ".txt"};
                      return setup;
                    }()}}},
       JobEnd::Done, Sleeps(100, 1) + Name("News") + Types(2) + Press(kQuick + "News_files\\News.txt") + kNoSavedFile,
       2300, {"News_files\\"}},
      {{.name = "an image", .format = "img", .dialogs = {{Opens::Now, 0, WritingNothing("photo.jpg")}}},
       JobEnd::Done, Sleeps(100, 1) + Types(0) + Press(kQuick + "_Images\\photo.jpg") + kNoSavedFile, 2300,
       {"_Images\\"}},
      {{.name = "method all: each dialog for itself", .method = "all",
        .dialogs = {{Opens::Now, 0, WritingNothing("a.html")}, {Opens::AfterSavePress, 0, Dialog("b.html")}}},
       JobEnd::TimedOut,
       Sleeps(100, 1) + Sleeps(400, 1) + Refound() + Types(1) + Press(kQuick + "a.html") + kNoSavedFile + Refound() +
           Types(1) + Press(kQuick + "b.html") + Sleeps(200, 7),
       std::nullopt, {"b.html"}, Day("b")},
  });
}

// The saved file is looked for at once, then every 100 ms until the time-out has passed.
TEST(WaitForSavedFile, FindsAFileThatComesWithinTheTimeOutAndNoLaterOne) {
  struct LateFileClock : MemoryClock {
    LateFileClock(MemoryFileSystem& files, std::optional<uint32_t> appearsAfter) : fs(files), appearsAt(appearsAfter) {
      if (appearsAt) *appearsAt += TickCount();
    }
    void Sleep(uint32_t ms) override {
      MemoryClock::Sleep(ms);
      if (appearsAt && !IsPast(*appearsAt, TickCount())) fs.AddFile("C:\\S\\a.html", "late");
    }
    MemoryFileSystem& fs;
    std::optional<uint32_t> appearsAt;
  };
  struct WaitCase {
    const char* name;
    std::optional<uint32_t> appearsAfter;  // nothing: never
    bool found;
    uint64_t slept;
  };
  const WaitCase cases[] = {
      {"there at once: no wait", 0, true, 0},
      {"after 250 ms", 250, true, 300},
      {"at the time-out", 1000, true, 1000},
      {"at the last look, just past it", 1100, true, 1100},
      {"too late", 1101, false, 1100},
      {"never", std::nullopt, false, 1100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.AddFolder("C:\\S");
    LateFileClock clock(fs, c.appearsAfter);
    if (c.appearsAfter == 0u) fs.AddFile("C:\\S\\a.html", "at once");
    EXPECT_EQ(WaitForSavedFile(fs, clock, "C:\\S\\a.html", 1000), c.found);
    EXPECT_EQ(clock.Slept(), c.slept);
  }
  // A folder of that name is no saved file.
  MemoryFileSystem fs;
  fs.AddFolder("C:\\S\\a.html");
  MemoryClock clock;
  EXPECT_FALSE(WaitForSavedFile(fs, clock, "C:\\S\\a.html", 300));
}

TEST(SaveJob, NoDescriptionInMethodAll) {
  SaveJobRun run({.name = "all", .description = true, .method = "all", .dialogs = {{Opens::Now, 0, Dialog("a.html")}}});
  EXPECT_EQ(run.Run().end, JobEnd::TimedOut);
  EXPECT_EQ(run.Files(), (std::vector<std::string>{"a.html"}));
  EXPECT_EQ(run.History(), Day("a"));  // method "all" shows the file's name
}

TEST(SaveJob, AHistoryPageThatCannotBeUpgradedStopsTheJob) {
  SaveJobRun run({.name = "old page", .method = "all",
                  .dialogs = {{Opens::Now, 0, Dialog("a.html")}, {Opens::AfterSavePress, 0, Dialog("b.html")}}});
  run.world.fs.AddFile(kQuick + "KembroHistory.html", "an\r\nold\r\npage\r\nwithout\r\nday sections\r\n");
  const JobOutcome outcome = run.Run();
  EXPECT_EQ(outcome.end, JobEnd::Stopped);
  EXPECT_EQ(outcome.message, "Unable to update KembroHistory.html!");
  // The job stops right after the first save: the second dialog is not handled.
  EXPECT_EQ(run.world.desktop.Saves().size(), 1u);
}

TEST(SaveJob, NoHistoryWhenItIsOff) {
  SaveJobRun run({.name = "off", .history = false, .dialogs = {{Opens::Now, 0, Dialog("a.html")}}});
  EXPECT_EQ(run.Run().end, JobEnd::Done);
  EXPECT_EQ(run.Files(), (std::vector<std::string>{"a.html"}));
  EXPECT_EQ(run.History(), "");
}

}  // namespace
}  // namespace kembro
