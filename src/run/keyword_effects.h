// Our keywords where they change nothing, refused rather than ignored: a
// channel limit (",WARN=", ",ERROR=") where no channel of the run is in per
// cent, and ",TREND" in a multi-system run whose item is not LogFullIn. The
// monitoring host takes a channel's limits only when it makes the channel, so
// a sensor made with limits that no channel carries keeps none for good.
#ifndef VENDRALITH_RUN_KEYWORD_EFFECTS_H
#define VENDRALITH_RUN_KEYWORD_EFFECTS_H

#include <string>

#include "run/run_settings.h"

namespace vendralith {

// Looks at the values that count, once every value is valid: "Error 1037:
// ..." for the first keyword without effect, else "". multiSystem: the run
// covers a listing and reports itemName for every system.
std::string CheckKeywordsTakeEffect(const RunSettings& settings, bool multiSystem,
                                    const std::string& itemName);

}  // namespace vendralith

#endif
