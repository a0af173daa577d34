/*
 * Unit tests of the trend file's rules, each a table of cases run in a loop that prints the case's
 * reason when it fails. TrendFileName builds the file's name from a system and a database host.
 * TrendFileText and TrendSampleLine write samples, and ParseTrendFile reads them back as a journal
 * of appended lines. SamplesToKeep, CanAppend and ShouldCompact use what ParseTrendFile read to
 * choose between appending one line and writing the file anew.
 */
#include "trend/trend_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vendralith {
namespace {

// Blanks are trimmed from both parts, and an empty or all-blank host drops the underscore. Each of
// '/', '\\', ':', ' ' and '*' becomes '_', so "..\\x:y z*" turns into ".._x_y_z_" and the name
// holds no folder or drive.
TEST(TrendFileName, OneFilePerDatabase) {
  const struct {
    const char* systemId;
    const char* databaseHost;
    const char* name;
  } cases[] = {
      {"PRD     ", "dbprd01                         ", "PRD_dbprd01.txt"},  // blanks trimmed
      {"PRD", "", "PRD.txt"},                                               // no host
      {"PRD", "        ", "PRD.txt"},                                       // blanks only
      {" QAS", "db.example-1.com", "QAS_db.example-1.com.txt"},             // dots and dashes stay
      {"P/D", "..\\x:y z*", "P_D_.._x_y_z_.txt"},                           // no path, no drive
  };
  for (const auto& c : cases) EXPECT_EQ(TrendFileName(c.systemId, c.databaseHost), c.name);
}

TEST(ParseTrendFile, ReadsItsOwnText) {
  const std::vector<TrendSample> samples = {{1000, {64000, 33000, 12}}, {1300, {64000, 33100, 13}}};
  const std::string text = TrendFileText(samples);
  // The header line comes first, then one line per sample: its time and its three numbers with
  // single blanks between them, each line ended by "\n".
  EXPECT_EQ(text, "Vendralith trend 1\n1000 64000 33000 12\n1300 64000 33100 13\n");
  const auto content = ParseTrendFile(text);
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(content->samples, samples);
  // lines counts sample lines only, not the header; when every line is ended, wholeBytes covers
  // the whole text.
  EXPECT_EQ(content->lines, 2u);
  EXPECT_EQ(content->wholeBytes, text.size());
  EXPECT_EQ(TrendSampleLine(samples[0]), "1000 64000 33000 12");
}

TEST(ParseTrendFile, ReadsAJournalOfAppendedLines) {
  const TrendSample first{1000, {64000, 33000, 12}};
  const TrendSample sameSecond{1300, {64000, 33200, 14}};
  const struct {
    std::string text;
    std::vector<TrendSample> samples;
    std::size_t lines;
    std::size_t wholeBytes;
    const char* why;
  } cases[] = {
      {"Vendralith trend 1\n", {}, 0, 19, "no sample yet"},
      {"Vendralith trend 1\r\n1000 64000 33000 12\r\n", {first}, 1, 41, "an editor's line ends"},
      {"Vendralith trend 1\n1000 64000 33000 12\n1300 64000 33",
       {first},
       1,
       39,
       "a write broken off does not count"},
      {"Vendralith trend 1\n1000 64000 33000 12\n1300 64000 33100 13",
       {first},
       1,
       39,
       "nor does a whole sample without its line end"},
      {"Vendralith trend 1\n1300 64000 33100 13\n1300 64000 33200 14\n",
       {sameSecond},
       2,
       59,
       "of one second the last line counts"},
      {"Vendralith trend 1\n1000 64000 33000 12\n1300 64000 33100 13\n1300 64000 33200 14\n",
       {first, sameSecond},
       3,
       79,
       "after others as well"},
  };
  for (const auto& c : cases) {
    const auto content = ParseTrendFile(c.text);
    ASSERT_TRUE(content.has_value()) << c.why;
    EXPECT_EQ(content->samples, c.samples) << c.why;
    EXPECT_EQ(content->lines, c.lines) << c.why;
    EXPECT_EQ(content->wholeBytes, c.wholeBytes) << c.why;
  }
}

// Apart from an unended last line, any departure from the exact form makes the whole text none.
// One bad line in the middle is enough, and times may repeat but never fall.
TEST(ParseTrendFile, AnythingElseIsNone) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"Vendralith trend 2\n1000 1 1 1\n", "another version"},
      {"vendralith trend 1\n", "another case"},
      {"Vendralith trend 1", "no line end"},
      {"Vendralith trend 1\n1000 1 1 1\n1000 1 1 1 x\n1001 1 1 1\n", "damage inside"},
      {"Vendralith trend 1\n1000 1 1\n", "three numbers"},
      {"Vendralith trend 1\n1000 1 1 1 1\n", "five numbers"},
      {"Vendralith trend 1\n1000  1 1 1\n", "two blanks"},
      {"Vendralith trend 1\n1000 1 1 1 \n", "a trailing blank"},
      {"Vendralith trend 1\n1000\t1 1 1\n", "a tab"},
      {"Vendralith trend 1\n-1000 1 1 1\n", "a sign"},
      {"Vendralith trend 1\n01000 1 1 1\n", "a leading zero"},
      {"Vendralith trend 1\n1000 1 1 x\n", "letters"},
      {"Vendralith trend 1\n99999999999999999999 1 1 1\n", "too large"},
      {"Vendralith trend 1\n\n", "an empty line"},
      {"Vendralith trend 1\n2000 1 1 1\n1000 1 1 1\n", "newest first"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseTrendFile(c.text).has_value()) << c.why;
}

// A stored sample exactly 21,600 seconds older than now stays, and one a second older goes. Any
// sample at or after now's time also goes, and now is appended last.
TEST(SamplesToKeep, DropsOldFutureAndSurplusThenAppends) {
  constexpr std::int64_t kNow = 100'000;
  const TrendSample now{kNow, {64000, 40000, 20}};
  const auto at = [](std::int64_t time) { return TrendSample{time, {64000, 30000, 10}}; };
  struct Case {
    std::vector<TrendSample> stored;
    std::vector<TrendSample> kept;
    const char* why;
  } cases[] = {
      {{}, {now}, "nothing stored"},
      {{at(kNow - 21601), at(kNow - 21600), at(kNow - 60)},
       {at(kNow - 21600), at(kNow - 60), now},
       "older than six hours goes"},
      {{at(kNow - 60), at(kNow), at(kNow + 60)}, {at(kNow - 60), now}, "a clock set back"},
  };
  for (const Case& c : cases) EXPECT_EQ(SamplesToKeep(c.stored, now), c.kept) << c.why;

  // These are 2,100 samples one second apart, oldest first, all within six hours, so only the cap
  // on the count trims them.
  std::vector<TrendSample> many;
  for (std::int64_t i = 2100; i > 0; --i) many.push_back(at(kNow - i));
  const std::vector<TrendSample> kept = SamplesToKeep(many, now);
  // The newest 1,999 stored samples plus now fill kMostTrendSamples, so the cap counts the
  // appended sample.
  ASSERT_EQ(kept.size(), kMostTrendSamples);
  EXPECT_EQ(kept.front(), at(kNow - 1999));  // the newest 1,999 stay
  EXPECT_EQ(kept.back(), now);
}

// Appending needs a parsed file whose last sample is not newer than now and whose lines stay below
// kMostTrendLines after one more. Its wholeBytes plus lineBytes must also stay under
// kLargestTrendFile: kLargestTrendFile - 26 + 25 is one byte short of the limit and passes, and
// one byte more fails.
TEST(CanAppend, WhileTheFileIsOfItsFormInOrderAndBounded) {
  const TrendSample now{100'000, {64000, 40000, 20}};
  const auto file = [](std::int64_t lastTime, std::size_t lines, std::size_t bytes) {
    TrendFileContent content;
    // With lastTime 0 the content holds no sample, like a file of its 19-byte header alone.
    if (lastTime != 0) content.samples.push_back({lastTime, {64000, 30000, 10}});
    content.lines = lines;
    content.wholeBytes = bytes;
    return std::optional(content);
  };
  const struct {
    std::optional<TrendFileContent> file;
    std::size_t lineBytes;
    bool expected;
    const char* why;
  } cases[] = {
      {std::nullopt, 25, false, "missing or damaged: written anew"},
      {file(0, 0, 19), 25, true, "no sample yet"},
      {file(99'940, 10, 400), 25, true, "after an older sample"},
      {file(100'000, 10, 400), 25, true, "after one of the same second, which it replaces"},
      {file(100'060, 10, 400), 25, false, "before a newer one: a clock set back"},
      {file(99'940, kMostTrendLines - 1, 400), 25, true, "the last line there is room for"},
      {file(99'940, kMostTrendLines, 400), 25, false, "no room for another line"},
      {file(99'940, 10, kLargestTrendFile - 26), 25, true, "the last byte there is room for"},
      {file(99'940, 10, kLargestTrendFile - 25), 25, false, "a byte too many"},
  };
  for (const auto& c : cases) EXPECT_EQ(CanAppend(c.file, now, c.lineBytes), c.expected) << c.why;
}

// Compaction is due once lines plus the appended line exceed twice kept. For example, 719 + 1 =
// 720 is not more than 2 × 360, but 720 + 1 is.
TEST(ShouldCompact, WhenAnAppendWouldHoldMoreThanTwiceWhatIsKept) {
  const struct {
    std::size_t lines;
    std::size_t kept;
    bool expected;
    const char* why;
  } cases[] = {
      {0, 1, false, "the first sample"},
      {719, 360, false, "one sample short of compaction: 720 lines for 360 kept"},
      {720, 360, true, "one past it"},
      {400, 1, true, "everything else gone out of the six hours"},
      {3999, 2000, false, "at the most kept, the last line before compaction"},
      {4000, 2000, true, "at the most kept, past it"},
  };
  for (const auto& c : cases) {
    TrendFileContent file;
    file.lines = c.lines;
    EXPECT_EQ(ShouldCompact(file, c.kept), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace vendralith
