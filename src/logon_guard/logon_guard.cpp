#include "logon_guard/logon_guard.h"

#include <algorithm>

#include "logon_guard/logon_pause.h"
#include "system/folders.h"
#include "system/text_helpers.h"

namespace vendralith {

namespace {

std::string FileName(const GuardedLogon& logon) {
  return LogonRecordFileName(logon.destination, logon.client, logon.user);
}

std::optional<std::uint16_t> Fingerprint(const GuardedLogon& logon,
                                         const std::optional<SipHashKey>& key) {
  if (!key) return std::nullopt;
  return CredentialFingerprint(*key, logon.user, logon.password);
}

// The records of the destination: "<DEST>_<CLIENT>_<USER>.txt" with a
// client of digits, so that the destination PRD has none of PRD_X's. The
// destination in any case, as Windows names the same file in any case.
bool OfDestination(std::string_view name, std::string_view destination) {
  const std::string prefix = UpperCase(FileNameCharacters(destination) + "_");
  if (name.size() <= prefix.size() + 4 || UpperCase(name.substr(0, prefix.size())) != prefix ||
      name.substr(name.size() - 4) != ".txt") {
    return false;
  }
  const std::string_view rest = name.substr(prefix.size());
  const std::size_t blank = rest.find('_');
  return blank != 0 && blank != std::string_view::npos &&
         rest.find_first_not_of("0123456789") == blank;
}

std::vector<std::string> RecordNames(const std::string& folder, std::string_view destination) {
  std::vector<std::string> names;
  for (std::string& name : FolderEntries(folder)) {
    if (OfDestination(name, destination)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

LogonPass CheckLogonPause(const GuardedLogon& logon, std::int64_t now) {
  LogonPass pass;
  const std::string fileName = FileName(logon);
  // The path of a healthy scan: one look, no lock, no write.
  if (!LogonRecordExists(logon.folder, fileName)) return pass;
  pass.recordSeen = true;
  LockedLogonFolder folder(logon.folder, logon.waitsEnd);
  // Without the lock the record as it is read decides all the same: a
  // pause holds whether or not another scan is busy with the folder.
  const std::optional<LogonRecord> record = folder.Record(fileName);
  const std::optional<std::uint16_t> fingerprint = Fingerprint(logon, folder.Key());
  // Without a key no fingerprint matches: as if there were no record.
  const LogonGate gate =
      fingerprint ? DecideLogon(record, now, logon.pauseHours, *fingerprint) : LogonGate::Open;
  switch (gate) {
    case LogonGate::Open:
      break;
    case LogonGate::Paused:
    case LogonGate::PausedForGood:
      pass.paused = true;
      pass.message = LogonPausedMessage(logon.destination, *record, logon.pauseHours);
      break;
    case LogonGate::PauseEnded: {
      // Until its answer is recorded the try counts as refused: a run that
      // ends meanwhile (its deadline, a kill) cannot know whether SAP
      // refused it, and must not leave these credentials a third try. No
      // other scan tries meanwhile.
      LogonRecord claim = *record;
      claim.refusedAt = now;
      claim.refusals = 2;
      if (folder.WriteRecord(fileName, claim)) {
        pass.claimed = record;
      } else if (folder.Busy()) {
        // Another scan is at the folder, perhaps making this very try: the
        // next scan tries. A folder that cannot be written at all logs on
        // as without the pause.
        pass.paused = true;
        pass.message = LogonPausedMessage(logon.destination, *record, logon.pauseHours);
      }
      break;
    }
  }
  return pass;
}

std::string RecordLogonOutcome(const GuardedLogon& logon, const LogonPass& pass, bool succeeded,
                               bool refused, const std::string& reason, std::int64_t now) {
  if (!refused && !pass.recordSeen) return "";
  const std::string fileName = FileName(logon);
  if (succeeded) {
    LockedLogonFolder folder(logon.folder, logon.waitsEnd);
    return folder.RemoveRecord(fileName) ? "" : folder.Note();
  }
  if (!refused) {
    // SAP did not refuse the try: the pause is as it was before.
    if (pass.claimed) {
      LockedLogonFolder folder(logon.folder, logon.waitsEnd);
      if (!folder.WriteRecord(fileName, *pass.claimed)) return folder.Note();
    }
    return "";
  }
  LockedLogonFolder folder(logon.folder, logon.waitsEnd);
  if (!folder.Locked()) return folder.Note();
  const std::optional<std::uint16_t> fingerprint = Fingerprint(logon, folder.KeyMadeWhereMissing());
  if (!fingerprint) return folder.Note();
  const std::optional<LogonRecord> before = pass.claimed ? pass.claimed : folder.Record(fileName);
  if (!folder.WriteRecord(fileName, RecordAfterRefusal(before, now, *fingerprint, reason))) {
    return folder.Note();
  }
  return "";
}

std::string LogonFolderPath() { return StateFolderPath(kLogonFolder); }

std::vector<RecordedPause> RecordedPauses(const std::string& folder, std::string_view destination) {
  std::vector<RecordedPause> pauses;
  for (const std::string& name : RecordNames(folder, destination)) {
    if (auto record = ReadLogonRecord(folder, name)) pauses.push_back({name, std::move(*record)});
  }
  return pauses;
}

bool ResumeLogons(const std::string& folder, std::string_view destination) {
  LockedLogonFolder locked(folder, std::nullopt);
  bool removed = true;
  for (const std::string& name : RecordNames(folder, destination)) {
    removed = locked.RemoveRecord(name) && removed;
  }
  return removed;
}

}  // namespace vendralith
