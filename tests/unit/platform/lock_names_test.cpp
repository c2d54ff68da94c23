#include "platform/lock_names.h"

#include <gtest/gtest.h>

#include <string>

#include "paths/utf8.h"
#include "fakes/memory_locks.h"

namespace kembro {
namespace {

TEST(FolderLockName, EverySpellingOfOneFolderGivesOneName) {
  const std::string name = FolderLockName("C:\\Users\\Ann\\Saved pages");
  EXPECT_EQ(name, "Local\\Kembro folder c:/users/ann/saved pages");
  const char* spellings[] = {
      "C:\\Users\\Ann\\Saved pages\\", "c:\\users\\ann\\SAVED PAGES", "C:/Users/Ann/Saved pages/",
      "C:\\Users\\.\\Ann\\Saved pages", "C:\\Users\\Ann\\Other\\..\\Saved pages", "C:\\\\Users\\Ann\\\\Saved pages\\\\",
  };
  for (const char* spelling : spellings) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(FolderLockName(spelling), name);
  }
}

// Letters of other scripts fold as NTFS folds them, so both spellings of one folder lock it.
TEST(FolderLockName, EveryCaseOfALetterThatNtfsFoldsGivesOneName) {
  const std::string name = FolderLockName("C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\\xCE\x95\xCE\xBB");  // C:\Папка\Ελ
  EXPECT_EQ(name, "Local\\Kembro folder c:/\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xCE\xB5\xCE\xBB");
  EXPECT_EQ(FolderLockName("c:\\\xD0\x9F\xD0\x90\xD0\x9F\xD0\x9A\xD0\x90\\\xCE\xB5\xCE\x9B\\"), name);  // c:\ПАПКА\εΛ
  EXPECT_NE(FolderLockName("C:\\\xE4\xB8\xAD"), FolderLockName("C:\\\xE6\x96\x87"));  // 中, 文
}

TEST(FolderLockName, OtherFoldersGetOtherNamesWithoutABackslashAfterTheNamespace) {
  struct Case {
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\", "Local\\Kembro folder c:/"},
      {"D:\\Saved pages", "Local\\Kembro folder d:/saved pages"},
      {"C:\\Saved pages\\sub", "Local\\Kembro folder c:/saved pages/sub"},
      {"\\\\Host\\Share\\web\\", "Local\\Kembro folder //host/share/web"},
      // Bytes beyond ASCII stay as they are; only A-Z are lowered.
      {"C:\\\xCF\xE0\xEF\xEA\xE0\\", "Local\\Kembro folder c:/\xCF\xE0\xEF\xEA\xE0"},
      // A path that is no plain absolute one is taken as given, less trailing separators.
      {"Saved\\", "Local\\Kembro folder saved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string name = FolderLockName(c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(name.find('\\', std::string(kLockNamespace).size()), std::string::npos);
  }
}

TEST(FolderLockName, ALongPathIsHashedWithinTheLongestName) {
  const std::string base = "C:\\" + std::string(240, 'a') + "\\";
  const std::string one = FolderLockName(base + "one");
  const std::string two = FolderLockName(base + "two");
  EXPECT_EQ(one.size(), kMaxLockNameLength);
  EXPECT_EQ(two.size(), kMaxLockNameLength);
  EXPECT_NE(one, two);
  EXPECT_EQ(one.rfind("Local\\Kembro folder #", 0), 0u);
  EXPECT_EQ(one.substr(one.size() - 4), "/one");  // the path's end stays readable
  EXPECT_EQ(FolderLockName(base + "ONE\\"), one);
  EXPECT_EQ(one.find('\\', std::string(kLockNamespace).size()), std::string::npos);
  // The longest name that fits is not hashed.
  const std::string fits = "C:\\" + std::string(kMaxLockNameLength - 23, 'b');
  EXPECT_EQ(FolderLockName(fits).size(), kMaxLockNameLength);
  EXPECT_EQ(FolderLockName(fits).find('#'), std::string::npos);
}

std::string Times(const std::string& piece, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

// CreateMutexW counts the name in UTF-16 units; the part of the path a hashed name keeps
// begins at a whole character.
TEST(FolderLockName, CountsUtf16UnitsAndKeepsWholeCharacters) {
  const std::string zhe = "\xD0\xB6";          // one unit, two bytes (a small letter: no case to fold)
  const std::string zhong = "\xE4\xB8\xAD";   // one unit, three bytes
  const std::string fire = "\xF0\x9F\x94\xA5";  // two units, four bytes
  const std::string head = "Local\\Kembro folder ";  // 20 units
  // 20 + 3 + 236 units: the longest that fits, though it is 495 bytes.
  const std::string fits = FolderLockName("C:\\" + Times(zhe, 236));
  EXPECT_EQ(fits, head + "c:/" + Times(zhe, 236));
  EXPECT_EQ(FolderLockName("C:\\" + Times(zhe, 237)).find('#'), head.size());
  // Hashed: 38 units of head and hash, then the path's last 221 units.
  const std::string letters = FolderLockName("C:\\" + Times(zhong, 300));
  EXPECT_EQ(letters.substr(38), Times(zhong, 221));
  EXPECT_EQ(Utf16Length(letters), kMaxLockNameLength);
  // 221 units hold 110 pairs; the half of the 111th is not taken.
  const std::string pairs = FolderLockName("C:\\" + Times(fire, 150));
  EXPECT_EQ(pairs.substr(38), Times(fire, 110));
  EXPECT_TRUE(IsValidUtf8(pairs));
  EXPECT_EQ(Utf16Length(pairs), kMaxLockNameLength - 1);
  EXPECT_NE(FolderLockName("C:\\a" + Times(fire, 150)), pairs);
}

TEST(DialogLockName, NamesTheHandlesThirtyTwoBitsInHex) {
  EXPECT_EQ(DialogLockName(0x1A2B), "Local\\Kembro dialog 00001a2b");
  EXPECT_EQ(DialogLockName(0xFFFFFFFFu), "Local\\Kembro dialog ffffffff");
  EXPECT_NE(DialogLockName(0x1A2B), DialogLockName(0x1A2C));
}

TEST(LockFolder, TakesTheFolderNameForTheWaitGiven) {
  MemoryClock clock;
  MemoryLocks locks(&clock);
  {
    const HeldLock held = LockFolder(locks, "C:\\Saved\\", 4000);
    EXPECT_NE(held, nullptr);
  }
  locks.HoldElsewhere(FolderLockName("c:\\saved"));
  EXPECT_EQ(LockFolder(locks, "C:\\Saved", 4000), nullptr);
  EXPECT_EQ(locks.Log(), (std::vector<std::string>{"acquire Local\\Kembro folder c:/saved",
                                                   "release Local\\Kembro folder c:/saved",
                                                   "busy Local\\Kembro folder c:/saved 4000"}));
}

TEST(FolderLockFilePath, LiesInTheFoldersPlainFormUnderTheProgramsOwnName) {
  struct Case {
    const char* folder;
    const char* path;
  };
  const Case cases[] = {
      {"C:\\Saved pages\\", "C:\\Saved pages\\KembroLock.lck"},
      {"C:\\Saved pages", "C:\\Saved pages\\KembroLock.lck"},
      {"C:/Saved/sub/../", "C:\\Saved\\KembroLock.lck"},
      {"C:\\", "C:\\KembroLock.lck"},
      {"\\\\host\\share\\web\\\\", "\\\\host\\share\\web\\KembroLock.lck"},
      {"\\\\host\\share", "\\\\host\\share\\KembroLock.lck"},
      {"C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\", "C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\KembroLock.lck"},
      // A path that is no plain absolute one is taken as given, less trailing separators.
      {"Saved\\", "Saved\\KembroLock.lck"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(FolderLockFilePath(c.folder), c.path);
  }
}

// Locks that note every taking and release of both kinds in one order, over MemoryLocks.
class OrderLocks : public Locks {
 public:
  explicit OrderLocks(MemoryLocks& inner) : inner_(inner) {}
  HeldLock Acquire(const std::string& name, uint32_t waitMs) override {
    return Noted("named", inner_.Acquire(name, waitMs));
  }
  HeldLock AcquireFileLock(const std::string& path, uint32_t waitMs) override {
    return Noted("file", inner_.AcquireFileLock(path, waitMs));
  }
  uint32_t TickCount() override { return inner_.TickCount(); }
  const std::vector<std::string>& Events() const { return events_; }

 private:
  class Noting : public NamedLock {
   public:
    Noting(OrderLocks& owner, std::string kind, HeldLock inner)
        : owner_(owner), kind_(std::move(kind)), inner_(std::move(inner)) {}
    ~Noting() override { owner_.events_.push_back("release " + kind_); }

   private:
    OrderLocks& owner_;
    std::string kind_;
    HeldLock inner_;
  };
  HeldLock Noted(const std::string& kind, HeldLock held) {
    events_.push_back((held ? "take " : "miss ") + kind);
    if (!held) return nullptr;
    return std::make_unique<Noting>(*this, kind, std::move(held));
  }
  MemoryLocks& inner_;
  std::vector<std::string> events_;
};

struct LockFolderCase {
  const char* name;
  uint32_t namedHeldForMs;  // another run of this session holds the named lock so long
  bool namedHeld;           // ... or until after the wait
  bool fileHeld;            // another machine's run holds the lock file
  bool had;
  std::vector<std::string> events;
  std::vector<std::string> fileLog;
  uint32_t clockMs;  // the clock's move
};

TEST(LockFolder, TakesTheNamedLockThenTheFileLockWithinOneWaitAndHoldsBothOrNeither) {
  const std::string file = "C:\\Saved\\KembroLock.lck";
  const LockFolderCase cases[] = {
      {"both free: both held, the file lock let go first", 0, false, false, true,
       {"take named", "take file", "release file", "release named"}, {"lock " + file, "unlock " + file}, 0},
      {"the named lock free after a while: the file lock gets what is left", 1500, false, false, true,
       {"take named", "take file", "release file", "release named"}, {"lock " + file, "unlock " + file}, 1500},
      {"the lock file held elsewhere: the named lock let go again", 1500, false, true, false,
       {"take named", "miss file", "release named"}, {"busy " + file + " 2500"}, 4000},
      {"the named lock held: the lock file is not tried", 0, true, false, false, {"miss named"}, {}, 4000},
  };
  for (const LockFolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryClock clock(0);
    MemoryLocks memory(&clock);
    const std::string name = FolderLockName("C:\\Saved");
    if (c.namedHeldForMs != 0) memory.HoldElsewhereFor(name, c.namedHeldForMs);
    if (c.namedHeld) memory.HoldElsewhere(name);
    if (c.fileHeld) memory.HoldFileElsewhere(file);
    OrderLocks locks(memory);
    {
      const HeldLock held = LockFolder(locks, "C:\\Saved\\", 4000);
      EXPECT_EQ(held != nullptr, c.had);
      EXPECT_EQ(memory.HoldsFile(file), c.had);
      EXPECT_EQ(memory.HeldCount(name), c.had ? 1 : 0);
    }
    EXPECT_EQ(locks.Events(), c.events);
    EXPECT_EQ(memory.FileLog(), c.fileLog);
    EXPECT_EQ(clock.TickCount(), c.clockMs);
    EXPECT_EQ(memory.HeldCount(name), 0);
    EXPECT_FALSE(memory.HoldsFile(file));
  }
}

}  // namespace
}  // namespace kembro
