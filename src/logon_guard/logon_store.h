// The records of refused logons on disk: the logon folder, its key and one
// record per destination, client and user, read and written under the
// folder's lock (byte 0 of its Vendralith.Lck), so that scans at once agree
// on how often SAP refused a set of credentials.
#ifndef VENDRALITH_LOGON_GUARD_LOGON_STORE_H
#define VENDRALITH_LOGON_GUARD_LOGON_STORE_H

#include <chrono>
#include <optional>
#include <string>

#include "logon_guard/logon_record.h"
#include "system/lock_file.h"

namespace vendralith {

// How long a scan waits for another's turn at the records.
inline constexpr std::chrono::milliseconds kLogonLockWait{2000};

// Whether a record's file is there, without a lock: all a scan without a
// record does.
bool LogonRecordExists(const std::string& folder, const std::string& fileName);

// The record of a file's bytes, read whole; nothing when the file is missing,
// too large or damaged.
std::optional<LogonRecord> ReadLogonRecord(const std::string& folder, const std::string& fileName);

// The folder under its lock while this lives.
class LockedLogonFolder {
 public:
  // Takes the lock, making the folder first when create says so.
  LockedLogonFolder(const std::string& folder, bool create,
                    std::chrono::milliseconds wait = kLogonLockWait);
  ~LockedLogonFolder();
  LockedLogonFolder(const LockedLogonFolder&) = delete;
  LockedLogonFolder& operator=(const LockedLogonFolder&) = delete;

  bool Locked() const { return locked_; }
  // Why the lock was not taken, or why the last write failed.
  const std::string& Note() const { return note_; }

  std::optional<LogonRecord> Record(const std::string& fileName) const;
  bool WriteRecord(const std::string& fileName, const LogonRecord& record);
  void RemoveRecord(const std::string& fileName);

  // The folder's key; nothing when it is missing or damaged.
  std::optional<SipHashKey> Key() const;
  // The key, made anew from the operating system's random bytes and kept
  // where there is none or a damaged one; nothing when it cannot be kept.
  std::optional<SipHashKey> KeyMadeWhereMissing();

 private:
  std::string folder_;
  LockFile lock_;
  bool locked_ = false;
  std::string note_;
};

}  // namespace vendralith

#endif
