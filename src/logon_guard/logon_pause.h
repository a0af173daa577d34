// Whether a logon may go, from the record of its credentials' refusals: a
// pure function of the record, the time, the pause's hours and the
// fingerprint of the credentials about to be sent. SAP locks a user after a
// few refused logons in a row; one set of credentials may cost it two.
#ifndef VENDRALITH_LOGON_GUARD_LOGON_PAUSE_H
#define VENDRALITH_LOGON_GUARD_LOGON_PAUSE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logon_guard/logon_record.h"

namespace vendralith {

// ",LOGONPAUSE=": how long one refusal pauses its credentials.
inline constexpr int kDefaultLogonPauseHours = 24;
inline constexpr int kMostLogonPauseHours = 720;

enum class LogonGate {
  Open,          // no refusal of these credentials: log on
  PauseEnded,    // refused once, and the pause is over: one try
  Paused,        // refused once, within the pause
  PausedForGood  // refused twice: never again until the credentials change
};

LogonGate DecideLogon(const std::optional<LogonRecord>& record, std::int64_t now, int pauseHours,
                      std::uint16_t fingerprint);

// When a pause after one refusal ends.
std::int64_t PauseEnd(const LogonRecord& record, int pauseHours);

// "Error 1034: Logon to DEST paused: ..." for a paused logon (Paused or
// PausedForGood as DecideLogon finds for the record).
std::string LogonPausedMessage(std::string_view destination, const LogonRecord& record,
                               int pauseHours);

// The record after SAP refused the credentials of this fingerprint at now:
// their second refusal when the record counts one of theirs, else their first.
LogonRecord RecordAfterRefusal(const std::optional<LogonRecord>& before, std::int64_t now,
                               std::uint16_t fingerprint, std::string reason);

// "YYYY-MM-DD HH:MM" of UTC seconds.
std::string UtcMinuteText(std::int64_t seconds);

}  // namespace vendralith

#endif
