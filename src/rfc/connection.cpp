/*
 * Opens an RFC connection for a system entry. Without a file "SapRfc.<destination>",
 * ConnectionOptions builds the records that RfcOpen reads, and ",HOST=" and ",NO=" override the
 * entry's host and system number. With that file, its content replaces SapRfc.ini under a scan
 * lock, and RfcOpenEx logs on with a connect string built from the entry. OpenedConnection carries
 * the handle, any refusal and its reason, or why no logon was tried.
 */
#include "rfc/connection.h"

#include <cstring>

#include "output/decimal_text.h"
#include "output/standard_output.h"
#include "rfc/rfc_functions.h"
#include "rfc/scan_locks.h"
#include "rfc/trace_scan.h"
#include "system/secret_text.h"
#include "system/text_file.h"
#include "system/text_helpers.h"

namespace vendralith {

namespace {

// Longer text stays whole; "ab" at width 12 becomes "ab" followed by ten blanks.
std::string PaddedTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The value of a ",KEYWORD=" parameter; nothing when the keyword is absent.
std::optional<std::string> Override(const std::string& parameterString, const char* keyword) {
  // The keyword may stand anywhere in the parameters, and its value is read from just after it.
  const auto at = parameterString.find(keyword);
  if (at == std::string::npos) return std::nullopt;
  return ParameterValue(parameterString, at + std::char_traits<char>::length(keyword));
}

}  // namespace

ConnectionOptions::ConnectionOptions(const SystemEntry& entry, const std::string& parameterString)
    : destination_(entry.destination),
      client_(entry.client),
      user_(PaddedTo(entry.user, 12)),
      password_(PaddedTo(entry.password, 10)),
      language_(entry.language),
      hostname_(entry.hostname),
      gwhost_(entry.gwhost),
      gwservice_(entry.gwservice) {
  std::string sysnr = entry.sysnr;
  if (auto host = Override(parameterString, ",HOST=")) hostname_ = *host;
  if (auto number = Override(parameterString, ",NO=")) sysnr = *number;

  // The records point into the member strings, so the object cannot be copied and must outlive
  // RfcOpen; an empty gateway or host text gives a null pointer.
  gateway_.gateway_host = TextOrNull(gwhost_);
  gateway_.gateway_service = TextOrNull(gwservice_);
  host_.hostname = TextOrNull(hostname_);
  host_.sysnr = ParseDecimal(sysnr);
  host_.gateway_host = TextOrNull(gwhost_);
  host_.gateway_service = TextOrNull(gwservice_);

  // An "R/2" entry logs on through the gateway record, and any other mode through the host record.
  const bool r2 = entry.mode == "R/2";
  options_.destination = Text(destination_);
  options_.mode = r2 ? RFC_MODE_CPIC : RFC_MODE_R3ONLY;
  options_.connopt = r2 ? static_cast<void*>(&gateway_) : static_cast<void*>(&host_);
  options_.client = Text(client_);
  options_.user = Text(user_);
  options_.password = Text(password_);
  options_.language = Text(language_);
  options_.trace = 0;
}

ConnectionOptions::~ConnectionOptions() { ClearSecret(password_); }

std::string ConnectString(const SystemEntry& entry) {
  std::string text = "CLIENT=" + entry.client;
  // Built in one buffer, so that no copy of the password is left behind.
  text.reserve(text.size() + entry.user.size() + entry.password.size() + entry.destination.size() +
               32);
  if (!entry.singleSignOn) {
    text.append(" USER=").append(entry.user).append(" PASSWD=").append(entry.password);
  }
  return text.append(" LANG=D DEST=").append(entry.destination);
}

std::string ConnectStringRefusal(const SystemEntry& entry) {
  const auto blank = [](const std::string& text) {
    return text.find_first_of(" \t") != std::string::npos;
  };
  if (!blank(entry.user) && !blank(entry.password)) return "";
  return " - a user or password with blanks cannot go through SapRfc." + entry.destination;
}

std::optional<std::string> ReadDestinationFile(const SystemEntry& entry) {
  return ReadFileBytes("SapRfc." + entry.destination);
}

bool LogOnThroughDestinationFile(const SystemEntry& entry, const std::string& content,
                                 bool consoleMode, const std::function<void()>& logon) {
  // Only the console may see this line: before the XML it would spoil the answer.
  if (consoleMode) WriteOut("* SapRfc.Ini.......: " + entry.destination + "<\n");
  // Until the logon has read SapRfc.ini, no other scan may replace it.
  const DestinationFileLock destinationFileLock(FolderScanLocks());
  // The lock lasts until this function returns, covering both the write and the logon; if the
  // write fails, the function returns false without calling logon.
  if (!WriteFileReplacing(kLibraryDestinationFile, content)) return false;
  logon();
  return true;
}

OpenedConnection OpenConnection(const SystemEntry& entry, const std::string& parameterString,
                                bool consoleMode, const CallLog& callLog) {
  OpenedConnection opened;
  const auto destinationFile = ReadDestinationFile(entry);
  if (!destinationFile) {
    ConnectionOptions options(entry, parameterString);
    opened.handle = Rfc().RfcOpen(options.Options());
    callLog.Write(static_cast<std::int32_t>(opened.handle), "RfcOpen called", "");
    if (opened.handle == 0) {
      // RfcOpen has no error record of its own: the last error tells.
      RFC_ERROR_INFO error{};
      (void)Rfc().RfcLastError(&error);
      // strnlen bounds the key by its array, which need not end in a NUL.
      opened.refused = std::string_view(error.key, strnlen(error.key, sizeof error.key)) ==
                       "RFC_ERROR_LOGON_FAILURE";
      if (opened.refused) {
        opened.reason =
            ErrorMessageLine({error.message, strnlen(error.message, sizeof error.message)});
      }
    }
    return opened;
  }
  // The refusal check runs inside the lambda, so SapRfc.ini is written even when no logon is then
  // tried.
  const bool written = LogOnThroughDestinationFile(entry, *destinationFile, consoleMode, [&] {
    opened.notTried = ConnectStringRefusal(entry);
    if (!opened.notTried.empty()) return;
    RFC_ERROR_INFO_EX error{};
    std::string connectString = ConnectString(entry);
    opened.handle = Rfc().RfcOpenEx(connectString.c_str(), &error);
    // The connect string holds the password, so it goes to ClearSecret as soon as RfcOpenEx
    // returns.
    ClearSecret(connectString);
    callLog.Write(static_cast<std::int32_t>(opened.handle), "RfcOpenEx called", "");
    opened.refused = opened.handle == 0 && error.group == RFC_ERROR_LOGON_FAILURE;
    if (opened.refused) {
      opened.reason =
          ErrorMessageLine({error.message, strnlen(error.message, sizeof error.message)});
    }
  });
  // Set only when the write failed, and the lambda then never ran.
  if (!written) opened.notTried = kDestinationUnwritableNote;
  return opened;
}

}  // namespace vendralith
