// The index of saved pages end to end: the real Kembro.exe saves through the stand-in browser
// or runs its "/index" command over a history page, and the test then opens KembroIndex.db
// itself, read-only, with Kembro's word tokenizer, and looks each page up by a word of its text
// or of its title.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/index_view.h"
#include "lib/kembro_box.h"
#include "lib/saved_history.h"
#include "lib/standin.h"
#include "lib/table_rows.h"
#include "platform/win32/file_system_win32.h"

namespace kembro::e2e {
namespace {


constexpr DWORD kPollMs = 20;
constexpr int kIndexed = 1, kNoText = 2, kMissing = 3, kPending = 0;

// A program folder whose Kembro.ini names the quick-save folder "Saved\", with a short time-out.
struct IndexFolder {
  explicit IndexFolder(const std::string& name) : folder(name) {
    folder.Write("Kembro.ini", Ini({"QuickSaveDir=" + folder.path() + "Saved", "TimeOut=1"}));
  }
  std::string Quick() const { return folder.path() + "Saved\\"; }
  std::string Database() const { return Quick() + "KembroIndex.db"; }
  std::optional<IndexView> View() const {
    std::string error;
    std::optional<IndexView> view = IndexView::Open(Database(), false, &error);
    EXPECT_TRUE(view.has_value()) << error;
    return view;
  }
  ProgramFolder folder;
};

std::optional<int64_t> FileSize(const std::string& path) {
  Win32FileSystem fs;
  const std::optional<uint64_t> size = fs.Exists(path) ? fs.Size(path) : std::nullopt;
  if (!size) return std::nullopt;
  return static_cast<int64_t>(*size);
}

// Runs "Kembro.exe /index" in the folder to its end: its exit code, nothing at the bound. No
// failure box may come.
std::optional<DWORD> RunIndexCommand(const IndexFolder& run) {
  std::optional<Process> kembro = Process::Start("\"" + run.folder.exe() + "\" /index", run.folder.path());
  if (!kembro) return std::nullopt;
  const std::optional<DWORD> code = kembro->WaitExit(kBoundMs);
  EXPECT_EQ(WaitForWindow(kembro->id(), "#32770", "Kembro Error", 0), nullptr) << "a failure box";
  return code;
}

// A quick save of an html page titled `title` through the stand-in, to its end.
void QuickSave(const IndexFolder& run, const std::string& title) {
  const StandInResult result = RunStandIn(
      run.folder, WithDefaults({{"Title", title}, {"Arguments", "/format=html /method=quick"}}, 20000), kBoundMs);
  ASSERT_TRUE(result.started);
  ASSERT_EQ(result.exitCode, std::optional<DWORD>(0)) << Joined(result.log);
  ASSERT_EQ(result.log.back(), "kembro exit 0") << Joined(result.log);
}

// ---------------------------------------------------------------------------------------------
// Each kind of save lands in the index as its history entry shows it: a page the stand-in
// writes, a snapshot, a page file, an image.

struct KindCase {
  const char* name;
  StandInSettings standIn;  // before the defaults: one dialog after 100 ms
  std::string saved;        // the saved file, relative to the quick-save folder
  std::string titleWord;    // a word of the entry's title
  std::string bodyWord;     // a word of the saved file's text; "": none (the title's word is not there)
  int state;
};

std::vector<KindCase> KindCases() {
  const auto page = [](const std::string& title, const std::string& format) {
    return StandInSettings{{"Title", title}, {"Arguments", "/format=" + format + " /method=quick"}};
  };
  return {
      {"html", page("Aardvark html", "html"), "Aardvark html.html", "aardvark", "aardvark", kIndexed},
      {"htm", page("Bison htm", "htm"), "Bison htm.htm", "bison", "bison", kIndexed},
      {"mht", page("Camel mht", "mht"), "Camel mht.mht", "camel", "camel", kIndexed},
      {"txt", page("Dingo txt", "txt"), "Dingo txt.txt", "dingo", "dingo", kIndexed},
      {"a png snapshot: no text, found by its title",
       {{"Title", "Egret snapshot"}, {"Dialogs", "0"}, {"Arguments", "/format=png /method=quick /url=''%U''"}},
       "Egret snapshot.png", "egret", "", kNoText},
      // The page file's text is its own, not its title: each is found where it stands.
      {"a page file: the copy's text",
       {{"Title", "Ferret file"}, {"Start", "pagefile"}, {"Dialogs", "0"},
        {"PageContent", "<html><!-- Kembro settings /method=quick /url=''http://example.com/f.html'' -->"
                        "<body>Gazelle words</body></html>"}},
       "Ferret file.html", "ferret", "gazelle", kIndexed},
      {"an image: no text, found by the title the history gives it",
       {{"Title", "Heron page"}, {"DialogKind", "image"}, {"ImageType", "jpg"}, {"ProposedName", "ibis.jpg"},
        {"Arguments", "/format=img /method=quick /url=''http://example.com/gallery.html''"}},
       "_Images\\ibis.jpg", "heron", "", kNoText},
  };
}

void RunKindCase(const KindCase& row, int rowIndex) {
  IndexFolder run(RowFolderName("index-kind", rowIndex));
  const StandInResult result = RunStandIn(run.folder, WithDefaults(row.standIn, 20000), kBoundMs);
  ASSERT_TRUE(result.started);
  ASSERT_EQ(result.exitCode, std::optional<DWORD>(0)) << Joined(result.log);
  ASSERT_EQ(result.log.back(), "kembro exit 0") << Joined(result.log);
  const std::optional<int64_t> size = FileSize(run.Quick() + row.saved);
  ASSERT_TRUE(size.has_value()) << "not saved: " << row.saved << "\n" << Joined(result.log);

  const std::optional<IndexView> index = run.View();
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IntegrityCheck(), "ok");
  const std::vector<IndexedPageRow> pages = index->Pages();
  ASSERT_EQ(pages.size(), 1u) << index->LastError();
  EXPECT_EQ(pages[0].path, row.saved);
  EXPECT_EQ(pages[0].state, row.state);
  EXPECT_EQ(pages[0].size, size);
  EXPECT_FALSE(pages[0].day.empty());
  EXPECT_EQ(pages[0].time.size(), 8u) << pages[0].time;
  const std::vector<std::string> found = {row.saved};
  EXPECT_EQ(index->Found("title : " + row.titleWord), found) << "title " << pages[0].title;
  if (!row.bodyWord.empty()) {
    EXPECT_EQ(index->Found("body : " + row.bodyWord), found);
  } else {
    EXPECT_EQ(index->Found("body : " + row.titleWord), std::vector<std::string>{});
  }
  EXPECT_FALSE(run.folder.Exists("Saved\\KembroIndex.db-journal"));
}

TEST(IndexOfSavedPages, EachKindOfSaveIsFoundByAWordOfItsTextOrTitle) { RunRows(KindCases(), RunKindCase); }

// ---------------------------------------------------------------------------------------------
// Histories of many saves, and the "/index" command over them.

// Page n of a made history: a file of one of the kinds with text, its own word in its title
// ("ttl<n>") and another in its text ("bdy<n>"); `missing` leaves its file off the disk.
SavedPage NumberedPage(int n, bool missing) {
  char number[8];
  std::snprintf(number, sizeof(number), "%04d", n);
  const std::string body = std::string("bdy") + number;
  const char* kinds[] = {"html", "htm", "mht", "txt"};
  const std::string kind = kinds[n % 4];
  std::string bytes;
  if (kind == "mht") {
    bytes = "MIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n<html><body>" + body + " archived</body></html>\r\n";
  } else if (kind == "txt") {
    bytes = body + " plain\r\n";
  } else {
    bytes = "<html><head><title>t</title></head><body><p>" + body + " page</p></body></html>\r\n";
  }
  SavedPage page{std::string("page") + number + "." + kind, std::string("Entry ttl") + number,
                 std::string("http://example.com/") + number, std::nullopt};
  if (!missing) page.bytes = bytes;
  return page;
}

std::vector<SavedPage> NumberedPages(int count, bool (*missing)(int n)) {
  std::vector<SavedPage> pages;
  for (int n = 0; n < count; ++n) pages.push_back(NumberedPage(n, missing(n)));
  return pages;
}

std::string Word(const char* prefix, int n) {
  char word[16];
  std::snprintf(word, sizeof(word), "%s%04d", prefix, n);
  return word;
}

// The first rows of the index (`rows`, in id order) are the pages in history order, each
// indexed (found by its text's word and its title's) or, when its file is not there, missing
// (found by its title's word only).
void ExpectEveryPageIndexed(const IndexView& index, const std::vector<IndexedPageRow>& rows,
                            const std::vector<SavedPage>& pages, const std::string& quick) {
  ASSERT_GE(rows.size(), pages.size()) << index.LastError();
  const IndexView::Reading reading(index);
  int missing = 0;
  for (size_t n = 0; n < pages.size(); ++n) {
    const SavedPage& page = pages[n];
    SCOPED_TRACE(page.name);
    EXPECT_EQ(rows[n].path, page.name);
    EXPECT_EQ(rows[n].title, page.title);
    EXPECT_EQ(rows[n].address, page.address);
    const std::vector<std::string> found = {page.name};
    EXPECT_EQ(index.Found("title : " + Word("ttl", static_cast<int>(n))), found);
    if (page.bytes) {
      EXPECT_EQ(rows[n].state, kIndexed);
      EXPECT_EQ(rows[n].size, FileSize(quick + page.name));
      EXPECT_EQ(index.Found("body : " + Word("bdy", static_cast<int>(n))), found);
    } else {
      ++missing;
      EXPECT_EQ(rows[n].state, kMissing);
      EXPECT_EQ(rows[n].size, std::nullopt);
      EXPECT_EQ(index.Found("body : " + Word("bdy", static_cast<int>(n))), std::vector<std::string>{});
    }
  }
  std::printf("%zu pages checked, %d of them missing\n", pages.size(), missing);
}

// "/index" over a history of a thousand saves whose every third file is gone: the window shows
// the run and closes itself, and every entry is in the index, each of the missing ones as
// missing.
TEST(IndexOfSavedPages, TheIndexCommandReadsEveryEntryOfTheHistoryAndMarksTheMissingFiles) {
  IndexFolder run("index-command");
  const std::vector<SavedPage> pages = NumberedPages(1000, [](int n) { return n % 3 == 1; });
  ASSERT_TRUE(MakeSavedHistory(run.Quick(), pages));
  EXPECT_EQ(RunIndexCommand(run), std::optional<DWORD>(0));

  const std::optional<IndexView> index = run.View();
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IntegrityCheck(), "ok");
  EXPECT_EQ(index->About("rebuilding"), std::optional<int64_t>(0)) << "the rebuild is not done";
  EXPECT_EQ(index->About("history read"), std::optional<int64_t>(1));
  const std::vector<IndexedPageRow> rows = index->Pages();
  EXPECT_EQ(rows.size(), pages.size()) << index->LastError();
  ExpectEveryPageIndexed(*index, rows, pages, run.Quick());
  EXPECT_FALSE(run.folder.Exists("Saved\\KembroIndex.db-journal"));
  EXPECT_FALSE(run.folder.Exists("Saved\\KembroLock.lck"));
}

// An index of garbage bytes: the next save moves it aside as KembroIndex.bad, byte for byte,
// and makes the index anew from the history, with the new save in it.
TEST(IndexOfSavedPages, ADamagedIndexIsMovedAsideAndMadeAnewFromTheHistoryAtTheNextSave) {
  IndexFolder run("index-damaged");
  std::vector<SavedPage> pages = NumberedPages(3, [](int) { return false; });
  ASSERT_TRUE(MakeSavedHistory(run.Quick(), pages));
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) & 0xFF);
  ASSERT_TRUE(run.folder.Write("Saved\\KembroIndex.db", garbage));

  ASSERT_NO_FATAL_FAILURE(QuickSave(run, "Jackal html"));
  EXPECT_EQ(run.folder.Read("Saved\\KembroIndex.bad"), std::optional<std::string>(garbage));

  const std::optional<IndexView> index = run.View();
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IntegrityCheck(), "ok");
  EXPECT_EQ(index->UserVersion(), 1);
  const std::vector<IndexedPageRow> rows = index->Pages();
  ASSERT_EQ(rows.size(), pages.size() + 1) << index->LastError();
  // The new save is found at once; the old pages by their titles while pending, by their text
  // once read.
  EXPECT_EQ(index->Found("title : jackal"), std::vector<std::string>{"Jackal html.html"});
  const std::optional<IndexedPageRow> saved = PageAt(rows, "Jackal html.html");
  ASSERT_TRUE(saved);
  for (size_t n = 0; n < pages.size(); ++n) {
    SCOPED_TRACE(pages[n].name);
    const std::optional<IndexedPageRow> row = PageAt(rows, pages[n].name);
    ASSERT_TRUE(row);
    EXPECT_EQ(index->Found("title : " + Word("ttl", static_cast<int>(n))), std::vector<std::string>{pages[n].name});
    EXPECT_TRUE(row->state == kPending || row->state == kIndexed) << row->state;
    if (row->state == kIndexed) {
      EXPECT_EQ(index->Found("body : " + Word("bdy", static_cast<int>(n))), std::vector<std::string>{pages[n].name});
    }
  }
  EXPECT_FALSE(run.folder.Exists("Saved\\KembroIndex.db-journal"));
}

// ---------------------------------------------------------------------------------------------
// A run killed while "/index" writes.

// The line of the progress window of `kembro` (its static text), "" while there is none.
std::string ProgressLine(const Process& kembro) {
  HWND window = WaitForWindow(kembro.id(), "KembroIndexProgress", nullptr, 0);
  HWND line = window ? FindWindowExA(window, nullptr, "Static", nullptr) : nullptr;
  return line ? WindowText(line) : std::string();
}

// The pages read so far as the progress line "Indexed N of <total> saved pages" tells them, or
// nothing while it tells something else.
std::optional<int> ReadSoFar(const std::string& line, const std::string& total) {
  const std::string head = "Indexed ", tail = " of " + total + " saved pages";
  if (!line.starts_with(head) || !line.ends_with(tail)) return std::nullopt;
  std::string digits;
  for (char c : line.substr(head.size(), line.size() - head.size() - tail.size())) {
    if (c != ',') digits += c;
  }
  return digits.empty() ? std::nullopt : std::optional<int>(std::stoi(digits));
}

int CountState(const std::vector<IndexedPageRow>& rows, int state) {
  int count = 0;
  for (const IndexedPageRow& row : rows) count += row.state == state ? 1 : 0;
  return count;
}

// "/index" over two thousand saves, killed (TerminateProcess) in the middle of a batch, once
// the window has shown a batch done and while the journal stands beside the index: the
// journal plays the index back to its last batch, undamaged; the next save goes in beside the
// pages still pending, and the next "/index" goes on where the killed one stopped and reads
// them all.
TEST(IndexOfSavedPages, AKillDuringTheIndexCommandLeavesAnIndexThatTheNextRunsFinish) {
  constexpr int kPages = 2000;
  IndexFolder run("index-killed");
  const std::vector<SavedPage> pages = NumberedPages(kPages, [](int) { return false; });
  ASSERT_TRUE(MakeSavedHistory(run.Quick(), pages));

  std::optional<Process> kembro = Process::Start("\"" + run.folder.exe() + "\" /index", run.folder.path());
  ASSERT_TRUE(kembro);
  std::optional<int> shown;
  std::string line;
  for (DWORD start = GetTickCount(); !shown && kembro->Running() && GetTickCount() - start < kBoundMs;
       Sleep(kPollMs)) {
    line = ProgressLine(*kembro);
    shown = ReadSoFar(line, "2,000");
  }
  ASSERT_TRUE(shown) << "no batch shown; the window's last line: \"" << line << "\"";
  ASSERT_GT(*shown, 0);
  ASSERT_LT(*shown, kPages) << "the run ended before it could be killed";
  const std::string journal = run.Database() + "-journal";
  for (DWORD start = GetTickCount(); GetTickCount() - start < kBoundMs; Sleep(1)) {
    if (GetFileAttributesA(journal.c_str()) != INVALID_FILE_ATTRIBUTES || !kembro->Running()) break;
  }
  ASSERT_TRUE(TerminateProcess(kembro->handle(), 9));
  ASSERT_TRUE(kembro->WaitExit(kBoundMs).has_value());
  EXPECT_TRUE(run.folder.Exists("Saved\\KembroIndex.db-journal")) << "killed between two batches";

  // A copy of the index as the kill left it, opened as a writer opens it, plays its journal back.
  {
    ASSERT_TRUE(run.folder.Write("Copy\\keep", ""));
    const std::string copy = run.folder.path() + "Copy\\KembroIndex.db";
    ASSERT_TRUE(CopyFileA(run.Database().c_str(), copy.c_str(), FALSE));
    CopyFileA(journal.c_str(), (copy + "-journal").c_str(), FALSE);
    std::string error;
    const std::optional<IndexView> played = IndexView::Open(copy, true, &error);
    ASSERT_TRUE(played) << error;
    EXPECT_EQ(played->IntegrityCheck(), "ok");
    const std::vector<IndexedPageRow> rows = played->Pages();
    EXPECT_EQ(rows.size(), static_cast<size_t>(kPages)) << played->LastError();
    const int indexed = CountState(rows, kIndexed);
    std::printf("killed after %d shown: %d pages indexed, %d pending\n", *shown, indexed, CountState(rows, kPending));
    EXPECT_GE(indexed, *shown);
    EXPECT_LT(indexed, kPages);
    EXPECT_EQ(indexed + CountState(rows, kPending), kPages) << "a page neither indexed nor pending";
    EXPECT_EQ(played->About("rebuilding"), std::optional<int64_t>(1));
  }

  // The next save: the folder's lock and the index taken over from the killed run.
  ASSERT_NO_FATAL_FAILURE(QuickSave(run, "Kiwi html"));
  const size_t saves = pages.size() + 1;
  {
    const std::optional<IndexView> index = run.View();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->IntegrityCheck(), "ok");
    EXPECT_EQ(index->Pages().size(), saves);
    EXPECT_EQ(index->Found("title : kiwi"), std::vector<std::string>{"Kiwi html.html"});
    EXPECT_FALSE(run.folder.Exists("Saved\\KembroIndex.db-journal"));
  }

  // The next "/index" reads what is left.
  EXPECT_EQ(RunIndexCommand(run), std::optional<DWORD>(0));
  const std::optional<IndexView> index = run.View();
  ASSERT_TRUE(index);
  EXPECT_EQ(index->IntegrityCheck(), "ok");
  EXPECT_EQ(index->About("rebuilding"), std::optional<int64_t>(0));
  const std::vector<IndexedPageRow> rows = index->Pages();
  EXPECT_EQ(rows.size(), saves);
  EXPECT_EQ(CountState(rows, kIndexed), static_cast<int>(saves)) << "pages left unread";
  ExpectEveryPageIndexed(*index, rows, pages, run.Quick());
  EXPECT_EQ(index->Found("body : kiwi"), std::vector<std::string>{"Kiwi html.html"});
}

}  // namespace
}  // namespace kembro::e2e
