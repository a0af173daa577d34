/*
 * Checks the two message formats that pass between a run and its scans: an assignment encoded as
 * one string and decoded back, and a stream of report frames read back by a ReportReader. Going by
 * literals such as "O5:hello" and "D0:", a frame is a tag letter, a decimal length, a colon and
 * that many payload bytes, so a payload may itself hold colons. The assignment tests start from
 * Assignment() and compare fields after a round trip. The reader tests feed bytes through Add,
 * drain Next until it returns nothing, then look at Broken.
 */
#include "run/scan_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vendralith {
namespace {

// Fills each group of fields with its own distinct value, so a field lost or swapped in the round
// trip shows up as a mismatch. The request's brace list gives, in order: the parameter string,
// console mode, item name, display name, the trend folder with its hour limits, and the logon
// folder with its pause hours.
ScanAssignment Assignment() {
  ScanAssignment assignment;
  assignment.callLogPath = "C:\\Sensors\\Vendralith.log";
  assignment.outputMode = OutputMode::Quorrane;
  assignment.request = {",SYSLOG,HOST=X",
                        true,
                        "LogUsage",
                        "PRD.P00",
                        {"C:\\Sensors\\Vendralith.Trend", {48, 12}, std::nullopt},
                        {"C:\\Sensors\\Vendralith.Logon", 720, std::nullopt}};
  assignment.entry.destination = "PRD";
  assignment.entry.password = "with:colons 12:x";  // lengths, not separators, delimit fields
  assignment.entry.displayHost = "";
  return assignment;
}

TEST(ScanAssignment, TravelsWhole) {
  // Encode and decode must be inverses; a nullopt here means the decoder refused the encoder's own
  // output.
  const std::optional<ScanAssignment> decoded = DecodeAssignment(EncodeAssignment(Assignment()));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->callLogPath, "C:\\Sensors\\Vendralith.log");
  EXPECT_EQ(decoded->outputMode, OutputMode::Quorrane);
  EXPECT_EQ(decoded->request.parameterString, ",SYSLOG,HOST=X");
  EXPECT_TRUE(decoded->request.consoleMode);
  EXPECT_EQ(decoded->request.itemName, "LogUsage");
  EXPECT_EQ(decoded->request.displayName, "PRD.P00");
  EXPECT_EQ(decoded->request.logFullIn.hours, (HourLimits{48, 12}));
  EXPECT_EQ(decoded->request.logFullIn.trendFolder, "C:\\Sensors\\Vendralith.Trend");
  EXPECT_EQ(decoded->request.logonGuard.folder, "C:\\Sensors\\Vendralith.Logon");
  EXPECT_EQ(decoded->request.logonGuard.pauseHours, 720);
  EXPECT_EQ(decoded->entry.destination, "PRD");
  EXPECT_EQ(decoded->entry.password, "with:colons 12:x");
}

TEST(ScanAssignment, CarriesTheHostsPasswordAndTheSingleSignOnMark) {
  const struct {
    std::string password;
    bool singleSignOn;
    bool utf8Credentials;
  } cases[] = {
      {"Forty-Characters-0123456789-abcdefghijkl", false, false},  // the most SAP takes
      {"", true, false},                                           // neither user nor password
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       false, true},  // exact text as Windows holds it
  };
  // Each case pushes one edge of the password through: the longest one, an empty one with the
  // single-sign-on mark, and non-ASCII bytes with the UTF-8 flag. Together they check that both
  // flags travel independently of the password and of each other.
  for (const auto& c : cases) {
    ScanAssignment assignment = Assignment();
    assignment.entry.password = c.password;
    assignment.entry.singleSignOn = c.singleSignOn;
    assignment.entry.utf8Credentials = c.utf8Credentials;
    const std::optional<ScanAssignment> decoded = DecodeAssignment(EncodeAssignment(assignment));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->entry.password, c.password);
    EXPECT_EQ(decoded->entry.singleSignOn, c.singleSignOn);
    EXPECT_EQ(decoded->entry.utf8Credentials, c.utf8Credentials);
  }
}

// Decoding must accept one whole assignment and nothing else. A byte missing or extra, a report
// tag in place of the assignment tag, too few fields, or a length no input can hold each gives
// nullopt rather than a partial value.
TEST(ScanAssignment, AnythingElseIsNone) {
  const std::string whole = EncodeAssignment(Assignment());
  struct Case {
    std::string text;
    const char* why;
  } cases[] = {
      {"", "nothing, as from a terminal that was closed"},
      {whole.substr(0, whole.size() - 1), "cut short"},
      {whole + "x", "more than one assignment"},
      {"O5:hello", "a report, not an assignment"},
      {"A7:3:abc", "too few fields"},
      {"A999999999:", "a length beyond any"},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeAssignment(c.text).has_value()) << c.why;
}

TEST(ReportReader, GivesEachReportOnceWholeWhateverThePieces) {
  ScanReport output;
  output.text = "* SapRfc.Ini.......: PRD<\n";
  ScanReport ending;
  ending.kind = ScanReport::Kind::Ending;
  ending.ending = {"* Programm aborted...\n", ExitCode::RfcError};
  ending.text = "RFC error\n";  // printed in the same step
  ScanReport found;
  found.kind = ScanReport::Kind::Found;
  found.found.scanned = true;
  found.found.found = true;
  found.found.channel = Channel{"PRD", "37", "PerCent"};
  found.found.connection = 3;
  found.found.tablesHeld = true;
  ScanReport ends;
  ends.kind = ScanReport::Kind::Found;
  ends.found.runEnding = "Error 1018: DataBase mismatch !";
  ends.found.logonPaused = true;  // not so in a scan, but each field travels on its own
  ScanReport done;
  done.kind = ScanReport::Kind::Done;
  // Frames of all three kinds plus the done frame are concatenated into one stream. The reader
  // must yield the same five reports whether the bytes arrive one at a time, in seven-byte pieces
  // that split lengths and payloads, or all at once.
  const std::string stream = ReportFrame(output) + ReportFrame(ending) + ReportFrame(found) +
                             ReportFrame(ends) + ReportFrame(done);

  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, stream.size()}) {
    ReportReader reader;
    std::vector<ScanReport> reports;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      // Next is drained after each Add because one piece may complete several frames or none.
      reader.Add(std::string_view(stream).substr(at, piece));
      while (std::optional<ScanReport> report = reader.Next()) reports.push_back(*report);
    }
    ASSERT_EQ(reports.size(), 5u) << piece;
    EXPECT_FALSE(reader.Broken());
    EXPECT_EQ(reports[0].kind, ScanReport::Kind::Output);
    EXPECT_EQ(reports[0].text, output.text);
    EXPECT_EQ(reports[1].kind, ScanReport::Kind::Ending);
    EXPECT_EQ(reports[1].ending.text, ending.ending.text);
    EXPECT_EQ(reports[1].ending.code, ExitCode::RfcError);
    EXPECT_EQ(reports[1].text, ending.text);
    EXPECT_EQ(reports[2].kind, ScanReport::Kind::Found);
    EXPECT_TRUE(reports[2].found.scanned && reports[2].found.found && reports[2].found.tablesHeld);
    ASSERT_TRUE(reports[2].found.channel.has_value());
    EXPECT_EQ(reports[2].found.channel->name, "PRD");
    EXPECT_EQ(reports[2].found.channel->value, "37");
    EXPECT_EQ(reports[2].found.channel->unit, "PerCent");
    EXPECT_EQ(reports[2].found.connection, 3);
    // The second Found report set no channel, so none may appear after reading. Its logonPaused
    // must stay with that report and not carry over from the report before.
    EXPECT_FALSE(reports[3].found.channel.has_value());
    EXPECT_EQ(reports[3].found.runEnding, "Error 1018: DataBase mismatch !");
    EXPECT_FALSE(reports[2].found.logonPaused);
    EXPECT_TRUE(reports[3].found.logonPaused);
    EXPECT_EQ(reports[4].kind, ScanReport::Kind::Done);
  }
}

TEST(ReportReader, KeepsWhetherAChannelIsOneOfHoursAndItsWarning) {
  const struct {
    std::optional<HourLimits> limits;
    bool warning;
    const char* notKept;
    const char* why;
  } cases[] = {
      {HourLimits{48, 12}, false, "", "LogFullIn: its limits travel with it"},
      {HourLimits{48, 12}, true, "the folder cannot be written", "and a store that keeps nothing"},
      {std::nullopt, false, "", "any other channel: none"},
  };
  for (const auto& c : cases) {
    ScanReport found;
    found.kind = ScanReport::Kind::Found;
    // Hour limits travel only with a channel that has them. The warning flag and the text about
    // unkept samples travel alongside, and a value with a decimal point must arrive as the same
    // text.
    found.found.channel = Channel{"PRD", "12.5", "", c.limits, c.warning};
    found.found.samplesNotKept = c.notKept;
    ReportReader reader;
    reader.Add(ReportFrame(found));
    const std::optional<ScanReport> report = reader.Next();
    ASSERT_TRUE(report.has_value() && report->found.channel.has_value()) << c.why;
    EXPECT_EQ(report->found.channel->hourLimits, c.limits) << c.why;
    EXPECT_EQ(report->found.channel->value, "12.5") << c.why;
    EXPECT_EQ(report->found.channel->warning, c.warning) << c.why;
    EXPECT_EQ(report->found.samplesNotKept, c.notKept) << c.why;
  }
}

TEST(ReportReader, StopsAtWhatIsNoReport) {
  struct Case {
    const char* stream;
    const char* why;
  } cases[] = {
      {"X3:abc", "an unknown tag"},
      {"Ox:abc", "no length"},
      {"O1234567890", "digits beyond any length"},
      {"D1:x", "a done report with a payload"},
      {"E8:1:93:abc", "an exit code the program has not"},
      {"F3:1:1", "too few fields"},
      {"RFC error\n", "what the library would print itself"},
  };
  // Each malformed input, including plain unframed text, makes Next return nothing and Broken turn
  // true. The valid "D0:" frame added afterwards shows that the reader stays broken rather than
  // resynchronising.
  for (const Case& c : cases) {
    ReportReader reader;
    reader.Add(c.stream);
    EXPECT_FALSE(reader.Next().has_value()) << c.why;
    EXPECT_TRUE(reader.Broken()) << c.why;
    // Nothing after it counts either.
    reader.Add("D0:");
    EXPECT_FALSE(reader.Next().has_value()) << c.why;
  }
}

}  // namespace
}  // namespace vendralith
