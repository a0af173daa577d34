// The samples of each database on disk: one file per database in the trend
// folder, a state folder (system/state_folder.h). Each scan reads the file
// and adds its sample as one line at the end, under the folder's lock, so
// that scans of one database at once lose no sample and no reader sees half
// a file; once the file would hold more than twice what is kept, it is
// written anew with that instead.
#ifndef VENDRALITH_TREND_TREND_STORE_H
#define VENDRALITH_TREND_TREND_STORE_H

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "system/state_folder.h"
#include "trend/log_fill_estimate.h"

namespace vendralith {

struct StoredTrend {
  // What the file held, oldest first; none when it was missing or damaged.
  std::vector<TrendSample> read;
  // The part of read that the estimate goes by (EarlierToKeep).
  std::size_t first = 0;
  std::size_t count = 0;
  // Why the sample could not be kept; None when it was.
  StateProblem problem = StateProblem::None;

  std::span<const TrendSample> Earlier() const {
    return std::span<const TrendSample>(read).subspan(first, count);
  }
};

// Reads the samples of fileName in folder (a Windows path) and keeps the
// sample, waiting for the folder's lock at most lockWait and never past
// waitsEnd. Whatever fails, what was read comes back and the problem says
// why the sample was not kept.
StoredTrend StoreSample(const std::string& folder, const std::string& fileName,
                        const TrendSample& sample,
                        std::optional<std::chrono::steady_clock::time_point> waitsEnd,
                        std::chrono::milliseconds lockWait = kStateLockWait);

}  // namespace vendralith

#endif
