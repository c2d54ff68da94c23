// The environment contract on the Win32 implementation, and the shell-folder registry values.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/environment_contract.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/scoped_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

class Win32EnvironmentUnderTest : public EnvironmentUnderTest {
 public:
  ~Win32EnvironmentUnderTest() override {
    for (const auto& name : names_) SetEnvironmentVariableW(Utf8ToWide(name).c_str(), nullptr);
  }
  void SetVariable(const std::string& name, const std::string& value) override {
    ASSERT_TRUE(SetEnvironmentVariableW(Utf8ToWide(name).c_str(), Utf8ToWide(value).c_str()));
    names_.push_back(name);
  }
  Environment& environment() override { return env_; }

 private:
  Win32Environment env_;
  std::vector<std::string> names_;
};

std::unique_ptr<EnvironmentUnderTest> MakeWin32Environment() { return std::make_unique<Win32EnvironmentUnderTest>(); }

INSTANTIATE_TEST_SUITE_P(Win32, EnvironmentContract,
                         testing::Values(EnvironmentImplementation{"Win32", &MakeWin32Environment}),
                         EnvironmentImplementationName);

// A registry value as it was, put back when the test is done.
struct SavedValue {
  DWORD type = 0;
  std::vector<BYTE> data;
};

class ShellFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &opened,
                              nullptr),
              ERROR_SUCCESS);
    key_.Reset(opened);
    desktop_ = Save("Desktop");
    personal_ = Save("Personal");
  }
  void TearDown() override {
    Restore("Desktop", desktop_);
    Restore("Personal", personal_);
  }

  void SetValue(const char* name, DWORD type, const std::string& text) {
    ASSERT_EQ(RegSetValueExA(key_.get(), name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }
  void SetWideValue(const wchar_t* name, const std::wstring& text) {
    ASSERT_EQ(RegSetValueExW(key_.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  void DeleteValue(const char* name) { RegDeleteValueA(key_.get(), name); }

 private:
  std::optional<SavedValue> Save(const char* name) {
    SavedValue saved;
    DWORD size = 0;
    if (RegQueryValueExA(key_.get(), name, nullptr, &saved.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    saved.data.resize(size);
    RegQueryValueExA(key_.get(), name, nullptr, &saved.type, saved.data.data(), &size);
    return saved;
  }
  void Restore(const char* name, const std::optional<SavedValue>& saved) {
    if (!saved) {
      DeleteValue(name);
      return;
    }
    RegSetValueExA(key_.get(), name, 0, saved->type, saved->data.data(), static_cast<DWORD>(saved->data.size()));
  }

  ScopedKey key_;
  std::optional<SavedValue> desktop_;
  std::optional<SavedValue> personal_;
};

TEST_F(ShellFoldersTest, PlainStringValuesAreRead) {
  SetValue("Desktop", REG_SZ, "C:\\Users\\Ann\\Desktop\\");
  SetValue("Personal", REG_SZ, "C:\\Users\\Ann\\Documents");
  const ShellFolders folders = Win32Environment().ReadShellFolders();
  EXPECT_EQ(folders.desktop, "C:\\Users\\Ann\\Desktop\\");
  EXPECT_EQ(folders.personal, "C:\\Users\\Ann\\Documents");
}

TEST_F(ShellFoldersTest, FoldersInAnyScriptKeepTheirLetters) {
  // "C:\中文\Ελ\" and "C:\Кир 🔥".
  SetWideValue(L"Desktop", L"C:\\\u4E2D\u6587\\\u0395\u03BB\\");
  SetWideValue(L"Personal", L"C:\\\u041A\u0438\u0440 \U0001F525");
  const ShellFolders folders = Win32Environment().ReadShellFolders();
  EXPECT_EQ(folders.desktop, "C:\\\xE4\xB8\xAD\xE6\x96\x87\\\xCE\x95\xCE\xBB\\");
  EXPECT_EQ(folders.personal, "C:\\\xD0\x9A\xD0\xB8\xD1\x80 \xF0\x9F\x94\xA5");
}

TEST_F(ShellFoldersTest, OtherTypesAndMissingValuesReadAsEmpty) {
  SetValue("Desktop", REG_EXPAND_SZ, "%USERPROFILE%\\Desktop");
  DeleteValue("Personal");
  const ShellFolders folders = Win32Environment().ReadShellFolders();
  EXPECT_EQ(folders.desktop, "");
  EXPECT_EQ(folders.personal, "");
}

}  // namespace
}  // namespace kembro
