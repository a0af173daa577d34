/*
 * Turns a ScriptV2Content into the Script v2 JSON document. ScriptV2Document walks the channels
 * once. It skips repeated fixed statistics, counts those beyond kMostScriptChannels, and parses
 * each value as a whole number or as hours. It raises the status for any limit crossed or warning
 * flag, gathering notes for the message. Channels without a fixed id then get ids hashed from
 * their names, clear of the fixed ids taken. Document joins the status, the message cut to
 * kMostScriptMessageCharacters characters and the channels array into one line. All text is turned
 * into UTF-8 and escaped for JSON strings.
 */
#include "output/script_v2_document.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <optional>
#include <set>
#include <utility>

#include "system/code_page.h"
#include "system/utf8_text.h"

namespace vendralith {

namespace {

enum class Status { Ok, Warning, Error };

const char* StatusName(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::Warning:
      return "warning";
    case Status::Error:
      return "error";
  }
  // Reached only for a value outside the three enumerators.
  return "error";
}

std::string ToUtf8(std::string_view text) {
  return IsUtf8(text) ? std::string(text) : AnsiToUtf8(text);
}

std::string Escaped(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '"':
        escaped += "\\\"";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // No other control character may stand in a JSON string as it is.
          escaped += "\\u00";
          escaped += kHex[static_cast<unsigned char>(c) >> 4];
          escaped += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

// The value of a channel as a JSON number, and as a figure to compare.
struct Number {
  std::string json;
  double figure = 0;
};

// A whole number, blanks around it allowed: at most 18 digits, so that it
// fits the host's 64-bit integers whatever they say.
std::optional<Number> WholeNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  // Blanks and tabs are cut from both ends: "  42 " gives "42"; text that is all blank gives no
  // number.
  text = text.substr(start, text.find_last_not_of(" \t") + 1 - start);
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  // A lone sign leaves nothing and is rejected; 18 digits at most stay below 9223372036854775807,
  // so from_chars cannot overflow.
  if (text.empty() || text.size() > 18 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  (void)std::from_chars(text.data(), text.data() + text.size(), value);
  if (negative) value = -value;
  // The JSON is written from the parsed value, so "+007" becomes 7 and "-0" becomes 0.
  return Number{std::to_string(value), static_cast<double>(value)};
}

// Hours with a decimal, as the sensor writes them ("12.5"), and nothing else.
std::optional<Number> Hours(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.size() <= 9 &&
           part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Only digits, with no sign or blanks, each part 1 to 9 digits, and no leading zero except "0"
  // itself: "12.5", "0.5" and "12" pass; "012", ".5" and "5." do not.
  if (!digits(whole) || (whole.size() > 1 && whole.front() == '0') ||
      (point != std::string_view::npos && !digits(fraction))) {
    return std::nullopt;
  }
  double figure = 0;
  (void)std::from_chars(text.data(), text.data() + text.size(), figure);
  return Number{std::string(text), figure};
}

// What a channel measures: the statistic of a single system's channel, or
// the multi-system run's item.
std::string_view Statistic(const ScriptV2Content& content, const ScriptChannel& channel) {
  return content.item.empty() ? std::string_view(channel.name) : std::string_view(content.item);
}

std::string KindFields(const ScriptV2Content& content, const ScriptChannel& channel) {
  if (channel.hours) return R"("kind": "custom", "display_unit": "h")";
  if (channel.unit == "PerCent") return R"("kind": "percent")";
  const std::string_view statistic = Statistic(content, channel);
  // In a multi-system run the item decides, so every system's SavePoints channel is a count; a
  // channel without a unit is a count too.
  if (statistic == "SavePoints" || statistic == "CheckPoints" || channel.unit.empty()) {
    return R"("kind": "count")";
  }
  return R"("kind": "custom", "display_unit": )" + JsonString(channel.unit);
}

// A limit the value crossed: how bad, and what the message says of it.
struct Crossing {
  Status status = Status::Ok;
  std::string note;
};

Crossing Crossed(const ScriptV2Content& content, const ScriptChannel& channel,
                 const Number& value) {
  const std::string name = ToUtf8(channel.name);
  if (channel.hours) {
    // The error level is tried first, so the worse status wins: with limits 24 and 4, a value of
    // 3.0 gives error and the note "name 3.0 h below 4", while 10.0 gives warning.
    for (const auto& [limit, status] :
         {std::pair{channel.hourLimits.minError, Status::Error},
          std::pair{channel.hourLimits.minWarning, Status::Warning}}) {
      if (value.figure < limit) {
        return {status, name + " " + value.json + " h below " + std::to_string(limit)};
      }
    }
  } else if (channel.unit == "PerCent") {
    for (const auto& [limit, status] : {std::pair{content.limits.maxError, Status::Error},
                                        std::pair{content.limits.maxWarning, Status::Warning}}) {
      // A limit of 0 counts as not given and is never checked; a value equal to the limit does not
      // cross it.
      if (limit != 0 && value.figure > limit) {
        return {status, name + " " + value.json + " % above " + std::to_string(limit)};
      }
    }
  }
  // The warning flag counts only when no limit was crossed; a crossing returns its own status
  // instead.
  return {channel.warning ? Status::Warning : Status::Ok, ""};
}

struct Kept {
  // Points into content.channels, which has to outlive every Kept entry; id 0 means no id yet.
  const ScriptChannel* channel = nullptr;
  std::string value;
  std::int32_t id = 0;
};

std::string ChannelsArray(const ScriptV2Content& content, const std::vector<Kept>& kept) {
  std::string array = "[";
  for (const Kept& channel : kept) {
    // A comma goes before every entry but the first: the array is "[" alone until an entry is
    // added.
    if (array.size() > 1) array += ", ";
    // Hours are floats and every other value an integer, matching what Hours and WholeNumber
    // accept.
    array += R"({"id": )" + std::to_string(channel.id) + R"(, "name": )" +
             JsonString(channel.channel->name) + R"(, "type": )" +
             (channel.channel->hours ? R"("float")" : R"("integer")") + R"(, "value": )" +
             channel.value + ", " + KindFields(content, *channel.channel) + "}";
  }
  return array + "]";
}

std::string Document(Status status, std::string_view message, const std::string* channels) {
  std::string document = R"({"version": 2, "status": ")" + std::string(StatusName(status)) +
                         R"(", "message": )" +
                         JsonString(Utf8Characters(message, kMostScriptMessageCharacters));
  // With no channels, as in the error and message documents, the key is left out.
  if (channels != nullptr) document += R"(, "channels": )" + *channels;
  return document + "}\n";
}

}  // namespace

std::string JsonString(std::string_view text) { return "\"" + Escaped(ToUtf8(text)) + "\""; }

std::string Utf8Characters(std::string_view text, std::size_t most) {
  std::string utf8 = ToUtf8(text);
  std::size_t at = 0;
  // Steps over one UTF-8 sequence per character until most characters are passed; the max with 1
  // still advances a byte if a length below 1 comes back.
  for (std::size_t characters = 0; at < utf8.size() && characters < most; ++characters) {
    // Well-formed after ToUtf8: every sequence has its length.
    at += std::max<std::size_t>(Utf8SequenceLength(utf8, at), 1);
  }
  // The min keeps the cut within the text if the last step passed its end; a most of 0 gives empty
  // text.
  utf8.resize(std::min(at, utf8.size()));
  return utf8;
}

std::int32_t ChannelIdOfName(std::string_view name) {
  std::uint32_t hash = 2166136261U;
  for (const char c : ToUtf8(name)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  // kIds is 2147483638, so hash % kIds plus 10 lies in 10 to 2147483647 and fits int32.
  constexpr std::uint32_t kIds = kMostChannelId - kLeastChannelId + 1;
  return kLeastChannelId + static_cast<std::int32_t>(hash % kIds);
}

namespace {

// SystemChannelIds, with the ids in taken already given.
std::vector<std::int32_t> IdsByName(const std::vector<std::string>& names,
                                    std::set<std::int32_t> taken) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The order of the names: a name's id does not depend on where it is listed.
  std::stable_sort(order.begin(), order.end(),
                   [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  std::vector<std::int32_t> ids(names.size());
  for (const std::size_t channel : order) {
    std::int32_t id = ChannelIdOfName(names[channel]);
    while (!taken.insert(id).second) id = id == kMostChannelId ? kLeastChannelId : id + 1;
    ids[channel] = id;
  }
  return ids;
}

}  // namespace

std::vector<std::int32_t> SystemChannelIds(const std::vector<std::string>& names) {
  return IdsByName(names, {});
}

std::int32_t FixedChannelId(std::string_view name, std::string_view unit) {
  struct Fixed {
    std::string_view name;
    bool perCent;
    std::int32_t id;
  };
  // NotSaved in pages and in per cent are two channels to the host.
  static constexpr std::array<Fixed, 8> kFixed = {{
      {"LogPages", false, 10},
      {"UsedPages", false, 11},
      {"LogUsage", true, 12},
      {"NotSaved", false, 13},
      {"NotSaved", true, 14},
      {"SavePoints", false, 15},
      {"CheckPoints", false, 16},
      {"LogFullIn", false, 17},
  }};
  // Whether the unit is "PerCent" must match too: NotSaved in "Pages" gives 13, in "PerCent" 14;
  // any other unit counts as not per cent.
  for (const Fixed& fixed : kFixed) {
    if (fixed.name == name && fixed.perCent == (unit == "PerCent")) return fixed.id;
  }
  return 0;
}

std::string ScriptV2Document(const ScriptV2Content& content) {
  Status status = Status::Ok;
  std::vector<std::string> notes;
  std::vector<Kept> kept;
  std::set<std::int32_t> fixedTaken;
  std::size_t beyond = 0;  // channels beyond what the host takes
  for (const ScriptChannel& channel : content.channels) {
    // Fixed ids are used only for a single system; in a multi-system run every channel is named by
    // its system and gets a hashed id.
    const std::int32_t fixed =
        content.item.empty() ? FixedChannelId(channel.name, channel.unit) : 0;
    // A statistic the system gave twice: the first row counts, as in a
    // multi-system run.
    if (fixed != 0 && !fixedTaken.insert(fixed).second) continue;
    // Checked before the value is parsed, so a channel that is not a number does not take one of
    // the places.
    if (kept.size() == kMostScriptChannels) {
      ++beyond;
      continue;
    }
    const std::optional<Number> value =
        channel.hours ? Hours(channel.value) : WholeNumber(channel.value);
    if (!value) {
      // The host takes numbers only: rather no channel than a wrong figure.
      status = std::max(status, Status::Warning);
      notes.push_back(ToUtf8(channel.name) + " not a number");
      continue;
    }
    Crossing crossing = Crossed(content, channel, *value);
    status = std::max(status, crossing.status);
    if (!crossing.note.empty()) notes.push_back(std::move(crossing.note));
    kept.push_back({&channel, value->json, fixed});
  }
  if (beyond > 0) {
    status = std::max(status, Status::Warning);
    // E.g. 50 kept and 3 beyond give "53 channels: ..."; dropped non-numbers and repeated fixed
    // statistics are not counted.
    notes.push_back(std::to_string(kept.size() + beyond) + " channels: PRTG takes at most " +
                    std::to_string(kMostScriptChannels) +
                    " per sensor, split the listing into two sensors");
  }
  std::vector<std::string> names;
  for (const Kept& channel : kept) {
    // Only channels without a fixed id are numbered by name, in the order they were kept.
    if (channel.id == 0) names.push_back(channel.channel->name);
  }
  // Numbered by name: a multi-system run's systems, and any other name.
  const std::vector<std::int32_t> ids = IdsByName(names, fixedTaken);
  std::size_t next = 0;
  for (Kept& channel : kept) {
    // ids follows the order of names, so the next entry belongs to the next kept channel without
    // an id.
    if (channel.id == 0) channel.id = ids[next++];
  }

  std::string message;
  for (const std::string& note : notes) message += (message.empty() ? "" : ", ") + note;
  // The notes come first, joined by ", ", then " - " and the document's own text when both are
  // present.
  if (!message.empty() && !content.message.empty()) message += " - ";
  message += ToUtf8(content.message);
  const std::string channels = ChannelsArray(content, kept);
  return Document(status, message, &channels);
}

std::string ScriptV2ErrorDocument(std::string_view message) {
  return Document(Status::Error, message, nullptr);
}

std::string ScriptV2MessageDocument(std::string_view message) {
  return Document(Status::Ok, message, nullptr);
}

}  // namespace vendralith
