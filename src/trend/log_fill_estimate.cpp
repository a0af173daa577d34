#include "trend/log_fill_estimate.h"

#include <algorithm>
#include <cmath>

namespace vendralith {

namespace {

constexpr std::int64_t kCapHours = 168;
constexpr std::size_t kFewestSamples = 3;
constexpr std::int64_t kShortestSpanSeconds = std::int64_t{30} * 60;
constexpr long double kSecondsPerHour = 3600;

// Whether the older sample belongs to the same climb as the newer one: a
// drop in use is a log backup, another size a resized area, fewer
// savepoints a restart.
bool SameClimb(const LogFill& older, const LogFill& newer) {
  return older.usedPages <= newer.usedPages && older.logPages == newer.logPages &&
         older.savePoints <= newer.savePoints;
}

// The least-squares sums of the used pages over time for the samples of the
// current climb, taken newest first, this scan's included. Times count from
// this scan's, so that the sums stay small.
struct ClimbSums {
  std::size_t count = 0;
  std::int64_t oldest = 0;  // the time of the climb's oldest sample
  long double sumT = 0, sumU = 0, sumTT = 0, sumTU = 0;

  void Add(const TrendSample& sample, std::int64_t origin) {
    const auto t = static_cast<long double>(sample.time - origin);
    const auto u = static_cast<long double>(sample.fill.usedPages);
    sumT += t;
    sumU += u;
    sumTT += t * t;
    sumTU += t * u;
    ++count;
    oldest = sample.time;
  }
};

// Summed as they are walked back from this scan: no copy of the samples.
ClimbSums CurrentClimb(std::span<const TrendSample> earlier, const TrendSample& now) {
  ClimbSums sums;
  sums.Add(now, now.time);
  const LogFill* newer = &now.fill;
  for (auto sample = earlier.rbegin(); sample != earlier.rend(); ++sample) {
    if (sample->time >= now.time) continue;  // from a clock set back
    if (sample->time < now.time - kTrendWindowSeconds) break;
    if (!SameClimb(sample->fill, *newer)) break;
    sums.Add(*sample, now.time);
    newer = &sample->fill;
  }
  return sums;
}

// The least-squares slope of the used pages over time, in pages per hour.
long double PagesPerHour(const ClimbSums& sums) {
  const auto count = static_cast<long double>(sums.count);
  const long double spread = count * sums.sumTT - sums.sumT * sums.sumT;
  if (spread <= 0) return 0;
  return (count * sums.sumTU - sums.sumT * sums.sumU) / spread * kSecondsPerHour;
}

}  // namespace

std::int64_t CapTenths(int warningHours) {
  return std::max<std::int64_t>(kCapHours, std::int64_t{2} * warningHours) * 10;
}

std::int64_t TenthsUntilFull(std::span<const TrendSample> earlier, const TrendSample& now,
                             int warningHours) {
  const LogFill& fill = now.fill;
  if (fill.usedPages >= fill.logPages) return 0;
  const std::int64_t cap = CapTenths(warningHours);
  // Below half, the sawtooth of automatic log backups (a segment is at
  // most half the area) would look like a climb towards full.
  if (2 * fill.usedPages < fill.logPages) return cap;
  const ClimbSums climb = CurrentClimb(earlier, now);
  if (climb.count < kFewestSamples || now.time - climb.oldest < kShortestSpanSeconds) return cap;
  const long double rate = PagesPerHour(climb);
  if (rate <= 0) return cap;
  const long double tenths = static_cast<long double>(fill.logPages - fill.usedPages) * 10 / rate;
  if (tenths >= static_cast<long double>(cap)) return cap;
  // Cut down, but a quotient that is whole on paper must not lose a tenth
  // to the rounding of the sums.
  return static_cast<std::int64_t>(std::floor(tenths + 1e-6L));
}

std::string HoursText(std::int64_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace vendralith
