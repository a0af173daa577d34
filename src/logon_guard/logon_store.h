// The records of refused logons on disk, in the state folder
// Vendralith.Logon: its key and one record per destination, client and
// user, read and written under the folder's lock, so that scans at once
// agree on how often SAP refused a set of credentials.
#ifndef VENDRALITH_LOGON_GUARD_LOGON_STORE_H
#define VENDRALITH_LOGON_GUARD_LOGON_STORE_H

#include <chrono>
#include <optional>
#include <string>

#include "logon_guard/logon_record.h"
#include "system/state_folder.h"

namespace vendralith {

using WaitsEnd = std::optional<std::chrono::steady_clock::time_point>;

// The record of a file, read whole without the lock; nothing when the file
// is missing, too large or damaged.
std::optional<LogonRecord> ReadLogonRecord(const std::string& folder, const std::string& fileName);

// Whether a record's file is there: all that a scan without a record does.
bool LogonRecordExists(const std::string& folder, const std::string& fileName);

// The folder under its lock while this lives; the lock's wait ends by
// waitsEnd (the run's deadline) where there is one.
class LockedLogonFolder {
 public:
  LockedLogonFolder(const std::string& folder, WaitsEnd waitsEnd);

  bool Locked() const { return folder_.Locked(); }
  // Another scan held the lock past the wait: a moment's problem, not the
  // folder's.
  bool Busy() const { return IsMomentary(lockProblem_); }
  // Why the lock was not taken, or why the last write failed.
  const std::string& Note() const { return note_; }

  std::optional<LogonRecord> Record(const std::string& fileName) const;
  bool WriteRecord(const std::string& fileName, const LogonRecord& record);
  bool RemoveRecord(const std::string& fileName);

  // The folder's key; nothing when it is missing or damaged.
  std::optional<SipHashKey> Key() const;
  // The key, made anew from the operating system's random bytes and kept
  // where there is none or a damaged one; nothing when it cannot be kept.
  std::optional<SipHashKey> KeyMadeWhereMissing();

 private:
  bool Done(StateProblem problem);

  StateFolder folder_;
  StateProblem lockProblem_ = StateProblem::None;
  std::string note_;
};

}  // namespace vendralith

#endif
