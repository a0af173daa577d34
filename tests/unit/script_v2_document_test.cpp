/*
 * Checks the script-v2 JSON output: escaping text, cutting it to a character count, channel ids
 * that depend only on a name, and whole documents built from a ScriptV2Content of message, item,
 * channels and limits. Channel and Hours build the channels the document tests feed in; Hours
 * marks a channel as one of hours, with optional limits of its own. The last test drives the same
 * output through a ResultDocument, which prints nothing until CloseDocument.
 */
#include "output/script_v2_document.h"

#include <gtest/gtest.h>

#include "output/result_document.h"

namespace vendralith {
namespace {

ScriptChannel Channel(const char* name, const char* value, const char* unit) {
  ScriptChannel channel;
  channel.name = name;
  channel.value = value;
  channel.unit = unit;
  return channel;
}

// A default HourLimits makes the document use its built-in hours, which the status cases show as
// 24 for a warning and 4 for an error.
ScriptChannel Hours(const char* value, HourLimits limits = {}) {
  ScriptChannel channel = Channel("LogFullIn", value, "");
  channel.hours = true;
  channel.hourLimits = limits;
  return channel;
}

TEST(JsonString, EscapesEveryTextOfTheDocument) {
  struct Case {
    std::string text;
    const char* json;
    const char* why;
  } cases[] = {
      {"(PRD) LogStates", R"("(PRD) LogStates")", "as it stands"},
      {"say \"hi\"", R"("say \"hi\"")", "quotes"},
      {"C:\\Sensors", R"("C:\\Sensors")", "backslashes"},
      {"a\nb\r\tc", R"("a\nb\r\tc")", "line ends and tabs in their short forms"},
      {std::string("a\0b\x1b\x7f", 5),
       R"("a\u0000b\u001b)"
       "\x7f\"",
       "other controls as \\u; DEL may stand"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC",
       "\"Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC\"",
       "UTF-8 as it stands"},
      {"Gr\xF6\xDF"
       "e \x80",
       "\"Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC\"",
       "not UTF-8: read in the ANSI code page (Windows-1252 here)"},
      {"\x81", "\"?\"", "a byte the code page lacks"},
      {"\xEF\xBF\xBE", "\"\xEF\xBF\xBE\"", "U+FFFE is a character to JSON"},
  };
  // Quotes, backslashes and controls below 0x20 are escaped, while DEL and valid UTF-8, U+FFFE
  // included, pass unchanged. Input that is not valid UTF-8 is converted from the code page before
  // escaping, and a byte the page cannot map becomes '?'.
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.why;
}

TEST(Utf8Characters, CutsAtACharacter) {
  EXPECT_EQ(Utf8Characters("abc", 2), "ab");
  // The limit counts characters: the first two here take two and three bytes, so the cut falls
  // after the fifth byte, just before the x.
  EXPECT_EQ(Utf8Characters("\xC3\xA4\xE2\x82\xAC"
                           "x",
                           2),
            "\xC3\xA4\xE2\x82\xAC");                     // bytes: 5
  EXPECT_EQ(Utf8Characters("\xE4\xF6", 1), "\xC3\xA4");  // converted first, then cut
  EXPECT_EQ(Utf8Characters("ab", 5), "ab");
}

TEST(ChannelIds, SystemIdsComeFromTheNameAlone) {
  // FNV-1a of "" is 2166136261: 10 + 2166136261 % 2147483638.
  EXPECT_EQ(ChannelIdOfName(""), 18652633);
  // The id is a fixed function of the name alone, so PRD gets this same id in the system-channel
  // document test further down.
  EXPECT_EQ(ChannelIdOfName("PRD"), 1345338029);
  const std::vector<std::int32_t> listed = SystemChannelIds({"PRD", "QAS", "DEV"});
  const std::vector<std::int32_t> reordered = SystemChannelIds({"DEV", "PRD", "QAS"});
  // SystemChannelIds returns ids in the order of its input, so listing the names in another order
  // only reorders the ids: PRD, QAS and DEV sit at positions 1, 2 and 0 of the reordered result.
  EXPECT_EQ(listed, (std::vector<std::int32_t>{reordered[1], reordered[2], reordered[0]}));
  // A listing that grows keeps the ids it had.
  const std::vector<std::int32_t> grown = SystemChannelIds({"QAS", "P01", "PRD", "DEV"});
  // Adding P01 shifts the positions but changes no existing name's id, because each id depends on
  // its name unless two names collide.
  EXPECT_EQ(listed, (std::vector<std::int32_t>{grown[2], grown[0], grown[3]}));
  for (const std::int32_t id : grown) EXPECT_GE(id, kLeastChannelId);
}

TEST(ChannelIds, CollisionsGoByTheOrderOfTheNames) {
  // Both names hash to 885658836: the lesser name keeps it.
  const std::int32_t shared = ChannelIdOfName("S212676");
  ASSERT_EQ(ChannelIdOfName("S384410"), shared);
  // S384410 is listed first, but as the greater name it moves to shared + 1. With the order
  // swapped each name keeps the same id, so a collision is settled by name, not by listing order.
  EXPECT_EQ(SystemChannelIds({"S384410", "S212676"}),
            (std::vector<std::int32_t>{shared + 1, shared}));
  EXPECT_EQ(SystemChannelIds({"S212676", "S384410"}),
            (std::vector<std::int32_t>{shared, shared + 1}));
  // The same name twice: the one listed first keeps it.
  EXPECT_EQ(SystemChannelIds({"PRD", "PRD"}),
            (std::vector<std::int32_t>{ChannelIdOfName("PRD"), ChannelIdOfName("PRD") + 1}));
}

TEST(ScriptV2Document, SingleSystemChannelsHaveFixedIds) {
  ScriptV2Content content;
  content.message = "(PRD) LogStates: Sizing=1.250.000 Pages, Usage=37%, SavePoints=1.523";
  content.channels = {Channel("LogPages", "1250000", "Pages"), Channel("LogUsage", "37", "PerCent"),
                      Channel("NotSaved", " 1", "PerCent"),    Channel("SavePoints", "1523", ""),
                      Channel("CheckPoints", "+1490", ""),     Hours("168.0")};
  // Each fixed name keeps its own id wherever it stands in the list. The unit picks the kind:
  // Pages gives custom with a display unit, PerCent gives percent, an empty unit gives count, and
  // an hours channel gives a float shown in h. Values are written as integers, so the blank of "
  // 1" and the plus of "+1490" are dropped.
  EXPECT_EQ(
      ScriptV2Document(content),
      R"({"version": 2, "status": "ok", "message": "(PRD) LogStates: Sizing=1.250.000 Pages, )"
      R"(Usage=37%, SavePoints=1.523", "channels": [)"
      R"({"id": 10, "name": "LogPages", "type": "integer", "value": 1250000, )"
      R"("kind": "custom", "display_unit": "Pages"}, )"
      R"({"id": 12, "name": "LogUsage", "type": "integer", "value": 37, "kind": "percent"}, )"
      R"({"id": 14, "name": "NotSaved", "type": "integer", "value": 1, "kind": "percent"}, )"
      R"({"id": 15, "name": "SavePoints", "type": "integer", "value": 1523, "kind": "count"}, )"
      R"({"id": 16, "name": "CheckPoints", "type": "integer", "value": 1490, "kind": "count"}, )"
      R"({"id": 17, "name": "LogFullIn", "type": "float", "value": 168.0, "kind": "custom", )"
      R"("display_unit": "h"}]})"
      "\n");
}

TEST(ScriptV2Document, StatusFromTheLimits) {
  struct Case {
    std::vector<ScriptChannel> channels;
    ChannelLimits limits;
    const char* status;
    const char* message;
    const char* why;
  } cases[] = {
      {{Channel("LogUsage", "96", "PerCent")},
       {80, 95},
       "error",
       "LogUsage 96 % above 95 - text",
       "above the error limit"},
      {{Channel("LogUsage", "95", "PerCent")},
       {80, 95},
       "warning",
       "LogUsage 95 % above 80 - text",
       "at the error limit: above the warning limit only"},
      {{Channel("LogUsage", "80", "PerCent")}, {80, 95}, "ok", "text", "at the warning limit"},
      {{Channel("LogUsage", "96", "PerCent")}, {0, 0}, "ok", "text", "no limits given"},
      {{Channel("LogUsage", "96", "PerCent")},
       {0, 90},
       "error",
       "LogUsage 96 % above 90 - text",
       "an error limit alone"},
      {{Channel("UsedPages", "999999", "Pages")}, {80, 95}, "ok", "text", "pages carry no limits"},
      {{Channel("LogUsage", "85", "PerCent"), Channel("NotSaved", "97", "PerCent")},
       {80, 95},
       "error",
       "LogUsage 85 % above 80, NotSaved 97 % above 95 - text",
       "each channel's crossing, the worst decides"},
      {{Hours("3.5")}, {}, "error", "LogFullIn 3.5 h below 4 - text", "below the error hours"},
      {{Hours("23.9")},
       {},
       "warning",
       "LogFullIn 23.9 h below 24 - text",
       "below the warning hours"},
      {{Hours("4.0", {48, 12})}, {}, "error", "LogFullIn 4.0 h below 12 - text", "its own limits"},
      {{Hours("24.0")}, {}, "ok", "text", "at the warning hours"},
      {{Channel("SavePoints",
                "1523 Gr\xC3\xB6\xC3\x9F"
                "e",
                "")},
       {},
       "warning",
       "SavePoints not a number - text",
       "not a number: left out, and said"},
      {{Channel("LogPages", "", "Pages")}, {}, "warning", "LogPages not a number - text", "empty"},
      {{Channel("LogPages", "1234567890123456789", "Pages")},
       {},
       "warning",
       "LogPages not a number - text",
       "beyond 18 digits"},
  };
  // A percent channel crosses a limit only when strictly above it, a limit of 0 is off, and a
  // Pages channel is not compared. An hours channel crosses when strictly below its warning or
  // error hours. Every crossing is listed before " - " and the message, and the worst one sets the
  // status. A value that is empty, has trailing text or runs past 18 digits is left out and makes
  // the status a warning.
  for (const Case& c : cases) {
    ScriptV2Content content;
    content.message = "text";
    content.channels = c.channels;
    content.limits = c.limits;
    const std::string document = ScriptV2Document(content);
    // Only the status and message fields are searched for, so the channel lists of the cases do
    // not affect these checks.
    EXPECT_NE(document.find(std::string(R"("status": ")") + c.status + "\""), std::string::npos)
        << c.why << ": " << document;
    EXPECT_NE(document.find(std::string(R"("message": ")") + c.message + "\""), std::string::npos)
        << c.why << ": " << document;
  }
}

TEST(ScriptV2Document, WarningFlagOfAChannel) {
  // A trend store that cannot keep samples: warning, whatever the value.
  ScriptV2Content content;
  content.message = "text";
  content.channels = {Hours("168.0")};
  // The flag alone turns an otherwise healthy 168 hours into a warning, and it adds no crossing to
  // the message.
  content.channels[0].warning = true;
  EXPECT_NE(ScriptV2Document(content).find(R"("status": "warning", "message": "text")"),
            std::string::npos);
}

TEST(ScriptV2Document, StatisticGivenTwiceCountsOnce) {
  ScriptV2Content content;
  content.channels = {Channel("SavePoints", "1", ""), Channel("LogPages", "2", "Pages"),
                      Channel("SavePoints", "3", "")};
  // The first SavePoints keeps id 15; the later duplicate with value 3 is dropped entirely, not
  // merged.
  const std::string document = ScriptV2Document(content);
  EXPECT_NE(document.find(R"({"id": 15, "name": "SavePoints", "type": "integer", "value": 1,)"),
            std::string::npos);
  EXPECT_EQ(document.find(R"("value": 3)"), std::string::npos);
}

TEST(ScriptV2Document, SystemChannelsByTheirNamesAndTheItem) {
  ScriptV2Content content;
  content.item = "SavePoints";
  content.message = "(***) SavePoints: NoSystems=2, Processed=2, Failed=0";
  content.channels = {Channel("QAS", "88", "Pages"), Channel("PRD", "1523", "Pages")};
  // With an item set, each channel is a system named by the channel name. Its id comes from
  // ChannelIdOfName, and it is written as a count with no display unit even though its unit is
  // Pages.
  EXPECT_EQ(ScriptV2Document(content),
            R"({"version": 2, "status": "ok", "message": "(***) SavePoints: NoSystems=2, )"
            R"(Processed=2, Failed=0", "channels": [{"id": 854392774, "name": "QAS", "type": )"
            R"("integer", "value": 88, "kind": "count"}, {"id": 1345338029, "name": "PRD", )"
            R"("type": "integer", "value": 1523, "kind": "count"}]})"
            "\n");
}

TEST(ScriptV2Document, AtMostFiftyChannels) {
  ScriptV2Content content;
  content.item = "LogPages";
  content.message = "summary";
  for (int system = 0; system < 63; ++system) {
    content.channels.push_back(Channel(("S" + std::to_string(system)).c_str(), "1", "Pages"));
  }
  // 63 systems exceed the cap, so only the first 50, S0 to S49, are written. The message gains the
  // count in front and the status becomes a warning.
  const std::string document = ScriptV2Document(content);
  EXPECT_NE(document.find(R"("status": "warning", "message": "63 channels: PRTG takes at most 50 )"
                          R"(per sensor, split the listing into two sensors - summary")"),
            std::string::npos);
  EXPECT_NE(document.find(R"("name": "S49")"), std::string::npos);
  EXPECT_EQ(document.find(R"("name": "S50")"), std::string::npos);
}

TEST(ScriptV2Document, MessageOfAtMost2000Characters) {
  ScriptV2Content content;
  content.message = std::string(1999, 'a') + "\xC3\xA4\xC3\xB6";
  const std::string document = ScriptV2Document(content);
  // 1999 ASCII bytes plus two two-byte characters make 2001 characters. The cut to 2000 keeps the
  // first of those two whole and drops the second, so the message never ends inside a character.
  EXPECT_NE(document.find(std::string(1999, 'a') + "\xC3\xA4\""), std::string::npos);
}

TEST(ScriptV2Document, ErrorAndMessageDocuments) {
  // The error and plain-message documents carry no channels key at all.
  EXPECT_EQ(
      ScriptV2ErrorDocument("Error 1011: RFC-Open for PRD failed !"),
      R"({"version": 2, "status": "error", "message": "Error 1011: RFC-Open for PRD failed !"})"
      "\n");
  EXPECT_EQ(ScriptV2MessageDocument("Vendralith 4.3\n"),
            R"({"version": 2, "status": "ok", "message": "Vendralith 4.3\n"})"
            "\n");
}

TEST(ResultDocument, ScriptV2PrintsNothingBeforeItsEnd) {
  ResultDocument document(OutputMode::ScriptV2, "PERCENT CH=1");
  // These limits of 80 and 95 are what make the 96 % channel an error once CloseDocument builds
  // the status.
  document.SetChannelLimits({80, 95});
  document.OpenDocument();
  document.OpenText();
  document.AppendText("(PRD) LogStates");
  document.CloseText();
  EXPECT_EQ(document.Text(), "");  // the phase prints nothing
  EXPECT_EQ(document.TextOnLines(), "");
  document.Clear();  // the printed text goes; the data stays
  document.WriteChannel("LogUsage", "96", "PerCent");
  // An empty HourLimits falls back to 24 hours, so 12.5 is a warning crossing, outweighed by the
  // LogUsage error.
  document.WriteHoursChannel("LogFullIn", "12.5", {});
  EXPECT_EQ(document.Text(), "");
  // Only now is the document built: from the text appended before Clear and the channels written
  // after it.
  document.CloseDocument();
  EXPECT_EQ(
      document.Text(),
      R"({"version": 2, "status": "error", "message": "LogUsage 96 % above 95, )"
      R"(LogFullIn 12.5 h below 24 - (PRD) LogStates", "channels": [{"id": 12, "name": )"
      R"("LogUsage", "type": "integer", "value": 96, "kind": "percent"}, {"id": 17, "name": )"
      R"("LogFullIn", "type": "float", "value": 12.5, "kind": "custom", "display_unit": "h"}]})"
      "\n");
  EXPECT_EQ(document.TextOnLines(), document.Text());
  // A copy goes on on its own, as the deadline's answer does.
  ResultDocument copy = document;
  copy.OpenText();
  copy.AppendText("other");
  copy.CloseDocument();
  EXPECT_NE(copy.Text().find(R"(- other")"), std::string::npos);
  // Appending an error replaces the whole script-v2 text with the bare error document, so the
  // channels and the earlier message are gone.
  document.AppendErrorToOpenDocument("Error 1018: DataBase mismatch !");
  EXPECT_EQ(document.Text(), ScriptV2ErrorDocument("Error 1018: DataBase mismatch !"));
  EXPECT_TRUE(document.WritesUtf8());
  EXPECT_FALSE(document.IsXml());
}

}  // namespace
}  // namespace vendralith
