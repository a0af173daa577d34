// The run's question for the value of the channel LogFullIn, the call log's
// note when this scan's sample could not be kept, and what the document
// shows when the store cannot keep samples.
#ifndef VENDRALITH_RUN_LOG_FULL_IN_CHANNEL_H
#define VENDRALITH_RUN_LOG_FULL_IN_CHANNEL_H

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/result_document.h"
#include "queries/system_info_query.h"
#include "rfc/call_log.h"
#include "trend/log_fill_estimate.h"

namespace vendralith {

// What the run asks with: the same for every system of a run.
struct LogFullInQuestion {
  std::string trendFolder;  // TrendFolderPath(), absolute, for scan processes as well
  HourLimits hours;
  // The run's deadline, which no wait for the trend folder's lock passes.
  std::optional<std::chrono::steady_clock::time_point> waitsEnd;
};

struct LogFullInAnswer {
  std::string value;  // hours with one decimal, such as "12.5"
  // Why the store cannot keep the system's samples (its folder or file
  // cannot be written), as the call log says it; empty when the sample was
  // kept or the lock was only busy for a moment. The host is to warn.
  std::string notKept;
};

LogFullInAnswer AnswerLogFullIn(const LogFullInQuestion& question, const SystemInfo& info,
                                const LogFill& fill, std::int32_t connection,
                                const CallLog& callLog);

// " - LogFullIn: samples not kept (REASON)": the end of the document's text
// while the store cannot keep samples.
std::string SamplesNotKeptText(std::string_view reason);

}  // namespace vendralith

#endif
