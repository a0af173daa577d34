#include "run/keyword_forms.h"

#include <algorithm>
#include <array>
#include <vector>

#include "system/text_helpers.h"

namespace vendralith {

namespace {

// Our keywords as the guides write them after their comma, in the order
// that settles a tie. Those ending in "=" take a value; ",TREND" may take one
// (",TREND=W/E").
constexpr std::array<std::string_view, 8> kOurKeywords = {
    "TIMEOUT=", "PARALLEL=", "WARN=", "ERROR=", "CRED=", "TREND", "LOGONPAUSE=", "NWRFC"};
constexpr std::string_view kTrendKeyword = "TREND";
// A name this far from one of ours is a slip of the hand, not another word.
constexpr std::size_t kMostLettersAway = 2;

std::string_view NameOf(std::string_view keyword) { return keyword.substr(0, keyword.find('=')); }

bool TakesValue(std::string_view keyword) {
  return keyword.back() == '=' || keyword == kTrendKeyword;
}

// A ':' stands for a blank, as it does in the values.
bool Blank(char c) { return c == ' ' || c == ':'; }
bool EndsWord(char c) { return Blank(c) || c == ','; }

// Letters inserted, dropped or changed to make one text the other.
std::size_t LettersAway(std::string_view from, std::string_view to) {
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t changed = diagonal + (from[i - 1] == to[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, changed});
      diagonal = above;
    }
  }
  return row[to.size()];
}

// The keyword with a value that a name written before "=" stands for: the
// one it is or starts with (WARNING), else the nearest one or two letters
// away (EROR); nothing for a name of no keyword of ours.
std::optional<std::string_view> KeywordOfName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const std::string_view keyword : kOurKeywords) {
    if (TakesValue(keyword) && name.substr(0, NameOf(keyword).size()) == NameOf(keyword)) {
      return keyword;
    }
  }
  std::optional<std::string_view> nearest;
  std::size_t nearestLetters = kMostLettersAway + 1;
  for (const std::string_view keyword : kOurKeywords) {
    if (!TakesValue(keyword)) continue;
    const std::size_t letters = LettersAway(name, NameOf(keyword));
    if (letters < nearestLetters) {
      nearest = keyword;
      nearestLetters = letters;
    }
  }
  return nearest;
}

// The keyword that word, upper-cased, stands for in a wrong form; nothing
// when it is a right form or no keyword of ours. rest: the text after it.
std::optional<std::string_view> WrongForm(std::string_view word, bool afterComma,
                                          std::string_view rest) {
  const auto equals = word.find('=');
  const auto next = rest.find_first_not_of(" :");
  // "WARN = 80": blanks between the name and its "=".
  const bool blanksBeforeEquals =
      equals == std::string_view::npos && next != std::string_view::npos && rest[next] == '=';
  if (afterComma && !blanksBeforeEquals) {
    // The keyword's own reader takes it, or refuses its value (",TRENDY").
    for (const std::string_view keyword : kOurKeywords) {
      if (word.substr(0, keyword.size()) == keyword) return std::nullopt;
    }
  }
  if (equals != std::string_view::npos || blanksBeforeEquals) {
    return KeywordOfName(word.substr(0, equals));
  }
  // Without its comma a keyword without "=" is no keyword (PRD TREND).
  if (!afterComma) {
    for (const std::string_view keyword : kOurKeywords) {
      if (keyword.back() != '=' && word == keyword) return keyword;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeywordFormRefusal> FindKeywordFormRefusal(std::string_view parameterText) {
  const std::string upper = UpperCase(parameterText);
  const std::string_view text = upper;
  std::size_t start = 0;
  while (start < text.size()) {
    if (EndsWord(text[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < text.size() && !EndsWord(text[end])) ++end;
    const bool afterComma = start > 0 && text[start - 1] == ',';
    if (const auto keyword =
            WrongForm(text.substr(start, end - start), afterComma, text.substr(end))) {
      return KeywordFormRefusal{std::string(parameterText.substr(start, end - start)), *keyword};
    }
    start = end;
  }
  return std::nullopt;
}

std::string CheckKeywordForms(std::string_view parameterText) {
  const auto refusal = FindKeywordFormRefusal(parameterText);
  if (!refusal) return "";
  return "Error 1036: Parameter " + refusal->word + " is not understood, write ," +
         std::string(refusal->keyword) + " !";
}

}  // namespace vendralith
