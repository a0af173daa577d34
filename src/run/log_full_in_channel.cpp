/*
 * Builds the LogFullIn channel's answer for one system. The run's question and the system's facts
 * become a request to AskLogFullIn. Any note it returns goes to the call log under the given
 * connection, and it is passed on as the reason only when the store is not keeping samples.
 * SamplesNotKeptText turns that reason into the document's text.
 */
#include "run/log_full_in_channel.h"

#include "queries/log_statistics_query.h"
#include "trend/log_full_in.h"

namespace vendralith {

LogFullInAnswer AnswerLogFullIn(const LogFullInQuestion& question, const SystemInfo& info,
                                const LogFill& fill, std::int32_t connection,
                                const CallLog& callLog) {
  LogFullInRequest request;
  request.folder = question.trendFolder;
  request.systemId = info.systemId;
  request.databaseHost = info.databaseHost;
  request.fill = fill;
  request.warningHours = question.hours.minWarning;
  request.waitsEnd = question.waitsEnd;
  const LogFullIn answer = AskLogFullIn(request);
  // The channel still has its value from what was read.
  if (!answer.note.empty()) {
    callLog.Write(connection, "trend not kept", answer.fileName + ": " + answer.note);
  }
  // A note without notKeeping, such as a lock that was busy for a moment, is only logged, so
  // notKept stays empty and the host is not asked to warn.
  return {answer.value, answer.notKeeping ? answer.note : std::string()};
}

std::string SamplesNotKeptText(std::string_view reason) {
  return " - " + std::string(kLogFullInChannel) + ": samples not kept (" + std::string(reason) +
         ")";
}

}  // namespace vendralith
