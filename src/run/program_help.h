// A newcomer's first try: "--help" (also "-h", "/?") and "--version" as the
// first argument answer with a short text instead of a run. No profile can
// carry these names.
#ifndef VENDRALITH_RUN_PROGRAM_HELP_H
#define VENDRALITH_RUN_PROGRAM_HELP_H

#include <string>
#include <vector>

namespace vendralith {

enum class HelpRequest { None, Usage, Version };

// What the first argument after the program's name asks for.
HelpRequest HelpRequestOf(const std::vector<std::string>& arguments);

// The parameters, the dialects, where profiles are looked for, the guides.
std::string UsageText();

// The version, and the RFC libraries the program can bind as the binding
// names them.
std::string VersionText(const std::string& libraries);

}  // namespace vendralith

#endif
