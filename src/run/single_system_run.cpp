/*
 * Scans one system from its profile to a printed document and then ends the process.
 * RunSingleSystem reads the profile, binds the RFC library, logs on, checks that the system
 * information names MaxDB, and asks for the log statistics and, with ",TREND", the LogFullIn
 * answer. It then writes and closes the document. Along the way the run deadline is pointed at the
 * fitting answer: a no-answer error document until the statistics arrive, nothing while the trend
 * lock is awaited, and the complete document once it is closed. Failures end the run through
 * EndWithErrorDocument.
 */
#include "run/single_system_run.h"

#include "logon_guard/logon_guard.h"
#include "output/standard_output.h"
#include "profile/profile_reader.h"
#include "queries/log_statistics_query.h"
#include "queries/system_info_query.h"
#include "rfc/logon.h"
#include "rfc/rfc_session.h"
#include "rfc/scan_locks.h"
#include "run/error_ending.h"
#include "run/log_full_in_channel.h"
#include "run/run_deadline.h"
#include "system/clock.h"
#include "trend/log_full_in.h"

namespace vendralith {

std::string ShownParameters(std::string parameterText) {
  // '#' is cut first, then '@', and each cut keeps only the part before it, so the text always
  // ends before whichever flag comes first: "A@B#C" becomes "A@B" and then "A".
  for (const char flag : {'#', '@'}) {
    if (const std::size_t at = parameterText.find(flag); at != std::string::npos) {
      parameterText.resize(at);
    }
  }
  // These two remainders count as no parameters: "(No @x" is cut to "(No ", cleared, and shown as
  // "(No Parameters)".
  if (parameterText == "(Parameters " || parameterText == "(No ") parameterText.clear();
  return parameterText.empty() ? "(No Parameters)" : parameterText;
}

void RunSingleSystem(RunContext& run) {
  const RunSettings& settings = run.settings;
  ResultDocument& document = run.document;
  document.SetChannelLimits(settings.channelLimits);
  // A timeout of zero or less means no deadline, and every deadline call below depends on this
  // flag.
  const bool deadline = settings.timeoutSeconds > 0;
  if (deadline) StartRunDeadline(run.started, settings.timeoutSeconds);
  ProfileReadResult profile =
      ReadProfileText(run.location.content, Reading::Strict, run.location.name, run.key,
                      CredentialLinesFor(settings.credentials));
  if (!profile.error.empty()) EndWithErrorDocument(document, profile.error);
  SystemEntry& entry = profile.entry;
  run.callLog.Write(0, "profile read", run.location.path + ", destination " + entry.destination);
  TakeCredentials(entry, settings.credentials, run.callLog);

  // Until the system has answered, the deadline answers for it.
  DeadlineEnding noAnswer;
  if (deadline) {
    // A separate document holds the deadline's answer, so the run's own document is left as it is.
    ResultDocument noAnswerDocument(settings.outputMode, settings.parameterString);
    noAnswerDocument.MakeErrorDocument(NoAnswerMessage(entry.destination, settings.timeoutSeconds));
    noAnswer = {noAnswerDocument.Text(), ExitCode::ErrorDocument};
    SetDeadlineEnding(noAnswer);
  }

  if (const std::string& failure = BindRfcLibrary(settings.parameterString, RowTexts(document));
      !failure.empty()) {
    EndWithErrorDocument(document, failure);
  }
  RfcSession& session = Session();
  run.callLog.WriteText(RfcLibraryText(session.LibraryDescription()));
  if (const std::string refused = CheckCredentialsForLibrary(session, settings.credentials);
      !refused.empty()) {
    EndWithErrorDocument(document, refused);
  }
  document.Clear();

  if (settings.consoleMode) {
    const std::string time = ClockTime();
    WriteOut(settings.consoleLine + "\n");
    WriteOut(EntrySummary(time, run.location.name, entry) + " State=Processing\n");
    WriteOut("* " + time + " " + std::string(kProgramWord) + " - " +
             ShownParameters(settings.parameterText) + " State=Executing\n");
    WriteOut("* " + RfcLibraryText(session.LibraryDescription()) + "\n");
  }

  // Until this scan has read its trace note, no other scan removes the trace.
  FolderScanLocks().EnterRfcPart();
  // The logon guard's waits end by the run's deadline, and the entry's password is cleared once
  // the logon has returned.
  const LogonOutcome logon = LogOnAndForgetPassword(
      session, entry, settings.parameterString, settings.consoleMode, run.callLog,
      {LogonFolderPath(), settings.logonPauseHours,
       StateWaitsEnd(run.started, settings.timeoutSeconds)});
  // A non-empty pause means the guard refused the logon, so it takes precedence over the generic
  // logon failure.
  if (!logon.paused.empty()) EndWithErrorDocument(document, logon.paused);
  if (!logon.ok) {
    EndWithErrorDocument(document, LogonFailedMessage(entry.destination) + logon.note);
  }

  SystemInfo info;
  const QueryOutcome systemInfo = QuerySystemInfo(session, info);
  if (!systemInfo.Ok()) {
    EndWithErrorDocument(document, systemInfo.message + session.FailureNote(), &session);
  }
  if (!IsMaxDb(info)) EndWithErrorDocument(document, "Error 1018: DataBase mismatch !", &session);

  LogStatisticsRequest request;
  request.destination = entry.destination;
  request.parameterString = settings.parameterString;
  // The document's opening follows once the statistics have come: after it,
  // an error document would be a second answer.
  if (deadline) SetDeadlineEnding(noAnswer, EndingHolds::UntilNextWrite);
  const LogStatisticsOutcome statistics = QueryLogStatistics(session);
  std::optional<LogFullInAnswer> logFullIn;
  // A failed query skips the writing here; its error document comes only after the tables are
  // released.
  if (statistics.Ok()) {
    if (settings.trend && statistics.fill) {
      // The wait for the trend folder's lock ends by the deadline, and the
      // answer follows at once: the deadline waits for it.
      if (deadline) WithdrawDeadlineEnding();
      const LogFullInQuestion question{TrendFolderPath(), settings.trendHours,
                                       StateWaitsEnd(run.started, settings.timeoutSeconds)};
      logFullIn = AnswerLogFullIn(question, info, *statistics.fill, session.ConnectionNumber(),
                                  run.callLog);
    }
    // The not-kept note is passed only when the trend was answered and names a reason; otherwise
    // it is an empty string.
    WriteLogStatistics(statistics, request,
                       logFullIn && !logFullIn->notKept.empty()
                           ? SamplesNotKeptText(logFullIn->notKept)
                           : std::string(),
                       document);
  }
  // This runs whether or not the statistics arrived, so the tables are released before any error
  // document ends the process.
  session.ReleaseLogStatistics();
  // The real cause goes out before the close: a close that hangs must not
  // leave the host with nothing, or with the deadline's error in its place.
  if (!statistics.Ok()) {
    EndWithErrorDocument(document, statistics.message + session.FailureNote(), &session);
  }
  // The LogFullIn channel follows the statistics' channels and is flagged when the store cannot
  // keep the samples.
  if (logFullIn) {
    document.WriteHoursChannel(kLogFullInChannel, logFullIn->value, settings.trendHours,
                               !logFullIn->notKept.empty());
  }
  document.CloseDocument();
  // The answer is complete: should closing hang, the deadline prints it.
  if (deadline) SetDeadlineEnding({document.Text(), ExitCode::Success});
  // By now the deadline holds the complete document, so a hanging close still leaves the host with
  // the full answer and exit code 0.
  session.Close();

  WriteLastOut(document.Text(), ExitCode::Success);
  // This pairs with the EnterRfcPart taken before the logon. It comes after the answer is out, so
  // the trace stays until this scan is done with it.
  FolderScanLocks().LeaveRfcPartRemovingTrace();
  if (settings.consoleMode) {
    WriteOut("\n* " + ClockTime() + " SAP " + std::string(kProgramWord) + " now processed...\n");
  }
  EndProcess(ExitCode::Success);
}

}  // namespace vendralith
