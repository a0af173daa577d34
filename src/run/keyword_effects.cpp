#include "run/keyword_effects.h"

#include <string_view>

#include "queries/log_statistics_query.h"

namespace vendralith {

namespace {

std::string NoEffect(std::string_view keyword, const std::string& reason) {
  return "Error 1037: Parameter ," + std::string(keyword) + " has no effect " + reason + " !";
}

}  // namespace

std::string CheckKeywordsTakeEffect(const RunSettings& settings, bool multiSystem,
                                    const std::string& itemName) {
  const bool percent = PercentChosen(settings.parameterString);
  const ChannelLimits& limits = settings.channelLimits;
  if (limits.maxWarning != 0 || limits.maxError != 0) {
    const std::string_view keyword = limits.maxWarning != 0 ? "WARN=" : "ERROR=";
    // Where PERCENT would make the channels per cent, that is what is missing.
    if (!percent && (!multiSystem || ChannelInPerCent(itemName, true))) {
      return NoEffect(keyword, "without PERCENT");
    }
    if (multiSystem && !ChannelInPerCent(itemName, percent)) {
      return NoEffect(keyword, "on the item " + itemName);
    }
  }
  // A single-system run adds LogFullIn to its channels; a multi-system run
  // reports its item only.
  if (multiSystem && settings.trend && itemName != kLogFullInChannel) {
    return NoEffect("TREND", "on the item " + itemName);
  }
  return "";
}

}  // namespace vendralith
