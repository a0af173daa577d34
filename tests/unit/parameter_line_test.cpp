/*
 * Checks how a parameter line is split into words the way a shell splits them, and when a run
 * takes its arguments from standard input instead of the command line. Each table row pairs an
 * input with its expected words, its unpaired-quote flag or error, and a reason that is printed
 * when a check fails.
 */
#include "run/parameter_line.h"

#include <gtest/gtest.h>

namespace vendralith {
namespace {

using Words = std::vector<std::string>;

TEST(SplitParameterLine, SplitsAsAShellSplitsWords) {
  struct Case {
    const char* line;
    Words words;
    bool unpaired;
    const char* why;
  } cases[] = {
      {"PRD PERCENT,WARN=80", {"PRD", "PERCENT,WARN=80"}, false, "blanks separate"},
      {"  PRD \t PERCENT  ", {"PRD", "PERCENT"}, false, "runs of blanks and tabs, at the ends too"},
      {"", {}, false, "nothing: no words"},
      {"   ", {}, false, "only blanks: no words"},
      {"'my system' PERCENT", {"my system", "PERCENT"}, false, "single quotes group"},
      {"\"my system\" PERCENT", {"my system", "PERCENT"}, false, "double quotes group"},
      {"'a \"b\" c'", {"a \"b\" c"}, false, "double quotes inside single ones stay"},
      {"\"it's\"", {"it's"}, false, "a single quote inside double ones stays"},
      {"'a\\b'", {"a\\b"}, false, "no escape inside single quotes"},
      {"\"a\\\"b\\\\c\\$d\\`e\"", {"a\"b\\c$d`e"}, false, "in double quotes \\ escapes \" \\ $ `"},
      {"\"C:\\Sensors\\prd\"",
       {"C:\\Sensors\\prd"},
       false,
       "other backslashes in double quotes stay"},
      {"C:\\Sensors\\prd", {"C:Sensorsprd"}, false, "outside quotes a backslash keeps the next"},
      {"a\\ b c", {"a b", "c"}, false, "an escaped blank joins"},
      {"a\\", {"a\\"}, false, "a last backslash stands for itself"},
      {"\"\" ''", {"", ""}, false, "empty quotes are empty words"},
      {"a\"b c\"'d'e", {"ab cde"}, false, "quotes join with what stands beside them"},
      {"PRD '   '", {"PRD", "   "}, false, "a word of blanks"},
      {"$HOME ~ * #", {"$HOME", "~", "*", "#"}, false, "no expansion, no comment"},
      {"'PRD", {}, true, "an unpaired single quote"},
      {"PRD \"PERCENT", {}, true, "an unpaired double quote"},
      {"\"a\\\"", {}, true, "its escaped closing quote leaves it unpaired"},
      {"it\\'s", {"it's"}, false, "an escaped quote pairs with none"},
  };
  // Every row with unpaired set expects no words at all. So a line with an open quote yields
  // nothing, not even the words before the quote, as "PRD \"PERCENT" shows.
  for (const Case& c : cases) {
    const ParameterWords split = SplitParameterLine(c.line);
    EXPECT_EQ(split.words, c.words) << c.why;
    EXPECT_EQ(split.unpairedQuote, c.unpaired) << c.why;
  }
}

TEST(ArgumentsOfRun, StandardInputOnlyInScriptV2WithoutArguments) {
  struct Case {
    Words commandLine;
    OutputMode mode;
    std::optional<std::string> line;  // what standard input holds; nothing: too long
    Words arguments;
    // This flag is checked against the result and also against whether the reader ran. That proves
    // standard input is read exactly when the arguments come from it.
    bool fromInput;
    const char* error;
    const char* why;
  } cases[] = {
      {{"v"},
       OutputMode::ScriptV2,
       "'PRD' \"PERCENT\"",
       {"v", "PRD", "PERCENT"},
       true,
       "",
       "no arguments: the line's words"},
      {{"v", "QAS"},
       OutputMode::ScriptV2,
       "PRD",
       {"v", "QAS"},
       false,
       "",
       "arguments given: standard input is not read"},
      {{"v"}, OutputMode::ExeXml, "PRD", {"v"}, false, "", "another dialect: never read"},
      {{"v"},
       OutputMode::ScriptV2,
       "",
       {"v"},
       true,
       "",
       "an empty line: no arguments (1001 follows)"},
      {{"v"},
       OutputMode::ScriptV2,
       "PRD 'PERCENT",
       {"v"},
       true,
       kUnpairedQuoteError,
       "an unpaired quote"},
      {{"v"},
       OutputMode::ScriptV2,
       std::nullopt,
       {"v"},
       true,
       kParametersTooLongError,
       "a line too long"},
      {{}, OutputMode::ScriptV2, "PRD", {"", "PRD"}, true, "", "no name at all"},
  };
  // Only ScriptV2 with nothing after the first element reads the line, and its words are appended
  // after that element. On an unpaired quote or a line too long, the arguments stay as given and
  // error is set. An empty command line still gets an empty first element before the words.
  for (const Case& c : cases) {
    bool read = false;
    // ArgumentsOfRun is handed the reader as a callback and decides itself whether to call it.
    // Returning nullopt stands for a line too long.
    const RunArguments run = ArgumentsOfRun(c.commandLine, c.mode, [&] {
      read = true;
      return c.line;
    });
    EXPECT_EQ(run.arguments, c.arguments) << c.why;
    EXPECT_EQ(run.fromStandardInput, c.fromInput) << c.why;
    EXPECT_EQ(read, c.fromInput) << c.why;
    EXPECT_EQ(run.error, c.error) << c.why;
  }
}

}  // namespace
}  // namespace vendralith
