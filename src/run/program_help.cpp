/*
 * Answers the help and version requests without a run. HelpRequestOf looks only at the first
 * argument after the program's name. The caller then prints UsageText, or VersionText built from
 * the program word, the build's version macro, the fixed version text and a list of RFC libraries
 * that the caller gives.
 */
#include "run/program_help.h"

#include "run/run_settings.h"

namespace vendralith {

HelpRequest HelpRequestOf(const std::vector<std::string>& arguments) {
  // With no argument beyond the program's name, or none at all, nothing is asked for and index 1
  // is never read.
  if (arguments.size() < 2) return HelpRequest::None;
  const std::string& first = arguments[1];
  // The match is exact and case-sensitive: "--HELP" or "-H" yields None, like any profile name.
  if (first == "--help" || first == "-h" || first == "/?") return HelpRequest::Usage;
  if (first == "--version") return HelpRequest::Version;
  return HelpRequest::None;
}

std::string UsageText() {
  // A single fixed text that does not depend on the dialect or the arguments; every line, the last
  // one too, ends in a newline.
  return "Usage: vendralith PROFILE [PARAMETERS [MORE-PARAMETERS]]\n"
         "       vendralith global SENSOR [PARAMETERS]\n"
         "       vendralith --help | --version\n"
         "\n"
         "Reads the MaxDB log statistics of an SAP system through the RFC library\n"
         "and prints one result document for PRTG.\n"
         "\n"
         "PROFILE     the system's profile: PRD reads PRD.P00. global: a\n"
         "            multi-system run over the systems of the sensor SENSOR in\n"
         "            SAP Kelvaron.Gbl; ITEM=name among the parameters: over those\n"
         "            of Kelvaron.Prf.\n"
         "PARAMETERS  keywords in any case: PERCENT, ,WARN=n, ,ERROR=n, ,TREND[=W/E],\n"
         "            ,TIMEOUT=n, ,PARALLEL=n, ,CRED=WINDOWS|LINUX|SNC, ,HOST=name,\n"
         "            ,NO=nn, ,NWRFC, ,SYSLOG; $ shows progress lines.\n"
         "Dialects    by the program's name: vendralith (PRTG's EXE/XML sensor),\n"
         "            vendralith-tamvelo, -marsoke (the same XML), -quorrane,\n"
         "            -pindrel (lines), vendralith-scriptv2 (PRTG's Script v2\n"
         "            sensor: JSON, the parameters on standard input when none\n"
         "            are given).\n"
         "Profiles    EXE/XML: in PRTG's Custom Sensors\\EXEXML folder (found\n"
         "            through C:\\PRTG_Path.Txt or \\Program Files...), or the\n"
         "            current folder; with @ or in the line dialects: in the\n"
         "            folder given with the name, else the current folder;\n"
         "            vendralith-scriptv2: in the program's own folder.\n"
         "Guides      USER-GUIDE.txt and INSTALL.txt of the release package.\n";
}

std::string VersionText(const std::string& libraries) {
  // Two lines, each ending in a newline: first the program word, the build's version and the fixed
  // version text in parentheses, then the libraries exactly as given.
  return std::string(kProgramWord) + " " + VENDRALITH_VERSION + " (" + std::string(kVersionText) +
         ")\nRFC libraries: " + libraries + "\n";
}

}  // namespace vendralith
