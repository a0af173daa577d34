// The document of the monitoring host's Script v2 sensor: one JSON object on
// one line, {"version": 2, "status": ..., "message": ..., "channels": [...]},
// made from the document's text and channels as data. The host keeps a
// channel's history by its id, so the ids are fixed for a single system's
// statistics and come from the name alone for a multi-system run's systems.
// The host's schema knows no limits: the document's status is the sensor's
// verdict by the limits that the XML dialects hand the host.
#ifndef VENDRALITH_OUTPUT_SCRIPT_V2_DOCUMENT_H
#define VENDRALITH_OUTPUT_SCRIPT_V2_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/channel_limits.h"

namespace vendralith {

// The most the host takes: characters of the message, channels of a document.
inline constexpr std::size_t kMostScriptMessageCharacters = 2000;
inline constexpr std::size_t kMostScriptChannels = 50;

// The range of channel ids the host takes.
inline constexpr std::int32_t kLeastChannelId = 10;
inline constexpr std::int32_t kMostChannelId = 2147483647;

struct ScriptChannel {
  std::string name;
  std::string value;   // as written: the system's text, or the hours' "12.5"
  std::string unit;    // "Pages", "PerCent" or none
  bool hours = false;  // hours left (LogFullIn), with one decimal and hourLimits
  HourLimits hourLimits;
  // The host is to warn whatever the value: a trend store that cannot keep
  // the channel's samples.
  bool warning = false;
};

struct ScriptV2Content {
  std::string message;  // the document's text
  std::vector<ScriptChannel> channels;
  ChannelLimits limits;  // what every per-cent channel is measured against
  // A multi-system run's item: each channel is that item of one system,
  // named by the system. Empty: a single system's channels.
  std::string item;
};

// The whole document, one line with its line end.
std::string ScriptV2Document(const ScriptV2Content& content);

// The error document: status "error", the message, no channels.
std::string ScriptV2ErrorDocument(std::string_view message);

// A document of status "ok" that carries only a message, no channels.
std::string ScriptV2MessageDocument(std::string_view message);

// The text as a JSON string, quotes included: in UTF-8 (text that is not
// UTF-8 read in the ANSI code page, as the XML dialects read it), with
// quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

// The text in UTF-8 (as JsonString reads it), cut to at most that many
// characters, never inside one.
std::string Utf8Characters(std::string_view text, std::size_t most);

// The id of a system's channel: a hash of its name's UTF-8 bytes (FNV-1a,
// 32 bits) into kLeastChannelId to kMostChannelId.
std::int32_t ChannelIdOfName(std::string_view name);

// The ids of a multi-system document's channels, in the order of the names:
// each its name's id, unless a channel before it in the order of the names'
// bytes (and of the listing, for the same name) has that id already; then
// the next free id above it, after kMostChannelId kLeastChannelId. So a
// channel keeps its id when the listing is reordered, and when it grows by a
// system whose id is not its own.
std::vector<std::int32_t> SystemChannelIds(const std::vector<std::string>& names);

// The fixed id of a single system's channel; 0 for a name that has none.
std::int32_t FixedChannelId(std::string_view name, std::string_view unit);

}  // namespace vendralith

#endif
