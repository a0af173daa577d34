/*
 * Decides from the refusal record whether a logon may go, and words the pause for people.
 * DecideLogon compares the record's fingerprint with that of the credentials about to be sent. For
 * a match it checks the refusal count, then PauseEnd against now. RecordAfterRefusal builds the
 * next record from the last one. UtcMinuteText turns UTC seconds into text through CivilDate's
 * integer arithmetic, and LogonPausedMessage uses it for both the refusal and the end of the
 * pause.
 */
#include "logon_guard/logon_pause.h"

#include <cstdio>

namespace vendralith {

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

// The civil date of a day number counted from 1970-01-01 (Howard Hinnant's
// days_from_civil, inverted), so that no time zone or C library plays a part.
void CivilDate(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  // Floors the division for negative days, because C++ division truncates toward zero. Example:
  // day 0 becomes days 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and monthIndex
  // 10, giving day 1, month 1 and year 1970.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

LogonGate DecideLogon(const std::optional<LogonRecord>& record, std::int64_t now, int pauseHours,
                      std::uint16_t fingerprint) {
  // Other credentials than those refused: they have cost SAP nothing yet.
  if (!record || record->fingerprint != fingerprint) return LogonGate::Open;
  // Checked before the time, so a second refusal never ends with the pause; only a changed
  // fingerprint opens the logon again.
  if (record->refusals >= 2) return LogonGate::PausedForGood;
  // Example: refusedAt 1000 and 24 hours end the pause at 87400, and now 87400 already gives
  // PauseEnded.
  return now >= PauseEnd(*record, pauseHours) ? LogonGate::PauseEnded : LogonGate::Paused;
}

std::int64_t PauseEnd(const LogonRecord& record, int pauseHours) {
  return record.refusedAt + pauseHours * kSecondsPerHour;
}

std::string LogonPausedMessage(std::string_view destination, const LogonRecord& record,
                               int pauseHours) {
  std::string message = "Error 1034: Logon to ";
  message.append(destination).append(" paused: SAP refused it ");
  if (record.refusals >= 2) {
    return message + "twice, last at " + UtcMinuteText(record.refusedAt) + " UTC (" +
           record.reason + "), next try with changed credentials...";
  }
  return message + "at " + UtcMinuteText(record.refusedAt) + " UTC (" + record.reason +
         "), next try at " + UtcMinuteText(PauseEnd(record, pauseHours)) +
         " UTC or with changed credentials...";
}

LogonRecord RecordAfterRefusal(const std::optional<LogonRecord>& before, std::int64_t now,
                               std::uint16_t fingerprint, std::string reason) {
  const bool again = before && before->fingerprint == fingerprint;
  return {now, again ? 2 : 1, fingerprint, std::move(reason)};
}

std::string UtcMinuteText(std::int64_t seconds) {
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t rest = seconds % kSecondsPerDay;
  // Times before day 0 leave a negative remainder; -1 becomes day -1 at 86399 seconds, the last
  // minute of the day before day 0.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilDate(days, year, month, day);
  char text[40];
  (void)std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02d:%02d", static_cast<long long>(year),
                      month, day, static_cast<int>(rest / kSecondsPerHour),
                      static_cast<int>(rest % kSecondsPerHour / 60));  // always fits
  return text;
}

}  // namespace vendralith
