#include "run/keyword_effects.h"

#include <gtest/gtest.h>

namespace vendralith {
namespace {

TEST(CheckKeywordsTakeEffect, LimitsNeedAPerCentChannelAndTrendTheItemLogFullIn) {
  const struct {
    const char* parameterString;  // upper case: the values that count
    int maxWarning;
    int maxError;
    bool trend;
    bool multiSystem;
    const char* itemName;
    const char* error;  // "" when every keyword given has its effect
  } cases[] = {
      {"PERCENT", 80, 95, true, false, "", ""},  // a single-system run's per-cent channels
      {"", 0, 0, true, false, "", ""},           // LogFullIn in pages too
      {"", 80, 95, false, false, "",
       "Error 1037: Parameter ,WARN= has no effect without PERCENT !"},
      {"", 0, 95, false, false, "",
       "Error 1037: Parameter ,ERROR= has no effect without PERCENT !"},
      {"PERCENT", 80, 0, false, true, "LogUsage", ""},  // the items in per cent
      {"PERCENT", 80, 0, false, true, "NotSaved", ""},  //
      {"", 80, 0, false, true, "NotSaved",              // pages without PERCENT
       "Error 1037: Parameter ,WARN= has no effect without PERCENT !"},
      {"PERCENT", 80, 0, false, true, "LogPages",  // never in per cent
       "Error 1037: Parameter ,WARN= has no effect on the item LogPages !"},
      {"", 0, 95, false, true, "LogFullIn",  // PERCENT would not help
       "Error 1037: Parameter ,ERROR= has no effect on the item LogFullIn !"},
      {"PERCENT", 80, 0, false, true, "logusage",  // no channel of that name
       "Error 1037: Parameter ,WARN= has no effect on the item logusage !"},
      {"", 0, 0, true, true, "LogFullIn", ""},  // the item's limits
      {"PERCENT", 0, 0, true, true, "LogUsage",
       "Error 1037: Parameter ,TREND has no effect on the item LogUsage !"},
      {"", 80, 0, true, true, "LogPages",  // the limits first
       "Error 1037: Parameter ,WARN= has no effect on the item LogPages !"},
      {"", 0, 0, false, true, "LogPages", ""},  // none given
  };
  for (const auto& c : cases) {
    RunSettings settings;
    settings.parameterString = c.parameterString;
    settings.channelLimits.maxWarning = c.maxWarning;
    settings.channelLimits.maxError = c.maxError;
    settings.trend = c.trend;
    EXPECT_EQ(CheckKeywordsTakeEffect(settings, c.multiSystem, c.itemName), c.error)
        << c.parameterString << " " << c.itemName;
  }
}

}  // namespace
}  // namespace vendralith
