/*
 * Scans one system for a multi-system run and hands back what it found instead of printing it or
 * ending the process. ScanSystem logs on, checks the system information and MaxDB, then asks for
 * the listing channel; for the item LogFullIn the trend answer replaces that channel.
 */
#include "run/system_scan.h"

#include "queries/system_info_query.h"
#include "rfc/logon.h"
#include "run/log_full_in_channel.h"

namespace vendralith {

SystemFound ScanSystem(RfcSession& session, SystemEntry& entry, const SystemScanRequest& request,
                       const CallLog& callLog) {
  SystemFound result;
  const LogonOutcome logon = LogOnAndForgetPassword(
      session, entry, request.parameterString, request.consoleMode, callLog, request.logonGuard);
  // A failed logon returns with scanned false and no run ending, so the run goes on with its other
  // systems.
  if (!logon.ok) {
    result.logonPaused = !logon.paused.empty();
    return result;
  }
  result.connection = session.ConnectionNumber();
  SystemInfo info;
  const QueryOutcome systemInfo = QuerySystemInfo(session, info);
  if (!systemInfo.Ok()) {
    result.runEnding = systemInfo.message + session.FailureNote();
    return result;
  }
  if (!IsMaxDb(info)) {
    result.runEnding = "Error 1018: DataBase mismatch !";
    return result;
  }
  ListingChannelRequest query;
  query.itemName = request.itemName;
  query.displayName = request.displayName;
  query.parameterString = request.parameterString;
  ListingChannelOutcome statistics = QueryListingChannel(session, query);
  // This is set even when the query failed, so the caller always releases the tables once the
  // query was asked.
  result.tablesHeld = true;
  result.scanned = statistics.Ok();
  result.found = statistics.found;
  result.channel = std::move(statistics.channel);
  // The trend answer needs both a successful query and a fill value; otherwise the plain channel
  // stands.
  if (result.scanned && request.itemName == kLogFullInChannel && statistics.fill) {
    LogFullInAnswer answer = AnswerLogFullIn(request.logFullIn, info, *statistics.fill,
                                             session.ConnectionNumber(), callLog);
    result.channel = Channel{request.displayName, std::move(answer.value), "",
                             request.logFullIn.hours, !answer.notKept.empty()};
    result.samplesNotKept = std::move(answer.notKept);
  }
  return result;
}

}  // namespace vendralith
