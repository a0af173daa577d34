// vendralith-profile: writes the stored form of a profile password and checks
// profiles exactly as the sensor reads them.
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "logon_guard/logon_guard.h"
#include "logon_guard/logon_pause.h"
#include "profile/credentials.h"
#include "profile/password.h"
#include "profile/profile_reader.h"
#include "rfc/logon.h"
#include "run/error_ending.h"
#include "system/platform.h"
#include "system/secret_text.h"
#include "system/text_file.h"
#include "system/text_helpers.h"

namespace {

// Exit code for a wrong command line; 2 is used for refused input or a failed check, and 0 for
// success.
constexpr int kUsageError = 64;

// Printed whenever --help or -h appears among the arguments, before any command runs.
constexpr const char* kHelp =
    "Usage: vendralith-profile scramble [--offset D]\n"
    "       vendralith-profile check [--cred windows|linux|snc] FILE\n"
    "       vendralith-profile logon DEST [--resume] [--folder DIR]\n"
    "       vendralith-profile --version\n"
    "\n"
    "scramble  Reads the clear password (at most 20 printable characters) from\n"
    "          standard input, without echo on a terminal, and prints the\n"
    "          24-character text for the \"Password...:\" line of a profile.\n"
    "          --offset D (0 to 9) fixes where in the program key the\n"
    "          scrambling starts; by default it is chosen at random. The\n"
    "          text never begins or ends with a blank, which an editor could\n"
    "          trim: an offset that gives one for this password is refused.\n"
    "check     Reads FILE as the sensor reads a profile and prints the\n"
    "          settings it would use (never the password), then \"OK\" or\n"
    "          the sensor's error message. Exit code 0 or 2. Warns when the\n"
    "          stored password begins or ends with a blank.\n"
    "          --cred reads it as the sensor does with ,CRED=: the user and\n"
    "          password come from the monitoring host (windows, linux) or\n"
    "          there are none (snc), so the profile needs neither line and a\n"
    "          stored password is not read. With snc, the SapRfc.<Destination>\n"
    "          file beside FILE must switch SNC on for the destination\n"
    "          (SNC_MODE=1 and SNC_PARTNERNAME), else the check fails with the\n"
    "          sensor's message.\n"
    "logon     Shows every logon pause the sensor recorded for the\n"
    "          destination DEST, whatever the client and user: when SAP\n"
    "          refused the logon, why, how often and when the next try comes;\n"
    "          or that there is none. --resume removes them, so that the next\n"
    "          scan logs on at once: for after the user was unlocked or its\n"
    "          password reset in SAP. Reads Vendralith.Logon in the current\n"
    "          folder, or in DIR. Needs no profile. Exit code 0.\n"
    "--version Prints the program's version.\n";

// Writes the message to standard error and returns kUsageError, so a caller can return it directly
// as the exit code.
int UsageError(const std::string& message) {
  std::cerr << "vendralith-profile: " << message << " (try --help)\n";
  return kUsageError;
}

// A blank at either end of a stored text is lost to an editor that trims
// lines, and the sensor then answers 1004.
bool HasBlankEnd(const std::string& stored) {
  // An empty text has no end that could be blank.
  return !stored.empty() && (stored.front() == ' ' || stored.back() == ' ');
}

// Reads one line from standard input. On a terminal, the prompt goes to standard error so that
// standard output keeps only the result, and echo is off while the line is typed. A trailing '\r'
// is dropped, so a line piped from a file with CRLF ends keeps its true length.
std::string ReadClearPassword() {
  const bool terminal = vendralith::StdinIsTerminal();
  if (terminal) {
    std::cerr << "Password: " << std::flush;
    vendralith::SetStdinEcho(false);
  }
  std::string line;
  std::getline(std::cin, line);
  if (terminal) {
    vendralith::SetStdinEcho(true);
    std::cerr << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Options are read before the password. Only --offset followed by a single digit passes, and a
// later --offset replaces an earlier one. An offset of -1 means a new offset is drawn for each
// attempt.
int Scramble(const std::vector<std::string>& options) {
  int offset = -1;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i] == "--offset" && i + 1 < options.size() && options[i + 1].size() == 1 &&
        options[i + 1][0] >= '0' && options[i + 1][0] <= '9') {
      offset = options[++i][0] - '0';
    } else {
      return UsageError("scramble takes only --offset D with D from 0 to 9");
    }
  }
  const std::string clear = ReadClearPassword();
  // The checks run in this order: empty, under 2 characters, over kMaxClearPassword, then each
  // character within 0x21 to 0x7e. The last check refuses the blank, control characters and any
  // byte outside ASCII, whether char is signed or not.
  if (clear.empty()) {
    std::cerr << "vendralith-profile: no password given\n";
    return 2;
  }
  if (clear.size() < 2) {
    std::cerr << "vendralith-profile: the sensor needs a password of at least 2 characters\n";
    return 2;
  }
  if (clear.size() > vendralith::kMaxClearPassword) {
    std::cerr << "vendralith-profile: the password has more than 20 characters\n";
    return 2;
  }
  for (char c : clear) {
    if (c < 0x21 || c > 0x7e) {
      std::cerr << "vendralith-profile: the password may hold only printable ASCII characters "
                   "without blanks\n";
      return 2;
    }
  }

  const vendralith::ProfileKey key = vendralith::BuildProfileKey();
  std::random_device seed;
  std::mt19937 random(seed());
  constexpr std::string_view kPadding =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Picks an index from 0 to 61 into the 62 letters and digits of kPadding.
  std::uniform_int_distribution<std::size_t> pick(0, kPadding.size() - 1);
  std::uniform_int_distribution<int> pickOffset(0, 9);
  // Some characters combine with some key bytes into unprintable ones, or
  // into a blank at either end: try other padding (and, unless fixed, other
  // offsets) until all are printable and both ends are not blank.
  bool blankEnd = false;
  // There are at most 1,000 attempts, each with fresh padding that fills the clear password up to
  // 20 characters (12 random characters for an 8-character password). An attempt for which
  // ScramblePassword gives no value, or whose text has a blank end, is followed by the next
  // attempt.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string padding;
    while (padding.size() + clear.size() < 20) padding += kPadding[pick(random)];
    const int useOffset = offset >= 0 ? offset : pickOffset(random);
    if (auto stored = vendralith::ScramblePassword(clear, useOffset, padding, key)) {
      if (HasBlankEnd(*stored)) {
        blankEnd = true;
        continue;
      }
      std::cout << *stored << "\n";
      return 0;
    }
  }
  // The message depends on whether any attempt gave a blank end, not only on the last attempt.
  if (blankEnd) {
    std::cerr << "vendralith-profile: with key offset " << offset
              << " the stored text of this password begins or ends with a blank, which an "
                 "editor or a copy from a terminal may trim; choose another offset, or leave "
                 "--offset out\n";
  } else {
    std::cerr << "vendralith-profile: this password cannot be stored with key offset " << offset
              << "; try another offset\n";
  }
  return 2;
}

// What check shows for the user and the password where the profile's are
// not the logon's.
struct ShownCredentials {
  std::string user;
  std::string password;
};
// A source for which HostVariablesOf gives a value shows its user and password in parentheses. Any
// other source is shown as SNC single sign-on, with no user or password.
ShownCredentials CredentialsShown(vendralith::CredentialSource source) {
  if (const auto host = vendralith::HostVariablesOf(source)) {
    return {std::string("(") + host->user + " of the monitoring host)",
            std::string("(") + host->password + " of the monitoring host)"};
  }
  return {"(none: SNC single sign-on)", "(none: SNC single sign-on)"};
}

// --cred and its value must come first, which makes FILE the third option. The value is
// upper-cased before CredentialSourceNamed, so "windows" and "WINDOWS" name the same source.
int Check(const std::vector<std::string>& options) {
  auto source = vendralith::CredentialSource::Profile;
  std::size_t file = 0;
  if (!options.empty() && options[0] == "--cred") {
    const auto named = options.size() > 1
                           ? vendralith::CredentialSourceNamed(vendralith::UpperCase(options[1]))
                           : std::nullopt;
    if (!named) return UsageError("--cred takes windows, linux or snc");
    source = *named;
    file = 2;
  }
  if (options.size() != file + 1) return UsageError("check takes exactly one FILE");
  const std::string& path = options[file];
  const auto text = vendralith::ReadTextFile(path);
  if (!text) {
    std::cout << "Error 1002: Profile " << path << " is missing...\n";
    return 2;
  }
  // find_last_of gives npos when the path has no separator, and npos + 1 wraps to 0. For "PRD.txt"
  // the name is the whole path and the folder prefix is empty; for "cfg/PRD.txt" folderEnd is 4.
  const std::size_t folderEnd = path.find_last_of("/\\") + 1;
  const std::string name = path.substr(folderEnd);
  vendralith::ProfileReadResult profile = vendralith::ReadProfileText(
      *text, vendralith::Reading::Strict, name, vendralith::BuildProfileKey(),
      vendralith::CredentialLinesFor(source));
  vendralith::SystemEntry& entry = profile.entry;
  // Pointers into entry let the loop recognise the User row by its address and replace it when the
  // logon's user comes from elsewhere.
  const std::pair<const char*, const std::string*> shown[] = {
      {"Extcompany", &entry.extcompany}, {"Destination", &entry.destination},
      {"Client", &entry.client},         {"User", &entry.user},
      {"Language", &entry.language},     {"Mode", &entry.mode},
      {"Hostname", &entry.hostname},     {"Sysnr", &entry.sysnr},
      {"Gwhost", &entry.gwhost},         {"Gwservice", &entry.gwservice},
  };
  const ShownCredentials elsewhere = CredentialsShown(source);
  // The settings print even when reading failed, so any error message follows what was read.
  for (const auto& [label, value] : shown) {
    const bool user = value == &entry.user;
    std::cout << label << ": "
              << (user && source != vendralith::CredentialSource::Profile ? elsewhere.user : *value)
              << "\n";
  }
  // The password itself is never printed, only where it comes from or whether the profile holds
  // one.
  std::cout << "Password: "
            << (source != vendralith::CredentialSource::Profile ? elsewhere.password
                : entry.password.empty()                        ? "(none)"
                                                                : "(set)")
            << "\n";
  vendralith::ClearSecret(entry.password);
  if (!profile.error.empty()) {
    std::cout << profile.error << "\n";
    return 2;
  }
  // With SNC, singleSignOn is set on entry before SingleSignOnRefusal checks the SapRfc file from
  // the profile's own folder prefix. An empty refusal means the check passes; any other refusal
  // prints after the sensor's logon failure message and exits with 2.
  if (source == vendralith::CredentialSource::SingleSignOn) {
    // The sensor reads it from its current folder, where its profiles lie.
    const std::string destinationFile = "SapRfc." + entry.destination;
    entry.singleSignOn = true;
    const std::string refusal = vendralith::SingleSignOnRefusal(
        entry, vendralith::ReadFileBytes(path.substr(0, folderEnd) + destinationFile));
    if (!refusal.empty()) {
      std::cout << vendralith::LogonFailedMessage(entry.destination) << refusal << "\n";
      return 2;
    }
    std::cout << destinationFile << ": SNC_MODE=1 and SNC_PARTNERNAME for " << entry.destination
              << "\n";
  }
  // The blank-end warning does not change the result: "OK" and exit code 0 still follow.
  if (HasBlankEnd(profile.storedPassword)) {
    std::cout << "Warning: the stored password begins or ends with a blank, which an editor or "
                 "a copy may trim: scramble it again without --offset\n";
  }
  std::cout << "OK\n";
  return 0;
}

// What a pause's record says, for the administrator.
std::string PauseText(const vendralith::LogonRecord& record) {
  using vendralith::UtcMinuteText;
  const std::string reason = " (" + record.reason + ")";
  // Two refusals or more leave no next try. A single refusal gives the next try at PauseEnd with
  // kDefaultLogonPauseHours, which may differ from the scan's own value.
  if (record.refusals >= 2) {
    return "SAP refused it twice, last at " + UtcMinuteText(record.refusedAt) + " UTC" + reason +
           "; no next try until the credentials change or the pause is resumed";
  }
  return "SAP refused it once, at " + UtcMinuteText(record.refusedAt) + " UTC" + reason +
         "; next try at " +
         UtcMinuteText(vendralith::PauseEnd(record, vendralith::kDefaultLogonPauseHours)) +
         " UTC (,LOGONPAUSE=" + std::to_string(vendralith::kDefaultLogonPauseHours) +
         ", the default; the scan's own value counts) or with changed credentials";
}

int Logon(const std::vector<std::string>& options) {
  std::string destination;
  std::string folder = ".";
  bool resume = false;
  // Options may come in any order. The first argument not starting with '-' is DEST; a second such
  // argument, or --folder without a value, is a usage error.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i] == "--resume") {
      resume = true;
    } else if (options[i] == "--folder" && i + 1 < options.size()) {
      folder = options[++i];
    } else if (destination.empty() && !options[i].empty() && options[i][0] != '-') {
      destination = options[i];
    } else {
      return UsageError("logon takes DEST, --resume and --folder DIR");
    }
  }
  if (destination.empty()) return UsageError("logon needs the destination DEST");
  const std::string logonFolder = folder + "\\" + vendralith::kLogonFolder;
  const auto pauses = vendralith::RecordedPauses(logonFolder, destination);
  // With no pause recorded, the command ends here with 0, even when --resume is given.
  if (pauses.empty()) {
    std::cout << "No logon pause recorded for " << destination << ".\n";
    return 0;
  }
  for (const auto& pause : pauses) {
    std::cout << pause.fileName << ": " << PauseText(pause.record) << "\n";
  }
  // The pauses are listed before --resume removes them, so the output shows what was resumed; a
  // removal that fails gives exit code 2.
  if (!resume) return 0;
  if (!vendralith::ResumeLogons(logonFolder, destination)) {
    std::cout << "Not every pause could be removed: delete the files in " << logonFolder
              << " by hand.\n";
    return 2;
  }
  std::cout << "Resumed: the next scan of " << destination << " logs on at once.\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return UsageError("missing command");
  const std::vector<std::string> options(arguments.begin() + 1, arguments.end());
  // --help, -h and --version are looked for in every argument, the command's own options included,
  // before the command is chosen. Whichever of them appears first decides.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (argument == "--version") {
      // VENDRALITH_VERSION: the CMake project version, set by the build.
      std::cout << "vendralith-profile " VENDRALITH_VERSION "\n";
      return 0;
    }
  }
  if (arguments[0] == "scramble") return Scramble(options);
  if (arguments[0] == "check") return Check(options);
  if (arguments[0] == "logon") return Logon(options);
  return UsageError("unknown command '" + arguments[0] + "'");
}
