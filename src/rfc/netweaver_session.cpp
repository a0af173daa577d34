/*
 * Binds the run to the NetWeaver RFC library. NetWeaverSession implements RfcSession over a
 * resolved function table: it logs on from the profile or from a SapRfc.<DEST> entry, calls
 * RFC_SYSTEM_INFO and ADA_LOG_STATISTICS, and reads character fields through a buffer that is
 * retried once. Texts cross into the library as UTF-16 through ToUtf16 and come back as UTF-8, or
 * as ANSI for statistics rows when rowTexts says so. A failed logon or invocation comes back as an
 * outcome carrying the library's last message. Any later failure goes to ReportRfcFailure, which
 * closes the connection and does not return.
 */
#include "rfc/netweaver_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "output/decimal_text.h"
#include "rfc/connection.h"
#include "rfc/destination_entry.h"
#include "rfc/error_report.h"
#include "rfc/trace_scan.h"
#include "system/code_page.h"
#include "system/secret_text.h"
#include "system/text_file.h"
#include "system/text_helpers.h"
#include "system/utf8_text.h"

namespace vendralith {

namespace {

using nw::RfcErrorInfo;
using nw::SapUc;

// Indexed by the RfcRc value, 0 to 29, in the enum's order; RfcRcName needs the two to stay
// aligned.
constexpr std::array<const char*, 30> kRcNames = {
    "RFC_OK",
    "RFC_COMMUNICATION_FAILURE",
    "RFC_LOGON_FAILURE",
    "RFC_ABAP_RUNTIME_FAILURE",
    "RFC_ABAP_MESSAGE",
    "RFC_ABAP_EXCEPTION",
    "RFC_CLOSED",
    "RFC_CANCELED",
    "RFC_TIMEOUT",
    "RFC_MEMORY_INSUFFICIENT",
    "RFC_VERSION_MISMATCH",
    "RFC_INVALID_PROTOCOL",
    "RFC_SERIALIZATION_FAILURE",
    "RFC_INVALID_HANDLE",
    "RFC_RETRY",
    "RFC_EXTERNAL_FAILURE",
    "RFC_EXECUTED",
    "RFC_NOT_FOUND",
    "RFC_NOT_SUPPORTED",
    "RFC_ILLEGAL_STATE",
    "RFC_INVALID_PARAMETER",
    "RFC_CODEPAGE_CONVERSION_FAILURE",
    "RFC_CONVERSION_FAILURE",
    "RFC_BUFFER_TOO_SMALL",
    "RFC_TABLE_MOVE_BOF",
    "RFC_TABLE_MOVE_EOF",
    "RFC_START_SAPGUI_FAILURE",
    "RFC_ABAP_CLASS_EXCEPTION",
    "RFC_UNKNOWN_ERROR",
    "RFC_AUTHORIZATION_FAILURE",
};

// Indexed by RfcErrorGroup, 0 to 7, in the enum's order.
constexpr std::array<const char*, 8> kGroupNames = {
    "OK",
    "ABAP_APPLICATION_FAILURE",
    "ABAP_RUNTIME_FAILURE",
    "LOGON_FAILURE",
    "COMMUNICATION_FAILURE",
    "EXTERNAL_RUNTIME_FAILURE",
    "EXTERNAL_APPLICATION_FAILURE",
    "EXTERNAL_AUTHORIZATION_FAILURE",
};

// The sensor's texts (profile values, names) in UTF-16: UTF-8 as it is,
// anything else read in the ANSI code page.
std::u16string ToUtf16(std::string_view text) {
  // Valid UTF-8 is never reinterpreted, so a two-byte UTF-8 letter stays one character instead of
  // becoming two ANSI ones.
  std::string utf8 = IsUtf8(text) ? std::string(text) : AnsiToUtf8(text);
  std::u16string wide = Utf8ToUtf16(utf8);
  ClearSecret(utf8);  // the text may be a password
  return wide;
}

// A zero-terminated text of the library, at most size units.
std::u16string_view Terminated(const SapUc* text, std::size_t size) {
  // Stops at the first NUL or at size, so a field that the library filled to its end without a
  // terminator is not overrun: keys are read with 128 units, messages with 512.
  std::size_t length = 0;
  while (length < size && text[length] != u'\0') ++length;
  return {text, length};
}

// user and passwd, unless the logon is a single sign-on: then the library
// logs on with the SNC name of the caller (snc_sso defaults to 1). The
// host's exact UTF-8 (utf8Credentials) is always well-formed, so ToUtf16
// takes it as it is: it never meets the ANSI code page.
void AddCredentials(const SystemEntry& entry, ConnectionParameters& parameters) {
  if (entry.singleSignOn) return;
  parameters.emplace_back("user", entry.user);
  parameters.emplace_back("passwd", entry.password);
}

// Holds at most one connection: connection_ is null until Open succeeds, and null again after
// Close. callLog_ borrows the CallLog of the last LogOn, so that log must outlive every later call
// that logs.
class NetWeaverSession final : public RfcSession {
 public:
  NetWeaverSession(const NetWeaverFunctions& functions, std::string description, TextForm rowTexts)
      : f_(functions), description_(std::move(description)), rowTexts_(rowTexts) {}

  LogonOutcome LogOn(const SystemEntry& entry, const std::string& parameterString, bool consoleMode,
                     const CallLog& callLog) override {
    // Each logon resets the message and the refusal flag, so its outcome never carries an earlier
    // logon's text.
    callLog_ = &callLog;
    lastMessage_.clear();
    refused_ = false;
    const std::optional<std::string> destinationFile = ReadDestinationFile(entry);
    if (!destinationFile) {
      // Without a destination file, an R/2 entry fails before any parameters are built, and the
      // library is never asked.
      if (entry.mode == "R/2") return {false, " - R/2 needs librfc32.dll", false, "", ""};
      ConnectionParameters parameters = ProfileParameters(entry, parameterString);
      return Outcome(Open(parameters));
    }
    bool opened = false;
    // The callback runs inside LogOnThroughDestinationFile. When the file can't be read, or has no
    // type A or B entry for the destination, opened stays false and lastMessage_ stays empty.
    const bool written = LogOnThroughDestinationFile(entry, *destinationFile, consoleMode, [&] {
      // The library reads no SapRfc.ini: the binding reads the entry itself.
      const std::optional<std::string> ini = ReadFileBytes(kLibraryDestinationFile);
      auto logon = ini ? DestinationParameters(*ini, entry) : std::nullopt;
      if (!logon) return;
      if (!logon->leftOut.empty()) {
        std::string names;
        // Joins the left-out keys with single spaces, so LANG and USER are logged as "LANG USER".
        for (const std::string& name : logon->leftOut) names += (names.empty() ? "" : " ") + name;
        callLog.Write(0, "SapRfc.ini entries left out", names);
      }
      opened = Open(logon->parameters);
    });
    // A failure on this machine is named as such: no logon was tried.
    if (!written) return {false, kDestinationUnwritableNote, false, "", ""};
    return Outcome(opened);
  }

  CallAnswer AskSystemInfo(RfcsiRecord& rfcsi) override {
    nw::RfcFunctionHandle function = nullptr;
    // On failure Invoke has left function null, so there is nothing to destroy here.
    CallAnswer answer = Invoke(u"RFC_SYSTEM_INFO", function);
    if (!answer.Ok()) return answer;
    RfcErrorInfo error{};
    nw::RfcStructureHandle structure = nullptr;
    // From here on a failure is not an answer: it is the error report, which ends the process.
    if (f_.RfcGetStructure(function, u"RFCSI_EXPORT", &structure, &error) != nw::RFC_OK) {
      Report("RfcGetStructure RFCSI_EXPORT", error);
    }
    // By name, into wide buffers: a release whose field is wider still scans.
    for (const RfcsiField& field : kRfcsiFields) {
      const std::u16string name = ToUtf16(field.name);
      const std::u16string text = Characters(
          [&](SapUc* buffer, unsigned length, RfcErrorInfo* fieldError) {
            return f_.RfcGetChars(structure, name.c_str(), buffer, length, fieldError);
          },
          "RfcGetChars RFCSI_EXPORT-" + std::string(field.name));
      // Cut to the field's defined length in units, whatever width this release sent, and then
      // converted to UTF-8.
      rfcsi[field.name] = Utf16ToUtf8(Utf16Prefix(text, field.length));
    }
    Destroy(function, "RFC_SYSTEM_INFO");
    return answer;
  }

  CallAnswer AskLogStatistics(std::vector<StatisticsFields>& rows) override {
    // The function goes into statistics_ instead of a local, and lives until ReleaseLogStatistics
    // destroys it.
    CallAnswer answer = Invoke(u"ADA_LOG_STATISTICS", statistics_);
    if (!answer.Ok()) return answer;
    // SHOWMONILOG comes with the answer and is not read.
    RfcErrorInfo error{};
    nw::RfcTableHandle table = nullptr;
    if (f_.RfcGetTable(statistics_, u"SHOWSTATLOG", &table, &error) != nw::RFC_OK) {
      Report("RfcGetTable SHOWSTATLOG", error);
    }
    unsigned count = 0;
    // A count of 0 reads no row and moves nowhere.
    if (f_.RfcGetRowCount(table, &count, &error) != nw::RFC_OK) {
      Report("RfcGetRowCount SHOWSTATLOG", error);
    }
    // rows is appended to: anything it held before stays ahead of the new rows.
    for (unsigned row = 0; row < count; ++row) {
      // Row 0 moves to the first row and every later row to the next one, so a count of 3 calls
      // first, next, next.
      const nw::RfcRc moved =
          row == 0 ? f_.RfcMoveToFirstRow(table, &error) : f_.RfcMoveToNextRow(table, &error);
      if (moved != nw::RFC_OK) {
        Report(row == 0 ? "RfcMoveToFirstRow SHOWSTATLOG" : "RfcMoveToNextRow SHOWSTATLOG", error);
      }
      nw::RfcStructureHandle line = f_.RfcGetCurrentRow(table, &error);
      if (line == nullptr) Report("RfcGetCurrentRow SHOWSTATLOG", error);
      // By position: the system's own names of the fields are not known.
      rows.push_back({RowText(Utf16Prefix(RowField(line, 0), kStatisticsLabelLength)),
                      RowText(Utf16Prefix(RowField(line, 1), kStatisticsValueLength))});
    }
    return answer;
  }

  void ReleaseLogStatistics() override {
    // A second call finds statistics_ null and does nothing.
    if (statistics_ != nullptr) Destroy(statistics_, "ADA_LOG_STATISTICS");
    statistics_ = nullptr;
  }

  // Built from the message of the last failed logon or call; when its line is empty, the note
  // points to the trace file.
  std::string FailureNote() override { return ErrorMessageNote(lastMessage_); }

  void Close() override {
    if (connection_ == nullptr) return;
    RfcErrorInfo error{};
    // A connection that fails to close is gone all the same.
    (void)f_.RfcCloseConnection(connection_, &error);
    connection_ = nullptr;
  }

  // 1 while a connection is open and 0 otherwise, because this session never holds more than one.
  std::int32_t ConnectionNumber() const override { return connection_ != nullptr ? 1 : 0; }

  // Every text reaches this library as UTF-16, so LogOnAndForgetPassword never refuses credentials
  // here for lacking the ANSI code page.
  bool TakesAnsiTexts() const override { return false; }

  std::string LibraryDescription() const override { return description_; }

 private:
  // Logs on with the parameters, and forgets their values (the password
  // among them) once the library has returned.
  bool Open(ConnectionParameters& parameters) {
    // Each name is stored at an even index with its value right after it. list only points into
    // these strings, so they must outlive RfcOpenConnection.
    std::vector<std::u16string> texts;
    texts.reserve(parameters.size() * 2);
    for (auto& [name, value] : parameters) {
      texts.push_back(ToUtf16(name));
      texts.push_back(ToUtf16(value));
      // The UTF-8 value, the password among them, is cleared as soon as its UTF-16 copy exists.
      ClearSecret(value);
    }
    std::vector<nw::RfcConnectionParameter> list;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
      list.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    }
    RfcErrorInfo error{};
    connection_ = f_.RfcOpenConnection(list.data(), static_cast<unsigned>(list.size()), &error);
    for (std::u16string& text : texts) ClearSecret(text);
    Log("RfcOpenConnection called");
    if (connection_ != nullptr) return true;
    Remember(error);
    // Either the logon code or the logon group counts as a refusal. A communication failure, for
    // example, leaves refused_ false, and the outcome is then not a refusal.
    refused_ = error.code == nw::RFC_LOGON_FAILURE || error.group == nw::LOGON_FAILURE;
    if (callLog_ != nullptr) {
      callLog_->Write(0, "logon failed",
                      Utf16ToUtf8(Terminated(error.key, 128)) + " " + ErrorGroupName(error.group) +
                          ": " + lastMessage_);
    }
    return false;
  }

  // The logon's answer: a failure with the line of the library's message.
  LogonOutcome Outcome(bool opened) const {
    if (opened) return {true, "", false, "", ""};
    // The second text is the message line only for a refusal; for any other failure it stays
    // empty.
    return {false, LogonFailureNote(lastMessage_), refused_,
            refused_ ? ErrorMessageLine(lastMessage_) : std::string(), ""};
  }

  // The function's description, the function and the call; a failure of any
  // maps by its code.
  CallAnswer Invoke(const SapUc* name, nw::RfcFunctionHandle& function) {
    RfcErrorInfo error{};
    // function is set only once a description exists. A null description or function returns
    // before RfcInvoke, with the error from the step that failed.
    nw::RfcFunctionDescHandle description = f_.RfcGetFunctionDesc(connection_, name, &error);
    if (description != nullptr) function = f_.RfcCreateFunction(description, &error);
    if (description == nullptr || function == nullptr) return Failed(error);
    const nw::RfcRc code = f_.RfcInvoke(connection_, function, &error);
    Log("RfcInvoke called");
    if (code == nw::RFC_OK) return {};
    RfcErrorInfo ignored{};
    (void)f_.RfcDestroyFunction(function, &ignored);  // the failure is what counts
    // Cleared so that the caller's handle, statistics_ among them, never points at a destroyed
    // function.
    function = nullptr;
    return Failed(error);
  }

  CallAnswer Failed(const RfcErrorInfo& error) {
    Remember(error);
    CallAnswer answer;
    // Only status 2, an ABAP exception, carries the error key, as the exception's name.
    answer.status = QueryStatusOfCode(error.code);
    if (answer.status == 2) answer.exceptionName = Utf16ToUtf8(Terminated(error.key, 128));
    return answer;
  }

  void Remember(const RfcErrorInfo& error) {
    lastMessage_ = Utf16ToUtf8(Terminated(error.message, 512));
  }

  // A character field whole, up to a NUL: into a buffer wider than any field
  // the sensor reads, and when the library finds it too small, into one as
  // wide as the longest character field there is. A failure of both is the
  // RFC error report, never a value cut short.
  std::u16string Characters(
      const std::function<nw::RfcRc(SapUc* buffer, unsigned length, RfcErrorInfo* error)>& get,
      const std::string& operation) {
    RfcErrorInfo error{};
    nw::RfcRc code = nw::RFC_BUFFER_TOO_SMALL;
    // At most two tries: kFieldBufferUnits first, then kLongestCharField only if the first
    // answered RFC_BUFFER_TOO_SMALL. Any other code stops the loop.
    for (const unsigned length : {kFieldBufferUnits, kLongestCharField}) {
      buffer_.assign(length, u' ');
      code = get(buffer_.data(), length, &error);
      if (code != nw::RFC_BUFFER_TOO_SMALL) break;
    }
    // Any code but RFC_OK ends the process, including RFC_BUFFER_TOO_SMALL from the wider buffer
    // too.
    if (code != nw::RFC_OK) Report(operation.c_str(), error);
    // The library writes blanks and no terminator, so find gives npos and the whole buffer is
    // kept. The blanks beyond the field are left for the caller's Utf16Prefix to cut.
    return buffer_.substr(0, buffer_.find(u'\0'));
  }

  std::u16string RowField(nw::RfcStructureHandle row, unsigned index) {
    return Characters(
        [&](SapUc* buffer, unsigned length, RfcErrorInfo* error) {
          return f_.RfcGetCharsByIndex(row, index, buffer, length, error);
        },
        "RfcGetCharsByIndex SHOWSTATLOG-" + std::to_string(index));
  }

  std::string RowText(std::u16string_view text) const {
    // Only statistics rows follow rowTexts; system information fields are always UTF-8.
    return rowTexts_ == TextForm::Utf8 ? Utf16ToUtf8(text) : Utf16ToAnsi(text);
  }

  void Destroy(nw::RfcFunctionHandle function, const std::string& name) {
    RfcErrorInfo error{};
    if (f_.RfcDestroyFunction(function, &error) != nw::RFC_OK) {
      Report(("RfcDestroyFunction " + name).c_str(), error);
    }
  }

  // The four texts are the key, the code's name, the message line and the group's name; Close is
  // passed to ReportRfcFailure as its closeAll.
  [[noreturn]] void Report(const char* operation, const RfcErrorInfo& error) {
    ReportRfcFailure(operation,
                     {Utf16ToUtf8(Terminated(error.key, 128)), RfcRcName(error.code),
                      ErrorMessageLine(Utf16ToUtf8(Terminated(error.message, 512))),
                      ErrorGroupName(error.group)},
                     [this] { Close(); });
  }

  void Log(const char* step) const {
    // Writes nothing before the first LogOn, while callLog_ is still null.
    if (callLog_ != nullptr) callLog_->Write(ConnectionNumber(), step, "");
  }

  NetWeaverFunctions f_;
  std::string description_;
  TextForm rowTexts_;
  const CallLog* callLog_ = nullptr;
  nw::RfcConnectionHandle connection_ = nullptr;
  nw::RfcFunctionHandle statistics_ = nullptr;
  std::string lastMessage_;
  bool refused_ = false;   // the last logon failed as a logon failure
  std::u16string buffer_;  // kept from field to field
};

}  // namespace

ConnectionParameters ProfileParameters(const SystemEntry& entry,
                                       const std::string& parameterString) {
  // The profile's host and system number are used unless the parameter string holds ",HOST=" or
  // ",NO=". Either one replaces the value with what ParameterValue reads after the keyword.
  std::string host = entry.hostname;
  std::string sysnr = entry.sysnr;
  for (const auto& [keyword, target] : {std::pair<const char*, std::string*>{",HOST=", &host},
                                        std::pair<const char*, std::string*>{",NO=", &sysnr}}) {
    const auto at = parameterString.find(keyword);
    if (at != std::string::npos) {
      *target = ParameterValue(parameterString, at + std::char_traits<char>::length(keyword));
    }
  }
  char digits[16] = "";
  (void)std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(ParseDecimal(sysnr)));
  ConnectionParameters parameters = {{"ashost", host}, {"sysnr", digits}};
  // Gateway entries are sent only when set; client always follows them.
  if (!entry.gwhost.empty()) parameters.emplace_back("gwhost", entry.gwhost);
  if (!entry.gwservice.empty()) parameters.emplace_back("gwserv", entry.gwservice);
  parameters.emplace_back("client", entry.client);
  AddCredentials(entry, parameters);
  // The NetWeaver library would read two characters as an ISO code: "ES" is
  // English to the classic library, Spanish to this one.
  const std::size_t first = entry.language.empty() ? 0 : Utf8SequenceLength(entry.language, 0);
  // Only the first character is sent, measured in UTF-8 bytes: "DE" sends "D", and a two-byte
  // first letter sends both bytes. An empty language sends an empty value.
  parameters.emplace_back("lang", entry.language.substr(0, first != 0 ? first : 1));
  return parameters;
}

std::optional<DestinationLogon> DestinationParameters(std::string_view iniText,
                                                      const SystemEntry& entry) {
  // Nothing when the file has no entry for the destination.
  const auto lines = DestinationEntry(iniText, entry.destination);
  if (!lines) return std::nullopt;
  auto value = [&lines](std::string_view key) { return DestinationValue(*lines, key); };
  // The classic library takes an entry without TYPE by its server entries.
  std::string type = UpperCase(value("TYPE").value_or(""));
  // ASHOST is checked first, so an entry with both servers and no TYPE is taken as A.
  if (type.empty()) type = value("ASHOST") ? "A" : value("MSHOST") ? "B" : "";
  if (type != "A" && type != "B") return std::nullopt;
  using Names = std::vector<std::pair<std::string, std::string>>;  // the file's, the library's
  static const Names kApplicationServer = {
      {"ASHOST", "ashost"}, {"SYSNR", "sysnr"}, {"GWHOST", "gwhost"}, {"GWSERV", "gwserv"}};
  static const Names kMessageServer = {
      {"MSHOST", "mshost"}, {"R3NAME", "sysid"}, {"GROUP", "group"}, {"MSSERV", "msserv"}};
  static const Names kEither = {{"SAPROUTER", "saprouter"},
                                {"SNC_MODE", "snc_mode"},
                                {"SNC_PARTNERNAME", "snc_partnername"},
                                {"SNC_QOP", "snc_qop"},
                                {"SNC_MYNAME", "snc_myname"},
                                {"SNC_LIB", "snc_lib"},
                                {"RFC_TRACE", "trace"}};
  const Names& server = type == "A" ? kApplicationServer : kMessageServer;
  DestinationLogon logon;
  // Server keys come first, then the shared ones, each in table order. Keys the entry lacks are
  // skipped, except GROUP, which gets PUBLIC for a type B entry.
  for (const Names* names : {&server, &kEither}) {
    for (const auto& [key, name] : *names) {
      if (auto text = value(key)) {
        logon.parameters.emplace_back(name, *text);
      } else if (key == "GROUP") {
        logon.parameters.emplace_back(name, "PUBLIC");
      }
    }
  }
  // Keys of the other server type count as not taken, so a type A entry with MSHOST lists MSHOST
  // as left out.
  const auto taken = [&server](const std::string& key) {
    for (const Names* names : {&server, &kEither}) {
      for (const auto& known : *names) {
        if (known.first == key) return true;
      }
    }
    return key == "DEST" || key == "TYPE";
  };
  // Each unknown key is listed once, in the entry's order, however often it repeats.
  for (const auto& [key, text] : *lines) {
    const bool named =
        std::find(logon.leftOut.begin(), logon.leftOut.end(), key) != logon.leftOut.end();
    if (!taken(key) && !named) logon.leftOut.push_back(key);
  }
  // Client, credentials and language come from the profile entry, not the file, and follow the
  // file's parameters.
  logon.parameters.emplace_back("client", entry.client);
  AddCredentials(entry, logon.parameters);
  // A destination logon always sends language D, whatever the profile says.
  logon.parameters.emplace_back("lang", "D");
  return logon;
}

// Every code not named falls to 4: RFC_TIMEOUT, for example, gives 4, not 1.
int QueryStatusOfCode(int code) {
  switch (code) {
    case nw::RFC_ABAP_EXCEPTION:
      return 2;
    case nw::RFC_ABAP_RUNTIME_FAILURE:
    case nw::RFC_ABAP_MESSAGE:
      return 3;
    case nw::RFC_COMMUNICATION_FAILURE:
      return 1;
    default:
      return 4;
  }
}

std::string ErrorMessageNote(std::string_view message) {
  const std::string line = ErrorMessageLine(message);
  // Unlike LogonFailureNote, an empty line still gives a note that points to the trace file.
  return line.empty() ? " - Please Check Trace-File !" : " - " + line;
}

std::string LogonFailureNote(std::string_view message) {
  const std::string line = ErrorMessageLine(message);
  return line.empty() ? "" : " - " + line;
}

std::string RfcRcName(int code) {
  // 29 gives RFC_AUTHORIZATION_FAILURE; 30 gives "RFC_30" and -1 gives "RFC_-1".
  return code >= 0 && code < static_cast<int>(kRcNames.size()) ? kRcNames[code]
                                                               : "RFC_" + std::to_string(code);
}

std::string ErrorGroupName(int group) {
  // Any other group prints as its number: 8 gives "8".
  return group >= 0 && group < static_cast<int>(kGroupNames.size()) ? kGroupNames[group]
                                                                    : std::to_string(group);
}

std::unique_ptr<RfcSession> MakeNetWeaverSession(const NetWeaverFunctions& functions,
                                                 const std::string& path, TextForm rowTexts) {
  unsigned major = 0, minor = 0, patch = 0;
  (void)functions.RfcGetVersion(&major, &minor, &patch);  // the numbers are what counts
  // With release 7500, minor 0 and patch 12, this reads "<path> (7500.0.12)".
  const std::string description = path + " (" + std::to_string(major) + "." +
                                  std::to_string(minor) + "." + std::to_string(patch) + ")";
  // The function table is copied into the session's own member.
  return std::make_unique<NetWeaverSession>(functions, description, rowTexts);
}

}  // namespace vendralith
