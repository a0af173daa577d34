// Reading the run's parameters from standard input, where the monitoring
// host hands them over there.
#ifndef VENDRALITH_SYSTEM_STANDARD_INPUT_H
#define VENDRALITH_SYSTEM_STANDARD_INPUT_H

#include <cstddef>
#include <optional>
#include <string>

namespace vendralith {

// One line of standard input without its line end ("\n" or "\r\n"); an
// input that ends without one gives what it holds, an empty input "".
// Nothing when the line is longer than maxBytes: it is not read further.
std::optional<std::string> ReadStandardInputLine(std::size_t maxBytes);

}  // namespace vendralith

#endif
