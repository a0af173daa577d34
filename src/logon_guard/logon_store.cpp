#include "logon_guard/logon_store.h"

#include "system/folders.h"
#include "system/random_bytes.h"
#include "system/text_file.h"

namespace vendralith {

namespace {

constexpr std::uint32_t kFolderByte = 0;
constexpr const char* kLockFileName = "Vendralith.Lck";

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

// The lock file's path, the folder made first where asked.
std::string LockPath(const std::string& folder, bool create) {
  if (create) (void)CreateFolder(folder);  // false as well when it is there already
  return InFolder(folder, kLockFileName);
}

}  // namespace

bool LogonRecordExists(const std::string& folder, const std::string& fileName) {
  return ReadFileBytes(InFolder(folder, fileName), kLargestLogonRecord).has_value();
}

std::optional<LogonRecord> ReadLogonRecord(const std::string& folder, const std::string& fileName) {
  const std::optional<std::string> bytes =
      ReadFileBytes(InFolder(folder, fileName), kLargestLogonRecord);
  return bytes ? ParseLogonRecord(*bytes) : std::nullopt;
}

LockedLogonFolder::LockedLogonFolder(const std::string& folder, bool create,
                                     std::chrono::milliseconds wait)
    : folder_(folder), lock_(LockPath(folder, create)) {
  if (!lock_.IsOpen()) {
    note_ = "the folder cannot be written";
    return;
  }
  switch (lock_.Lock(kFolderByte, LockKind::Exclusive, wait)) {
    case LockResult::Taken:
      locked_ = true;
      break;
    case LockResult::HeldByOther:
      note_ = "another scan held the lock too long";
      break;
    case LockResult::Failed:
      note_ = "the lock file cannot be locked";
      break;
  }
}

LockedLogonFolder::~LockedLogonFolder() {
  if (locked_) lock_.Unlock(kFolderByte);
}

std::optional<LogonRecord> LockedLogonFolder::Record(const std::string& fileName) const {
  return ReadLogonRecord(folder_, fileName);
}

bool LockedLogonFolder::WriteRecord(const std::string& fileName, const LogonRecord& record) {
  if (!locked_) return false;
  if (WriteFileReplacing(InFolder(folder_, fileName), LogonRecordText(record))) return true;
  note_ = "the record cannot be written";
  return false;
}

void LockedLogonFolder::RemoveRecord(const std::string& fileName) {
  if (locked_) RemoveFile(InFolder(folder_, fileName));
}

std::optional<SipHashKey> LockedLogonFolder::Key() const {
  const std::optional<std::string> bytes =
      ReadFileBytes(InFolder(folder_, kLogonKeyFile), kLargestLogonRecord);
  return bytes ? ParseLogonKey(*bytes) : std::nullopt;
}

std::optional<SipHashKey> LockedLogonFolder::KeyMadeWhereMissing() {
  if (auto key = Key()) return key;
  if (!locked_) return std::nullopt;
  SipHashKey key{};
  if (!RandomBytes(key.data(), key.size())) {
    note_ = "the system gave no random bytes";
    return std::nullopt;
  }
  if (!WriteFileReplacing(InFolder(folder_, kLogonKeyFile), LogonKeyText(key))) {
    note_ = "the key cannot be written";
    return std::nullopt;
  }
  return key;
}

}  // namespace vendralith
