// Conversions inside whole save jobs on the in-memory world: the driver saves into a staging
// folder while the converter is set, the after-save steps convert and record the document
// (or, when none came, the staged page), and the title and names change as they should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/save_job.h"
#include "job/save_job_fixture.h"

namespace kembro {
namespace {

using namespace testing_job;

Lines Settled() { return Sleeps(100, 2); }
Lines Converter(const std::string& converter, const std::string& staging, const std::string& project) {
  return {"run \"C:\\Kembro\\" + converter + "\" " + (converter == "isiloxc.exe" ? std::string("-x ") : "") +
              "\"" + staging + "\\" + project + "\" show 0"};
}
Lines Removed(const std::string& staging) { return {"remove tree " + staging}; }

struct Case {
  Scenario s;
  bool converterWrites = true;
  Lines transcript;
  std::vector<std::string> files;  // below C:\Saved, the history page left out
  std::string history;             // day and titles
  std::vector<std::string> linked; // each occurs in the history page
  std::string description;         // descript.ion of C:\Saved, "" when none
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.name);
    SaveJobRun run(c.s);
    if (!c.converterWrites) run.converterRun.SetConverter(nullptr);
    const JobOutcome outcome = run.Run();
    EXPECT_NE(outcome.end, JobEnd::Stopped) << outcome.message;
    EXPECT_EQ(run.world.transcript.Lines(), c.transcript) << run.world.Describe();
    EXPECT_EQ(run.Files(), c.files);
    EXPECT_EQ(run.History(), c.history);
    const std::string page = run.Read(kQuick + "KembroHistory.html");
    for (const std::string& link : c.linked) EXPECT_NE(page.find(link), std::string::npos) << link << "\n" << page;
    if (!c.description.empty()) {
      EXPECT_EQ(run.Read(kQuick + "descript.ion"), c.description);
    }
  }
}

std::string Day(const std::string& titles) { return "Tuesday 22.12.2026: " + titles; }
const std::string kStaging = "C:\\Saved\\_temp_";
const std::string kStaged = kStaging + "\\index.htm";

TEST(ConvertInSaveJob, QuickSaves) {
  const auto page = [] { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog("")}}; };
  RunCases({
      {{.name = "chm: the title's quotes become apostrophes in the history too", .description = true,
        .format = "chm", .title = "Say \"Hi\"", .dialogs = page()},
       true,
       Sleeps(100, 1) + Name("Say _Hi") + Types(1) + Press(kStaged) + Settled() + Converter("hhc.exe", kStaging, "default.hhp") +
           Removed(kStaging),
       {"Say _Hi.chm", "descript.ion"}, Day("Say 'Hi'"), {"Say%20_Hi.chm"}, "\"Say _Hi.chm\" http://www.site.com/page\r\n"},
      {{.name = "pdb: the title stays as it was", .format = "pdb", .title = "Say \"Hi\"", .dialogs = page()},
       true,
       Sleeps(100, 1) + Name("Say _Hi") + Types(1) + Press(kStaged) + Settled() + Converter("isiloxc.exe", kStaging, "isiloxc.ixl") +
           Removed(kStaging),
       {"Say _Hi.pdb"}, Day("Say &quot;Hi&quot;"), {"Say%20_Hi.pdb"}, ""},
      {{.name = "the text name names the document, made unique", .format = "chm", .text = "Report",
        .dialogs = page(), .existing = {"Report.chm"}},
       true,
       Sleeps(100, 1) + Name("News") + Types(1) + Press(kStaged) + Settled() + Converter("hhc.exe", kStaging, "default.hhp") +
           Removed(kStaging),
       {"Report.chm", "Report_1.chm"}, Day("News"), {"Report_1.chm"}, ""},
      {{.name = "a staging folder there already: the next name", .format = "chm", .dialogs = page(),
        .existing = {"_temp_\\old.htm"}},
       true,
       Sleeps(100, 1) + Name("News") + Types(1) + Press(kStaging + "1\\index.htm") + Settled() +
           Converter("hhc.exe", kStaging + "1", "default.hhp") + Removed(kStaging + "1"),
       {"News.chm", "_temp_\\", "_temp_\\old.htm"}, Day("News"), {"News.chm"}, ""},
      {{.name = "a converter that writes nothing: the staged page is kept and recorded", .description = true,
        .format = "chm", .dialogs = page()},
       false,
       Sleeps(100, 1) + Name("News") + Types(1) + Press(kStaged) + Settled() + Converter("hhc.exe", kStaging, "default.hhp"),
       {"_temp_\\", "_temp_\\default.hhp", "_temp_\\descript.ion", "_temp_\\index.htm"}, Day("News"),
       {"_temp_/index.htm"}, ""},
      {{.name = "a browser that writes no staged page: the settle wait runs out, nothing is converted or recorded",
        .description = true, .format = "chm", .dialogs = {{Opens::Now, 0, [] {
                                                              MemoryDesktop::DialogSetup setup = Dialog("");
                                                              setup.writesOnSave = false;
                                                              return setup;
                                                            }()}}},
       true,
       Sleeps(100, 1) + Name("News") + Types(1) + Press(kStaged) + Sleeps(100, 31) + Sleeps(100, 1),
       {}, "", {}, ""},
  });
}

TEST(ConvertInSaveJob, MethodAllConvertsPagesUntilTheFirstOtherFile) {
  Scenario s{.name = "page, image, page", .format = "chm", .method = "all",
             .dialogs = {{Opens::Now, 0, Dialog("page.html")},
                         {Opens::AfterSavePress, 0, Dialog("pic.jpg")},
                         {Opens::AfterSavePress, 0, Dialog("other.html")}}};
  SaveJobRun run(s);
  run.Run();
  std::vector<std::string> saved;
  for (const auto& save : run.world.desktop.Saves()) saved.push_back(save.path);
  EXPECT_EQ(saved, (Lines{kStaged, kQuick + "pic.jpg", kQuick + "other.html"}));
  EXPECT_EQ(run.Files(), (Lines{"other.html", "page.chm", "pic.jpg"}));
  EXPECT_EQ(run.converterRun.Runs(), Lines{"\"C:\\Kembro\\hhc.exe\" \"C:\\Saved\\_temp_\\default.hhp\""});
}

}  // namespace
}  // namespace kembro
