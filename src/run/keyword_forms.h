// Our keywords in a form that no reader takes, refused rather than ignored.
//
// Each of our keywords is read as it is written in the guides: its comma,
// its name and, for those with a value, "=" (",WARN=80", ",TREND",
// ",NWRFC"). The monitoring host takes a channel's limits only when it makes
// the channel, so a limit keyword passed over for a blank after its comma
// would leave the sensor without limits for good; the same slip in any of
// our keywords is refused with the keyword meant. The keywords found anywhere
// (PERCENT, ITEM=, CH=, ",HOST=" and the others) and any text that is none
// of ours stay as they are searched: never refused.
#ifndef VENDRALITH_RUN_KEYWORD_FORMS_H
#define VENDRALITH_RUN_KEYWORD_FORMS_H

#include <optional>
#include <string>
#include <string_view>

namespace vendralith {

struct KeywordFormRefusal {
  std::string word;          // as typed, up to the next blank, comma or ':'
  std::string_view keyword;  // the keyword meant, as the guides write it: "WARN=", "TREND"
};

// The first word of one place's parameters, from the left, that is one of
// our keywords in a wrong form; nothing when there is none. parameterText is
// the place's text as typed: the command line's parameters (in a global run
// without the sensor's name) or a global sensor's own parameters of its
// "# GSNX: " line. A ':' stands for a blank, as in the values.
std::optional<KeywordFormRefusal> FindKeywordFormRefusal(std::string_view parameterText);

// The message of that refusal, "Error 1036: ...", or "" when there is none.
std::string CheckKeywordForms(std::string_view parameterText);

}  // namespace vendralith

#endif
