/*
 * Turns the value keywords of upper-cased parameters into run settings, and checks what depends on
 * several of them. ApplyValueKeywords runs once for each place the parameters come from; each call
 * overwrites only the settings whose keyword is given and stops at the first bad value.
 * CheckResultingValues runs once, after every place has been read.
 */
#include "run/run_keywords.h"

#include "run/limit_keywords.h"
#include "run/number_keyword.h"
#include "run/parallel_run.h"
#include "run/run_deadline.h"
#include "run/trend_keyword.h"
#include "system/text_helpers.h"

namespace vendralith {

namespace {

constexpr std::string_view kCredentialKeyword = ",CRED=";
constexpr const char* kCredentialError =
    "Error 1023: Parameter CRED= must be WINDOWS, LINUX or SNC !";
constexpr std::string_view kLogonPauseKeyword = ",LOGONPAUSE=";
constexpr const char* kLogonPauseError =
    "Error 1035: Parameter LOGONPAUSE= must be 1 to 720 hours !";

}  // namespace

std::string ApplyValueKeywords(std::string_view parameterString, bool multiSystem,
                               RunSettings& settings) {
  // A value that cannot be kept must not be dropped without a word.
  if (const NumberKeyword timeout = ReadTimeout(parameterString); timeout.given) {
    // A value given as 0 is refused: the first such message is returned, the keywords after it are
    // not read, and the settings keep what earlier keywords and places set.
    if (timeout.value == 0) return kTimeoutError;
    settings.timeoutSeconds = timeout.value;
  }
  // A single-system run never reads ,PARALLEL=, so a bad value there cannot fail it.
  if (multiSystem) {
    if (const NumberKeyword parallel = ReadParallel(parameterString); parallel.given) {
      if (parallel.value == 0) return kParallelError;
      settings.parallelScans = parallel.value;
    }
  }
  if (const NumberKeyword warn = ReadWarnLimit(parameterString); warn.given) {
    if (warn.value == 0) return kWarnLimitError;
    settings.channelLimits.maxWarning = warn.value;
  }
  if (const NumberKeyword error = ReadErrorLimit(parameterString); error.given) {
    if (error.value == 0) return kErrorLimitError;
    settings.channelLimits.maxError = error.value;
  }
  // Found by plain substring search, so only the first ,CRED= counts; its value is whatever
  // ParameterValue reads after the equals sign.
  if (const auto at = parameterString.find(kCredentialKeyword); at != std::string_view::npos) {
    const auto source =
        CredentialSourceNamed(ParameterValue(parameterString, at + kCredentialKeyword.size()));
    if (!source) return kCredentialError;
    settings.credentials = *source;
  }
  if (const TrendKeyword trend = ReadTrendKeyword(parameterString); trend.given) {
    if (!trend.valid) return kTrendError;
    // A valid ,TREND switches the trend on, together with the hours that ReadTrendKeyword returns.
    settings.trend = true;
    settings.trendHours = trend.hours;
  }
  if (const NumberKeyword pause =
          ReadNumberKeyword(parameterString, kLogonPauseKeyword, kMostLogonPauseHours);
      pause.given) {
    // The upper bound is kMostLogonPauseHours, as passed to ReadNumberKeyword; as with the other
    // numbers, a value of 0 is refused.
    if (pause.value == 0) return kLogonPauseError;
    settings.logonPauseHours = pause.value;
  }
  return "";
}

// The limit order is checked first, so a run with both faults reports the limits' message and the
// credentials are not checked.
std::string CheckResultingValues(const RunSettings& settings,
                                 const EnvironmentLookup& environment) {
  // In a global run the sensor's own values where it gives them, else the
  // command line's.
  if (!LimitsInOrder(settings.channelLimits)) return kLimitOrderError;
  // Before any logon, and in a multi-system run before its first system.
  return CheckHostCredentials(settings.credentials, environment);
}

}  // namespace vendralith
