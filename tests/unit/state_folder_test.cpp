#include "system/state_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_files.h"

namespace vendralith {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A state folder of its own for each test, not yet made.
fs::path NewFolder() { return NewTestPath("state_folder"); }

// Stands for another scan: its own open of the lock file.
struct OtherScan {
  explicit OtherScan(const fs::path& folder) : lock((folder / kStateLockFile).string()) {}
  LockFile lock;
};

TEST(StateFolder, LockMakesTheFolderAndItsEmptyLockFile) {
  const fs::path folder = NewFolder();
  {
    StateFolder state(folder.string());
    EXPECT_EQ(state.Lock(std::nullopt), StateProblem::None);
    EXPECT_TRUE(state.Locked());
    OtherScan other(folder);
    EXPECT_EQ(other.lock.TryLock(0, LockKind::Exclusive), LockResult::HeldByOther);
  }
  EXPECT_EQ(fs::file_size(folder / kStateLockFile), 0u);
  OtherScan after(folder);  // the folder's destruction let go of the lock
  EXPECT_EQ(after.lock.TryLock(0, LockKind::Exclusive), LockResult::Taken);
  fs::remove_all(folder);
}

TEST(StateFolder, ALockHeldByAnotherEndsTheWaitAtItsBoundOrTheDeadline) {
  struct Case {
    milliseconds wait;
    std::optional<milliseconds> deadlineIn;  // from now; nothing: no deadline
    StateProblem expected;
  } cases[] = {
      {milliseconds(30), std::nullopt, StateProblem::LockBusy},        // the bound alone
      {milliseconds(30), milliseconds(5000), StateProblem::LockBusy},  // bound before deadline
      {kStateLockWait, milliseconds(30), StateProblem::Deadline},      // deadline before bound
      {kStateLockWait, milliseconds(-1000), StateProblem::Deadline},   // deadline passed: one try
  };
  const fs::path folder = NewFolder();
  fs::create_directory(folder);
  OtherScan other(folder);
  ASSERT_EQ(other.lock.TryLock(0, LockKind::Exclusive), LockResult::Taken);
  for (const Case& c : cases) {
    StateFolder state(folder.string());
    const auto start = Clock::now();
    const auto waitsEnd = c.deadlineIn ? std::optional(start + *c.deadlineIn) : std::nullopt;
    EXPECT_EQ(state.Lock(waitsEnd, c.wait), c.expected) << c.wait.count();
    EXPECT_FALSE(state.Locked());
    // A bound that catches a wait gone past the deadline, not a measure of speed.
    if (c.deadlineIn) {
      EXPECT_LT(Clock::now() - start, kStateLockWait);
    }
  }
  fs::remove_all(folder);
}

TEST(StateFolder, AFolderThatCannotBeMadeCannotBeWritten) {
  const fs::path parent = NewFolder();
  PutFile(parent, "a file where the folder's parent would be");
  StateFolder state((parent / "Vendralith.Trend").string());
  EXPECT_EQ(state.Lock(std::nullopt), StateProblem::FolderUnwritable);
  EXPECT_EQ(state.Replace("a.txt", "x\n"), StateProblem::FolderUnwritable);
  fs::remove(parent);
}

TEST(StateFolder, WritesWithoutTheLockWriteNothingAndSayWhy) {
  const fs::path folder = NewFolder();
  fs::create_directory(folder);
  OtherScan other(folder);
  ASSERT_EQ(other.lock.TryLock(0, LockKind::Exclusive), LockResult::Taken);
  StateFolder state(folder.string());
  EXPECT_EQ(state.Replace("a.txt", "x\n"), StateProblem::NotLocked);  // never locked
  ASSERT_EQ(state.Lock(std::nullopt, milliseconds(0)), StateProblem::LockBusy);
  EXPECT_EQ(state.Replace("a.txt", "x\n"), StateProblem::LockBusy);
  EXPECT_EQ(state.AppendLine("a.txt", "x"), StateProblem::LockBusy);
  EXPECT_EQ(state.Remove("a.txt"), StateProblem::LockBusy);
  EXPECT_FALSE(fs::exists(folder / "a.txt"));
  fs::remove_all(folder);
}

TEST(StateFolder, ReadsAFileWholeAndBounded) {
  struct Case {
    std::optional<std::string> stored;  // nothing: no file
    std::size_t most;
    std::optional<std::string> expected;
  } cases[] = {
      {std::nullopt, 100, std::nullopt},                          // missing
      {"", 100, ""},                                              // empty
      {"12345", 5, "12345"},                                      // exactly the bound
      {"123456", 5, std::nullopt},                                // past it: none of ours
      {std::string(10000, 'x'), 10000, std::string(10000, 'x')},  // more than one piece
  };
  const fs::path folder = NewFolder();
  fs::create_directory(folder);
  for (const Case& c : cases) {
    fs::remove(folder / "a.txt");
    if (c.stored) PutFile(folder / "a.txt", *c.stored);
    const StateFolder state(folder.string());
    EXPECT_EQ(state.Read("a.txt", c.most), c.expected) << c.most;
  }
  fs::remove_all(folder);
}

TEST(StateFolder, ReplacesAFileWholeAndLeavesNothingAside) {
  const fs::path folder = NewFolder();
  StateFolder state(folder.string());
  ASSERT_EQ(state.Lock(std::nullopt), StateProblem::None);
  EXPECT_EQ(state.Replace("a.txt", "one\n"), StateProblem::None);
  EXPECT_EQ(state.Replace("a.txt", "two\n"), StateProblem::None);
  EXPECT_EQ(FileBytes(folder / "a.txt"), "two\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  // Over a folder of that name no rename works, however often it is tried.
  fs::create_directories(folder / "b.txt" / "inside");
  EXPECT_EQ(state.Replace("b.txt", "x\n"), StateProblem::FileUnwritable);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
  // The folder gone while the lock is held: no new file can be made in it.
  fs::remove_all(folder);
  EXPECT_EQ(state.Replace("a.txt", "three\n"), StateProblem::FolderUnwritable);
}

TEST(StateFolder, AppendsALineOnALineOfItsOwn) {
  struct Case {
    std::optional<std::string> stored;  // nothing: no file
    std::string expected;
  } cases[] = {
      {std::nullopt, "new\n"},                       // made where missing
      {"", "new\n"},                                 //
      {"a\n", "a\nnew\n"},                           // at the end
      {"a\r\nb\r\n", "a\r\nb\r\nnew\n"},             // an editor's line ends stay
      {"a\nbro", "a\nnew\n"},                        // a write broken off is cut off
      {"bro", "new\n"},                              // a broken first line as well
      {"a\n" + std::string(1300, 'x'), "a\nnew\n"},  // over several pieces
      {std::string(600, 'y') + "\nzz",
       std::string(600, 'y') + "\nnew\n"},  // end in an earlier piece
  };
  const fs::path folder = NewFolder();
  StateFolder state(folder.string());
  ASSERT_EQ(state.Lock(std::nullopt), StateProblem::None);
  for (const Case& c : cases) {
    fs::remove(folder / "a.txt");
    if (c.stored) PutFile(folder / "a.txt", *c.stored);
    EXPECT_EQ(state.AppendLine("a.txt", "new"), StateProblem::None);
    EXPECT_EQ(FileBytes(folder / "a.txt"), c.expected) << c.stored.value_or("(none)").substr(0, 20);
  }
  fs::create_directory(folder / "b.txt");
  EXPECT_EQ(state.AppendLine("b.txt", "new"), StateProblem::FileUnwritable);
  fs::remove_all(folder);
}

TEST(StateFolder, AnAppendAfterAReadUnderTheLockStandsOnALineOfItsOwn) {
  struct Case {
    std::string stored;
    std::string expected;
  } cases[] = {
      {"a\n", "a\nnew\n"},     // read whole: appended at once
      {"a\nbro", "a\nnew\n"},  // read with a broken line: cut off as without the read
      {"", "new\n"},           //
  };
  const fs::path folder = NewFolder();
  StateFolder state(folder.string());
  ASSERT_EQ(state.Lock(std::nullopt), StateProblem::None);
  for (const Case& c : cases) {
    PutFile(folder / "a.txt", c.stored);
    EXPECT_EQ(state.Read("a.txt", 100), c.stored);
    EXPECT_EQ(state.AppendLine("a.txt", "new"), StateProblem::None);
    EXPECT_EQ(FileBytes(folder / "a.txt"), c.expected) << c.stored;
  }
  fs::remove_all(folder);
}

TEST(StateFolder, RemovesAFileAndAMissingOneIsNoProblem) {
  const fs::path folder = NewFolder();
  StateFolder state(folder.string());
  ASSERT_EQ(state.Lock(std::nullopt), StateProblem::None);
  PutFile(folder / "a.txt", "x\n");
  EXPECT_EQ(state.Remove("a.txt"), StateProblem::None);
  EXPECT_FALSE(fs::exists(folder / "a.txt"));
  EXPECT_EQ(state.Remove("a.txt"), StateProblem::None);
  fs::create_directories(folder / "b.txt" / "inside");
  EXPECT_EQ(state.Remove("b.txt"), StateProblem::FileUnwritable);
  fs::remove_all(folder);
}

TEST(StateProblem, TextsForTheCallLogAndWhichPassByThemselves) {
  struct Case {
    StateProblem problem;
    std::string_view text;
    bool momentary;
  } cases[] = {
      {StateProblem::None, "", false},
      {StateProblem::LockBusy, "another scan held the lock too long", true},
      {StateProblem::Deadline, "another scan held the lock until the run's deadline", true},
      {StateProblem::FolderUnwritable, "the folder cannot be written", false},
      {StateProblem::Unlockable, "the lock file cannot be locked", false},
      {StateProblem::FileUnwritable, "the file cannot be written", false},
      {StateProblem::NotLocked, "the lock was not taken", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateProblemText(c.problem), c.text);
    EXPECT_EQ(IsMomentary(c.problem), c.momentary) << c.text;
  }
}

}  // namespace
}  // namespace vendralith
