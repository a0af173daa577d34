#include "trend/trend_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "system/text_helpers.h"

namespace vendralith {

namespace {

constexpr std::string_view kFirstLine = "Vendralith trend 1";

// The bytes of the shortest line a sample of a log area of ordinary size
// takes: ten digits of time and a page count or two of five.
constexpr std::size_t kShortestSampleLine = 24;

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads a whole number as the file writes it (digits, no sign, no leading
// zero) at at, and moves at past it. By hand rather than through
// std::from_chars: every scan reads every line of its file.
bool ReadNumber(const char*& at, const char* end, std::int64_t& number) {
  constexpr std::ptrdiff_t kMostDigits = 19;  // of the largest std::int64_t
  const char* const start = at;
  // 19 digits never overflow it; more may wrap, and are refused for their length.
  std::uint64_t value = 0;
  for (; at != end && *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint64_t>(*at - '0');
  }
  const std::ptrdiff_t digits = at - start;
  if (digits == 0 || digits > kMostDigits || (*start == '0' && digits > 1) ||
      value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return false;
  }
  number = static_cast<std::int64_t>(value);
  return true;
}

// "<time> <L> <U> <S>", single blanks between, at at; at ends after it.
bool ReadSample(const char*& at, const char* end, TrendSample& sample) {
  std::int64_t* const numbers[] = {&sample.time, &sample.fill.logPages, &sample.fill.usedPages,
                                   &sample.fill.savePoints};
  for (std::int64_t* number : numbers) {
    if (number != numbers[0] && (at == end || *at++ != ' ')) return false;
    if (!ReadNumber(at, end, *number)) return false;
  }
  return true;
}

// Moves at past a line end, "\n" or "\r\n" as an editor leaves it; false
// where none stands.
bool ReadLineEnd(const char*& at, const char* end) {
  if (at != end && *at == '\r') ++at;
  if (at == end || *at != '\n') return false;
  ++at;
  return true;
}

}  // namespace

std::string TrendFileName(std::string_view systemId, std::string_view databaseHost) {
  std::string name(TrimBlanks(systemId));
  if (const std::string_view host = TrimBlanks(databaseHost); !host.empty()) {
    name.append("_").append(host);
  }
  return FileNameCharacters(name) + ".txt";
}

std::optional<TrendFileContent> ParseTrendFile(std::string_view text) {
  TrendFileContent content;
  // One allocation for a file of ours, at most as large as its shortest
  // lines could fill (pages never touched cost nothing); a larger file grows
  // as it must.
  content.samples.reserve(std::min(text.size() / kShortestSampleLine, kMostTrendLines));
  const auto firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) return std::nullopt;
  std::string_view firstLine = text.substr(0, firstEnd);
  if (!firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
  if (firstLine != kFirstLine) return std::nullopt;
  const char* at = text.data() + firstEnd + 1;
  const char* const end = text.data() + text.size();
  const char* wholeEnd = at;
  std::vector<TrendSample>& samples = content.samples;
  while (at != end) {
    const char* const lineStart = at;
    TrendSample sample;
    const bool whole = ReadSample(at, end, sample) && ReadLineEnd(at, end);
    if (!whole) {
      // Without a line end it is a write broken off: the next append cuts it off.
      if (std::find(lineStart, end, '\n') == end) break;
      return std::nullopt;
    }
    // Oldest first, or it is not a file of ours.
    if (!samples.empty() && sample.time < samples.back().time) return std::nullopt;
    ++content.lines;
    if (!samples.empty() && sample.time == samples.back().time) {
      samples.back() = sample;
    } else {
      samples.push_back(sample);
    }
    wholeEnd = at;
  }
  content.wholeBytes = static_cast<std::size_t>(wholeEnd - text.data());
  return content;
}

std::string TrendFileText(const std::vector<TrendSample>& samples) {
  std::string text(kFirstLine);
  // Room for lines of ordinary figures at once (growing would copy).
  text.reserve(text.size() + 1 + samples.size() * 40);
  text += '\n';
  for (const TrendSample& sample : samples) text.append(TrendSampleLine(sample)).append("\n");
  return text;
}

std::string TrendSampleLine(const TrendSample& sample) {
  std::string line = std::to_string(sample.time);
  line.append(" ").append(std::to_string(sample.fill.logPages));
  line.append(" ").append(std::to_string(sample.fill.usedPages));
  line.append(" ").append(std::to_string(sample.fill.savePoints));
  return line;
}

std::span<const TrendSample> EarlierToKeep(std::span<const TrendSample> stored,
                                           const TrendSample& now) {
  const auto before = [](const TrendSample& sample, std::int64_t time) {
    return sample.time < time;
  };
  const auto first =
      std::lower_bound(stored.begin(), stored.end(), now.time - kTrendWindowSeconds, before);
  const auto end = std::lower_bound(first, stored.end(), now.time, before);
  const auto count = std::min(static_cast<std::size_t>(end - first), kMostTrendSamples - 1);
  return stored.subspan(static_cast<std::size_t>(end - stored.begin()) - count, count);
}

std::vector<TrendSample> SamplesToKeep(std::span<const TrendSample> stored,
                                       const TrendSample& now) {
  const std::span<const TrendSample> earlier = EarlierToKeep(stored, now);
  std::vector<TrendSample> kept;
  kept.reserve(earlier.size() + 1);
  kept.assign(earlier.begin(), earlier.end());
  kept.push_back(now);
  return kept;
}

bool CanAppend(const std::optional<TrendFileContent>& file, const TrendSample& now,
               std::size_t lineBytes) {
  if (!file) return false;
  if (!file->samples.empty() && now.time < file->samples.back().time) return false;
  return file->lines + 1 <= kMostTrendLines &&
         file->wholeBytes + lineBytes + 1 <= kLargestTrendFile;
}

bool ShouldCompact(const TrendFileContent& file, std::size_t kept) {
  return file.lines + 1 > 2 * kept;
}

}  // namespace vendralith
