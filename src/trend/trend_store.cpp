#include "trend/trend_store.h"

#include "trend/trend_file.h"

namespace vendralith {

namespace {

// Keeps the sample: one line at the end of the file as it stands, or the
// file written anew with what is kept. A file that cannot be written anew (on
// Windows, held open by another program) takes the line at its end while it
// has room: the samples stay in it, and a later scan compacts.
StateProblem Keep(StateFolder& folder, const std::string& fileName,
                  const std::optional<TrendFileContent>& file, const TrendSample& sample,
                  std::span<const TrendSample> earlier) {
  const std::string line = TrendSampleLine(sample);
  const bool canAppend = CanAppend(file, sample, line.size());
  if (canAppend && !ShouldCompact(*file, earlier.size() + 1)) {
    return folder.AppendLine(fileName, line);
  }
  std::vector<TrendSample> kept;
  kept.reserve(earlier.size() + 1);
  kept.assign(earlier.begin(), earlier.end());
  kept.push_back(sample);
  const StateProblem compacted = folder.Replace(fileName, TrendFileText(kept));
  if (compacted == StateProblem::None || !canAppend) return compacted;
  return folder.AppendLine(fileName, line);
}

}  // namespace

StoredTrend StoreSample(const std::string& folder, const std::string& fileName,
                        const TrendSample& sample,
                        std::optional<std::chrono::steady_clock::time_point> waitsEnd,
                        std::chrono::milliseconds lockWait) {
  StateFolder state(folder);
  StoredTrend stored;
  stored.problem = state.Lock(waitsEnd, lockWait);
  // Read under the lock where there is one. Without it the file is still
  // read whole: it is only ever replaced whole, and a line still being
  // written has no line end yet.
  const std::optional<std::string> bytes = state.Read(fileName, kLargestTrendFile);
  // Damaged, or none of ours: as if empty, and written anew.
  std::optional<TrendFileContent> file =
      bytes ? ParseTrendFile(*bytes) : std::optional<TrendFileContent>();
  if (!file) {
    if (state.Locked()) stored.problem = Keep(state, fileName, std::nullopt, sample, {});
    return stored;
  }
  const std::span<const TrendSample> earlier = EarlierToKeep(file->samples, sample);
  if (state.Locked()) stored.problem = Keep(state, fileName, file, sample, earlier);
  stored.first = static_cast<std::size_t>(earlier.data() - file->samples.data());
  stored.count = earlier.size();
  stored.read = std::move(file->samples);  // the same storage: the part stays
  return stored;
}

}  // namespace vendralith
