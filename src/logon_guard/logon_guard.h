// The logon guard: never the cause of a locked SAP user. SAP locks a user
// after a few refused logons in a row, and a sensor that sends the same
// refused password at every scan would lock it within minutes. After a
// refusal the guard pauses those credentials (",LOGONPAUSE=" hours); the
// one try after the pause that SAP refuses too pauses them for good, until
// they change or an administrator resumes them. A scan of credentials that
// were never refused only looks whether a record is there.
#ifndef VENDRALITH_LOGON_GUARD_LOGON_GUARD_H
#define VENDRALITH_LOGON_GUARD_LOGON_GUARD_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logon_guard/logon_record.h"
#include "logon_guard/logon_store.h"

namespace vendralith {

// The credentials of one logon, and where their record is kept.
struct GuardedLogon {
  std::string folder;  // the logon folder (LogonFolderPath)
  std::string destination;
  std::string client;
  std::string user;
  std::string_view password;  // as sent; never kept
  int pauseHours = 24;
  WaitsEnd waitsEnd;  // the run's deadline: no wait for the folder's lock goes past it
};

// What the guard found before the logon.
struct LogonPass {
  bool paused = false;
  std::string message;  // 1034 when paused
  // A record file was there: what the logon ends in is written back.
  bool recordSeen = false;
  // This scan claimed the one try after a pause (the record written as
  // refused twice at now, so that no other scan tries meanwhile and a run
  // that ends before the answer leaves no third try): the record as it was,
  // to be put back when the logon fails otherwise than by a refusal.
  std::optional<LogonRecord> claimed;
};

// Before the logon.
LogonPass CheckLogonPause(const GuardedLogon& logon, std::int64_t now);

// After the logon: refused (the library's logon failure, with its reason)
// records the refusal; a logon that succeeded removes the record; any other
// failure leaves the record as it was before the scan. Returns why that
// could not be done (a refusal not recorded, a record not removed, a claimed
// record not put back, which then stays refused twice), for the call log;
// "" otherwise.
std::string RecordLogonOutcome(const GuardedLogon& logon, const LogonPass& pass, bool succeeded,
                               bool refused, const std::string& reason, std::int64_t now);

// The logon folder beside the trend folder, as an absolute path, which a
// scan process in a folder of its own reaches as well.
std::string LogonFolderPath();

// A record of the folder, for the profile tool.
struct RecordedPause {
  std::string fileName;
  LogonRecord record;
};

// Every record for the destination, whatever the client and user, in the
// order of their names; damaged ones are left out.
std::vector<RecordedPause> RecordedPauses(const std::string& folder, std::string_view destination);

// Removes every record for the destination, under the folder's lock. False
// when one could not be removed.
bool ResumeLogons(const std::string& folder, std::string_view destination);

}  // namespace vendralith

#endif
