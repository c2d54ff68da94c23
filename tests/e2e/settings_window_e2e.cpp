// Kembro.exe started without arguments shows its settings window: read from outside as a user
// sees it (texts, places, styles, font), driven with real clicks and keys, and checked on the
// settings file it leaves, byte for byte. The same cases run in the ANSI code page 1252 and,
// with LC_ALL=ru_RU.UTF-8 and LC_ALL=ja_JP.UTF-8, in 1251 and in the double-byte 932.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "lib/bounds.h"
#include "lib/e2e.h"
#include "lib/page_opener.h"
#include "lib/wide_files.h"
#include "lib/window_view.h"
#include "support/file_tree.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"
#include "ui/settings_window_win32.h"

namespace kembro::e2e {
namespace {

constexpr DWORD kReactMs = 5000;   // for the window to answer a click or a key

// The seven language texts, in the order PagesLabel, ImagesLabel, OpenHistoryLink,
// WriteHistoryBox, ReverseOrderBox, CancelButton, WriteDescriptionBox.
struct Texts {
  const wchar_t* pages;
  const wchar_t* images;
  const wchar_t* link;
  const wchar_t* history;
  const wchar_t* reverse;
  const wchar_t* cancel;
  const wchar_t* description;
};
const Texts kEnglish = {L"Folder for quick saving of pages:",
                        L"Folder for quick saving of images:",
                        L"Open KembroHistory",
                        L"Write down history of saving.",
                        L"Reverse order in KembroHistory (newest at the top)",
                        L"Cancel",
                        L"Write address of page in descript.ion file"};
const Texts kRussian = {L"Папка для быстрого сохранения страниц:",
                        L"Папка для быстрого сохранения изображений:",
                        L"Открыть историю",
                        L"Вести историю сохранений.",
                        L"Добавлять новые записи в начало истории",
                        L"Отмена",
                        L"Записывать адрес страницы в файл descript.ion"};

std::string LocaleName() { return "code page " + std::to_string(GetACP()); }

class SettingsWindow : public testing::Test {
 protected:
  // Lays out C:\kembro-e2e\<name>\ with a settings file holding `ini` (none: no file), starts
  // Kembro there without arguments and waits for its window.
  void Start(const std::string& name, const std::optional<std::string>& ini) {
    folder_ = std::make_unique<ProgramFolder>("settings-" + name);
    if (ini) {
      ASSERT_TRUE(folder_->Write("Kembro.ini", *ini));
    }
    Restart();
  }
  // Starts Kembro again in the same folder.
  void Restart() {
    kembro_ = Process::Start("\"" + folder_->exe() + "\"", folder_->path());
    ASSERT_TRUE(kembro_.has_value());
    window_ = WaitForWindow(kembro_->id(), kSettingsWindowClass, nullptr, kBoundMs);
    ASSERT_NE(window_, nullptr) << "no settings window";
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(Control::OkButton); }, kReactMs))
        << "the focus is not on OK";
  }
  HWND Item(Control control) const { return GetDlgItem(window_, ControlId(control)); }
  bool Ticked(Control box) const { return SendMessageA(Item(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  std::optional<std::string> Ini() const { return folder_->Read("Kembro.ini"); }
  void ExpectTexts(const Texts& t) const {
    const struct {
      Control control;
      const wchar_t* text;
    } rows[] = {{Control::PagesLabel, t.pages},         {Control::ImagesLabel, t.images},
                {Control::OpenHistoryLink, t.link},     {Control::WriteHistoryBox, t.history},
                {Control::ReverseOrderBox, t.reverse},  {Control::CancelButton, t.cancel},
                {Control::WriteDescriptionBox, t.description}};
    for (const auto& row : rows) {
      EXPECT_EQ(Utf8(ControlTextW(Item(row.control))), Utf8(row.text)) << LayoutOf(row.control).name;
    }
  }
  // Expects the program to end within the bound, as it does once its window has closed.
  void ExpectEnded() const {
    EXPECT_TRUE(kembro_->WaitExit(kBoundMs).has_value()) << "still running";
  }

  std::unique_ptr<ProgramFolder> folder_;
  std::optional<Process> kembro_;
  HWND window_ = nullptr;
};

struct ControlRow {
  const char* className;
  Control control;
  const wchar_t* text;  // nullptr: the language text or the folder, checked elsewhere
  RECT place;           // left, top, right, bottom in client pixels
};

// What the window is made of, in the order of creation.
const ControlRow kControls[] = {
    {"Static", Control::PagesLabel, nullptr, {8, 14, 281, 31}},
    {"Static", Control::ImagesLabel, nullptr, {8, 70, 281, 87}},
    {"Static", Control::OpenHistoryLink, nullptr, {180, 128, 281, 145}},
    {"Edit", Control::PagesFolderBox, nullptr, {8, 34, 253, 56}},
    {"Edit", Control::ImagesFolderBox, nullptr, {8, 90, 253, 112}},
    {"Button", Control::BrowsePagesButton, L"...", {253, 33, 277, 57}},
    {"Button", Control::BrowseImagesButton, L"...", {253, 89, 277, 113}},
    {"Button", Control::WriteHistoryBox, nullptr, {8, 126, 177, 146}},
    {"Button", Control::ReverseOrderBox, nullptr, {8, 150, 281, 170}},
    {"Button", Control::OperaNineBox, L"Opera 9+", {8, 198, 77, 218}},
    {"Button", Control::OkButton, L"OK", {155, 196, 212, 218}},
    {"Button", Control::CancelButton, nullptr, {220, 196, 277, 218}},
    {"Button", Control::EnglishBox, L"English", {82, 198, 151, 218}},
    {"Button", Control::WriteDescriptionBox, nullptr, {8, 174, 281, 194}},
};

TEST_F(SettingsWindow, WithoutASettingsFileShowsTheDefaultsInItsLayout) {
  SCOPED_TRACE(LocaleName());
  Start("defaults", std::nullopt);

  EXPECT_EQ(WindowText(window_), "  Kembro 2.4");
  const SIZE client = ClientSize(window_);
  EXPECT_EQ(client.cx, 282);
  EXPECT_EQ(client.cy, 224);
  RECT frame{};
  GetWindowRect(window_, &frame);
  EXPECT_EQ(frame.left, 497);
  EXPECT_EQ(frame.top, 387);
  const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrA(window_, GWL_EXSTYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(style & WS_SYSMENU, 0) << "no close box";
  EXPECT_EQ(style & WS_THICKFRAME, 0) << "a resizing border";
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0) << "a maximize box";
  EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0) << "not a tool window";
  EXPECT_NE(exStyle & WS_EX_TOPMOST, 0) << "not topmost";
  EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);

  const std::vector<HWND> children = Children(window_);
  ASSERT_EQ(children.size(), std::size(kControls));
  for (size_t i = 0; i < children.size(); ++i) {
    const ControlRow& row = kControls[i];
    SCOPED_TRACE(LayoutOf(row.control).name);
    EXPECT_EQ(children[i], Item(row.control)) << "created out of order";
    EXPECT_EQ(ClassName(children[i]), row.className);
    if (row.text) {
      EXPECT_EQ(Utf8(ControlTextW(children[i])), Utf8(row.text));
    }
    const RECT place = ChildRect(children[i]);
    EXPECT_EQ(place.left, row.place.left);
    EXPECT_EQ(place.top, row.place.top);
    EXPECT_EQ(place.right, row.place.right);
    EXPECT_EQ(place.bottom, row.place.bottom);
    EXPECT_TRUE(IsWindowVisible(children[i]));
    EXPECT_TRUE(IsWindowEnabled(children[i]));
  }
  const LONG_PTR okStyle = GetWindowLongPtrA(Item(Control::OkButton), GWL_STYLE);
  EXPECT_EQ(okStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON) << "OK is not the default button";

  ExpectTexts(kEnglish);
  EXPECT_EQ(ControlText(Item(Control::PagesFolderBox)), folder_->path());
  EXPECT_EQ(ControlText(Item(Control::ImagesFolderBox)), folder_->path() + "_Images");
  EXPECT_TRUE(Ticked(Control::WriteHistoryBox));
  EXPECT_TRUE(Ticked(Control::OperaNineBox));
  EXPECT_TRUE(Ticked(Control::EnglishBox));
  EXPECT_FALSE(Ticked(Control::ReverseOrderBox));
  EXPECT_FALSE(Ticked(Control::WriteDescriptionBox));

  // The font, as the screen shows it: the labels in "MS Sans Serif" of cell height 13, the link
  // the same, underlined and blue. Another face would draw other pixels.
  const struct {
    Control label;
    const wchar_t* text;
    bool link;
  } labels[] = {{Control::PagesLabel, kEnglish.pages, false},
                {Control::ImagesLabel, kEnglish.images, false},
                {Control::OpenHistoryLink, kEnglish.link, true}};
  for (const auto& label : labels) {
    SCOPED_TRACE(LayoutOf(label.label).name);
    const COLORREF color = label.link ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT);
    const Pixels shown = CaptureClient(Item(label.label));
    const Pixels asked = RenderLabel(label.text, "MS Sans Serif", 13, label.link, color, shown.width, shown.height);
    const Pixels other = RenderLabel(label.text, "Tahoma", 13, label.link, color, shown.width, shown.height);
    const Pixels plain = RenderLabel(label.text, "MS Sans Serif", 13, !label.link, color, shown.width, shown.height);
    EXPECT_EQ(Differences(shown, asked), 0u);
    EXPECT_GT(Differences(shown, other), 20u) << "the test cannot tell the faces apart";
    EXPECT_GT(Differences(shown, plain), 20u) << "the test cannot tell underlined text";
  }

  // Over the link the cursor is a cursor of its own (the hand): neither a label's nor a box's.
  // Cursors of another process cannot be told by shape from here, only apart.
  const HCURSOR overLink = CursorOver(Item(Control::OpenHistoryLink));
  EXPECT_NE(overLink, CursorOver(Item(Control::PagesLabel)));
  EXPECT_NE(overLink, CursorOver(Item(Control::PagesFolderBox)));
  EXPECT_EQ(overLink, CursorOver(Item(Control::OpenHistoryLink)));

  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
  EXPECT_FALSE(folder_->Exists("Kembro.ini")) << "Esc wrote the settings file";
}

TEST_F(SettingsWindow, WriteHistoryEnablesTheLinkAndReverseOrderAtOnce) {
  Start("history-box", std::string("[Main]\r\nReverseOrder=1\r\n"));
  for (const bool ticked : {false, true}) {
    SCOPED_TRACE(ticked ? "ticked again" : "unticked");
    ClickOn(Item(Control::WriteHistoryBox));
    EXPECT_TRUE(WaitFor([&] { return Ticked(Control::WriteHistoryBox) == ticked; }, kReactMs));
    EXPECT_EQ(IsWindowEnabled(Item(Control::OpenHistoryLink)) != FALSE, ticked);
    EXPECT_EQ(IsWindowEnabled(Item(Control::ReverseOrderBox)) != FALSE, ticked);
    EXPECT_TRUE(Ticked(Control::ReverseOrderBox));
    EXPECT_EQ(FocusOf(window_), Item(Control::OkButton)) << "the focus did not go back to OK";
  }
  ClickOn(Item(Control::CancelButton));
  ExpectEnded();
  EXPECT_EQ(Ini(), "[Main]\r\nReverseOrder=1\r\n");
}

TEST_F(SettingsWindow, EnglishSwitchesTheSevenTextsAtOnce) {
  SCOPED_TRACE(LocaleName());
  Start("english-box", std::nullopt);
  ClickOn(Item(Control::EnglishBox));
  ASSERT_TRUE(WaitFor([&] { return !Ticked(Control::EnglishBox); }, kReactMs));
  ExpectTexts(kRussian);
  EXPECT_EQ(FocusOf(window_), Item(Control::OkButton));
  ClickOn(Item(Control::EnglishBox));
  ASSERT_TRUE(WaitFor([&] { return Ticked(Control::EnglishBox); }, kReactMs));
  ExpectTexts(kEnglish);
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
  EXPECT_FALSE(folder_->Exists("Kembro.ini"));
}

struct LanguageCase {
  const char* name;
  const char* ini;
  Texts expected;
};

class SettingsWindowLanguage : public SettingsWindow, public testing::WithParamInterface<LanguageCase> {};

TEST_P(SettingsWindowLanguage, ShowsTheActiveSectionsTexts) {
  SCOPED_TRACE(LocaleName());
  Start(std::string("language-") + GetParam().name, std::string(GetParam().ini));
  ExpectTexts(GetParam().expected);
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
  EXPECT_EQ(Ini(), GetParam().ini);
}

Texts With(Texts texts, const wchar_t* Texts::*field, const wchar_t* text) {
  texts.*field = text;
  return texts;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SettingsWindowLanguage,
    testing::Values(
        LanguageCase{"OwnWriteHistory", "[Main]\r\nEnglish=0\r\n[Language]\r\nWriteHistory=Keep a history\r\n"
                                    "[English]\r\nWriteHistory=Not this one\r\n",
                     With(kRussian, &Texts::history, L"Keep a history.")},
        LanguageCase{"EmptyForPages", "[English]\r\nForPages=\r\n", With(kEnglish, &Texts::pages, L":")}),
    [](const auto& row) { return std::string(row.param.name); });

enum class Closing { OkButton, EnterInFolderBox, Esc, CancelButton, CloseBox };

struct ClosingCase {
  const char* name;
  Closing closing;
  const char* imagesBox;  // typed into the images box first, or nullptr
  const char* ini;        // the file afterwards
};

const char kKeptIni[] =
    "; Kembro\r\n[Main]\r\nQuickSaveDir=Pages\r\nOperaVersion=10\r\nTimeOut=7\r\n[English]\r\nCancel=Close\r\n";

class SettingsWindowClosing : public SettingsWindow, public testing::WithParamInterface<ClosingCase> {};

TEST_P(SettingsWindowClosing, WritesTheFileOnlyOnOk) {
  const ClosingCase& c = GetParam();
  Start(std::string("closing-") + c.name, std::string(kKeptIni));
  EXPECT_EQ(ControlText(Item(Control::PagesFolderBox)), folder_->path() + "Pages");
  EXPECT_EQ(Utf8(ControlTextW(Item(Control::CancelButton))), "Close");
  if (c.imagesBox) SetControlText(Item(Control::ImagesFolderBox), c.imagesBox);
  switch (c.closing) {
    case Closing::OkButton:
      ClickOn(Item(Control::OkButton));
      break;
    case Closing::EnterInFolderBox:
      ClickOn(Item(Control::PagesFolderBox));
      ASSERT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(Control::PagesFolderBox); }, kReactMs));
      PressKey(window_, VK_RETURN);
      break;
    case Closing::Esc:
      PressKey(window_, VK_ESCAPE);
      break;
    case Closing::CancelButton:
      ClickOn(Item(Control::CancelButton));
      break;
    case Closing::CloseBox:
      PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  ExpectEnded();
  EXPECT_EQ(Ini(), c.ini);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SettingsWindowClosing,
    testing::Values(
        ClosingCase{"OkButton", Closing::OkButton, "D:\\Pictures",
                    "; Kembro\r\n[Main]\r\nQuickSaveDir=Pages\r\nOperaVersion=9\r\nTimeOut=7\r\n"
                    "QuickSaveImgDir=D:\\Pictures\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n"
                    "[English]\r\nCancel=Close\r\n[Position]\r\nLeft=497\r\nTop=387\r\n"},
        ClosingCase{"EnterInFolderBox", Closing::EnterInFolderBox, nullptr,
                    "; Kembro\r\n[Main]\r\nQuickSaveDir=Pages\r\nOperaVersion=9\r\nTimeOut=7\r\nHistory=1\r\n"
                    "English=1\r\nDescription=0\r\nReverseOrder=0\r\n[English]\r\nCancel=Close\r\n"
                    "[Position]\r\nLeft=497\r\nTop=387\r\n"},
        ClosingCase{"Esc", Closing::Esc, "D:\\Pictures", kKeptIni},
        ClosingCase{"CancelButton", Closing::CancelButton, "D:\\Pictures", kKeptIni},
        ClosingCase{"CloseBox", Closing::CloseBox, "D:\\Pictures", kKeptIni}),
    [](const auto& row) { return std::string(row.param.name); });

// Enter and Esc work like the space bar on their button: the press moves the focus to it and
// pushes it, the release clicks it.
TEST_F(SettingsWindow, KeysPressTheirButtonOnThePressAndClickItOnTheRelease) {
  const struct {
    WORD key;
    Control button;
    bool writes;
  } keys[] = {{VK_RETURN, Control::OkButton, true}, {VK_ESCAPE, Control::CancelButton, false}};
  int run = 0;
  for (const auto& k : keys) {
    SCOPED_TRACE(LayoutOf(k.button).name);
    Start("keys-" + std::to_string(run++), std::nullopt);
    ClickOn(Item(Control::ImagesFolderBox));
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(Control::ImagesFolderBox); }, kReactMs));
    KeyDown(window_, k.key);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(k.button); }, kReactMs)) << "the focus stayed";
    EXPECT_NE(SendMessageA(Item(k.button), BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "not pushed";
    EXPECT_TRUE(kembro_->Running());
    EXPECT_FALSE(folder_->Exists("Kembro.ini")) << "clicked on the press";
    KeyUp(window_, k.key);
    ExpectEnded();
    EXPECT_EQ(folder_->Exists("Kembro.ini"), k.writes);
  }
}

TEST_F(SettingsWindow, OkWithoutASettingsFileCreatesIt) {
  Start("ok-new", std::nullopt);
  PressKey(window_, VK_RETURN);  // the focus is on OK
  ExpectEnded();
  EXPECT_EQ(Ini(), "[Main]\r\nOperaVersion=9\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n"
                   "[Position]\r\nLeft=497\r\nTop=387\r\n");
}

TEST_F(SettingsWindow, MovedAndConfirmedShowsAtItsNewPlaceNextTime) {
  Start("moved", std::nullopt);
  SetWindowPos(window_, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ClickOn(Item(Control::OkButton));
  ExpectEnded();
  const auto ini = Ini();
  ASSERT_TRUE(ini.has_value());
  EXPECT_NE(ini->find("[Position]\r\nLeft=120\r\nTop=80\r\n"), std::string::npos) << *ini;

  Restart();
  RECT frame{};
  GetWindowRect(window_, &frame);
  EXPECT_EQ(frame.left, 120);
  EXPECT_EQ(frame.top, 80);
  EXPECT_EQ(ClientSize(window_).cx, 282);
  EXPECT_EQ(ClientSize(window_).cy, 224);
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
}

// A folder whose name neither ANSI code page can write, typed into the pages box (a folder
// browser gives its choice the same way) and confirmed: the settings file keeps it whole, as
// UTF-16LE with a byte-order mark with every other key and the comment kept, and the window
// shows it again at the next start.
TEST_F(SettingsWindow, AFolderNameOutsideTheCodePageSurvivesInTheFileAndShowsAgain) {
  SCOPED_TRACE(LocaleName());
  Start("wide-folder", std::string("; Kembro\r\n[Main]\r\nOperaVersion=10\r\nTimeOut=7\r\n[English]\r\n"
                                   "Cancel=Close\r\n"));
  // Chinese and Greek: "news pages Athens".
  const std::wstring folder = Utf8ToWide(folder_->path()) + L"新闻页面 Αθήνα";
  HWND box = Item(Control::PagesFolderBox);
  ASSERT_TRUE(SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str())));
  ClickOn(Item(Control::OkButton));
  ExpectEnded();

  const auto ini = Ini();
  ASSERT_TRUE(ini.has_value());
  ASSERT_GE(ini->size(), 2u);
  EXPECT_EQ(ini->substr(0, 2), "\xFF\xFE") << "no UTF-16LE byte-order mark";
  ASSERT_EQ(ini->size() % 2, 0u);
  std::wstring wide(ini->size() / 2 - 1, L'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>((*ini)[2 + 2 * i]) |
                                   static_cast<unsigned char>((*ini)[3 + 2 * i]) << 8);
  }
  EXPECT_EQ(Utf8(wide), "; Kembro\r\n[Main]\r\nOperaVersion=9\r\nTimeOut=7\r\nQuickSaveDir=" + Utf8(folder) +
                            "\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n[English]\r\n"
                            "Cancel=Close\r\n[Position]\r\nLeft=497\r\nTop=387\r\n");

  Restart();
  EXPECT_EQ(Utf8(ControlTextW(Item(Control::PagesFolderBox))), Utf8(folder));
  EXPECT_EQ(Utf8(ControlTextW(Item(Control::CancelButton))), "Close");
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      << "the start did not make the quick-save folder";
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
}

// A folder name that the ANSI code page writes, typed into the pages box and confirmed: the
// settings file stays in that code page, byte for byte, and the window shows the name again at
// the next start. In 932 the name ends in a double-byte character whose second byte is "\"
// (表 0x955C) and holds one whose second byte is "|" (ポ 0x837C): a rule on the code page's
// bytes would take the one for the path's end and the other for a forbidden character.
TEST_F(SettingsWindow, AFolderNameTheCodePageWritesKeepsTheFileInTheCodePage) {
  SCOPED_TRACE(LocaleName());
  const struct {
    UINT codePage;
    const char* name;  // UTF-8
  } rows[] = {{1252, "Caf\xC3\xA9 \xC3\x86r\xC3\xB8"},  // "Café Ærø"
              {1251, "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8"},  // "Новости"
              {932, "\xE3\x83\x9D\xE3\x82\xB9\xE3\x83\x88 \xE4\xBA\x88\xE5\xAE\x9A\xE8\xA1\xA8"}};  // "ポスト 予定表"
  const auto row = std::find_if(std::begin(rows), std::end(rows), [](const auto& r) { return r.codePage == GetACP(); });
  if (row == std::end(rows)) GTEST_SKIP() << "no row for " << LocaleName();
  Start("ansi-folder", std::string("; Kembro\r\n[Main]\r\nOperaVersion=10\r\nTimeOut=7\r\n[English]\r\n"
                                   "Cancel=Close\r\n"));
  const std::string folder = folder_->path() + row->name;
  const std::wstring wideFolder = Utf8ToWide(folder);
  ASSERT_TRUE(SendMessageW(Item(Control::PagesFolderBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wideFolder.c_str())));
  ClickOn(Item(Control::OkButton));
  ExpectEnded();

  const std::optional<std::string> expected =
      AnsiBytesOf("; Kembro\r\n[Main]\r\nOperaVersion=9\r\nTimeOut=7\r\nQuickSaveDir=" + folder +
                  "\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n[English]\r\n"
                  "Cancel=Close\r\n[Position]\r\nLeft=497\r\nTop=387\r\n");
  ASSERT_TRUE(expected.has_value()) << "the row's name is outside " << LocaleName();
  EXPECT_EQ(Ini(), expected);

  Restart();
  EXPECT_EQ(Utf8(ControlTextW(Item(Control::PagesFolderBox))), folder);
  const DWORD attributes = GetFileAttributesW(wideFolder.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      << "the start did not make the quick-save folder";
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
}

// Kembro.exe in a folder whose name neither ANSI code page can write, started without
// arguments: the program's own path names the folder whole, so the window shows it as the
// default quick-save folder, and OK writes the settings file beside the program.
TEST(SettingsWindowInAWideFolder, ShowsItsFolderAndWritesTheSettingsFileBesideTheProgram) {
  SCOPED_TRACE(LocaleName());
  const std::string folder = "C:\\kembro-e2e\\\xE8\xAE\xBE\xE7\xBD\xAE \xCE\xA9\\";  // "设置 Ω"
  const std::wstring wideFolder = Utf8ToWide(folder);
  Win32FileSystem fs;
  RemoveTree(fs, folder);
  CreateDirectoryW(L"C:\\kembro-e2e", nullptr);  // there already after any other case
  ASSERT_TRUE(CreateDirectoryW(wideFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CopyFileW(Utf8ToWide(KembroExePath()).c_str(), (wideFolder + L"Kembro.exe").c_str(), FALSE));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  std::wstring commandLine = L"\"" + wideFolder + L"Kembro.exe\"";
  ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, wideFolder.c_str(),
                             &startup, &info));
  const ScopedHandle process(info.hProcess);
  const ScopedHandle thread(info.hThread);
  const HWND window = WaitForWindow(info.dwProcessId, kSettingsWindowClass, nullptr, kBoundMs);
  if (window == nullptr) TerminateProcess(process.get(), 1);
  ASSERT_NE(window, nullptr) << "no settings window";
  EXPECT_EQ(Utf8(ControlTextW(GetDlgItem(window, ControlId(Control::PagesFolderBox)))), folder);
  EXPECT_EQ(Utf8(ControlTextW(GetDlgItem(window, ControlId(Control::ImagesFolderBox)))), folder + "_Images");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == GetDlgItem(window, IDOK); }, kReactMs));
  PressKey(window, VK_RETURN);
  const bool ended = WaitForSingleObject(process.get(), kBoundMs) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.get(), 1);
  EXPECT_TRUE(ended) << "still running";
  EXPECT_EQ(fs.ReadWhole(folder + "Kembro.ini"),
            "[Main]\r\nOperaVersion=9\r\nHistory=1\r\nEnglish=1\r\nDescription=0\r\nReverseOrder=0\r\n"
            "[Position]\r\nLeft=497\r\nTop=387\r\n");
  RemoveTree(fs, folder);
}

// The start folders are folders of the prefix itself: Wine's browser at times fails to select a
// folder made moments before it opens.
struct BrowseCase {
  const char* name;
  const char* box;    // the box's text before
  const char* start;  // part of the name of the folder the browser opens at
  bool confirm;
  const char* after;  // the box's text after
};

class SettingsWindowBrowse : public SettingsWindow, public testing::WithParamInterface<BrowseCase> {};

TEST_P(SettingsWindowBrowse, SetsTheBoxOnlyWhenConfirmed) {
  const BrowseCase& c = GetParam();
  Start(std::string("browse-") + c.name, std::nullopt);
  HWND box = Item(Control::ImagesFolderBox);
  SetControlText(box, c.box);
  ClickOn(Item(Control::BrowseImagesButton));

  HWND browser = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (HWND w : TopLevelWindows(kembro_->id())) {
          if (w != window_ && ClassName(w) == "#32770") browser = w;
        }
        return browser != nullptr;
      },
      kBoundMs))
      << "no folder browser";
  EXPECT_EQ(GetWindow(browser, GW_OWNER), window_);
  HWND tree = FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(WaitFor([&] { return SelectedTreeItemText(tree).find(c.start) != std::string::npos; }, kBoundMs))
      << "opened at \"" << SelectedTreeItemText(tree) << "\"";
  ASSERT_TRUE(PressButton(browser, c.confirm ? IDOK : IDCANCEL));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(browser); }, kReactMs)) << "the browser stayed open";
  EXPECT_TRUE(WaitFor([&] { return ControlText(box) == c.after; }, kReactMs)) << ControlText(box);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(window_) == Item(Control::OkButton); }, kReactMs));
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
}

INSTANTIATE_TEST_SUITE_P(Boxes, SettingsWindowBrowse,
                         testing::Values(
                             BrowseCase{"Cancelled", "C:\\users\\Public\\", "Public", false, "C:\\users\\Public\\"},
                             BrowseCase{"Confirmed", "C:\\windows\\Fonts\\", "Fonts", true, "C:\\windows\\Fonts"},
                             BrowseCase{"ConfirmedOnADriveRoot", "C:", "C:", true, "C:\\"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsWindow, TheHistoryLinkAsksTheShellToOpenThePageOfThePagesBox) {
  Start("link", std::nullopt);
  const std::string record = folder_->path() + "opened.txt";
  PageOpener opener(record);
  ASSERT_TRUE(folder_->Write("Typed\\KembroHistory.html", "<html></html>"));
  SetControlText(Item(Control::PagesFolderBox), folder_->path() + "Typed");
  ClickOn(Item(Control::OpenHistoryLink));
  ASSERT_TRUE(WaitFor([&] { return folder_->Exists("opened.txt"); }, kBoundMs)) << "the shell opened nothing";
  std::optional<std::string> opened;
  WaitFor([&] { return (opened = folder_->Read("opened.txt")) && !opened->empty(); }, kReactMs);
  ASSERT_TRUE(opened.has_value());
  EXPECT_NE(opened->find(folder_->path() + "Typed\\KembroHistory.html"), std::string::npos) << *opened;
  EXPECT_EQ(TopLevelWindows(kembro_->id()).size(), 1u) << "the program showed something of its own";
  PressKey(window_, VK_ESCAPE);
  ExpectEnded();
  EXPECT_FALSE(folder_->Exists("Kembro.ini"));
}

}  // namespace
}  // namespace kembro::e2e
