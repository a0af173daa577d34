/*
 * Picks the output dialect from the end of the program's file name, and falls back to EXE/XML when
 * no dialect word follows a "-" or "_".
 */
#include "run/run_settings.h"

#include <array>
#include <utility>

#include "system/text_helpers.h"

namespace vendralith {

OutputMode OutputModeFromProgramName(std::string_view programName) {
  const auto slash = programName.find_last_of("/\\");
  // Only the last part of the path counts, split at / or \, so a dialect word in a folder name has
  // no effect.
  if (slash != std::string_view::npos) programName.remove_prefix(slash + 1);
  std::string name = UpperCase(programName);
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".EXE") == 0)
    name.resize(name.size() - 4);
  static constexpr std::array<std::pair<std::string_view, OutputMode>, 5> kDialects = {{
      {"TAMVELO", OutputMode::Tamvelo},
      {"MARSOKE", OutputMode::Marsoke},
      {"QUORRANE", OutputMode::Quorrane},
      {"PINDREL", OutputMode::Pindrel},
      {"SCRIPTV2", OutputMode::ScriptV2},
  }};
  for (const auto& [suffix, mode] : kDialects) {
    // The name must be longer than the suffix so that a separator can stand before it; a bare
    // "PINDREL" falls through to EXE/XML.
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      const char separator = name[name.size() - suffix.size() - 1];
      if (separator == '-' || separator == '_') return mode;
    }
  }
  return OutputMode::ExeXml;
}

}  // namespace vendralith
