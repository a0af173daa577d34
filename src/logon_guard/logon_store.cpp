/*
 * Reads and writes logon records and the key in a StateFolder. The two free functions read without
 * the lock. LockedLogonFolder takes the lock on construction and keeps it for its lifetime. Each
 * of its writes passes its StateProblem through Done, so Note tells of the lock or of the latest
 * write.
 */
#include "logon_guard/logon_store.h"

#include "system/random_bytes.h"

namespace vendralith {

std::optional<LogonRecord> ReadLogonRecord(const std::string& folder, const std::string& fileName) {
  const std::optional<std::string> bytes = StateFolder(folder).Read(fileName, kLargestLogonRecord);
  return bytes ? ParseLogonRecord(*bytes) : std::nullopt;
}

bool LogonRecordExists(const std::string& folder, const std::string& fileName) {
  // True for any file that can be read, even one that does not parse as a record.
  return StateFolder(folder).Read(fileName, kLargestLogonRecord).has_value();
}

LockedLogonFolder::LockedLogonFolder(const std::string& folder, WaitsEnd waitsEnd)
    : folder_(folder) {
  // The lock problem is kept apart from note_, which later writes overwrite, so that Busy still
  // answers for the lock.
  lockProblem_ = folder_.Lock(waitsEnd);
  (void)Done(lockProblem_);
}

bool LockedLogonFolder::Done(StateProblem problem) {
  note_ = StateProblemText(problem);
  return problem == StateProblem::None;
}

std::optional<LogonRecord> LockedLogonFolder::Record(const std::string& fileName) const {
  const std::optional<std::string> bytes = folder_.Read(fileName, kLargestLogonRecord);
  return bytes ? ParseLogonRecord(*bytes) : std::nullopt;
}

bool LockedLogonFolder::WriteRecord(const std::string& fileName, const LogonRecord& record) {
  return Done(folder_.Replace(fileName, LogonRecordText(record)));
}

bool LockedLogonFolder::RemoveRecord(const std::string& fileName) {
  return Done(folder_.Remove(fileName));
}

std::optional<SipHashKey> LockedLogonFolder::Key() const {
  const std::optional<std::string> bytes = folder_.Read(kLogonKeyFile, kLargestLogonRecord);
  return bytes ? ParseLogonKey(*bytes) : std::nullopt;
}

std::optional<SipHashKey> LockedLogonFolder::KeyMadeWhereMissing() {
  if (auto key = Key()) return key;
  SipHashKey key{};
  if (!RandomBytes(key.data(), key.size())) {
    // Without a secret key a fingerprint could confirm a password: none is made.
    note_ = "the system gave no random bytes";
    return std::nullopt;
  }
  // A key that cannot be written is not returned, because a later scan would not find it and its
  // fingerprints would not match.
  if (!Done(folder_.Replace(kLogonKeyFile, LogonKeyText(key)))) return std::nullopt;
  return key;
}

}  // namespace vendralith
