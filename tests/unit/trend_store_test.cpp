/*
 * Tests StoreSample on real folders under the temporary folder, each removed at the end of its
 * test. A call writes the scan's sample into the named file, either appending one line or writing
 * the file anew as the trend file's rules choose. It returns the samples stored before it, with
 * their count and a StateProblem. The cases cover the folder made on the first call, appending
 * versus compaction, a lock held by another LockFile, and a folder that cannot be made.
 */
#include "trend/trend_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "system/lock_file.h"
#include "test_files.h"
#include "trend/trend_file.h"

namespace vendralith {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Copies the range that Earlier gives into a vector, so EXPECT_EQ can compare it whole.
std::vector<TrendSample> Earlier(const StoredTrend& stored) {
  return {stored.Earlier().begin(), stored.Earlier().end()};
}

const TrendSample kFirst{1000, {64000, 33000, 12}};
const TrendSample kSecond{1300, {64000, 33100, 13}};

// The folder does not exist before the first call; the second call's earlier samples are exactly
// the first call's sample.
TEST(StoreSample, MakesTheFolderAndKeepsEachScansSample) {
  const fs::path folder = NewTestPath("trend_store");
  const StoredTrend first = StoreSample(folder.string(), "PRD_db.txt", kFirst, std::nullopt);
  EXPECT_TRUE(Earlier(first).empty());
  EXPECT_EQ(first.problem, StateProblem::None);
  const StoredTrend second = StoreSample(folder.string(), "PRD_db.txt", kSecond, std::nullopt);
  EXPECT_EQ(Earlier(second), std::vector<TrendSample>{kFirst});
  EXPECT_EQ(FileBytes(folder / "PRD_db.txt"),
            "Vendralith trend 1\n1000 64000 33000 12\n1300 64000 33100 13\n");
  fs::remove_all(folder);
}

// This scan, and lines of samples a minute apart before it, climbing.
const TrendSample kNow{100'000, {64000, 33100, 13}};
// i counts down, so times climb: Minutes(3) gives kNow - 180, kNow - 120 and kNow - 60.
std::string Minutes(int count) {
  std::string lines;
  for (int i = count; i > 0; --i) {
    lines += TrendSampleLine({kNow.time - 60 * i, {64000, 33000 - i, 12}}) + "\n";
  }
  return lines;
}

// Lines of samples older than six hours, which no longer count.
std::string Old(int count) {
  // Times from 1000 up lie far more than 21,600 seconds before kNow's 100,000.
  std::string lines;
  for (int i = 0; i < count; ++i) lines += TrendSampleLine({1000 + i, {64000, 1, 1}}) + "\n";
  return lines;
}

// Kept is the three minute samples plus kNow, which is 4. With Old(4) the file holds 7 lines, and
// one more makes 8, which is not more than 8, so the line is appended. Old(5) would make 9, so the
// file is rewritten without the old lines. Either way earlier stays 3.
TEST(StoreSample, AppendsALineUntilTheFileWouldHoldTwiceWhatIsKept) {
  const std::string head = "Vendralith trend 1\n";
  const std::string line = TrendSampleLine(kNow) + "\n";
  const struct {
    std::string stored;
    std::string expected;
    std::size_t earlier;  // samples the estimate goes by
    const char* why;
  } cases[] = {
      {head + Minutes(3), head + Minutes(3) + line, 3, "appended"},
      {head + Minutes(3) + "99999 640", head + Minutes(3) + line, 3,
       "a write broken off is cut off, the line stands on its own"},
      {head + Old(4) + Minutes(3), head + Old(4) + Minutes(3) + line, 3,
       "one sample short of compaction: 8 lines for 4 kept"},
      {head + Old(5) + Minutes(3), head + Minutes(3) + line, 3,
       "one past it: compacted to what is kept"},
      {head + Minutes(3) + TrendSampleLine({kNow.time + 60, {64000, 33300, 12}}) + "\n",
       head + Minutes(3) + line, 3, "a clock set back: compacted, the future sample gone"},
      {head + "1000 64000 x 12\n", head + line, 0, "damaged: written anew"},
      {"", head + line, 0, "empty: written anew"},
  };
  // One folder serves all cases; each case overwrites PRD.txt before its call.
  const fs::path folder = NewTestPath("trend_store");
  fs::create_directory(folder);
  for (const auto& c : cases) {
    PutFile(folder / "PRD.txt", c.stored);
    const StoredTrend stored = StoreSample(folder.string(), "PRD.txt", kNow, std::nullopt);
    EXPECT_EQ(stored.problem, StateProblem::None) << c.why;
    EXPECT_EQ(stored.count, c.earlier) << c.why;
    EXPECT_EQ(FileBytes(folder / "PRD.txt"), c.expected) << c.why;
  }
  fs::remove_all(folder);
}

// Another LockFile holds the state lock, so StoreSample still reads and returns the stored sample
// but leaves the file as it was. A 50 ms wait with no deadline ends in LockBusy. With the full
// kStateLockWait, a deadline 50 ms away comes first and gives Deadline.
TEST(StoreSample, WithTheLockHeldReadsTheFileAndWritesNothing) {
  const struct {
    milliseconds wait;
    std::optional<milliseconds> deadlineIn;
    StateProblem expected;
  } cases[] = {
      {milliseconds(50), std::nullopt, StateProblem::LockBusy},    // past the wait's bound
      {kStateLockWait, milliseconds(50), StateProblem::Deadline},  // the run's deadline first
  };
  const fs::path folder = NewTestPath("trend_store");
  (void)StoreSample(folder.string(), "PRD.txt", kFirst, std::nullopt);
  LockFile other((folder / kStateLockFile).string());
  ASSERT_EQ(other.TryLock(0, LockKind::Exclusive), LockResult::Taken);
  for (const auto& c : cases) {
    const auto waitsEnd = c.deadlineIn
                              ? std::optional(std::chrono::steady_clock::now() + *c.deadlineIn)
                              : std::nullopt;
    const StoredTrend stored = StoreSample(folder.string(), "PRD.txt", kSecond, waitsEnd, c.wait);
    EXPECT_EQ(Earlier(stored), std::vector<TrendSample>{kFirst});
    EXPECT_EQ(stored.problem, c.expected);
    EXPECT_EQ(FileBytes(folder / "PRD.txt"), "Vendralith trend 1\n1000 64000 33000 12\n");
  }
  fs::remove_all(folder);
}

TEST(StoreSample, AFolderThatCannotBeMadeKeepsNothingAndSaysSo) {
  const fs::path parent = NewTestPath("trend_store");
  // A regular file takes the parent's path, so the folder below it cannot be created.
  PutFile(parent, "a file where the folder's parent would be");
  const StoredTrend stored =
      StoreSample((parent / "Vendralith.Trend").string(), "PRD.txt", kSecond, std::nullopt);
  EXPECT_TRUE(Earlier(stored).empty());
  EXPECT_EQ(stored.problem, StateProblem::FolderUnwritable);
  fs::remove(parent);
}

}  // namespace
}  // namespace vendralith
