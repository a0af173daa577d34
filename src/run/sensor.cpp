#include "run/sensor.h"

#include "output/standard_output.h"
#include "rfc/error_report.h"
#include "run/error_ending.h"
#include "run/listing_reader.h"
#include "run/multi_system_run.h"
#include "run/parameter_line.h"
#include "run/program_help.h"
#include "run/run_context.h"
#include "run/scan_process.h"
#include "run/single_system_run.h"
#include "run/startup.h"
#include "system/clock.h"
#include "system/folders.h"
#include "system/standard_input.h"

namespace vendralith {

namespace {

// The Script v2 sensor starts the program in a folder of its own choosing.
// The run works in the program's own folder instead: its profiles, listings
// and Vendralith.Trend lie there, and so does the trace that the classic RFC
// library writes into the current folder, which nothing but the current
// folder moves. A folder that cannot be entered leaves the run where it was
// started. Every answer is a document with exit code 0, an RFC error report
// included.
void EnterScriptV2Run() {
  (void)EnterFolder(ProgramFolder());
  EndEveryRunWithSuccess();
  AnswerRfcFailuresWith([](const std::string& message) {
    ResultDocument document(OutputMode::ScriptV2, "");
    PrintOpenDocumentError(document, message, 0);
  });
}

// "--help" and "--version": their text, in the Script v2 dialect from
// standard input as the message of a document. Ends the process.
[[noreturn]] void AnswerHelp(HelpRequest help, const RunArguments& given) {
  const std::string text =
      help == HelpRequest::Usage ? UsageText() : VersionText(BindableRfcLibraries());
  WriteLastOut(given.fromStandardInput ? ScriptV2MessageDocument(text) : text, ExitCode::Success);
  EndProcess(ExitCode::Success);
}

}  // namespace

void RunSensor(const std::vector<std::string>& commandLine) {
  // A multi-system run's scan process scans its system and ends here.
  ScanWhenStartedByRun();
  const auto started = std::chrono::steady_clock::now();
  const OutputMode mode = OutputModeFromProgramName(commandLine.empty() ? "" : commandLine[0]);
  if (mode == OutputMode::ScriptV2) EnterScriptV2Run();
  const RunArguments given =
      ArgumentsOfRun(commandLine, mode, [] { return ReadStandardInputLine(kMostParameterLine); });
  const std::vector<std::string>& arguments = given.arguments;
  if (const HelpRequest help = HelpRequestOf(arguments); help != HelpRequest::None) {
    AnswerHelp(help, given);
  }

  StartupResult startup = ReadCommandLine(arguments, ClockTime());
  RunContext run{startup.settings,
                 {},
                 BuildProfileKey(),
                 ResultDocument(startup.settings.outputMode, startup.settings.parameterString),
                 CallLog(startup.settings.parameterString),
                 started};
  // The log of this run: the error report and the deadline reach it from here.
  run.callLog.MakeCurrent();
  run.callLog.Start();
  run.callLog.Write(0, "program started", run.settings.programName);
  if (!given.error.empty()) EndWithErrorDocument(run.document, given.error);
  if (!startup.error.empty()) EndWithErrorDocument(run.document, startup.error);

  run.location = LocateProfile(run.settings, ReadTextFile);
  if (!run.location.error.empty()) EndWithErrorDocument(run.document, run.location.error);
  if (!run.location.listingMode) RunSingleSystem(run);

  const std::string argument2 = arguments.size() > 2 ? arguments[2] : std::string();
  const Listing listing = ReadListing(run.settings, run.location, argument2, ReadTextFile);
  if (!listing.error.empty()) EndWithErrorDocument(run.document, listing.error);
  RunMultiSystem(run, listing);
}

}  // namespace vendralith
