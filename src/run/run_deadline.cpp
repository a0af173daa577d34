/*
 * Carries out the ,TIMEOUT= budget. ReadTimeout reads the seconds. StartRunDeadline arms a
 * watchdog that logs the deadline and ends the run, and it cuts short the waits for scan locks.
 * StateWaitsEnd gives an earlier end for the waits on state folders' locks.
 */
#include "run/run_deadline.h"

#include "output/standard_output.h"
#include "rfc/call_log.h"
#include "rfc/scan_locks.h"
#include "system/watchdog.h"

namespace vendralith {

namespace {

constexpr std::string_view kTimeoutKeyword = ",TIMEOUT=";
constexpr int kMaxTimeoutSeconds = 900;

}  // namespace

NumberKeyword ReadTimeout(std::string_view parameterString) {
  return ReadNumberKeyword(parameterString, kTimeoutKeyword, kMaxTimeoutSeconds);
}

void LogDeadlinePassed(int seconds) {
  // A line is written only while a call log is current, always under connection 0.
  if (const CallLog* log = CallLog::Current()) {
    log->Write(0, "deadline passed", "TIMEOUT=" + std::to_string(seconds));
  }
}

std::string NoAnswerMessage(const std::string& destination, int seconds) {
  return "Error 1016: No answer from " + destination + " within " + std::to_string(seconds) +
         " s...";
}

std::optional<std::chrono::steady_clock::time_point> StateWaitsEnd(
    std::chrono::steady_clock::time_point started, int seconds) {
  if (seconds <= 0) return std::nullopt;
  // For example, with 30 seconds the waits end 29.8 s after started, which leaves 200 ms for the
  // answer.
  return started + std::chrono::seconds(seconds) - kAnswerAfterStateWait;
}

void StartRunDeadline(std::chrono::steady_clock::time_point started, int seconds,
                      std::chrono::milliseconds grace) {
  const auto deadline = started + std::chrono::seconds(seconds);
  (void)StartWatchdog(deadline + grace, [seconds] {
    LogDeadlinePassed(seconds);
    EndAtDeadline();
  });
  // A wait for a lock ends with the run, whether or not a watchdog runs.
  FolderScanLocks().EndWaitsBy(deadline);
}

}  // namespace vendralith
