// The file in which a database's samples wait for the next scan: its name
// and its text. The first line is "Vendralith trend 1", then one sample per
// line, oldest first: "<UTC seconds> <log pages> <used pages> <savepoints>".
// Scans add their samples at the end, a journal that is compacted (written
// anew with what is kept) once it holds twice that.
#ifndef VENDRALITH_TREND_TREND_FILE_H
#define VENDRALITH_TREND_TREND_FILE_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "trend/log_fill_estimate.h"

namespace vendralith {

// The folder of these files, beside the program's other files.
inline constexpr const char* kTrendFolder = "Vendralith.Trend";

// A larger file is none of ours: it is not read.
inline constexpr std::size_t kLargestTrendFile = std::size_t{1024} * 1024;

// How many samples a scan keeps, its own included.
inline constexpr std::size_t kMostTrendSamples = 2000;

// How many sample lines a file holds at most: before an append would make it
// more than twice what is kept, it is compacted.
inline constexpr std::size_t kMostTrendLines = 2 * kMostTrendSamples;

// "<system id>_<database host>.txt" of the system information's fields, each
// trimmed of blanks; "<system id>.txt" without a host. Any character but
// letters, digits, "." and "-" becomes "_".
std::string TrendFileName(std::string_view systemId, std::string_view databaseHost);

// What a file's text holds.
struct TrendFileContent {
  // Oldest first; of the lines of one second only the last counts, since a
  // later scan of that second took its place.
  std::vector<TrendSample> samples;
  std::size_t lines = 0;       // the sample lines, all of them
  std::size_t wholeBytes = 0;  // the text up to its last line end
};

// The content of a file's text; nothing when the text is not exactly of the
// file's form (line ends may be "\r\n", as an editor leaves them). A last
// line without its line end is a write broken off: it does not count.
std::optional<TrendFileContent> ParseTrendFile(std::string_view text);

// The text of a file holding the samples.
std::string TrendFileText(const std::vector<TrendSample>& samples);

// One sample's line, without its line end.
std::string TrendSampleLine(const TrendSample& sample);

// The stored samples (oldest first, as a file holds them) that count for
// this scan: those of the last six hours that are older than it, at most
// the newest 1,999. A part of stored.
std::span<const TrendSample> EarlierToKeep(std::span<const TrendSample> stored,
                                           const TrendSample& now);

// What the file keeps after this scan: EarlierToKeep, then its own.
std::vector<TrendSample> SamplesToKeep(std::span<const TrendSample> stored, const TrendSample& now);

// Whether this scan's line can go at the end of the file as it stands: the
// file is of its form, the sample is not older than its last one (a clock
// set back), and the file stays within kMostTrendLines and kLargestTrendFile.
bool CanAppend(const std::optional<TrendFileContent>& file, const TrendSample& now,
               std::size_t lineBytes);

// Whether the file is to be compacted instead: an append would make it hold
// more than twice the kept samples.
bool ShouldCompact(const TrendFileContent& file, std::size_t kept);

}  // namespace vendralith

#endif
