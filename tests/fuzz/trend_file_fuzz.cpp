// The trend file's reader on any file content, as a damaged or foreign file
// may hold, and what a scan does with what it read: the samples it keeps,
// whether it appends or compacts, and the estimate, for a scan of ordinary
// figures at a time the input chooses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "trend/log_fill_estimate.h"
#include "trend/trend_file.h"

using vendralith::fuzz::FuzzInput;
using vendralith::fuzz::Require;

namespace {

// A number of bits of the input: the scan's own figures come from the
// database, within what a log area can be.
std::int64_t Bits(FuzzInput& input, int bits) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | input.Byte();
  return static_cast<std::int64_t>(value & ((std::uint64_t{1} << bits) - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  vendralith::TrendSample now;
  now.time = Bits(input, 40);
  now.fill.logPages = Bits(input, 40);
  now.fill.usedPages = Bits(input, 40);
  now.fill.savePoints = Bits(input, 40);
  const int warningHours = input.Byte();
  const std::string text(input.Rest());

  const std::optional<vendralith::TrendFileContent> file = vendralith::ParseTrendFile(text);
  std::vector<vendralith::TrendSample> stored;
  if (file) {
    stored = file->samples;
    Require(file->wholeBytes <= text.size(), "the whole lines lie within the text");
    Require(file->lines >= stored.size(), "a sample is a line");
    for (std::size_t i = 1; i < stored.size(); ++i) {
      Require(stored[i - 1].time < stored[i].time, "one sample per second, oldest first");
    }
    // What the store writes of them reads back the same.
    const auto again = vendralith::ParseTrendFile(vendralith::TrendFileText(stored));
    Require(again && again->samples == stored, "the samples written read back");
    (void)vendralith::ShouldCompact(*file, stored.size() + 1);
  }
  const std::string line = vendralith::TrendSampleLine(now);
  if (vendralith::CanAppend(file, now, line.size())) {
    Require(file->wholeBytes + line.size() + 1 <= vendralith::kLargestTrendFile,
            "an append keeps the file within its size");
    const std::string appended = text.substr(0, file->wholeBytes) + line + "\n";
    const auto after = vendralith::ParseTrendFile(appended);
    Require(after && !after->samples.empty() && after->samples.back() == now,
            "an appended sample is the file's last");
  }
  const std::vector<vendralith::TrendSample> kept = vendralith::SamplesToKeep(stored, now);
  Require(kept.size() <= vendralith::kMostTrendSamples, "a file keeps at most 2,000 samples");
  Require(kept.back() == now, "this scan's sample is kept last");
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    Require(kept[i].time < now.time && kept[i].time >= now.time - vendralith::kTrendWindowSeconds,
            "the samples kept are of the last six hours, older than this scan");
  }
  const std::int64_t tenths =
      vendralith::TenthsUntilFull(vendralith::EarlierToKeep(stored, now), now, warningHours);
  Require(tenths >= 0 && tenths <= vendralith::CapTenths(warningHours),
          "the estimate lies between full and the cap");
  (void)vendralith::HoursText(tenths);
  return 0;
}
