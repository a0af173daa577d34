// The parameter line of the Script v2 dialect on any text that standard
// input may bring: split as a shell splits words, its words quoted again
// split back the same, and the run's arguments are the program's name and
// those words.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "run/parameter_line.h"

using vendralith::fuzz::FuzzInput;
using vendralith::fuzz::Require;

namespace {

// The word in single quotes, a quote in it closed, escaped and reopened.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string line(input.Rest());

  const vendralith::ParameterWords split = vendralith::SplitParameterLine(line);
  Require(!split.unpairedQuote || split.words.empty(), "an unpaired quote gives no words");
  std::size_t bytes = 0;
  std::string again;
  for (const std::string& word : split.words) {
    bytes += word.size();
    again += (again.empty() ? "" : " ") + Quoted(word);
  }
  Require(bytes <= line.size(), "a word is of the line's characters");
  if (!split.unpairedQuote) {
    const vendralith::ParameterWords resplit = vendralith::SplitParameterLine(again);
    Require(!resplit.unpairedQuote && resplit.words == split.words,
            "the words quoted again split back the same");
  }

  const vendralith::RunArguments run =
      vendralith::ArgumentsOfRun({"vendralith-scriptv2"}, vendralith::OutputMode::ScriptV2,
                                 [&]() -> std::optional<std::string> { return line; });
  Require(run.fromStandardInput, "without arguments the parameters come from standard input");
  Require(run.error.empty() != split.unpairedQuote, "only an unpaired quote is an error");
  if (run.error.empty()) {
    Require(run.arguments.size() == split.words.size() + 1 &&
                run.arguments.front() == "vendralith-scriptv2",
            "the program's name, then the words");
  }
  return 0;
}
