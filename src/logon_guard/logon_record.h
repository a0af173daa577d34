// The record of a refused logon, one file per destination, client and user
// in the logon folder: its name and its text. The first line is
// "Vendralith logon 1", the second "<refused at> <refusals> <fingerprint>
// <reason>": the last refusal in UTC seconds, 1 or 2, four lower-case hex
// digits, and the library's message on it. It holds no password, nor
// anything from which one could be confirmed without the folder's key.
#ifndef VENDRALITH_LOGON_GUARD_LOGON_RECORD_H
#define VENDRALITH_LOGON_GUARD_LOGON_RECORD_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logon_guard/siphash.h"

namespace vendralith {

// The folder of the records, beside the trend folder, and its files of its own.
inline constexpr const char* kLogonFolder = "Vendralith.Logon";
inline constexpr const char* kLogonKeyFile = "Vendralith.Key";

// A larger record or key is none of ours: it is not read.
inline constexpr std::size_t kLargestLogonRecord = 1024;

// The latest refusal a record can hold, 9999-12-31 23:59:59 UTC: a later
// time is damage, and the end of its pause would pass the largest time.
inline constexpr std::int64_t kLatestRefusal = 253402300799;

struct LogonRecord {
  std::int64_t refusedAt = 0;  // the last refusal, UTC seconds
  int refusals = 1;            // 1 or 2: SAP refused these credentials once or twice
  std::uint16_t fingerprint = 0;
  std::string reason;  // the library's message, one line
};

// "<DEST>_<CLIENT>_<USER>.txt", the user in upper case; any character but
// letters, digits, "." and "-" becomes "_", as in the trend's names.
std::string LogonRecordFileName(std::string_view destination, std::string_view client,
                                std::string_view user);

// 16 bits of SipHash-2-4 under the key over the upper-case user, a zero byte
// and the password as sent: which credentials were refused, and no more.
std::uint16_t CredentialFingerprint(const SipHashKey& key, std::string_view user,
                                    std::string_view password);

// The record's text; a line end in the reason becomes a blank.
std::string LogonRecordText(const LogonRecord& record);

// The record of a file's text; nothing when it is not exactly of the
// record's form (line ends may be "\r\n") or its refusal is later than
// kLatestRefusal: a damaged record counts as none.
std::optional<LogonRecord> ParseLogonRecord(std::string_view text);

// The key file's text: the 16 bytes as 32 lower-case hex digits and a line
// end; nothing when a text is not exactly that.
std::string LogonKeyText(const SipHashKey& key);
std::optional<SipHashKey> ParseLogonKey(std::string_view text);

}  // namespace vendralith

#endif
