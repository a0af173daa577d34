/*
 * Exercises the logon guard against a real folder holding a logon key and, in most tests, a record
 * of an earlier refusal. When the pause has ended, CheckLogonPause lets one try go out and claims
 * it, so a second check at the same moment sees the logon as paused. RecordLogonOutcome then
 * writes what that try got. The tests cover each answer to the try, a claim blocked by another
 * holder of the state lock, and a folder with neither key nor record, where nothing may be
 * written.
 */
#include "logon_guard/logon_guard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "logon_guard/logon_pause.h"
#include "system/lock_file.h"
#include "system/state_folder.h"
#include "test_files.h"

namespace vendralith {
namespace {

namespace fs = std::filesystem;

// kTry lies 25 hours after this refusal, one hour past a 24-hour pause, so a single refusal no
// longer blocks at kTry.
constexpr std::int64_t kRefused = 1797000000;  // 2026-12-11 14:40:00 UTC
constexpr std::int64_t kTry = kRefused + 25 * 3600;
// Put and Record use this fixed name for PRD, client 100, user monitor instead of computing it, so
// they read and write the same file the guard uses.
constexpr const char* kRecordName = "PRD_100_MONITOR.txt";

// A logon folder with the key 000102...0f and, where given, a record of the
// logon's credentials.
struct Folder {
  // Each Folder gets a fresh path and removes it whole in its destructor, so cases created in a
  // loop never see one another's key or record.
  Folder() : path(NewTestPath("logon_guard")) {
    fs::create_directory(path);
    SipHashKey bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    key = bytes;
    PutFile(path / kLogonKeyFile, LogonKeyText(key));
    // The logon points at this folder, so the guard reads the key and record written here.
    logon = {path.string(), "PRD", "100", "monitor", "wrong-password", 24, std::nullopt};
  }
  ~Folder() { fs::remove_all(path); }

  // Computes the fingerprint the guard itself will compute for these credentials under this key,
  // so expected records match what it writes.
  std::uint16_t Fingerprint() const {
    return CredentialFingerprint(key, logon.user, logon.password);
  }
  void Put(const LogonRecord& record) const {
    PutFile(path / kRecordName, LogonRecordText(record));
  }
  std::optional<LogonRecord> Record() const {
    if (!fs::exists(path / kRecordName)) return std::nullopt;
    return ParseLogonRecord(FileBytes(path / kRecordName));
  }

  fs::path path;
  SipHashKey key{};
  GuardedLogon logon;
};

// A pass after the pause is not paused but holds a claim. Each answer then leaves the record the
// matching lambda builds: a refusal raises the count to 2 with kTry + 5 and the new reason; a
// logon removes the file; a try that reached nothing restores the record from before the claim.
// With no answer recorded, the claim itself stands as a second refusal at kTry.
TEST(LogonGuard, TheTryAfterAPauseCountsAsRefusedUntilItsAnswerIsRecorded) {
  enum class Answer { Refused, LoggedOn, NotReached, RunEnded };
  const struct {
    Answer answer;
    std::optional<LogonRecord> (*expected)(std::uint16_t fingerprint);
    const char* comment;
  } cases[] = {
      {Answer::Refused,
       [](std::uint16_t fingerprint) {
         return std::optional(LogonRecord{kTry + 5, 2, fingerprint, "locked"});
       },
       "refused again: twice, with the new reason"},
      {Answer::LoggedOn, [](std::uint16_t) { return std::optional<LogonRecord>(); },
       "the logon went: the record is gone"},
      {Answer::NotReached,
       [](std::uint16_t fingerprint) {
         return std::optional(LogonRecord{kRefused, 1, fingerprint, "wrong"});
       },
       "not refused, not logged on: the record as before the try"},
      {Answer::RunEnded,
       [](std::uint16_t fingerprint) {
         return std::optional(LogonRecord{kTry, 2, fingerprint, "wrong"});
       },
       "no answer recorded: SAP may have refused it, so never a third try"},
  };
  for (const auto& c : cases) {
    const Folder folder;
    folder.Put({kRefused, 1, folder.Fingerprint(), "wrong"});
    // Taken at kTry, one hour after the pause ended, so the gate lets this try go out.
    const LogonPass pass = CheckLogonPause(folder.logon, kTry);
    EXPECT_FALSE(pass.paused) << c.comment;
    // Claimed: a scan at the same moment sends nothing.
    EXPECT_TRUE(pass.claimed.has_value()) << c.comment;
    const LogonPass meanwhile = CheckLogonPause(folder.logon, kTry);
    EXPECT_TRUE(meanwhile.paused) << c.comment;
    if (c.answer != Answer::RunEnded) {
      // An empty returned text means the outcome was written. The two flags are logged on and
      // refused, with locked as the new reason at kTry + 5.
      EXPECT_EQ(RecordLogonOutcome(folder.logon, pass, c.answer == Answer::LoggedOn,
                                   c.answer == Answer::Refused, "locked", kTry + 5),
                "")
          << c.comment;
    }
    const std::optional<LogonRecord> expected = c.expected(folder.Fingerprint());
    const std::optional<LogonRecord> record = folder.Record();
    ASSERT_EQ(record.has_value(), expected.has_value()) << c.comment;
    // With no record expected, both optionals are empty and there is nothing more to compare.
    if (!record) continue;
    EXPECT_EQ(record->refusedAt, expected->refusedAt) << c.comment;
    EXPECT_EQ(record->refusals, expected->refusals) << c.comment;
    EXPECT_EQ(record->fingerprint, expected->fingerprint) << c.comment;
    EXPECT_EQ(record->reason, expected->reason) << c.comment;
  }
}

// Another LockFile holds the state lock exclusively, and waitsEnd lies 30 ms ahead.
// CheckLogonPause therefore ends its wait without the lock, reports paused with no claim, and
// leaves the record as it was.
TEST(LogonGuard, ATryAfterAPauseThatCannotBeClaimedWaitsForTheNextScan) {
  const Folder folder;
  const LogonRecord before{kRefused, 1, folder.Fingerprint(), "wrong"};
  folder.Put(before);
  // Another scan holds the folder until this run's deadline.
  LockFile other((folder.path / kStateLockFile).string());
  ASSERT_EQ(other.TryLock(0, LockKind::Exclusive), LockResult::Taken);
  GuardedLogon logon = folder.logon;
  // A short deadline keeps the test quick; the lock is never released, so only the deadline can
  // end the wait.
  logon.waitsEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
  const LogonPass pass = CheckLogonPause(logon, kTry);
  EXPECT_TRUE(pass.paused);
  EXPECT_FALSE(pass.claimed.has_value());
  EXPECT_EQ(folder.Record()->refusals, 1);  // untouched: the next scan tries
  EXPECT_EQ(folder.Record()->refusedAt, kRefused);
}

TEST(LogonGuard, AScanWithoutARecordWritesNothing) {
  const Folder folder;
  // With the key file gone the folder starts empty, and no record was ever put.
  fs::remove(folder.path / kLogonKeyFile);
  const LogonPass pass = CheckLogonPause(folder.logon, kTry);
  EXPECT_FALSE(pass.paused);
  EXPECT_FALSE(pass.recordSeen);
  // With recordSeen false, neither a logon nor a failure that is not a refusal may create a key or
  // a record; is_empty proves both left the folder untouched.
  EXPECT_EQ(RecordLogonOutcome(folder.logon, pass, true, false, "", kTry), "");
  EXPECT_EQ(RecordLogonOutcome(folder.logon, pass, false, false, "", kTry), "");
  EXPECT_TRUE(fs::is_empty(folder.path));
}

}  // namespace
}  // namespace vendralith
