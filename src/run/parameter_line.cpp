/*
 * Turns the Script v2 host's single input line into the run's arguments. ArgumentsOfRun calls
 * readLine only when the command line holds nothing after the program's name. SplitParameterLine
 * then breaks the line into words by shell quoting rules.
 */
#include "run/parameter_line.h"

namespace vendralith {

ParameterWords SplitParameterLine(std::string_view line) {
  ParameterWords result;
  std::string word;
  bool inWord = false;  // a word has begun, if only with "" or ''
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c == ' ' || c == '\t') {
      if (inWord) result.words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    // This is set before any quote is handled, so a lone "" still yields an empty word at the next
    // blank or at the end of the line.
    inWord = true;
    if (c == '\\') {
      // The last backslash of the line has nothing to keep: it stays.
      word += at + 1 < line.size() ? line[++at] : c;
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', at + 1);
      // An unpaired quote discards every word gathered so far: the result has no words and the
      // flag is set.
      if (close == std::string_view::npos) return {{}, true};
      word += line.substr(at + 1, close - at - 1);
      at = close;
    } else if (c == '"') {
      for (++at;; ++at) {
        if (at == line.size()) return {{}, true};
        if (line[at] == '"') break;
        // Inside double quotes a backslash is dropped only before ", \, $ or `; before any other
        // character both are kept, so "a\b" gives a\b.
        if (line[at] == '\\' && at + 1 < line.size() &&
            std::string_view("\"\\$`").find(line[at + 1]) != std::string_view::npos) {
          ++at;
        }
        word += line[at];
      }
    } else {
      word += c;
    }
  }
  if (inWord) result.words.push_back(std::move(word));
  return result;
}

RunArguments ArgumentsOfRun(const std::vector<std::string>& commandLine, OutputMode mode,
                            const std::function<std::optional<std::string>()>& readLine) {
  RunArguments run;
  run.arguments = commandLine;
  // Any other dialect, or a command line with an argument after the name, is taken as it stands
  // and nothing is read.
  if (mode != OutputMode::ScriptV2 || commandLine.size() > 1) return run;
  // An empty command line still gets a slot for the program's name, so the words read always start
  // at index 1.
  if (run.arguments.empty()) run.arguments.emplace_back();
  run.fromStandardInput = true;
  const std::optional<std::string> line = readLine();
  if (!line) {
    run.error = kParametersTooLongError;
    return run;
  }
  ParameterWords split = SplitParameterLine(*line);
  if (split.unpairedQuote) {
    run.error = kUnpairedQuoteError;
    return run;
  }
  for (std::string& word : split.words) run.arguments.push_back(std::move(word));
  return run;
}

}  // namespace vendralith
