// The logon guard's record and key readers on any file content, as a damaged
// or foreign file may hold, and the pause decided from what they read: a
// record or key that reads is written back the same, and a pause's 1034
// names its destination.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "logon_guard/logon_pause.h"
#include "logon_guard/logon_record.h"

using vendralith::fuzz::FuzzInput;
using vendralith::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // Now within this century and the next: the clock, not the file.
  std::int64_t now = 0;
  for (int i = 0; i < 4; ++i) now = (now << 8) | input.Byte();
  now += std::int64_t{input.Byte() & 1} << 32;
  const int pauseHours = 1 + input.Byte() % vendralith::kMostLogonPauseHours;
  const auto fingerprint = static_cast<std::uint16_t>(input.Byte() << 8 | input.Byte());
  const std::string keyText(input.Text());
  const std::string text(input.Rest());

  if (const auto key = vendralith::ParseLogonKey(keyText)) {
    Require(vendralith::LogonKeyText(*key) == keyText || keyText.find('\r') != std::string::npos,
            "a key that reads is written back the same");
    (void)vendralith::CredentialFingerprint(*key, keyText, text);
  }

  const std::optional<vendralith::LogonRecord> record = vendralith::ParseLogonRecord(text);
  if (record) {
    Require(record->refusals == 1 || record->refusals == 2, "refused once or twice");
    Require(record->reason.find('\n') == std::string::npos, "the reason is one line");
    Require(vendralith::UtcMinuteText(vendralith::PauseEnd(*record, pauseHours)).size() == 16,
            "a pause ends at a time of four-digit years");
    const auto again = vendralith::ParseLogonRecord(vendralith::LogonRecordText(*record));
    Require(again && again->refusedAt == record->refusedAt && again->refusals == record->refusals &&
                again->fingerprint == record->fingerprint,
            "a record that reads is written back the same");
  }
  const vendralith::LogonGate gate = vendralith::DecideLogon(record, now, pauseHours, fingerprint);
  Require(record || gate == vendralith::LogonGate::Open, "without a record the logon goes");
  if (gate == vendralith::LogonGate::Paused || gate == vendralith::LogonGate::PausedForGood) {
    const std::string message = vendralith::LogonPausedMessage("PRD", *record, pauseHours);
    Require(message.rfind("Error 1034: Logon to PRD paused: ", 0) == 0,
            "1034 names the destination");
  }
  const vendralith::LogonRecord after =
      vendralith::RecordAfterRefusal(record, now, fingerprint, "refused");
  Require(after.refusedAt == now && (after.refusals == 1 || after.refusals == 2),
          "a refusal is recorded at its time, once or twice");
  Require(vendralith::ParseLogonRecord(vendralith::LogonRecordText(after)).has_value(),
          "the record after a refusal reads");
  return 0;
}
