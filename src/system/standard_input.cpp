/*
 * Reads one line of standard input a byte at a time, giving up as soon as the line would exceed
 * maxBytes.
 */
#include "system/standard_input.h"

#include <cstdio>

namespace vendralith {

std::optional<std::string> ReadStandardInputLine(std::size_t maxBytes) {
  std::string line;
  for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
    if (line.size() == maxBytes) return std::nullopt;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace vendralith
