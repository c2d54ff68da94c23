// The whole save job under file-system faults. Each kind of run starts from folders that
// already hold earlier records, or from a fresh folder; a clean run lists every change the job
// attempts, and then each of those calls is made to fail in its own run (a write also cut
// short half way). No run may lose an earlier history entry or description line, leave a
// partial file where a complete one stood, a work copy of the history of its own, or drop the
// page file without a copy of it. Each ends as the clean run did, unless a record of a file it
// saved could not be written: then it ends with the history's failure message, and it ends so
// only then. New write points in the job join the walk by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "job/save_job.h"
#include "job/save_job_fixture.h"
#include "paths/paths.h"
#include "records/line_list.h"
#include "support/file_tree.h"

namespace kembro {
namespace {

using namespace testing_job;
using Op = MemoryFileSystem::Op;
using Files = std::map<std::string, std::string>;  // full path -> bytes

const std::string kHistory = kQuick + "KembroHistory.html";
const std::string kWork = kQuick + "KembroHistory.html.tmp";
const std::string kPageFile = "C:\\Temp\\page.tmp";
const std::string kPageBytes = "<html>the page as the browser wrote it</html>";
const std::string kEarlierLines = "Old.html http://old.example/\r\n\"Older one.html\" http://older.example/\r\n";

// Every file of the file system with its bytes.
Files AllFiles(MemoryFileSystem& fs) {
  Files files;
  for (const std::string& path : ListFiles(fs, "C:\\")) {
    files["C:\\" + path] = fs.ReadWhole("C:\\" + path).value_or("<unreadable>");
  }
  return files;
}

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

bool IsDayOrEntryLine(const std::string& line) {
  return line.rfind("<h2>", 0) == 0 || line.rfind("<tr><td>", 0) == 0 || line.rfind("<td><a href=", 0) == 0 ||
         line == "</td></tr>";
}

// A history page holding two earlier days' entries (the first `count` of its three), written by
// the real writer elsewhere and placed as a file, so that the run's own list of calls starts
// with the run.
std::string EarlierHistoryPage(testing_support::FakeJobHost& host, size_t count = 3) {
  MemoryFileSystem scratch;
  scratch.AddFolder(kQuick + "sub");
  HistoryEnvironment env = host.HistoryNow();
  const std::string folder = kQuick;
  const struct { const char* date; const char* title; const char* file; } entries[] = {
      {"Sunday 20.12.2026", "First earlier", "first.html"},
      {"Monday 21.12.2026", "Second earlier", "second.html"},
      {"Monday 21.12.2026", "Third earlier", "sub\\third.mht"},
  };
  for (const auto& e : std::span(entries).first(count)) {
    env.date = e.date;
    AddHistoryEntry(scratch, env, {e.title, folder + e.file, "http://earlier.example/"}, folder, false);
  }
  const std::string page = scratch.ReadWhole(kHistory).value_or("");
  EXPECT_NE(page.find(entries[count - 1].title), std::string::npos);
  return page;
}

struct Kind {
  const char* name;
  Scenario s;
  std::vector<std::string> descriptionLists;  // folders given an earlier descript.ion
  std::vector<std::string> earlierFiles;      // files of other content, some of the target's name
  JobEnd end;
  bool olderHistoryPage = false;  // the page of an earlier version, upgraded by the run
  bool reverseOrder = false;
  bool freshFolder = false;       // no history page yet
  bool leftWorkCopy = false;      // the work copy of a run that did not finish, one entry short
};

MemoryDesktop::DialogSetup ImageDialog() {
  MemoryDesktop::DialogSetup setup = Dialog("photo.jpg");
  setup.caption = "Save image";
  setup.types = {".jpg"};
  return setup;
}

MemoryDesktop::DialogSetup OlderDialog() {
  MemoryDesktop::DialogSetup setup = Dialog("");
  setup.types = {".htm", ".html", ".txt"};
  return setup;
}

std::vector<Kind> Kinds() {
  const auto html = [] { return std::vector<DialogPlan>{{Opens::Now, 0, Dialog("News.htm", MemoryDesktop::TypeChange::Replace)}}; };
  return {
      {"quick html", {.name = "quick html", .description = true, .dialogs = html()}, {kQuick}, {kQuick + "News.html"},
       JobEnd::Done},
      {"folder with an address",
       {.name = "folder", .description = true, .method = "folder", .path = "Inbox", .dialogs = html()},
       {kQuick}, {kQuick + "News.html"}, JobEnd::Done},
      {"older browser mht with its index page",
       {.name = "older", .operaVersion = 8, .description = true, .format = "mht",
        .dialogs = {{Opens::Now, 0, OlderDialog()}}},
       {kQuick}, {kQuick + "News.html", kQuick + "News_1_files\\News.txt"}, JobEnd::Done},
      {"an image",
       {.name = "img", .description = true, .format = "img", .path = "Cats", .dialogs = {{Opens::Now, 0, ImageDialog()}}},
       {kQuick + "_Images\\"}, {kQuick + "_Images\\photo.jpg"}, JobEnd::Done},
      {"a page file",
       {.name = "phf", .description = true, .format = "phf", .argument = kPageFile}, {kQuick}, {kQuick + "News.html"},
       JobEnd::Done},
      {"a png", {.name = "png", .description = true, .format = "png"}, {kQuick}, {kQuick + "News.png"}, JobEnd::Done},
      {"a chm", {.name = "chm", .description = true, .format = "chm", .dialogs = html()}, {kQuick},
       {kQuick + "News.chm"}, JobEnd::Done},
      {"method all with three dialogs",
       {.name = "all", .description = true, .method = "all",
        .dialogs = {{Opens::Now, 0, Dialog("News.htm")},
                    {Opens::AfterSavePress, 300, Dialog("News.htm")},
                    {Opens::AfterSavePress, 300, Dialog("")}}},
       {kQuick}, {kQuick + "News.htm"}, JobEnd::TimedOut, false, true},
      {"quick html upgrading an earlier version's history page",
       {.name = "upgrade", .description = true, .dialogs = html()}, {kQuick}, {kQuick + "News.html"}, JobEnd::Done,
       true},
      {"quick html into a fresh folder", {.name = "fresh", .description = true, .dialogs = html()}, {}, {},
       JobEnd::Done, false, false, true},
      {"a page file into a fresh folder",
       {.name = "fresh phf", .description = true, .format = "phf", .argument = kPageFile}, {}, {}, JobEnd::Done, false,
       false, true},
      {"quick html beside the work copy of a run that did not finish",
       {.name = "work copy", .description = true, .dialogs = html()}, {kQuick}, {}, JobEnd::Done, false, false, false,
       true},
  };
}

// One run of a kind, with its earlier records in place.
struct FaultRun {
  explicit FaultRun(const Kind& kind) : job(kind.s) {
    MemoryFileSystem& fs = job.world.fs;
    std::string page = EarlierHistoryPage(job.host);
    if (kind.olderHistoryPage) {
      const size_t marker = page.find(kHistoryMarker);
      page.replace(marker, std::string(kHistoryMarker).size(), "Kembro history ver 2.3");
    }
    if (!kind.freshFolder) fs.AddFile(kHistory, page);
    if (kind.leftWorkCopy) fs.AddFile(kWork, EarlierHistoryPage(job.host, 2));
    job.settings.ReverseOrder = kind.reverseOrder;
    for (const std::string& folder : kind.descriptionLists) {
      fs.AddFile(folder + "descript.ion", kEarlierLines, attr::Hidden);
    }
    for (const std::string& file : kind.earlierFiles) fs.AddFile(file, "earlier content of " + file);
    if (kind.s.format == "phf") fs.AddFile(kPageFile, kPageBytes);
    before = AllFiles(fs);
  }
  JobOutcome Go() { return job.Run(); }
  // A file's bytes before the run; "" when it was not there.
  std::string Before(const std::string& path) const {
    const auto at = before.find(path);
    return at == before.end() ? std::string() : at->second;
  }

  SaveJobRun job;
  Files before;
};

struct Fault {
  MemoryFileSystem::Attempt at;
  bool partial;  // a write cut short after half its bytes
  std::string Describe() const {
    return std::string(partial ? "partial " : "fail ") + MemoryFileSystem::OpName(at.op) + " \"" + at.path + "\" #" +
           std::to_string(at.occurrence);
  }
};

// What must hold after any run of the kind, faulted or not; `workCopyDeleteFailed` when the
// fault was the delete of the history's work copy, which then has to stay.
void CheckNothingLost(const Kind& kind, FaultRun& run, bool workCopyDeleteFailed = false) {
  MemoryFileSystem& fs = run.job.world.fs;
  const Files after = AllFiles(fs);
  for (const auto& [path, old] : run.before) {
    SCOPED_TRACE(path);
    const auto now = after.find(path);
    if (path == kPageFile) {
      // Kept, unless a complete copy of it stands where the clean run put one.
      if (now != after.end()) {
        EXPECT_EQ(now->second, kPageBytes);
      } else {
        bool copied = false;
        for (const auto& [p, bytes] : after) copied = copied || (bytes == kPageBytes && p != kPageFile);
        EXPECT_TRUE(copied) << "the page file is gone without a copy";
      }
      continue;
    }
    // The work copy of a run that did not finish may go: its rows are in the page.
    if (path == kWork && now == after.end()) {
      ASSERT_NE(after.find(kHistory), after.end());
      const std::vector<std::string> page = SplitLines(after.at(kHistory));
      for (const std::string& line : SplitLines(old)) {
        if (IsDayOrEntryLine(line)) {
          EXPECT_GE(Count(page, line), Count(SplitLines(old), line)) << line;
        }
      }
      continue;
    }
    ASSERT_NE(now, after.end()) << "an earlier file is gone";
    const std::vector<std::string> oldLines = SplitLines(old);
    const std::vector<std::string> newLines = SplitLines(now->second);
    if (path == kHistory || path == kWork) {
      // Every earlier day heading and entry row line is still there as often as before, and
      // the page is whole.
      for (const std::string& line : oldLines) {
        if (!IsDayOrEntryLine(line)) continue;
        EXPECT_GE(Count(newLines, line), Count(oldLines, line)) << "history line lost: " << line;
      }
      ASSERT_FALSE(newLines.empty());
      EXPECT_EQ(newLines.back(), kHistoryClosingLine) << "the history page is cut short";
    } else if (FileNamePart(path) == "descript.ion") {
      // The earlier lines byte for byte, then whole lines of this run only.
      ASSERT_EQ(now->second.substr(0, old.size()), old) << "description lines lost";
      const std::string added = now->second.substr(old.size());
      for (const std::string& line : SplitLines(added)) {
        EXPECT_NE(line.find(" " + kind.s.url), std::string::npos) << "a partial description line: " << line;
      }
      EXPECT_TRUE(added.empty() || (added.size() >= 2 && added.compare(added.size() - 2, 2, "\r\n") == 0));
    } else {
      // No run has a reason to touch another file of the folder.
      EXPECT_EQ(now->second, old) << "an earlier file was changed";
    }
  }
  for (const auto& entry : after) {
    EXPECT_EQ(entry.first.find(".~tmp"), std::string::npos) << "a temporary file stayed: " << entry.first;
  }
  // A work copy that stays is the one that stood before, untouched.
  if (after.count(kWork) != 0 && !workCopyDeleteFailed) {
    EXPECT_TRUE(after.at(kWork) == run.Before(kWork)) << "the run left a work copy of its own";
  }
}

// The lines a run added to a record file: those of `now` beyond the count of each in `before`.
std::vector<std::string> AddedLines(const std::string& before, const std::string& now) {
  const std::vector<std::string> old = SplitLines(before);
  std::map<std::string, size_t> seen;
  std::vector<std::string> added;
  for (const std::string& line : SplitLines(now)) {
    if (++seen[line] > Count(old, line)) added.push_back(line);
  }
  return added;
}

// The saved file a history row's link line names, as a path.
std::string LinkedFile(const std::string& line) {
  const size_t from = line.find('"') + 1;
  std::string link = line.substr(from, line.find('"', from) - from);
  std::replace(link.begin(), link.end(), '/', '\\');
  return kQuick + link;
}

// The file a description line of the list at `list` names, as a path.
std::string DescribedFile(const std::string& list, const std::string& line) {
  const std::string name = line[0] == '"' ? line.substr(1, line.find('"', 1) - 1) : line.substr(0, line.find(' '));
  return FolderPart(list) + name;
}

// Told or recorded: every history row and description line the clean run wrote for a file that
// this run saved too (whole, as the clean run did) is in this run's records, unless the run ended with the history's failure
// message; and it ends so only when one of them is missing.
void CheckToldOrRecorded(FaultRun& clean, FaultRun& run, const JobOutcome& outcome) {
  MemoryFileSystem& fs = run.job.world.fs;
  MemoryFileSystem& cleanFs = clean.job.world.fs;
  std::vector<std::string> missing;
  const auto look = [&](const std::string& record, const std::string& file, const std::string& line) {
    const std::vector<std::string> lines = SplitLines(fs.ReadWhole(record).value_or(""));
    const bool saved = !run.before.count(file) && fs.IsFile(file) && fs.ReadWhole(file) == cleanFs.ReadWhole(file);
    if (saved && Count(lines, line) <= Count(SplitLines(run.Before(record)), line)) {
      missing.push_back(record + ": " + line);
    }
  };
  for (const std::string& line : AddedLines(clean.Before(kHistory), cleanFs.ReadWhole(kHistory).value_or(""))) {
    if (line.rfind("<td><a href=\"", 0) == 0) look(kHistory, LinkedFile(line), line);
  }
  for (const auto& [path, bytes] : AllFiles(cleanFs)) {
    if (FileNamePart(path) != "descript.ion") continue;
    for (const std::string& line : AddedLines(clean.Before(path), bytes)) look(path, DescribedFile(path, line), line);
  }
  const bool told = outcome.end == JobEnd::Stopped && outcome.message == kHistoryUpgradeFailedText;
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_EQ(told, !missing.empty()) << "records missing:" << list;
}

// A run records only a saved file that is there, whether the job wrote it (a snapshot, a copied
// page file) or the browser did (a save whose write failed is no save): each history row this
// run added names one.
void CheckHistoryRowsNameSavedFiles(FaultRun& run) {
  MemoryFileSystem& fs = run.job.world.fs;
  const std::vector<std::string> oldPage = SplitLines(run.Before(kHistory));
  const std::vector<std::string> newPage = SplitLines(fs.ReadWhole(kHistory).value_or(""));
  for (const std::string& line : newPage) {
    if (line.rfind("<td><a href=\"", 0) != 0 || Count(oldPage, line) >= Count(newPage, line)) continue;
    const size_t from = line.find('"') + 1;
    std::string link = line.substr(from, line.find('"', from) - from);
    std::replace(link.begin(), link.end(), '/', '\\');
    EXPECT_TRUE(fs.IsFile(kQuick + link)) << "recorded without its file: " << line;
  }
}

// Where the job writes the saved file itself (a snapshot, a copied page file), each description
// line this run added names it too.
void CheckDescriptionLinesNameWrittenFiles(FaultRun& run) {
  MemoryFileSystem& fs = run.job.world.fs;
  const std::string list = kQuick + "descript.ion";
  const std::string added = fs.ReadWhole(list).value_or("").substr(run.Before(list).size());
  for (const std::string& line : SplitLines(added)) {
    const std::string name = line[0] == '"' ? line.substr(1, line.find('"', 1) - 1) : line.substr(0, line.find(' '));
    EXPECT_TRUE(fs.IsFile(kQuick + name)) << "described without its file: " << line;
  }
}

TEST(FaultWalk, EveryChangeOfEveryKindOfRunFailsWithoutLoss) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    FaultRun clean(kind);
    const JobOutcome cleanOutcome = clean.Go();
    ASSERT_EQ(cleanOutcome.end, kind.end) << cleanOutcome.message << "\n" << clean.job.world.Describe();
    CheckNothingLost(kind, clean);
    if (kind.olderHistoryPage) {
      const std::vector<std::string> upgraded = SplitLines(clean.job.world.fs.ReadWhole(kHistory).value_or(""));
      ASSERT_GT(upgraded.size(), 4u);
      EXPECT_NE(upgraded[4].find(kHistoryMarker), std::string::npos) << "the clean run did not upgrade the page";
    }
    const std::vector<MemoryFileSystem::Attempt> attempts = clean.job.world.fs.Attempts();
    ASSERT_FALSE(attempts.empty());
    if (kind.s.format == "png") {
      // The picture goes through the file system's stream, so the walk meets its every call.
      for (const Op op : {Op::CreateFresh, Op::WriteWhole, Op::MoveReplacing}) {
        EXPECT_TRUE(std::any_of(attempts.begin(), attempts.end(), [op](const MemoryFileSystem::Attempt& a) {
          return a.op == op && a.path == kQuick + "News_1.png.~tmp";
        })) << "no " << MemoryFileSystem::OpName(op) << " of the picture's temporary file";
      }
    }

    for (size_t i = 0; i < attempts.size(); ++i) {
      for (const bool partial : {false, true}) {
        if (partial && attempts[i].op != Op::WriteWhole) continue;
        const Fault fault{attempts[i], partial};
        SCOPED_TRACE(fault.Describe());
        FaultRun run(kind);
        MemoryFileSystem& fs = run.job.world.fs;
        if (partial) {
          fs.FailWriteAfter(fault.at.path, fault.at.bytes / 2, fault.at.occurrence);
        } else {
          fs.FailOnce(fault.at.op, fault.at.path, fault.at.occurrence);
        }
        const JobOutcome outcome = run.Go();
        if (outcome.end != JobEnd::Stopped) {
          EXPECT_EQ(outcome.end, kind.end) << outcome.message << "\n" << run.job.world.Describe();
        }
        CheckToldOrRecorded(clean, run, outcome);
        // The same calls led up to the fault, and it met the call it was aimed at.
        const auto& made = fs.Attempts();
        ASSERT_GT(made.size(), i);
        for (size_t k = 0; k <= i; ++k) {
          EXPECT_EQ(MemoryFileSystem::OpName(made[k].op) + (" " + made[k].path),
                    MemoryFileSystem::OpName(attempts[k].op) + (" " + attempts[k].path));
        }
        EXPECT_EQ(fs.PendingFailures(), 0u) << "the fault met no call";
        CheckNothingLost(kind, run, !partial && fault.at.op == Op::Delete && fault.at.path == kWork);
        CheckHistoryRowsNameSavedFiles(run);
        if (kind.s.format == "png" || kind.s.format == "phf") CheckDescriptionLinesNameWrittenFiles(run);
      }
    }
  }
}

}  // namespace
}  // namespace kembro
