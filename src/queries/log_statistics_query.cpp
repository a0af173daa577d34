/*
 * Turns the rows of the log statistics table into what the run reports: a log-state text, the
 * channels of a single-system run or the one channel of a listing-mode system, and the figures of
 * the log area. AskRows fetches the rows through the session and trims each fixed-width field.
 * QueryLogStatistics and QueryListingChannel build their outcomes from those rows, and
 * WriteLogStatistics prints the text, then leaves the channels in the document. kRowChannels ties
 * each row label to a channel name and its units, and ChannelOfRow picks a row's entry according
 * to the PERCENT choice.
 */
#include "queries/log_statistics_query.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "output/console_format.h"
#include "output/decimal_text.h"
#include "output/standard_output.h"

namespace vendralith {

namespace {

constexpr unsigned kLabelLength = kStatisticsLabelLength;
constexpr unsigned kValueLength = kStatisticsValueLength;

// Always rows give a channel under either choice; Percent rows only when PERCENT is chosen, and
// Pages rows only when it is not.
enum class When { Always, Percent, Pages };

struct RowChannel {
  const char* label;
  When when;
  const char* channel;
  const char* singleUnit;
  // singleUnit serves single-system channels and listingUnit serves listing-mode channels; the two
  // differ only for the savepoint and checkpoint rows.
  const char* listingUnit;
};

// The used-pages labels have five blanks between "USED" and "LOG".
constexpr std::array<RowChannel, 7> kRowChannels = {{
    {"LOG PAGES", When::Always, "LogPages", "Pages", "Pages"},
    {"USED     LOG PAGES (%)", When::Percent, "LogUsage", "PerCent", "PerCent"},
    {"NOT SAVED LOG PAGES (%)", When::Percent, "NotSaved", "PerCent", "PerCent"},
    {"USED     LOG PAGES", When::Pages, "UsedPages", "Pages", "Pages"},
    {"NOT SAVED LOG PAGES", When::Pages, "NotSaved", "Pages", "Pages"},
    {"SAVEPOINTS", When::Always, "SavePoints", "", "Pages"},
    {"CHECKPOINTS", When::Always, "CheckPoints", "", "Pages"},
}};

// Labels in the table are distinct, so the first label match decides: its entry when the when-test
// passes, else null. For example, "NOT SAVED LOG PAGES" with PERCENT chosen gives null, so
// NotSaved then comes only from the per-cent row.
const RowChannel* ChannelOfRow(const StatisticsRow& row, bool percent) {
  for (const RowChannel& candidate : kRowChannels) {
    if (row.label != candidate.label) continue;
    if (candidate.when == When::Always || (candidate.when == When::Percent) == percent) {
      return &candidate;
    }
    return nullptr;
  }
  return nullptr;
}

// Cuts the field at the first NUL within length, then drops trailing blanks; a field of blanks
// alone gives "", because find_last_not_of returns npos and npos + 1 wraps to 0.
std::string Field(const char* start, unsigned length) {
  std::string text(start, static_cast<std::size_t>(std::find(start, start + length, '\0') - start));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A figure of the log-state text: unsigned 32-bit, digits grouped.
std::string Figure(std::int32_t value) {
  // A negative value shows as its unsigned 32-bit reading, so -1 becomes 4294967295 before
  // grouping.
  return GroupDigits(std::to_string(static_cast<std::uint32_t>(value)));
}

}  // namespace

StatisticsRow RowFromLine(const char* line) {
  return {Field(line, kLabelLength), Field(line + kLabelLength, kValueLength)};
}

StatisticsRow RowFromFields(const StatisticsFields& fields) {
  return {Field(fields.label.data(), static_cast<unsigned>(fields.label.size())),
          Field(fields.value.data(), static_cast<unsigned>(fields.value.size()))};
}

// The last row of each label counts; a missing label leaves its figure at 0, so an empty table
// gives Sizing=0, Usage=0%, SavePoints=0.
std::string LogStateText(const std::string& destination, const std::vector<StatisticsRow>& rows) {
  std::int32_t sizing = 0, usage = 0, savePoints = 0;
  for (const StatisticsRow& row : rows) {
    if (row.label == "LOG PAGES") sizing = ParseDecimal(row.value);
    if (row.label == "USED     LOG PAGES (%)") usage = ParseDecimal(row.value);
    if (row.label == "SAVEPOINTS") savePoints = ParseDecimal(row.value);
  }
  return "(" + destination + ") LogStates: Sizing=" + Figure(sizing) +
         " Pages, Usage=" + Figure(usage) + "%, SavePoints=" + Figure(savePoints);
}

namespace {

// A figure of the log area: a whole number, not negative, leading blanks
// allowed; nothing for any other text.
std::optional<std::int64_t> Pages(const std::string& value) {
  // An all-blank value makes find_first_not_of return npos, which the min turns into the size, so
  // digits is "" and the value is rejected.
  const std::size_t start = std::min(value.find_first_not_of(' '), value.size());
  const std::string digits = value.substr(start);
  // Eighteen digits cannot overflow, whatever they say.
  if (digits.empty() || digits.size() > 18 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoll(digits);
}

}  // namespace

std::optional<LogFill> LogFillOf(const std::vector<StatisticsRow>& rows) {
  std::optional<std::int64_t> logPages, usedPages, usedPerCent;
  std::int64_t savePoints = 0;
  for (const StatisticsRow& row : rows) {
    if (row.label == "LOG PAGES") logPages = Pages(row.value);
    if (row.label == "USED     LOG PAGES") usedPages = Pages(row.value);
    if (row.label == "USED     LOG PAGES (%)") usedPerCent = Pages(row.value);
    if (row.label == "SAVEPOINTS") savePoints = Pages(row.value).value_or(0);
  }
  if (!logPages || *logPages == 0) return std::nullopt;
  // Of the per cent, only a true one; and a log area of 2^50 pages is
  // beyond any disk, so the product cannot overflow.
  if (!usedPages && usedPerCent && *usedPerCent <= 100 && *logPages < (std::int64_t{1} << 50)) {
    // A "USED     LOG PAGES" row takes precedence over the per cent; the division cuts down, so
    // 1000 pages at 37 per cent give 370, and 999 pages give 369 (36963 / 100).
    usedPages = *logPages * *usedPerCent / 100;
  }
  if (!usedPages) return std::nullopt;
  return LogFill{*logPages, *usedPages, savePoints};
}

// Rows without an entry under the current choice are skipped; the rest give one channel each, in
// row order.
std::vector<Channel> SingleSystemChannels(const std::vector<StatisticsRow>& rows, bool percent) {
  std::vector<Channel> channels;
  for (const StatisticsRow& row : rows) {
    if (const RowChannel* match = ChannelOfRow(row, percent)) {
      channels.push_back({match->channel, row.value, match->singleUnit});
    }
  }
  return channels;
}

// Under PERCENT the item "NotSaved" selects the per-cent row, and otherwise the pages row.
std::optional<Channel> ListingChannel(const std::vector<StatisticsRow>& rows, bool percent,
                                      const std::string& itemName, const std::string& displayName) {
  for (const StatisticsRow& row : rows) {
    const RowChannel* match = ChannelOfRow(row, percent);
    if (match != nullptr && itemName == match->channel) {
      return Channel{displayName, row.value, match->listingUnit};
    }
  }
  return std::nullopt;
}

namespace {

// The rows of a successful answer; on failure the outcome's message.
std::vector<StatisticsRow> AskRows(RfcSession& session, QueryOutcome& outcome) {
  // On failure the rows stay empty and only the status and message are set.
  std::vector<StatisticsFields> fields;
  const CallAnswer answer = session.AskLogStatistics(fields);
  outcome.status = answer.status;
  std::vector<StatisticsRow> rows;
  if (!outcome.Ok()) {
    outcome.message = QueryStatusMessage(outcome.status, answer.exceptionName);
    return rows;
  }
  rows.reserve(fields.size());
  for (const StatisticsFields& row : fields) rows.push_back(RowFromFields(row));
  return rows;
}

}  // namespace

// A plain substring test: any parameter text holding PERCENT turns the choice on.
bool PercentChosen(const std::string& parameterString) {
  return parameterString.find("PERCENT") != std::string::npos;
}

// "LogUsage" gives true with PERCENT and false without, since its entry is then not given;
// "NotSaved" gives true only with PERCENT, because its Pages entry lists in Pages.
bool ChannelInPerCent(const std::string& channel, bool percent) {
  return std::any_of(kRowChannels.begin(), kRowChannels.end(), [&](const RowChannel& row) {
    const bool given = row.when == When::Always || (row.when == When::Percent) == percent;
    return channel == row.channel && given && std::string_view(row.listingUnit) == "PerCent";
  });
}

LogStatisticsOutcome QueryLogStatistics(RfcSession& session) {
  LogStatisticsOutcome outcome;
  outcome.rows = AskRows(session, outcome);
  if (outcome.Ok()) outcome.fill = LogFillOf(outcome.rows);
  return outcome;
}

void WriteLogStatistics(const LogStatisticsOutcome& statistics, const LogStatisticsRequest& request,
                        std::string_view textEnd, ResultDocument& document) {
  // The text is written out and the document cleared before the channels are added, so the
  // channels are all that remain in it for the caller.
  document.OpenDocument();
  document.OpenText();
  document.AppendText(LogStateText(request.destination, statistics.rows));
  document.AppendText(textEnd);
  document.CloseText();
  WriteOut(document.Text());
  document.Clear();
  for (const Channel& channel :
       SingleSystemChannels(statistics.rows, PercentChosen(request.parameterString))) {
    document.WriteChannel(channel.name, channel.value, channel.unit);
  }
}

ListingChannelOutcome QueryListingChannel(RfcSession& session,
                                          const ListingChannelRequest& request) {
  ListingChannelOutcome outcome;
  const std::vector<StatisticsRow> rows = AskRows(session, outcome);
  if (outcome.Ok()) {
    // found tells an empty table from one whose rows select no channel, since both leave channel
    // empty.
    outcome.found = !rows.empty();
    outcome.fill = LogFillOf(rows);
    outcome.channel = ListingChannel(rows, PercentChosen(request.parameterString), request.itemName,
                                     request.displayName);
  }
  return outcome;
}

}  // namespace vendralith
