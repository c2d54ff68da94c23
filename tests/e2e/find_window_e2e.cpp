// "Kembro.exe /find" shows its Find window: read from outside as a user sees it (texts, places,
// the index's counts), driven with real keys and clicks, over a quick-save folder whose history
// records pages of which some are gone. Screenshots of the window in English and Russian are
// left in the web tests' output folder (KEMBRO_WEB_OUT, a Windows path) for people to look at.
// The same cases run in the ANSI code page 1252 and, with LC_ALL=ru_RU.UTF-8, in 1251.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/page_opener.h"
#include "lib/saved_history.h"
#include "lib/table_rows.h"
#include "lib/window_view.h"
#include "platform/win32/scoped_gdi.h"
#include "snapshot/png_encoder_win32.h"
#include "support/png_reader.h"
#include "ui/find_window_layout.h"
#include "ui/find_window_texts.h"
#include "ui/find_window_win32.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kReactMs = 5000;  // for the window to answer a click or a key

std::string LocaleName() { return "code page " + std::to_string(GetACP()); }

// Six pages, the second and the fifth recorded but gone from the disk.
std::vector<SavedPage> SixPagesTwoGone() {
  std::vector<SavedPage> pages;
  for (int n = 0; n < 6; ++n) {
    const std::string word = "word" + std::to_string(n);
    SavedPage page{"page" + std::to_string(n) + ".html", "Entry " + word, "http://example.com/" + word, std::nullopt};
    if (n % 3 != 1) page.bytes = "<html><body><p>" + word + " text</p></body></html>\r\n";
    pages.push_back(page);
  }
  return pages;
}

// The window's texts in one language, as the table gives them.
std::map<FindControl, std::string> BuiltInTexts(bool english) {
  std::map<FindControl, std::string> texts;
  for (const FindLanguageEntry& entry : FindLanguageTable()) texts[entry.control] = english ? entry.english : entry.russian;
  return texts;
}

// Where the screenshots go: KEMBRO_WEB_OUT, else beside this runner. Ends in "\".
std::string ScreenshotFolder() {
  std::string folder;
  if (const char* out = std::getenv("KEMBRO_WEB_OUT"); out && *out) {
    folder = out;
  } else {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    folder = std::string(self, n);
    folder.erase(folder.find_last_of('\\'));
  }
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

// What the screen shows of the whole window (frame and all) now, as a PNG file at `path`.
bool SaveWindowPicture(HWND window, const std::string& path) {
  RECT frame{};
  if (!GetWindowRect(window, &frame)) return false;
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  ScopedWindowDC screen(nullptr);
  ScopedMemoryDC memory(CreateCompatibleDC(screen.get()));
  ScopedBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  if (!memory || !bitmap) return false;
  {
    ScopedSelection select(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), frame.left, frame.top, SRCCOPY);
  }
  PngEncoder encoder;
  TakeBitmap(encoder, bitmap.get());
  return SaveToFile(encoder, path);
}

// The picture at `path` is there, of the window's size, and shows more than one colour over a
// good part of it: neither blank nor one filled rectangle.
void ExpectAPictureOfTheWindow(const std::string& path, HWND window) {
  bool exists = false;
  const PngFile png = ReadPng(ReadFileBytes(path, &exists));
  ASSERT_TRUE(exists) << "no screenshot at " << path;
  ASSERT_TRUE(png.ok) << png.error;
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_EQ(png.width, static_cast<uint32_t>(frame.right - frame.left));
  EXPECT_EQ(png.height, static_cast<uint32_t>(frame.bottom - frame.top));
  std::map<uint32_t, size_t> colours;
  for (size_t i = 0; i + 2 < png.rgb.size(); i += 3) {
    ++colours[static_cast<uint32_t>(png.rgb[i]) << 16 | png.rgb[i + 1] << 8 | png.rgb[i + 2]];
  }
  size_t most = 0;
  for (const auto& [colour, count] : colours) most = std::max(most, count);
  const size_t pixels = png.rgb.size() / 3;
  EXPECT_GE(colours.size(), 3u) << "a blank picture";
  EXPECT_GT(pixels - most, pixels / 20) << "nearly one colour";
}

class FindWindowRun : public testing::Test {
 protected:
  // Lays out C:\kembro-e2e\find-<name>\ with the settings file `ini` (its section "Main" naming
  // the quick-save folder "Saved\" besides `mainLines`) and the history of SixPagesTwoGone().
  void Prepare(const std::string& name, const std::vector<std::string>& mainLines, const std::string& moreIni = "") {
    folder_ = std::make_unique<ProgramFolder>("find-" + name);
    std::vector<std::string> lines = {"QuickSaveDir=" + folder_->path() + "Saved", "TimeOut=1"};
    lines.insert(lines.end(), mainLines.begin(), mainLines.end());
    ASSERT_TRUE(folder_->Write("Kembro.ini", Ini(lines) + moreIni));
    ASSERT_TRUE(MakeSavedHistory(folder_->path() + "Saved\\", SixPagesTwoGone()));
  }
  // Runs "/index" over the folder to its end.
  void RunIndex() {
    EXPECT_EQ(RunProgram("\"" + folder_->exe() + "\" /index", kBoundMs, folder_->path()), std::optional<DWORD>(0));
  }
  // Starts "Kembro.exe /find" and waits for its window with the focus in the query box.
  void Start() {
    kembro_ = Process::Start("\"" + folder_->exe() + "\" /find", folder_->path());
    ASSERT_TRUE(kembro_.has_value());
    window_ = WaitForWindow(kembro_->id(), kFindWindowClass, nullptr, kBoundMs);
    ASSERT_NE(window_, nullptr) << "no Find window";
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(FindControl::QueryBox); }, kReactMs))
        << "the focus is not in the query box";
  }
  HWND Item(FindControl control) const { return GetDlgItem(window_, FindControlId(control)); }
  std::string Text(FindControl control) const { return Utf8(ControlTextW(Item(control))); }
  void ExpectEnded() const {
    EXPECT_EQ(kembro_->WaitExit(kBoundMs), std::optional<DWORD>(0)) << "still running, or a failure";
    EXPECT_EQ(WaitForWindow(kembro_->id(), "#32770", nullptr, 0), nullptr) << "a box";
  }
  void ExpectTextsAndLayout(bool english, const IndexCounts& counts) const {
    EXPECT_EQ(WindowText(window_), "Kembro: find");
    const SIZE client = ClientSize(window_);
    EXPECT_EQ(client.cx, kFindClientWidth);
    EXPECT_EQ(client.cy, kFindClientHeight);
    std::map<FindControl, std::string> texts = BuiltInTexts(english);
    texts[FindControl::CountsLine] = FindCountsLine(english, counts);
    const std::vector<HWND> children = Children(window_);
    ASSERT_EQ(children.size(), kFindControlCount) << TreeOf(window_);
    const char* const classes[] = {"Static", "Edit", "Button", "Button", "Static", "Button", "Button", "Button"};
    for (size_t i = 0; i < children.size(); ++i) {
      const FindControlLayout& layout = FindControls()[i];
      SCOPED_TRACE(layout.name);
      EXPECT_EQ(children[i], Item(layout.control)) << "created out of order";
      EXPECT_EQ(ClassName(children[i]), classes[i]);
      const RECT place = ChildRect(children[i]);
      EXPECT_EQ(place.left, layout.left);
      EXPECT_EQ(place.top, layout.top);
      EXPECT_EQ(place.right, layout.left + layout.width);
      EXPECT_EQ(place.bottom, layout.top + layout.height);
      EXPECT_TRUE(IsWindowVisible(children[i]));
      EXPECT_EQ(Text(layout.control), texts[layout.control]);
    }
    EXPECT_EQ(SendMessageW(Item(FindControl::NewestFirstButton), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Item(FindControl::BestMatchButton), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetWindowLongPtrA(Item(FindControl::FindButton), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
        << "Find is not the default button";
  }
  void Screenshot(const std::string& language) const {
    const std::string path = ScreenshotFolder() + "find-window-" + language + "-cp" + std::to_string(GetACP()) +
                             (sizeof(void*) == 8 ? "-x64" : "-x86") + ".png";
    DeleteFileA(path.c_str());
    SetForegroundWindow(window_);
    Sleep(200);  // painted in front
    ASSERT_TRUE(SaveWindowPicture(window_, path)) << path;
    ExpectAPictureOfTheWindow(path, window_);
    std::printf("screenshot: %s\n", path.c_str());
  }

  std::unique_ptr<ProgramFolder> folder_;
  std::optional<Process> kembro_;
  HWND window_ = nullptr;
};

TEST_F(FindWindowRun, ShowsItsControlsAndTheCountsOfTheIndexInEnglish) {
  SCOPED_TRACE(LocaleName());
  Prepare("english", {});
  RunIndex();
  Start();
  ExpectTextsAndLayout(true, IndexCounts{6, 0, 2});
  EXPECT_EQ(Text(FindControl::CountsLine), "Pages in the index: 6; pending: 0; missing: 2");
  EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);
  Screenshot("en");

  // Tab goes round query, order, Find, Rebuild, Cancel; Shift+Tab back.
  const FindControl ring[] = {FindControl::NewestFirstButton, FindControl::FindButton, FindControl::RebuildButton,
                              FindControl::CancelButton, FindControl::QueryBox};
  for (const FindControl next : ring) {
    PressKey(window_, VK_TAB);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(next); }, kReactMs)) << LayoutOf(next).name;
  }
  KeyDown(window_, VK_SHIFT);
  PressKey(window_, VK_TAB);
  KeyUp(window_, VK_SHIFT);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(FindControl::CancelButton); }, kReactMs));

  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
}

// The language comes from the settings file's English key; the texts are the Russian ones
// whatever the system's code page. The first opening reads the history into a new index: every
// page pending, none known missing yet.
TEST_F(FindWindowRun, ShowsTheRussianTextsWhenEnglishIsOff) {
  SCOPED_TRACE(LocaleName());
  Prepare("russian", {"English=0"});
  Start();
  ExpectTextsAndLayout(false, IndexCounts{6, 6, 0});
  EXPECT_EQ(Text(FindControl::CountsLine), "Страниц в индексе: 6; ожидают: 6; нет файла: 0");
  EXPECT_TRUE(folder_->Exists("Saved\\KembroIndex.db"));
  Screenshot("ru");
  ClickOn(Item(FindControl::CancelButton));
  ExpectEnded();
}

TEST_F(FindWindowRun, TakesTheActiveSectionsTexts) {
  Prepare("sections", {"English=0"},
          "[Language]\r\nFindButton=Search\r\nNewestFirst=\r\n[English]\r\nRebuildButton=Not this one\r\n");
  Start();
  EXPECT_EQ(Text(FindControl::FindButton), "Search");
  EXPECT_EQ(Text(FindControl::NewestFirstButton), "");
  EXPECT_EQ(Text(FindControl::RebuildButton), "Перестроить индекс");
  PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  ExpectEnded();
}

// Rebuild reads every page with its progress window, with the Find window disabled meanwhile,
// and the counts are read again after it: the two missing files are known now.
TEST_F(FindWindowRun, RebuildReadsEveryPageAndTheCountsChange) {
  Prepare("rebuild", {});
  Start();
  EXPECT_EQ(Text(FindControl::CountsLine), "Pages in the index: 6; pending: 6; missing: 0");
  ClickOn(Item(FindControl::RebuildButton));
  EXPECT_TRUE(WaitFor([&] { return Text(FindControl::CountsLine) == "Pages in the index: 6; pending: 0; missing: 2"; },
                      kBoundMs))
      << Text(FindControl::CountsLine);
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(window_) != FALSE; }, kReactMs));
  EXPECT_EQ(WaitForWindow(kembro_->id(), "KembroIndexProgress", nullptr, 0), nullptr) << "the progress window stayed";
  EXPECT_FALSE(folder_->Exists("Saved\\KembroLock.lck"));
  PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  ExpectEnded();
}

// Enter in the query box finds what was typed in the order chosen: the pending pages are read,
// the results page is written beside the history and handed to the shell, and the window
// closes with the program.
TEST_F(FindWindowRun, EnterFindsTheTypedWordsAndOpensTheResultsPage) {
  Prepare("enter", {});
  const std::string record = folder_->path() + "opened.txt";
  const PageOpener opener(record);
  Start();
  SetControlText(Item(FindControl::QueryBox), "WORD3 text");
  ClickOn(Item(FindControl::BestMatchButton));
  ClickOn(Item(FindControl::QueryBox));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(FindControl::QueryBox); }, kReactMs));
  PressKey(Item(FindControl::QueryBox), VK_RETURN);
  ExpectEnded();
  std::optional<std::string> opened;
  ASSERT_TRUE(WaitFor([&] { return (opened = folder_->Read("opened.txt")) && !opened->empty(); }, kBoundMs))
      << "the shell opened nothing";
  EXPECT_NE(opened->find(folder_->path() + "Saved\\KembroFind.html"), std::string::npos) << *opened;
  const std::optional<std::string> page = folder_->Read("Saved\\KembroFind.html");
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("href=\"page3.html\""), std::string::npos) << *page;
  EXPECT_EQ(page->find("href=\"page0.html\""), std::string::npos) << *page;
  EXPECT_FALSE(folder_->Exists("Saved\\KembroLock.lck"));
}

}  // namespace
}  // namespace kembro::e2e
