/*
 * Tests the pure parts of the logon pause, with no files involved. DecideLogon maps an optional
 * record, the current time, the pause in hours and the fingerprint about to be sent to a gate.
 * RecordAfterRefusal builds the record that follows a refusal. LogonPausedMessage and
 * UtcMinuteText turn a record into the text a user reads.
 */
#include "logon_guard/logon_pause.h"

#include <gtest/gtest.h>

#include <string>

namespace vendralith {
namespace {

constexpr std::int64_t kRefused = 1797000000;  // 2026-12-11 14:40:00 UTC
constexpr std::int64_t kHour = 3600;
constexpr std::uint16_t kSent = 0x0a3c;  // the fingerprint of the credentials about to be sent

// A record of other credentials never blocks. One refusal pauses until refusedAt + hours * 3600
// and then lets a try through; two refusals block for good, whatever their age. Example: with 1
// hour and now two hours after, 7200 >= 3600 gives PauseEnded, while 720 hours still pauses. A
// refusal ahead of now also pauses.
TEST(DecideLogon, PausesOnlyTheCredentialsRefused) {
  const LogonRecord once{kRefused, 1, kSent, "why"};
  const LogonRecord twice{kRefused, 2, kSent, "why"};
  const LogonRecord other{kRefused, 2, 0x0a3d, "why"};
  const struct {
    std::optional<LogonRecord> record;
    std::int64_t now;
    int hours;
    LogonGate gate;
    const char* comment;
  } cases[] = {
      {std::nullopt, kRefused, 24, LogonGate::Open, "no record"},
      {once, kRefused, 24, LogonGate::Paused, "refused just now"},
      {once, kRefused + 24 * kHour - 1, 24, LogonGate::Paused, "a second before the end"},
      {once, kRefused + 24 * kHour, 24, LogonGate::PauseEnded, "the pause is over: one try"},
      {once, kRefused + 2 * kHour, 1, LogonGate::PauseEnded, "LOGONPAUSE=1, refused 2 h ago"},
      {once, kRefused + 2 * kHour, 720, LogonGate::Paused, "LOGONPAUSE=720"},
      {once, kRefused - kHour, 24, LogonGate::Paused, "a refusal ahead of the clock"},
      {twice, kRefused + 24 * kHour, 24, LogonGate::PausedForGood, "refused twice"},
      {twice, kRefused + 3650 * 24 * kHour, 1, LogonGate::PausedForGood, "however old"},
      {other, kRefused, 24, LogonGate::Open, "changed credentials try at once"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecideLogon(c.record, c.now, c.hours, kSent), c.gate) << c.comment;
  }
}

// The count rises to 2 only when the fingerprint matches the previous record's, and a record at 2
// stays at 2. A different fingerprint restarts at 1. Time, fingerprint and reason always come from
// the call.
TEST(RecordAfterRefusal, CountsTheRefusalsOfOneSetOfCredentials) {
  const LogonRecord once{kRefused, 1, kSent, "first"};
  const struct {
    std::optional<LogonRecord> before;
    std::uint16_t fingerprint;
    int refusals;
    const char* comment;
  } cases[] = {
      {std::nullopt, kSent, 1, "the first refusal"},
      {once, kSent, 2, "the try after the pause refused too"},
      {LogonRecord{kRefused, 2, kSent, "x"}, kSent, 2, "never more than two"},
      {once, 0x1111, 1, "changed credentials start from none"},
  };
  for (const auto& c : cases) {
    const LogonRecord after =
        RecordAfterRefusal(c.before, kRefused + 100 * kHour, c.fingerprint, "now");
    EXPECT_EQ(after.refusals, c.refusals) << c.comment;
    EXPECT_EQ(after.refusedAt, kRefused + 100 * kHour) << c.comment;
    EXPECT_EQ(after.fingerprint, c.fingerprint) << c.comment;
    EXPECT_EQ(after.reason, "now") << c.comment;
  }
}

// One refusal names the next try at refusedAt plus the 24 hours; two refusals name only changed
// credentials. The 59 extra seconds vanish because times are shown to the minute.
TEST(LogonPausedMessage, SaysWhenAndWhy) {
  EXPECT_EQ(LogonPausedMessage("PRD", {kRefused, 1, kSent, "Name or password is incorrect"}, 24),
            "Error 1034: Logon to PRD paused: SAP refused it at 2026-12-11 14:40 UTC (Name or "
            "password is incorrect), next try at 2026-12-12 14:40 UTC or with changed "
            "credentials...");
  EXPECT_EQ(LogonPausedMessage("PRD", {kRefused + 59, 2, kSent, "User is locked"}, 24),
            "Error 1034: Logon to PRD paused: SAP refused it twice, last at 2026-12-11 14:40 UTC "
            "(User is locked), next try with changed credentials...");
}

TEST(UtcMinuteText, CivilDatesInUtc) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01 00:00"},           // the epoch
      {kRefused, "2026-12-11 14:40"},    // a day of this program
      {951782400, "2000-02-29 00:00"},   // a leap day of a century divisible by 400
      {4102444799, "2099-12-31 23:59"},  // seconds are cut, not rounded
      {-60, "1969-12-31 23:59"},         // before the epoch
  };
  // The seconds are streamed so a failing case shows its input.
  for (const auto& c : cases) EXPECT_EQ(UtcMinuteText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace vendralith
