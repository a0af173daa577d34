// The parameters of a run started without arguments in the Script v2
// dialect: the monitoring host hands them over as one line on standard
// input, to be split as a POSIX shell splits words.
#ifndef VENDRALITH_RUN_PARAMETER_LINE_H
#define VENDRALITH_RUN_PARAMETER_LINE_H

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/result_document.h"

namespace vendralith {

inline constexpr const char* kUnpairedQuoteError =
    "Error 1038: Parameters on standard input cannot be split (an unpaired quote) !";
inline constexpr const char* kParametersTooLongError = "Error 1008: Parameter-String too long !";

// The longest parameter line read: far beyond any that the run could take.
inline constexpr std::size_t kMostParameterLine = 4096;

struct ParameterWords {
  std::vector<std::string> words;
  bool unpairedQuote = false;  // a quote opened and never closed: no words
};

// The line split as a POSIX shell splits words, without any expansion:
// blanks and tabs separate words; single quotes keep everything up to the
// next one as it stands; double quotes keep everything up to the next one,
// but a backslash before '"', '\', '$' or '`'; outside quotes a backslash
// keeps the character after it (a last backslash stands for itself). Quotes
// join with what stands beside them ("a"'b'c is abc), and "" is an empty
// word.
ParameterWords SplitParameterLine(std::string_view line);

struct RunArguments {
  std::vector<std::string> arguments;  // the program's name first, as main's
  bool fromStandardInput = false;
  std::string error;  // the message of the error document; empty when the run goes on
};

// The arguments the run takes: the command line's (the program's name
// first), or in the Script v2 dialect, when it holds nothing after the name,
// the words of the line that readLine gives (nothing: the line is too long).
RunArguments ArgumentsOfRun(const std::vector<std::string>& commandLine, OutputMode mode,
                            const std::function<std::optional<std::string>()>& readLine);

}  // namespace vendralith

#endif
