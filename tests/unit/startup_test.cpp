/*
 * Checks how ReadCommandLine turns the program's arguments and a time text into a StartupResult,
 * comparing its error text and settings case by case. It also checks how the program name becomes
 * an output mode and how the parameter text becomes its shown form. The cases pin down the order
 * of checks: a parameter string over 127 characters is refused before anything else, keyword forms
 * come before their values, and keyword effects come last. Each table row carries a why text or
 * its last argument, streamed into the failure message so a failing row can be found.
 */
#include "run/startup.h"

#include <gtest/gtest.h>

#include "run/parallel_run.h"
#include "run/run_deadline.h"
#include "run/single_system_run.h"

namespace vendralith {
namespace {

// With only the program name the profile is missing, yet the settings still carry the console
// line, built from the time text given as the second argument.
TEST(ReadCommandLine, NoProfileName) {
  const StartupResult result = ReadCommandLine({"vendralith"}, "14:05:09");
  EXPECT_EQ(result.error, "Error 1001: Parameter for Profile-Name is missing !");
  EXPECT_EQ(result.settings.consoleLine, "* 14:05:09 SAP Vendralith Vers 4.3 / 29.08.22");
}

// Argument 0 is the program name and argument 1 the profile; the rows show arguments 2 and 3
// joined with a blank, upper-cased in parameterString and kept as typed in parameterText. An ITEM=
// value replaces the profile name, sets listingMode and gives itemName with its colon turned into
// a blank, ending at a blank or a comma. A %, #, @ or $ in any joined argument sets consoleMode.
TEST(ReadCommandLine, Arguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string profileName, parameterString, parameterText, itemName;
    bool listingMode, consoleMode;
    const char* why;
  } cases[] = {
      {{"v", "PRD"}, "PRD", "", "", "", false, false, "only a profile name"},
      {{"v", "PRD", "a", "b", "c"}, "PRD", "A B", "a b", "", false, false, "argument 4 ignored"},
      {{"v", "PRD", "item=Log:Pages,PERCENT"},
       "Kelvaron.Prf",
       "ITEM=LOG:PAGES,PERCENT",
       "item=Log:Pages,PERCENT",
       "Log Pages",
       true,
       false,
       "item mode keeps the case typed"},
      {{"v", "C:\\x\\PRD", "ITEM= x"},
       "Kelvaron.Prf",
       "ITEM= X",
       "ITEM= x",
       "",
       true,
       false,
       "item value ends at a blank"},
      {{"v", "PRD", "ITEM=,X"},
       "Kelvaron.Prf",
       "ITEM=,X",
       "ITEM=,X",
       "",
       true,
       false,
       "item value ends at a comma"},
      {{"v", "PRD", "x%y"}, "PRD", "X%Y", "x%y", "", false, true, "% anywhere: console"},
      {{"v", "PRD", "#"}, "PRD", "#", "#", "", false, true, "# console"},
      {{"v", "PRD", "@"}, "PRD", "@", "@", "", false, true, "@ console"},
      {{"v", "PRD", "a", "$"}, "PRD", "A $", "a $", "", false, true, "$ in argument 3"},
  };
  for (const Case& c : cases) {
    const StartupResult result = ReadCommandLine(c.arguments, "00:00:00");
    EXPECT_EQ(result.error, "") << c.why;
    EXPECT_EQ(result.settings.profileName, c.profileName) << c.why;
    EXPECT_EQ(result.settings.parameterString, c.parameterString) << c.why;
    EXPECT_EQ(result.settings.parameterText, c.parameterText) << c.why;
    EXPECT_EQ(result.settings.itemName, c.itemName) << c.why;
    EXPECT_EQ(result.settings.listingMode, c.listingMode) << c.why;
    EXPECT_EQ(result.settings.consoleMode, c.consoleMode) << c.why;
  }
}

// The limit counts the joined string: 63 + 1 + 63 = 127 is accepted, while 64 + 1 + 63 = 128 is
// refused.
TEST(ReadCommandLine, ParametersLongerThan127CharactersAreRejected) {
  EXPECT_EQ(ReadCommandLine({"v", "PRD", std::string(63, 'a'), std::string(63, 'b')}, "").error,
            "");  // 127 with the blank between
  EXPECT_EQ(ReadCommandLine({"v", "PRD", std::string(64, 'a'), std::string(63, 'b')}, "").error,
            "Error 1008: Parameter-String too long !");
}

// A TIMEOUT of 0 is an error rather than no deadline. In the last row 120 + 10 = 130 characters
// fail the length check first, so timeoutSeconds stays 0.
TEST(ReadCommandLine, Timeout) {
  struct Case {
    std::vector<std::string> arguments;
    int timeoutSeconds;
    const char* error;
  } cases[] = {
      {{"v", "PRD"}, 0, ""},                                // no deadline
      {{"v", "PRD", "PERCENT", ",timeout=45"}, 45, ""},     // any case, in argument 3
      {{"v", "PRD", ",TIMEOUT=0"}, 0, kTimeoutError},       // refused, never ignored
      {{"v", "x", "ITEM=LogPages,TIMEOUT=9"}, 9, ""},       // item mode
      {{"v", "PRD", std::string(120, 'a') + ",TIMEOUT=0"},  // too long comes first
       0,
       "Error 1008: Parameter-String too long !"},
  };
  for (const Case& c : cases) {
    const StartupResult result = ReadCommandLine(c.arguments, "00:00:00");
    EXPECT_EQ(result.error, c.error) << c.arguments.back();
    EXPECT_EQ(result.settings.timeoutSeconds, c.timeoutSeconds) << c.arguments.back();
  }
}

// The rows accept PARALLEL from 1 to 16 and leave 1 when it is absent or refused. It is checked
// only where the profile name, after any folder, is global in any case, or in item mode; a
// single-system profile accepts 99 and keeps 1.
TEST(ReadCommandLine, Parallel) {
  struct Case {
    std::vector<std::string> arguments;
    int parallelScans;
    const char* error;
    const char* why;
  } cases[] = {
      {{"v", "global", "LOGSENS"}, 1, "", "no keyword: one system after another"},
      {{"v", "global", "LOGSENS ,parallel=8"}, 8, "", "any case"},
      {{"v", "C:\\x\\GLOBAL", "LOGSENS", ",PARALLEL=16"}, 16, "", "a global name with a folder"},
      {{"v", "x", "ITEM=LogPages,PARALLEL=2"}, 2, "", "item mode"},
      {{"v", "global", "LOGSENS ,PARALLEL="}, 1, kParallelError, "missing"},
      {{"v", "global", "LOGSENS ,PARALLEL=17"}, 1, kParallelError, "out of range"},
      {{"v", "x", "ITEM=LogPages,PARALLEL=0"}, 1, kParallelError, "out of range, item mode"},
      {{"v", "PRD", ",PARALLEL=99"}, 1, "", "a single-system run does not check it"},
      {{"v", "global", ",TIMEOUT=0,PARALLEL=0"}, 1, kTimeoutError, "the deadline is checked first"},
  };
  for (const Case& c : cases) {
    const StartupResult result = ReadCommandLine(c.arguments, "00:00:00");
    EXPECT_EQ(result.error, c.error) << c.why;
    EXPECT_EQ(result.settings.parallelScans, c.parallelScans) << c.why;
  }
}

// Only the program name differs between the two calls: the scriptv2 name switches consoleMode off
// for the same flags that switch it on under the default name.
TEST(ReadCommandLine, ScriptV2HasNoConsoleMode) {
  // The flags stay in the parameters, but add no lines to the JSON answer.
  for (const char* flags : {"#", "@", "$", "%"}) {
    const StartupResult script =
        ReadCommandLine({"vendralith-scriptv2", "PRD", std::string("PERCENT") + flags}, "00:00:00");
    EXPECT_FALSE(script.settings.consoleMode) << flags;
    const StartupResult xml =
        ReadCommandLine({"vendralith", "PRD", std::string("PERCENT") + flags}, "00:00:00");
    EXPECT_TRUE(xml.settings.consoleMode) << flags;
  }
}

// A bare TREND is refused unless it stands right after global as a sensor's name, and 122 + 6 =
// 128 characters still fail the length check first. WARN= needs PERCENT, a value from 1 to 100,
// and a value below ERROR=, but in a multi-system run its effect is not checked here.
TEST(ReadCommandLine, KeywordFormsBeforeValuesAndEffectsLast) {
  constexpr const char* kTrendWord =
      "Error 1036: Parameter TREND is not understood, write ,TREND !";
  constexpr const char* kNoPercent = "Error 1037: Parameter ,WARN= has no effect without PERCENT !";
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"v", "PRD", "PERCENT", "TREND"}, kTrendWord},    // in argument 3 too
      {{"v", "global", "TREND"}, ""},                    // a global sensor's name
      {{"v", "global", "TREND TREND"}, kTrendWord},      // what follows it
      {{"v", "x", "TREND ITEM=LogFullIn"}, kTrendWord},  // item mode has no name
      {{"v", "PRD", ",TIMEOUT=0 TREND"}, kTrendWord},    // forms before values
      {{"v", "PRD", std::string(122, 'a') + " TREND"},   // too long comes first
       "Error 1008: Parameter-String too long !"},       //
      {{"v", "PRD", ",WARN=80"}, kNoPercent},            // effects last
      {{"v", "PRD", ",WARN=0"}, "Error 1020: Parameter WARN= must be 1 to 100 !"},  //
      {{"v", "PRD", ",WARN=90,ERROR=80"}, "Error 1022: Parameter WARN= must be below ERROR= !"},
      {{"v", "global", "LOGSENS ,WARN=80"}, ""},  // a multi-system run: once its listing is read
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCommandLine(c.arguments, "00:00:00").error, c.error) << c.arguments.back();
  }
}

// The rows show the mode taken from the part of the name after the last slash or backslash, with a
// trailing .exe dropped in any case, then from the word after a - or _ that has text before it.
// Anything else gives ExeXml.
TEST(OutputModeFromProgramName, NamesTheDialect) {
  struct Case {
    const char* programName;
    OutputMode mode;
  } cases[] = {
      {"vendralith", OutputMode::ExeXml},                            // default
      {"/opt/x/vendralith-quorrane", OutputMode::Quorrane},          // path dropped
      {"C:\\Sensors\\VENDRALITH_PINDREL.EXE", OutputMode::Pindrel},  // any case, .exe dropped
      {"vendralith-Tamvelo.exe", OutputMode::Tamvelo},               //
      {"sensor_marsoke", OutputMode::Marsoke},                       // "_" as separator
      {"vendralithquorrane", OutputMode::ExeXml},                    // no separator
      {"quorrane", OutputMode::ExeXml},                              // nothing before it
      {"vendralith-quorrane.bin", OutputMode::ExeXml},               // only .exe is dropped
      {"/opt/paessler/share/scripts/vendralith-scriptv2", OutputMode::ScriptV2},  //
      {"VENDRALITH-SCRIPTV2.EXE", OutputMode::ScriptV2},  // any case, .exe dropped
      {"vendralith-scriptv", OutputMode::ExeXml},         // no such dialect
      {"", OutputMode::ExeXml},                           //
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutputModeFromProgramName(c.programName), c.mode) << c.programName;
}

// The rows show the text cut at the first # or @. An empty result, or one starting with a leftover
// (No or (Parameters, is shown as (No Parameters), so PERCENT # keeps its trailing blank.
TEST(ShownParameters, CutsAndNamesEmptyParameters) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", "(No Parameters)"},               // nothing given
      {"PERCENT", "PERCENT"},                //
      {"PERCENT #", "PERCENT "},             // cut at "#"
      {"a@b #c", "a"},                       // then at "@"
      {"(No #5", "(No Parameters)"},         // "(No " alone counts as empty
      {"(Parameters #", "(No Parameters)"},  //
      {"#", "(No Parameters)"},              //
  };
  for (const Case& c : cases) EXPECT_EQ(ShownParameters(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace vendralith
