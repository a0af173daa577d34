/*
 * Turns logon records and the folder's key into text and back, names record files, and
 * fingerprints credentials. LogonRecordText and ParseLogonRecord are inverses over a two-line
 * text, and the key functions are inverses over one line of hex. The parsers, through Number, Hex
 * and TakeLine, accept only the exact form the writers produce, so any other text reads as no
 * record or no key.
 */
#include "logon_guard/logon_record.h"

#include <charconv>

#include "system/secret_text.h"
#include "system/text_helpers.h"

namespace vendralith {

namespace {

constexpr std::string_view kFirstLine = "Vendralith logon 1";
constexpr const char* kHexDigits = "0123456789abcdef";

// A whole number as the record writes it: digits, no sign, no leading zero.
std::optional<std::int64_t> Number(std::string_view word) {
  // An empty word or a leading zero is refused, so each number has one spelling; from_chars fails
  // on overflow, and negative values are refused.
  if (word.empty() || (word.size() > 1 && word[0] == '0')) return std::nullopt;
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc() || end != word.data() + word.size() || number < 0) return std::nullopt;
  return number;
}

// Lower-case hex digits, exactly as many as the value has nibbles.
template <typename Value>
std::optional<Value> Hex(std::string_view word) {
  // Example: a 16-bit value needs four digits, so "00ff" gives 255, while "ff" or "00FF" gives
  // nothing, since only lower-case digits are in the table.
  if (word.size() != sizeof(Value) * 2) return std::nullopt;
  Value value = 0;
  for (const char c : word) {
    const char* digit = std::char_traits<char>::find(kHexDigits, 16, c);
    if (digit == nullptr) return std::nullopt;
    value = static_cast<Value>((value << 4) | static_cast<Value>(digit - kHexDigits));
  }
  return value;
}

std::string HexText(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the right with the low nibble of value; any higher digits are dropped, so 0x1f with
  // four digits gives "001f".
  for (int i = digits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xf];
  }
  return text;
}

// The lines of a text that ends in a line end, "\r\n" taken as one.
std::optional<std::string_view> TakeLine(std::string_view& text) {
  const auto end = text.find('\n');
  // A last line without a line end is not taken, so a valid record must end in one.
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string LogonRecordFileName(std::string_view destination, std::string_view client,
                                std::string_view user) {
  std::string name(destination);
  // The user is upper-cased, so users that differ only in case share one record.
  name.append("_").append(client).append("_").append(UpperCase(user));
  return FileNameCharacters(name) + ".txt";
}

std::uint16_t CredentialFingerprint(const SipHashKey& key, std::string_view user,
                                    std::string_view password) {
  std::string message = UpperCase(user);
  message.reserve(message.size() + 1 + password.size());
  // The zero byte keeps user "AB" with password "C" apart from user "A" with password "BC".
  message.push_back('\0');
  message.append(password);
  const std::uint64_t hash = SipHash24(key, message);
  ClearSecret(message);  // it holds the password
  return static_cast<std::uint16_t>(hash & 0xffff);
}

std::string LogonRecordText(const LogonRecord& record) {
  std::string reason = record.reason;
  // The parser takes exactly two lines, so a line end left in the reason would make the record
  // unreadable.
  for (char& c : reason) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return std::string(kFirstLine) + "\n" + std::to_string(record.refusedAt) + " " +
         std::to_string(record.refusals) + " " + HexText(record.fingerprint, 4) + " " + reason +
         "\n";
}

std::optional<LogonRecord> ParseLogonRecord(std::string_view text) {
  const auto first = TakeLine(text);
  const auto second = TakeLine(text);
  // Anything after the second line end makes the text no record.
  if (!first || *first != kFirstLine || !second || !text.empty()) return std::nullopt;
  std::string_view line = *second;
  std::string_view words[3];
  for (std::string_view& word : words) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    word = line.substr(0, blank);
    // Each of the three words ends at a blank; what is left, blanks included and possibly empty,
    // is the reason.
    line.remove_prefix(blank + 1);
  }
  const auto refusedAt = Number(words[0]);
  const auto fingerprint = Hex<std::uint16_t>(words[2]);
  if (!refusedAt || *refusedAt > kLatestRefusal || (words[1] != "1" && words[1] != "2") ||
      !fingerprint) {
    return std::nullopt;
  }
  // words[1] is known here to be "1" or "2", so its first character gives the count.
  return LogonRecord{*refusedAt, words[1][0] - '0', *fingerprint, std::string(line)};
}

std::string LogonKeyText(const SipHashKey& key) {
  std::string text;
  for (const std::uint8_t byte : key) text += HexText(byte, 2);
  return text + "\n";
}

std::optional<SipHashKey> ParseLogonKey(std::string_view text) {
  const auto line = TakeLine(text);
  if (!line || !text.empty() || line->size() != 32) return std::nullopt;
  SipHashKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Each of the 16 bytes is two digits, read in order.
    const auto byte = Hex<std::uint8_t>(line->substr(i * 2, 2));
    if (!byte) return std::nullopt;
    key[i] = *byte;
  }
  return key;
}

}  // namespace vendralith
