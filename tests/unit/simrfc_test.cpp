// The simulated RFC library through the API header, as the sensor uses it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "landscape.h"
#include "rfc/rfc_library.h"
#include "simrfc_control.h"

namespace {

namespace fs = std::filesystem;

// The library writes this file in the current folder, which SetUp makes a fresh one, so its mere
// existence tells whether anything was traced.
constexpr const char* kTrace = "Dev_Rfc.Trc";

// Two systems: PRD (R/3) and OLD (R/2), as the tests below log on to them.
constexpr const char* kLandscape = R"(; test landscape
[system PRD]
host = sapprd
sysnr = 00
client = 100
user = MONITOR
password = secret
mshost = sapmsprd
group = SPACE
rfcsi.RFCHOST = sapprd-with-long-name
rfcsi.RFCKERNRL = 721
statlog = LOG PAGES|1250000
statlog = USED     LOG PAGES (%)|37
monilog = Log volume state|OK

[system OLD]
gwhost = r2gate
gwserv = sapgw10
client = 001
user = R2MON
password = pw2
)";

// Overwrites any earlier value, so a loop can set the variable again for each case.
void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

// On Windows, _putenv_s with an empty value removes the variable rather than leaving it set to "".
void ClearVariable(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

void WriteFile(const fs::path& path, const std::string& text) {
  // Binary mode keeps "\r\n" in the text as written, so the CRLF destination entries reach the
  // library unchanged. The temporary stream closes at the end of the statement, so the file is
  // complete before the next call reads it.
  std::ofstream(path, std::ios::binary) << text;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // nullopt tells a file that could not be opened apart from an empty one.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n', so a final newline adds no empty line, while an empty line inside the
  // text is kept; the trace layout test relies on both.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  // The search restarts one character after each hit, so overlapping hits count: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

std::string PadTo(std::string text, std::size_t width) {
  // Pads on the right with blanks and never cuts: PadTo("37", 26) is "37" followed by 24 blanks,
  // and a longer text comes back whole.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

RFC_ERROR_INFO LastError() {
  // Value-initialised so the fields are zero if the library leaves any unset; RfcLastError itself
  // is expected to return 0.
  RFC_ERROR_INFO info{};
  EXPECT_EQ(RfcLastError(&info), 0);
  return info;
}

// Cases build this by position, so the member order (r2, host, sysnr, gwhost, gwserv, client,
// user, password, pad) is part of every brace list below. r2 chooses the gateway fields and CPIC
// mode; otherwise host and sysnr are used.
struct Logon {
  bool r2 = false;
  std::string host;  // R/3
  int sysnr = 0;
  std::string gwhost;  // R/2
  std::string gwserv;
  std::string client;
  std::string user;
  std::string password;
  bool pad = true;  // user and password padded to 12 and 10, as the sensor does
};

RFC_HANDLE Open(const Logon& logon) {
  // Local copies because the option structures take non-const char*, and they live until RfcOpen
  // returns.
  std::string host = logon.host, gwhost = logon.gwhost, gwserv = logon.gwserv;
  std::string client = logon.client, language = "D", destination = "TEST";
  std::string user = logon.pad ? PadTo(logon.user, 12) : logon.user;
  std::string password = logon.pad ? PadTo(logon.password, 10) : logon.password;
  // An empty field is passed as a null pointer rather than as "", as a logon without that value.
  auto text = [](std::string& s) { return s.empty() ? nullptr : s.data(); };
  // The third and fourth members stay null here.
  RFC_CONNOPT_R3 server{text(host), logon.sysnr, nullptr, nullptr};
  RFC_CONNOPT_R2 gateway{text(gwhost), text(gwserv)};
  RFC_OPTIONS options{};
  options.destination = destination.data();
  options.mode = logon.r2 ? RFC_MODE_CPIC : RFC_MODE_R3ONLY;
  // The mode and the connopt structure must agree: CPIC goes with the gateway options, R3ONLY with
  // the server options.
  options.connopt = logon.r2 ? static_cast<void*>(&gateway) : static_cast<void*>(&server);
  options.client = text(client);
  options.user = text(user);
  options.password = text(password);
  options.language = language.data();
  // Returns 0 when the logon fails; the error is then read with LastError.
  return RfcOpen(&options);
}

// RfcOpenEx with the connect string: a logon when key is empty, else a
// failure with that key and message.
void ExpectOpenEx(const std::string& connect, const char* key, const char* message,
                  const char* comment) {
  // A null second argument means no RFC_ERROR_INFO_EX is filled, so the failure branch reads the
  // error through RfcLastError only.
  const RFC_HANDLE handle = RfcOpenEx(connect.c_str(), nullptr);
  if (*key == '\0') {
    // The message is streamed only if the logon unexpectedly failed, to show why.
    EXPECT_NE(handle, 0u) << comment << ": " << LastError().message;
    // Closes the handle of each successful logon so the cases do not pile up connections.
    RfcClose(handle);
  } else {
    EXPECT_EQ(handle, 0u) << comment;
    // LastError is called once per check; both calls read the same last error because nothing runs
    // in between.
    EXPECT_STREQ(LastError().key, key) << comment;
    EXPECT_STREQ(LastError().message, message) << comment;
  }
}

// Matches the PRD entry of kLandscape: host sapprd, system number 00, client 100, MONITOR with
// password secret.
RFC_HANDLE OpenPrd() { return Open({false, "sapprd", 0, "", "", "100", "MONITOR", "secret"}); }

RFC_TYPEHANDLE Install(const char* name, const std::vector<simrfc::RfcsiField>& fields) {
  std::vector<RFC_TYPE_ELEMENT> elements;
  for (const auto& field : fields) {
    // Every field is a character field of its own length; the remaining two members are passed as
    // 0. const_cast is needed because the element takes a non-const name.
    elements.push_back({const_cast<char*>(field.name), TYPC, field.length, 0, 0});
  }
  RFC_TYPEHANDLE handle = 0;
  // Any nonzero return counts as failure and gives the handle 0, which the refuse and abort tests
  // check for.
  if (RfcInstallStructure(name, elements.data(), static_cast<unsigned>(elements.size()), &handle) !=
      0) {
    return 0;
  }
  return handle;
}

RFC_TYPEHANDLE InstallRfcsi() {
  // Uses the layout simrfc publishes. SystemInfoFillsTheInstalledRfcsiLayout checks that its
  // lengths add up to 200 bytes, the size of the RFCSI_EXPORT buffer.
  return Install("RFCSI", {simrfc::kRfcsiFields.begin(), simrfc::kRfcsiFields.end()});
}

// 40 + 26 = 66 bytes, the line width given to ItCreate and read back by TableLines.
RFC_TYPEHANDLE InstallAdaShow() { return Install("ADA_SHOW", {{"R1", 40}, {"R2", 26}}); }

RFC_PARAMETER Parameter(const char* name, unsigned type, unsigned length, void* address) {
  // The name length is counted with strlen. A value-initialised RFC_PARAMETER ({}) ends each list
  // built from these.
  return {const_cast<char*>(name), static_cast<unsigned>(std::strlen(name)), type, length, address};
}

// The answer of RFC_SYSTEM_INFO as the sensor asks for it.
struct SystemInfo {
  // -1 in call or receive shows the step was never reached, for example receive when the call
  // already failed.
  RFC_RC call = -1;
  RFC_RC receive = -1;
  std::string exception;
  // -1 and '?' stay in place where the library writes nothing, so a parameter left unfilled shows
  // up as a mismatch.
  std::int32_t current = -1, maximal = -1, delay = -1;
  char dialog_user_type = '?', login_complete = '?';
  std::string rfcsi;
};

SystemInfo QuerySystemInfo(RFC_HANDLE handle, RFC_TYPEHANDLE rfcsi_type) {
  SystemInfo info;
  // A list holding only the zeroed terminator means no exporting parameters and no tables.
  RFC_PARAMETER none[1] = {};
  RFC_TABLE no_tables[1] = {};
  info.call = RfcCall(handle, "RFC_SYSTEM_INFO", none, no_tables);
  // Receiving is pointless without a pending call, so a failed call ends here with receive still
  // -1.
  if (info.call != RFC_OK) return info;
  char rfcsi[200];
  // '#' fill makes any byte the library leaves unwritten visible in the 200-byte copy.
  std::memset(rfcsi, '#', sizeof rfcsi);
  // Each entry names an importing parameter with its type, its length in bytes and where to write
  // it. The RFCSI_EXPORT entry uses the installed structure's handle as its type.
  RFC_PARAMETER importing[] = {
      Parameter("CURRENT_RESOURCES", TYPINT, 4, &info.current),
      Parameter("DIALOG_USER_TYPE", TYPC, 1, &info.dialog_user_type),
      Parameter("MAXIMAL_RESOURCES", TYPINT, 4, &info.maximal),
      Parameter("RECOMMENDED_DELAY", TYPINT, 4, &info.delay),
      Parameter("RFCSI_EXPORT", rfcsi_type, 200, rfcsi),
      Parameter("RFC_LOGIN_COMPLETE", TYPC, 1, &info.login_complete),
      {},
  };
  char* exception = nullptr;
  info.receive = RfcReceive(handle, importing, no_tables, &exception);
  // The exception name is copied at once, so it need not outlive later calls.
  if (exception != nullptr) info.exception = exception;
  // All 200 bytes are kept, including any '#' the library did not overwrite.
  info.rfcsi.assign(rfcsi, sizeof rfcsi);
  return info;
}

// The answer of ADA_LOG_STATISTICS: the lines of both tables.
struct Statistics {
  RFC_RC call = -1;
  RFC_RC receive = -1;
  std::string exception;
  std::vector<std::string> statlog, monilog;
};

std::vector<std::string> TableLines(ITAB_H table) {
  std::vector<std::string> lines;
  // Lines are numbered from 1. ItFill is asked again on every pass, and the loop ends early at the
  // first line the library refuses, so a refused ItGetLine leaves the vector short or empty.
  for (unsigned line = 1; line <= ItFill(table); ++line) {
    const void* address = ItGetLine(table, line);
    if (address == nullptr) break;
    // Each line is read as 66 bytes, the ADA_SHOW width: 40 for R1 and 26 for R2.
    lines.emplace_back(static_cast<const char*>(address), 66);
  }
  return lines;
}

// Calls and receives ADA_LOG_STATISTICS into the two tables.
Statistics QueryStatistics(RFC_HANDLE handle, ITAB_H monilog, ITAB_H statlog,
                           RFC_TYPEHANDLE ada_show) {
  Statistics result;
  RFC_PARAMETER none[1] = {};
  RFC_TABLE tables[3] = {};
  // 11 is the length of both table names. The third entry stays zeroed and ends the list.
  tables[0] = {const_cast<char*>("SHOWMONILOG"), 11, ada_show, 0, monilog, 0, 0};
  tables[1] = {const_cast<char*>("SHOWSTATLOG"), 11, ada_show, 0, statlog, 0, 0};
  result.call = RfcCall(handle, "ADA_LOG_STATISTICS", none, tables);
  if (result.call != RFC_OK) return result;
  char* exception = nullptr;
  // The same table list is passed to the receive, so the answer's lines land in the caller's
  // tables.
  result.receive = RfcReceive(handle, none, tables, &exception);
  if (exception != nullptr) result.exception = exception;
  return result;
}

// The same with tables of its own, and their lines.
Statistics QueryStatistics(RFC_HANDLE handle) {
  // Both tables are made here and deleted after their lines are copied. The ADA_SHOW structure is
  // installed again on every call.
  ITAB_H monilog = ItCreate("SHOWMONILOG", 66, 0, 0);
  ITAB_H statlog = ItCreate("SHOWSTATLOG", 66, 0, 0);
  Statistics result = QueryStatistics(handle, monilog, statlog, InstallAdaShow());
  result.statlog = TableLines(statlog);
  result.monilog = TableLines(monilog);
  ItDelete(monilog);
  ItDelete(statlog);
  return result;
}

// The error handler: records what it was called with and what it could see
// then, and ends the connections as the sensor's error report does.
struct HandlerCalls {
  std::vector<std::string> operations;
  std::string message_seen;
  bool trace_seen = false;
};
// A global, because the handler is a plain function pointer with no place for data of its own.
HandlerCalls handler_calls;

void RecordingHandler(char* operation) {
  // Holds one entry per call, so a test can see both that the handler ran and that it ran only
  // once.
  handler_calls.operations.push_back(operation);
  RFC_ERROR_INFO info{};
  RfcLastError(&info);
  handler_calls.message_seen = info.message;
  // Checked inside the handler: the error must already be set and the trace written by the time
  // the library calls it.
  handler_calls.trace_seen = fs::exists(kTrace);
  // 0 closes every connection, as CallsNeedAnOpenConnectionAndAPendingCall shows.
  RfcClose(0);
}

void InstallHandler() {
  // Clears the calls of earlier cases before the handler is installed again.
  handler_calls = {};
  RFC_ENV environment{RecordingHandler, nullptr};
  RfcEnvironment(&environment);
}

// Each test runs in a fresh folder with a fresh library.
class SimRfcTest : public testing::Test {
 protected:
  // The test name plus a random number keeps folders of repeated or concurrent runs apart.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    folder_ = fs::temp_directory_path() /
              ("simrfc_" + std::string(info->name()) + "_" + std::to_string(random()));
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    // The library reads Landscape.ini and SapRfc.ini and writes its trace relative to the current
    // folder, so each test starts in an empty one.
    fs::current_path(folder_);
    // Variables left by another test or by the shell would redirect the landscape, the
    // destinations, the SNC name or the logon record.
    ClearVariable("SIMRFC_LANDSCAPE");
    ClearVariable("SIMRFC_FIRST_FOLDER");
    ClearVariable("RFC_INI");
    ClearVariable("SIMRFC_SNC_MYNAME");
    ClearVariable("SIMRFC_LOGON_RECORD");
    // Drops whatever the library kept from an earlier test, such as a landscape it already read.
    SimRfcReset();
  }

  void TearDown() override {
    SimRfcReset();
    ClearVariable("SIMRFC_LANDSCAPE");
    ClearVariable("SIMRFC_FIRST_FOLDER");
    ClearVariable("RFC_INI");
    ClearVariable("SIMRFC_SNC_MYNAME");
    ClearVariable("SIMRFC_LOGON_RECORD");
    // The folder is left before it is removed, since a process cannot always delete its own
    // current folder.
    fs::current_path(previous_);
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing from TearDown.
    fs::remove_all(folder_, ignored);
  }

  // The standard landscape plus extra lines for PRD.
  static void UseLandscape(const std::string& prd_lines = "") {
    std::string text = kLandscape;
    // The extra lines go in front of the first "statlog" line, which is inside the PRD section, so
    // any fail, error, trace or latency line given here applies to PRD only.
    text.insert(text.find("statlog"), prd_lines);
    WriteFile("Landscape.ini", text);
  }

  // "" when the library wrote no trace.
  static std::string Trace() { return ReadFile(kTrace).value_or(""); }

  fs::path folder_;
  fs::path previous_;
};

TEST_F(SimRfcTest, LogonMatchesHostSystemNumberAndCredentials) {
  UseLandscape();
  const struct {
    const char* comment;
    Logon logon;
    // Both texts must match exactly, including the library's punctuation.
    const char* key;  // empty: the logon succeeds
    const char* message;
  } cases[] = {
      {"R/3 exact", {false, "sapprd", 0, "", "", "100", "MONITOR", "secret"}, "", ""},
      {"host in other case, user in lower case",
       {false, "SAPPRD", 0, "", "", "100", "monitor", "secret"},
       "",
       ""},
      {"unpadded user and password",
       {false, "sapprd", 0, "", "", "100", "MONITOR", "secret", false},
       "",
       ""},
      {"wrong password (case matters)",
       {false, "sapprd", 0, "", "", "100", "MONITOR", "Secret"},
       "RFC_ERROR_LOGON_FAILURE",
       "Name or password is incorrect. Please re-enter"},
      {"wrong user",
       {false, "sapprd", 0, "", "", "100", "OTHER", "secret"},
       "RFC_ERROR_LOGON_FAILURE",
       "Name or password is incorrect. Please re-enter"},
      {"wrong client",
       {false, "sapprd", 0, "", "", "200", "MONITOR", "secret"},
       "RFC_ERROR_LOGON_FAILURE",
       "Client 200 is not available in this system"},
      {"other system number",
       {false, "sapprd", 1, "", "", "100", "MONITOR", "secret"},
       "RFC_ERROR_COMMUNICATION",
       "partner 'sapprd:sapgw01' not reached"},
      {"unknown host",
       {false, "saplost", 0, "", "", "100", "MONITOR", "secret"},
       "RFC_ERROR_COMMUNICATION",
       "partner 'saplost:sapgw00' not reached"},
      {"no host at all",
       {false, "", 0, "", "", "100", "MONITOR", "secret"},
       "RFC_ERROR_COMMUNICATION",
       "partner ':sapgw00' not reached"},
      {"R/2 gateway", {true, "", 0, "R2GATE", "sapgw10", "001", "r2mon", "pw2"}, "", ""},
      {"R/2 other gateway service",
       {true, "", 0, "r2gate", "sapgw11", "001", "R2MON", "pw2"},
       "RFC_ERROR_COMMUNICATION",
       "partner 'r2gate:sapgw11' not reached"},
      {"R/2 wrong password",
       {true, "", 0, "r2gate", "sapgw10", "001", "R2MON", "pw"},
       "RFC_ERROR_LOGON_FAILURE",
       "Name or password is incorrect. Please re-enter"},
      {"R/3 options do not reach an R/2 system",
       {false, "r2gate", 0, "", "", "001", "R2MON", "pw2"},
       "RFC_ERROR_COMMUNICATION",
       "partner 'r2gate:sapgw00' not reached"},
  };
  for (const auto& c : cases) {
    // The last error is read right after the logon and before RfcClose, so it belongs to this
    // logon.
    const RFC_HANDLE handle = Open(c.logon);
    const RFC_ERROR_INFO error = LastError();
    if (*c.key == '\0') {
      EXPECT_NE(handle, 0u) << c.comment << ": " << error.message;
      RfcClose(handle);
    } else {
      EXPECT_EQ(handle, 0u) << c.comment;
      EXPECT_STREQ(error.key, c.key) << c.comment;
      EXPECT_STREQ(error.message, c.message) << c.comment;
    }
  }
}

TEST_F(SimRfcTest, OpenExResolvesDestinationsOfTheRfcIniFile) {
  UseLandscape();
  // The file mixes a blank line, a comment line and CRLF line ends (LOST) to show the parser
  // accepts all three. Each entry runs from its DEST= line to the next one.
  WriteFile("destinations.ini",
            "* destinations of the test\n"
            "DEST=PRD\nTYPE=A\nASHOST=sapprd\nSYSNR=00\nGWHOST=sapprd\nGWSERV=sapgw00\n\n"
            "DEST=OLD\nGWHOST=r2gate\nGWSERV=sapgw10\n"
            "DEST=LOST\r\nTYPE=A\r\nASHOST=saplost\r\nSYSNR=05\r\n"
            "DEST=BAL\nTYPE=B\nMSHOST=SAPMSPRD\nR3NAME=PRD\nGROUP=SPACE\n"
            "DEST=PUB\nTYPE=B\nMSHOST=sapmsprd\nR3NAME=PRD\n");
  // RFC_INI names the destination file by full path, so the current folder's SapRfc.ini is not
  // used.
  SetVariable("RFC_INI", (folder_ / "destinations.ini").string());
  const struct {
    const char* comment;
    const char* connect;
    const char* key;  // empty: the logon succeeds
  } cases[] = {
      {"application server", "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=PRD", ""},
      {"destination in other case", "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=prd", ""},
      {"gateway only: R/2", "CLIENT=001 USER=R2MON PASSWD=pw2 LANG=D DEST=OLD", ""},
      {"message server and logon group", "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=BAL",
       ""},
      {"a logon group the system lacks (PUBLIC)",
       "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=PUB", "RFC_ERROR_COMMUNICATION"},
      {"wrong password", "CLIENT=100 USER=MONITOR PASSWD=wrong LANG=D DEST=PRD",
       "RFC_ERROR_LOGON_FAILURE"},
      {"destination without a system", "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=LOST",
       "RFC_ERROR_COMMUNICATION"},
      {"unknown destination", "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=NONE",
       "RFC_ERROR_PROGRAM"},
      {"no destination at all", "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D",
       "RFC_ERROR_PROGRAM"},
  };
  for (const auto& c : cases) {
    RFC_ERROR_INFO_EX error{};
    const RFC_HANDLE handle = RfcOpenEx(c.connect, &error);
    if (*c.key == '\0') {
      // On success the extended error must be left with an empty key.
      EXPECT_NE(handle, 0u) << c.comment << ": " << LastError().message;
      EXPECT_STREQ(error.key, "") << c.comment;
      RfcClose(handle);
    } else {
      EXPECT_EQ(handle, 0u) << c.comment;
      EXPECT_STREQ(error.key, c.key) << c.comment;
      EXPECT_STREQ(LastError().key, c.key) << c.comment;
      // The published header's groups: 101 program, 102 communication,
      // 103 logon failure.
      const std::map<std::string, int> groups = {{"RFC_ERROR_PROGRAM", 101},
                                                 {"RFC_ERROR_COMMUNICATION", 102},
                                                 {"RFC_ERROR_LOGON_FAILURE", 103}};
      EXPECT_EQ(error.group, groups.at(c.key)) << c.comment;
    }
  }
  // Checks the message of the last case, which gave no destination at all.
  EXPECT_NE(std::string(LastError().message).find("DEST, ASHOST, MSHOST or GWHOST"),
            std::string::npos);
}

// A system reached only through a SAProuter and only over SNC: the route
// from SAPROUTER or ahead of the host, the SNC name from the destination's
// entries, which the classic library reads whole.
TEST_F(SimRfcTest, RouteAndSncWhereTheSystemAsksForThem) {
  UseLandscape();
  // A temporary stream opened for appending adds the SEC section after OLD and closes at once.
  std::ofstream("Landscape.ini", std::ios::app)
      << "[system SEC]\nhost = sapsec\nsysnr = 05\nsaprouter = /H/gate/S/3299/H/\n"
      << "snc_partnername = p:CN=SEC, O=Example\n";
  // SAPROUTER is written in upper case for ROUTED, while the landscape route is lower case; the
  // last entry routes to PRD, which needs no route.
  WriteFile("destinations.ini",
            "DEST=ROUTED\nASHOST=sapsec\nSYSNR=05\nSAPROUTER=/H/GATE/S/3299/H/\n"
            "SNC_MODE=1\nSNC_PARTNERNAME=p:CN=SEC, O=Example\n"
            "DEST=INHOST\nASHOST=/H/gate/S/3299/H/sapsec\nSYSNR=05\n"
            "SNC_MODE=1\nSNC_PARTNERNAME=p:CN=SEC, O=Example\n"
            "DEST=DIRECT\nASHOST=sapsec\nSYSNR=05\nSNC_MODE=1\n"
            "SNC_PARTNERNAME=p:CN=SEC, O=Example\n"
            "DEST=NOSNC\nASHOST=sapsec\nSYSNR=05\nSAPROUTER=/H/gate/S/3299/H/\n"
            "DEST=OTHERSNC\nASHOST=sapsec\nSYSNR=05\nSAPROUTER=/H/gate/S/3299/H/\n"
            "SNC_MODE=1\nSNC_PARTNERNAME=p:CN=QAS\n"
            "DEST=SNCOFF\nASHOST=sapsec\nSYSNR=05\nSAPROUTER=/H/gate/S/3299/H/\n"
            "SNC_MODE=0\nSNC_PARTNERNAME=p:CN=SEC, O=Example\n"
            "DEST=PRD\nASHOST=/H/gate/H/sapprd\nSYSNR=00\n");
  SetVariable("RFC_INI", (folder_ / "destinations.ini").string());
  const struct {
    const char* comment;
    const char* destination;
    const char* key;  // empty: the logon succeeds
    const char* message;
  } cases[] = {
      {"SAPROUTER (in any case) and SNC", "ROUTED", "", ""},
      {"the route ahead of the host", "INHOST", "", ""},
      {"no route: the host is not reached", "DIRECT", "RFC_ERROR_COMMUNICATION",
       "partner 'sapsec:sapgw05' not reached"},
      {"no SNC", "NOSNC", "RFC_ERROR_LOGON_FAILURE", "SNC required for this connection"},
      {"SNC off", "SNCOFF", "RFC_ERROR_LOGON_FAILURE", "SNC required for this connection"},
      {"another SNC name", "OTHERSNC", "RFC_ERROR_COMMUNICATION",
       "SNC name 'p:CN=QAS' is not the partner's name"},
      {"a route to a system that needs none", "PRD", "", ""},
  };
  for (const auto& c : cases) {
    ExpectOpenEx(std::string("CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=") + c.destination,
                 c.key, c.message, c.comment);
  }
  // The profile way has no SNC.
  EXPECT_EQ(Open({false, "/H/gate/S/3299/H/sapsec", 5, "", "", "100", "MONITOR", "secret"}), 0u);
  EXPECT_STREQ(LastError().message, "SNC required for this connection");
}

// SNC single sign-on: no user and no password, and the system maps the
// caller's own SNC name to its user. A real system knows no user of an empty
// name: without SNC such a logon fails as a wrong password does.
TEST_F(SimRfcTest, SingleSignOnMapsTheCallersSncNameToTheUser) {
  UseLandscape();
  std::ofstream("Landscape.ini", std::ios::app)
      << "[system SEC]\nhost = sapsec\nsysnr = 05\nclient = 100\nuser = MONITOR\n"
      << "password = secret\nsnc_partnername = p:CN=SEC, O=Example\n"
      << "snc_myname = p:CN=PROBE, O=Example\n"
      << "[system ANY]\nhost = sapany\nsysnr = 06\n";
  WriteFile("destinations.ini",
            "DEST=SSO\nASHOST=sapsec\nSYSNR=05\nSNC_MODE=1\nSNC_PARTNERNAME=p:CN=SEC, O=Example\n"
            "DEST=MYNAME\nASHOST=sapsec\nSYSNR=05\nSNC_MODE=1\n"
            "SNC_PARTNERNAME=p:CN=SEC, O=Example\nSNC_MYNAME=p:CN=PROBE, O=Example\n"
            "DEST=OTHERME\nASHOST=sapsec\nSYSNR=05\nSNC_MODE=1\n"
            "SNC_PARTNERNAME=p:CN=SEC, O=Example\nSNC_MYNAME=p:CN=INTRUDER\n"
            "DEST=NOSNC\nASHOST=sapsec\nSYSNR=05\n"
            "DEST=PRDSNC\nASHOST=sapprd\nSYSNR=00\nSNC_MODE=1\nSNC_PARTNERNAME=p:CN=PRD\n"
            "DEST=PRD\nASHOST=sapprd\nSYSNR=00\n"
            "DEST=ANY\nASHOST=sapany\nSYSNR=06\n");
  SetVariable("RFC_INI", (folder_ / "destinations.ini").string());
  // An empty ownName clears SIMRFC_SNC_MYNAME instead of setting it to "".
  const char* kNone = "";
  const char* kProbe = "p:CN=PROBE, O=Example";
  const struct {
    const char* comment;
    // Starts with a blank when not empty, because it is put right after CLIENT=100.
    const char* credentials;  // between CLIENT= and LANG=
    const char* destination;
    const char* ownName;  // SIMRFC_SNC_MYNAME: the account's SNC credentials
    const char* key;      // empty: the logon succeeds
    const char* message;
  } cases[] = {
      {"the account's SNC name is mapped", "", "SSO", kProbe, "", ""},
      {"SNC_MYNAME names it", "", "MYNAME", kNone, "", ""},
      {"SNC_MYNAME before the account's", "", "OTHERME", kProbe, "RFC_ERROR_LOGON_FAILURE",
       "SNC name 'p:CN=INTRUDER' is not mapped to a user"},
      {"another SNC name", "", "SSO", "p:CN=INTRUDER", "RFC_ERROR_LOGON_FAILURE",
       "SNC name 'p:CN=INTRUDER' is not mapped to a user"},
      {"no SNC credentials at all", "", "SSO", kNone, "RFC_ERROR_COMMUNICATION",
       "GSS-API(maj): No credentials were supplied"},
      {"a system that maps no SNC name", "", "PRDSNC", kProbe, "RFC_ERROR_LOGON_FAILURE",
       "SNC name 'p:CN=PROBE, O=Example' is not mapped to a user"},
      {"no user without SNC, where the system asks for SNC", "", "NOSNC", kProbe,
       "RFC_ERROR_LOGON_FAILURE", "SNC required for this connection"},
      {"no user without SNC", "", "PRD", kProbe, "RFC_ERROR_LOGON_FAILURE",
       "Name or password is incorrect. Please re-enter"},
      {"no user, even where any user would do", "", "ANY", kProbe, "RFC_ERROR_LOGON_FAILURE",
       "Name or password is incorrect. Please re-enter"},
      {"a password without a user is no single sign-on", " PASSWD=secret", "SSO", kProbe,
       "RFC_ERROR_LOGON_FAILURE", "Name or password is incorrect. Please re-enter"},
      {"user and password over SNC, as ever", " USER=MONITOR PASSWD=secret", "SSO", kNone, "", ""},
      {"a wrong password over SNC", " USER=MONITOR PASSWD=wrong", "SSO", kProbe,
       "RFC_ERROR_LOGON_FAILURE", "Name or password is incorrect. Please re-enter"},
  };
  for (const auto& c : cases) {
    // The variable is set or cleared for every case, so no case inherits the SNC name of the one
    // before.
    if (*c.ownName == '\0') {
      ClearVariable("SIMRFC_SNC_MYNAME");
    } else {
      SetVariable("SIMRFC_SNC_MYNAME", c.ownName);
    }
    ExpectOpenEx(std::string("CLIENT=100") + c.credentials + " LANG=D DEST=" + c.destination, c.key,
                 c.message, c.comment);
  }
  // The profile way has no SNC: without a user it fails.
  EXPECT_EQ(Open({false, "sapany", 6, "", "", "100", "", ""}), 0u);
  EXPECT_STREQ(LastError().message, "Name or password is incorrect. Please re-enter");
}

// The record of what each logon was given: in the first folder, whatever
// the current one, and never the password itself.
TEST_F(SimRfcTest, LogonRecordSaysWhatTheLibraryWasGiven) {
  // PRD gets an SNC partner name and a mapped caller name, so an SNC logon with no user maps to
  // PRD's user MONITOR.
  UseLandscape("snc_partnername = p:CN=PRD\nsnc_myname = p:CN=PROBE\n");
  fs::create_directories("run");
  // The record lands in this folder although the test works in its parent, as the final check
  // shows.
  SetVariable("SIMRFC_FIRST_FOLDER", (folder_ / "run").string());
  SetVariable("SIMRFC_LOGON_RECORD", "logons.txt");
  // With RFC_INI cleared in SetUp, this file in the current folder supplies DEST=PRD.
  WriteFile("SapRfc.ini",
            "DEST=PRD\nASHOST=sapprd\nSYSNR=00\nSNC_MODE=1\nSNC_PARTNERNAME=p:CN=PRD\n"
            "SNC_MYNAME=p:CN=PROBE\n");
  const RFC_HANDLE sso = RfcOpenEx("CLIENT=100 LANG=D DEST=PRD", nullptr);
  EXPECT_NE(sso, 0u) << LastError().message;
  EXPECT_EQ(RfcOpenEx("CLIENT=100 USER=monitor PASSWD=TopSecret9 LANG=D DEST=PRD", nullptr), 0u);
  // The profile way has no SNC, so PRD now refuses it.
  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "MONITOR", "secret"}), 0u);
  // Open padded "secret" to 10 characters, yet the record says 6, so trailing blanks are not
  // counted. TopSecret9 appears only as its length, 10.
  EXPECT_EQ(ReadFile("run/logons.txt").value_or(""),
            "client 100, no user, no password, SNC on, partner 'p:CN=PRD', own SNC name "
            "'p:CN=PROBE' -> logged on as MONITOR\n"
            "client 100, user monitor, password of 10 characters, SNC on, partner 'p:CN=PRD', own "
            "SNC name 'p:CN=PROBE' -> refused: Name or password is incorrect. Please re-enter\n"
            "client 100, user MONITOR, password of 6 characters, SNC off -> refused: SNC required "
            "for this connection\n");
  EXPECT_FALSE(fs::exists("logons.txt"));
}

TEST_F(SimRfcTest, OpenExReadsSapRfcIniOfTheCurrentFolder) {
  UseLandscape();
  const char* connect = "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=PRD";
  // No file: the destination is unknown.
  EXPECT_EQ(RfcOpenEx(connect, nullptr), 0u);
  // Without RFC_INI the library names SapRfc.ini in its message.
  EXPECT_EQ(std::string(LastError().message), "Destination PRD not found in SapRfc.ini");

  // Written after the first try and found without a reset, so the destination file is looked up
  // again on each RfcOpenEx.
  WriteFile("SapRfc.ini", "DEST=PRD\nTYPE=A\nASHOST=sapprd\nSYSNR=00\n");
  const RFC_HANDLE handle = RfcOpenEx(connect, nullptr);
  EXPECT_NE(handle, 0u) << LastError().message;
}

TEST_F(SimRfcTest, LandscapeFileComesFromTheEnvironmentVariable) {
  fs::create_directories("conf");
  // QAS has no user or password entries, so any credentials, here ANY and thing, are taken.
  WriteFile("conf/systems.ini", "[system QAS]\nhost = sapqas\nsysnr = 01\n");
  WriteFile("Landscape.ini", "[system PRD]\nhost = sapprd\n");
  // The variable wins over the Landscape.ini of the current folder: QAS answers and PRD does not.
  SetVariable("SIMRFC_LANDSCAPE", (folder_ / "conf" / "systems.ini").string());
  EXPECT_NE(Open({false, "sapqas", 1, "", "", "100", "ANY", "thing"}), 0u);
  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "ANY", "thing"}), 0u);
}

TEST_F(SimRfcTest, ScanProcessInFolderOfItsOwnReadsTheFirstFoldersLandscape) {
  // As a scan process of a parallel run: working in a folder below, having
  // inherited the folder where the run loaded the library.
  WriteFile("Landscape.ini", "[system PRD]\nhost = sapprd\n");
  fs::create_directories("scan/1");
  WriteFile("scan/1/Landscape.ini", "[system QAS]\nhost = sapqas\nsysnr = 01\n");
  fs::create_directories("scan/2");
  // The folder the run started in; it serves as a fallback only where the current folder has no
  // landscape.
  SetVariable("SIMRFC_FIRST_FOLDER", folder_.string());
  const struct {
    const char* comment;
    const char* folder;
    bool prdAnswers;
  } cases[] = {
      {"no landscape of its own: the first folder's", "scan/2", true},
      {"its own landscape wins", "scan/1", false},
  };
  for (const auto& c : cases) {
    fs::current_path(folder_ / c.folder);
    // A reset before each case, because the landscape is read once and kept.
    SimRfcReset();
    EXPECT_EQ(OpenPrd() != 0u, c.prdAnswers) << c.comment;
  }
}

TEST_F(SimRfcTest, LandscapeIsReadOncePerProcessUntilReset) {
  // Without a landscape file no system answers.
  EXPECT_EQ(OpenPrd(), 0u);
  EXPECT_STREQ(LastError().message, "partner 'sapprd:sapgw00' not reached");
  UseLandscape();
  EXPECT_EQ(OpenPrd(), 0u);  // still the landscape of the first logon
  SimRfcReset();
  // The reset also clears the last error.
  EXPECT_STREQ(LastError().message, "");
  EXPECT_NE(OpenPrd(), 0u);
}

TEST_F(SimRfcTest, MalformedLandscapeFailsEveryLogonNamingFileAndLine) {
  // "hots" is the third line, hence the ":3" in the message.
  WriteFile("Landscape.ini", "[system PRD]\nhost = sapprd\nhots = typo\n");
  // The second attempt shows the parse error is reported on every logon and not only the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(OpenPrd(), 0u);
    EXPECT_STREQ(LastError().message, "Landscape.ini:3: unknown key 'hots'");
  }
  EXPECT_EQ(RfcOpenEx("CLIENT=100 USER=A PASSWD=B ASHOST=sapprd SYSNR=00", nullptr), 0u);
  // One trace entry per failed logon: the two RfcOpen tries and this RfcOpenEx.
  EXPECT_EQ(Count(Trace(), "======> Landscape.ini:3: unknown key 'hots'"), 3u);
}

TEST_F(SimRfcTest, SystemInfoFillsTheInstalledRfcsiLayout) {
  UseLandscape();
  const RFC_HANDLE handle = OpenPrd();
  ASSERT_NE(handle, 0u);
  const RFC_TYPEHANDLE rfcsi = InstallRfcsi();
  ASSERT_NE(rfcsi, 0u);
  const SystemInfo info = QuerySystemInfo(handle, rfcsi);
  ASSERT_EQ(info.call, RFC_OK);
  ASSERT_EQ(info.receive, RFC_OK);
  // These values come from the library, not from the landscape, which sets no resources or user
  // type for PRD.
  EXPECT_EQ(info.current, 8);
  EXPECT_EQ(info.maximal, 10);
  EXPECT_EQ(info.delay, 0);
  EXPECT_EQ(info.dialog_user_type, 'B');
  EXPECT_EQ(info.login_complete, 'X');

  const struct {
    const char* field;
    // RFCDEST joins host, system id and system number with underscores. RFCKERNRL comes from the
    // landscape's rfcsi.RFCKERNRL line, and RFCHOST from rfcsi.RFCHOST cut to the field.
    const char* value;  // before padding to the field length
  } expected[] = {
      {"RFCPROTO", ""},
      {"RFCCHARTYP", "4103"},
      {"RFCINTTYP", ""},
      {"RFCFLOTYP", ""},
      {"RFCDEST", "sapprd_PRD_00"},
      {"RFCHOST", "sapprd-w"},  // cut
      {"RFCSYSID", "PRD"},
      {"RFCDATABS", ""},
      {"RFCDBHOST", ""},
      {"RFCDBSYS", "ADA"},
      {"RFCSAPRL", "700"},
      {"RFCMACH", ""},
      {"RFCOPSYS", "Linux"},
      {"RFCTZONE", ""},
      {"RFCDAYST", ""},
      {"RFCIPADDR", ""},
      {"RFCKERNRL", "721"},
      {"RFCSI_RESV", ""},
  };
  std::size_t offset = 0;
  // Fields are checked in layout order with a running offset; ASSERT_STREQ stops at the first name
  // out of order, since every later offset would be off too.
  for (std::size_t i = 0; i < simrfc::kRfcsiFields.size(); ++i) {
    const auto& field = simrfc::kRfcsiFields[i];
    ASSERT_STREQ(field.name, expected[i].field);
    EXPECT_EQ(info.rfcsi.substr(offset, field.length), PadTo(expected[i].value, field.length))
        << field.name;
    offset += field.length;
  }
  // The field lengths fill the 200-byte RFCSI_EXPORT exactly.
  EXPECT_EQ(offset, 200u);
}

TEST_F(SimRfcTest, SystemInfoFollowsAnotherInstalledLayout) {
  UseLandscape();
  const RFC_HANDLE handle = OpenPrd();
  // Two fields in another order, plus one that RFCSI does not have.
  const RFC_TYPEHANDLE type = Install("MYSI", {{"RFCDBSYS", 4}, {"EXTRA", 3}, {"RFCSYSID", 5}});
  ASSERT_NE(type, 0u);
  const SystemInfo info = QuerySystemInfo(handle, type);
  ASSERT_EQ(info.receive, RFC_OK);
  EXPECT_EQ(info.rfcsi.substr(0, 12), "ADA    PRD  ");
  // The parameter length of 200 governs, so the library blanks the 188 bytes the 12-byte layout
  // does not cover.
  EXPECT_EQ(info.rfcsi.substr(12, 188), PadTo("", 188));  // leng 200: the rest blank
}

TEST_F(SimRfcTest, SystemInfoWritesNoMoreThanEachLength) {
  UseLandscape();
  const RFC_HANDLE handle = OpenPrd();
  const RFC_TYPEHANDLE rfcsi = InstallRfcsi();
  // Null parameter and table lists are accepted for a call that sends nothing.
  ASSERT_EQ(RfcCall(handle, "RFC_SYSTEM_INFO", nullptr, nullptr), RFC_OK);
  char rfcsi_buffer[40];
  char flag[3] = {'#', '#', '#'};
  std::int16_t small_number = 7;  // a length too small for the integer
  std::memset(rfcsi_buffer, '#', sizeof rfcsi_buffer);
  // Each length is deliberately smaller than what the library has to write, plus one name it does
  // not know.
  RFC_PARAMETER importing[] = {
      Parameter("RFCSI_EXPORT", rfcsi, 30, rfcsi_buffer),
      Parameter("DIALOG_USER_TYPE", TYPC, 1, flag),
      Parameter("CURRENT_RESOURCES", TYPINT, 2, &small_number),
      Parameter("NOT_A_PARAMETER", TYPC, 2, flag + 1),
      {},
  };
  char* exception = nullptr;
  ASSERT_EQ(RfcReceive(handle, importing, nullptr, &exception), RFC_OK);
  // The first 30 bytes of the RFCSI layout: 3 blank, "4103", 6 blank, then RFCDEST cut after
  // "sapprd_PRD_00" and 4 blanks.
  EXPECT_EQ(std::string(rfcsi_buffer, 30), "   4103      sapprd_PRD_00    ");
  // Bytes 30 to 39 keep their '#' fill, so nothing beyond the given length was written.
  EXPECT_EQ(std::string(rfcsi_buffer + 30, 10), "##########");
  // 'B' fills the one byte of DIALOG_USER_TYPE; the unknown parameter leaves flag[1] and flag[2]
  // alone and does not fail the receive.
  EXPECT_EQ(std::string(flag, 3), "B##");
  // A 2-byte length cannot hold the integer, so the value is left as it was.
  EXPECT_EQ(small_number, 7);
}

TEST_F(SimRfcTest, LogStatisticsFillsBothTablesInFileOrder) {
  UseLandscape();
  const RFC_HANDLE handle = OpenPrd();
  const Statistics statistics = QueryStatistics(handle);
  ASSERT_EQ(statistics.call, RFC_OK);
  ASSERT_EQ(statistics.receive, RFC_OK);
  // Rows keep the landscape's order, and the blanks inside the statlog label are kept as written;
  // each row is R1 padded to 40 plus R2 padded to 26.
  const std::vector<std::string> statlog = {
      PadTo("LOG PAGES", 40) + PadTo("1250000", 26),
      PadTo("USED     LOG PAGES (%)", 40) + PadTo("37", 26),
  };
  EXPECT_EQ(statistics.statlog, statlog);
  const std::vector<std::string> monilog = {PadTo("Log volume state", 40) + PadTo("OK", 26)};
  EXPECT_EQ(statistics.monilog, monilog);
  // A run without failures leaves no trace file.
  EXPECT_FALSE(fs::exists(kTrace));
}

TEST_F(SimRfcTest, SystemWithoutRowsAnswersEmptyTables) {
  UseLandscape();
  // OLD has no statlog or monilog lines, so both tables come back empty while the receive still
  // succeeds.
  const RFC_HANDLE handle = Open({true, "", 0, "r2gate", "sapgw10", "001", "R2MON", "pw2"});
  const Statistics statistics = QueryStatistics(handle);
  EXPECT_EQ(statistics.receive, RFC_OK);
  EXPECT_TRUE(statistics.statlog.empty());
  EXPECT_TRUE(statistics.monilog.empty());
}

TEST_F(SimRfcTest, InternalTables) {
  ITAB_H table = ItCreate("T", 5, 0, 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(ItFill(table), 0u);
  EXPECT_EQ(ItGetLine(table, 0), nullptr);
  EXPECT_EQ(ItGetLine(table, 1), nullptr);
  EXPECT_EQ(ItDelete(table), 0);
  // Deleting the same handle twice fails the second time, and ItFill then reports 0 for it.
  EXPECT_NE(ItDelete(table), 0);  // no longer a table
  EXPECT_EQ(ItFill(table), 0u);
  // A line width of 0 is refused with a null table.
  EXPECT_EQ(ItCreate("EMPTY", 0, 0, 0), nullptr);
}

TEST_F(SimRfcTest, UnknownFunctionModuleRaisesFunctionNotFound) {
  UseLandscape();
  const RFC_HANDLE handle = OpenPrd();
  RFC_PARAMETER none[1] = {};
  // The call itself succeeds; only the receive reports the unknown function module.
  ASSERT_EQ(RfcCall(handle, "Z_NO_SUCH_MODULE", none, nullptr), RFC_OK);
  char* exception = nullptr;
  EXPECT_EQ(RfcReceive(handle, none, nullptr, &exception), RFC_EXCEPTION);
  ASSERT_NE(exception, nullptr);
  EXPECT_STREQ(exception, "FUNCTION_NOT_FOUND");
  // The failure also sets the last error and writes a trace entry.
  EXPECT_STREQ(LastError().message, "Function module \"Z_NO_SUCH_MODULE\" not found");
  EXPECT_NE(Trace().find("======> Function module \"Z_NO_SUCH_MODULE\" not found"),
            std::string::npos);
}

TEST_F(SimRfcTest, CallsNeedAnOpenConnectionAndAPendingCall) {
  UseLandscape();
  const RFC_HANDLE first = OpenPrd();
  const RFC_HANDLE second = OpenPrd();
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, first);
  char* exception = nullptr;
  // A receive with no call before it fails with RFC_FAILURE.
  EXPECT_EQ(RfcReceive(first, nullptr, nullptr, &exception), RFC_FAILURE);  // nothing called
  RfcClose(first);
  // A closed handle fails, while the second connection is untouched by closing the first.
  EXPECT_EQ(RfcCall(first, "RFC_SYSTEM_INFO", nullptr, nullptr), RFC_FAILURE);
  EXPECT_EQ(RfcCall(second, "RFC_SYSTEM_INFO", nullptr, nullptr), RFC_OK);
  RfcClose(0);  // the error report's way: every connection
  EXPECT_EQ(RfcCall(second, "RFC_SYSTEM_INFO", nullptr, nullptr), RFC_FAILURE);
  // The call after the general close counts as a program error.
  EXPECT_STREQ(LastError().key, "RFC_ERROR_PROGRAM");
}

TEST_F(SimRfcTest, CallAndReceiveFaults) {
  const struct {
    const char* fault;
    const char* function;
    RFC_RC call;
    // The fault line names the step, the function module and the number that step must return; an
    // optional exception name follows.
    RFC_RC receive;  // -1: not called
    const char* exception;
    const char* key;
  } cases[] = {
      {"call RFC_SYSTEM_INFO 1", "RFC_SYSTEM_INFO", 1, -1, "", "RFC_ERROR_COMMUNICATION"},
      {"call RFC_SYSTEM_INFO 99", "RFC_SYSTEM_INFO", 99, -1, "", "RFC_ERROR_PROGRAM"},
      {"receive RFC_SYSTEM_INFO 1", "RFC_SYSTEM_INFO", 0, 1, "", "RFC_ERROR_COMMUNICATION"},
      {"receive RFC_SYSTEM_INFO 2 NO_AUTHORITY", "RFC_SYSTEM_INFO", 0, 2, "NO_AUTHORITY",
       "NO_AUTHORITY"},
      {"receive ADA_LOG_STATISTICS 3 SYSTEM_FAILURE", "ADA_LOG_STATISTICS", 0, 3, "SYSTEM_FAILURE",
       "RFC_ERROR_SYSTEM_FAILURE"},
      // A fault of one function module leaves the others alone.
      {"call ADA_LOG_STATISTICS 1", "RFC_SYSTEM_INFO", 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    // Each case gets its own landscape, a fresh library and no trace left by the case before.
    SimRfcReset();
    fs::remove(kTrace);
    UseLandscape(std::string("fail = ") + c.fault + "\n");
    const RFC_HANDLE handle = OpenPrd();
    ASSERT_NE(handle, 0u) << c.fault;
    RFC_PARAMETER none[1] = {};
    EXPECT_EQ(RfcCall(handle, c.function, none, nullptr), c.call) << c.fault;
    if (c.receive >= 0) {
      char* exception = nullptr;
      EXPECT_EQ(RfcReceive(handle, none, nullptr, &exception), c.receive) << c.fault;
      // A null exception is compared as "" so cases without an exception can be checked the same
      // way.
      EXPECT_STREQ(exception != nullptr ? exception : "", c.exception) << c.fault;
    }
    // The last case also shows that a successful call leaves an empty error key.
    EXPECT_STREQ(LastError().key, c.key) << c.fault;
    // A trace exactly when something failed.
    EXPECT_EQ(fs::exists(kTrace), *c.key != '\0') << c.fault;
  }
}

TEST_F(SimRfcTest, UnreachableSystemFailsTheLogonAndTracesThePartner) {
  // The same error as an unknown host, although PRD is in the landscape.
  UseLandscape("fail = unreachable\n");
  EXPECT_EQ(OpenPrd(), 0u);
  EXPECT_STREQ(LastError().message, "partner 'sapprd:sapgw00' not reached");
  // The trace's ERROR line carries the same message.
  EXPECT_NE(Trace().find("ERROR       partner 'sapprd:sapgw00' not reached"), std::string::npos);
}

TEST_F(SimRfcTest, AbortCallsTheErrorHandlerFromInsideTheOperation) {
  const struct {
    const char* operation;
    std::function<bool()> fails;  // runs up to the operation; true when it failed
  } cases[] = {
      {"RfcOpen", [] { return OpenPrd() == 0; }},
      {"RfcOpenEx",
       [] {
         return RfcOpenEx("CLIENT=100 USER=MONITOR PASSWD=secret ASHOST=sapprd SYSNR=00",
                          nullptr) == 0;
       }},
      {"RfcCall", [] { return RfcCall(OpenPrd(), "RFC_SYSTEM_INFO", nullptr, nullptr) != RFC_OK; }},
      {"RfcReceive", [] { return QueryStatistics(OpenPrd()).receive != RFC_OK; }},
      {"RfcInstallStructure",
       [] {
         OpenPrd();
         return InstallRfcsi() == 0;
       }},
      {"ItCreate",
       [] {
         OpenPrd();
         return ItCreate("SHOWSTATLOG", 66, 0, 0) == nullptr;
       }},
      {"ItGetLine",
       [] {
         const RFC_HANDLE handle = OpenPrd();
         ITAB_H monilog = ItCreate("SHOWMONILOG", 66, 0, 0);
         ITAB_H statlog = ItCreate("SHOWSTATLOG", 66, 0, 0);
         QueryStatistics(handle, monilog, statlog, InstallAdaShow());
         return ItFill(statlog) == 2 && ItGetLine(statlog, 1) == nullptr;
       }},
      {"ItDelete",
       [] {
         OpenPrd();
         return ItDelete(ItCreate("SHOWSTATLOG", 66, 0, 0)) != 0;
       }},
  };
  for (const auto& c : cases) {
    SimRfcReset();
    fs::remove(kTrace);
    // "abort" followed by an operation name makes that operation abort; the installed handler is
    // called from inside it.
    UseLandscape(std::string("fail = abort ") + c.operation + "\n");
    InstallHandler();
    EXPECT_TRUE(c.fails()) << c.operation;
    const std::vector<std::string> once = {c.operation};
    EXPECT_EQ(handler_calls.operations, once) << c.operation;
    // The handler sees the error and the trace: its report needs both.
    const std::string message = std::string(c.operation) + " aborted";
    // rfind from position 0 tests for a prefix: the message must start with "<operation> aborted".
    EXPECT_EQ(handler_calls.message_seen.rfind(message, 0), 0u) << handler_calls.message_seen;
    EXPECT_TRUE(handler_calls.trace_seen) << c.operation;
  }
}

TEST_F(SimRfcTest, AbortWithoutHandlerFailsTheOperation) {
  UseLandscape("fail = abort RfcCall\n");
  EXPECT_EQ(RfcCall(OpenPrd(), "RFC_SYSTEM_INFO", nullptr, nullptr), RFC_FAILURE);
  // Without a handler the abort only fails the call, and the message adds the reason after the
  // operation name.
  EXPECT_STREQ(LastError().message, "RfcCall aborted: internal error in the RFC library");
}

TEST_F(SimRfcTest, RefusedTableAndStructureOperations) {
  const struct {
    const char* fault;
    std::function<bool()> refused;     // true when the operation failed
    // Each case gives an object that the refusal must not touch; the ItDelete fault names no
    // table, so its check returns false trivially.
    std::function<bool()> unaffected;  // the same operation on another object
  } cases[] = {
      {"refuse ItCreate SHOWMONILOG", [] { return ItCreate("SHOWMONILOG", 66, 0, 0) == nullptr; },
       [] { return ItCreate("SHOWSTATLOG", 66, 0, 0) == nullptr; }},
      {"refuse ItGetLine SHOWSTATLOG", [] { return QueryStatistics(OpenPrd()).statlog.empty(); },
       [] { return QueryStatistics(OpenPrd()).monilog.empty(); }},
      {"refuse ItDelete", [] { return ItDelete(ItCreate("SHOWSTATLOG", 66, 0, 0)) != 0; },
       [] { return false; }},  // no name: every table
      {"refuse RfcInstallStructure ADA_SHOW", [] { return InstallAdaShow() == 0; },
       [] { return InstallRfcsi() == 0; }},
  };
  for (const auto& c : cases) {
    SimRfcReset();
    UseLandscape(std::string("fail = ") + c.fault + "\n");
    ASSERT_NE(OpenPrd(), 0u);
    // Removed after the logon so the count below sees only the refused operation.
    fs::remove(kTrace);
    EXPECT_TRUE(c.refused()) << c.fault;
    EXPECT_EQ(LastError().key, std::string("RFC_ERROR_RESOURCE")) << c.fault;
    // Exactly one error entry per refusal.
    EXPECT_EQ(Count(Trace(), "**** ERROR "), 1u) << c.fault;
    EXPECT_FALSE(c.unaffected()) << c.fault;
  }
}

TEST_F(SimRfcTest, RefuseFaultsFollowTheMostRecentConnection) {
  UseLandscape("fail = refuse RfcInstallStructure\n");
  // Before any logon the faults of every system apply.
  EXPECT_EQ(InstallRfcsi(), 0u);
  ASSERT_NE(Open({true, "", 0, "r2gate", "sapgw10", "001", "R2MON", "pw2"}), 0u);
  // After logging on to OLD, which has no fault lines, installing succeeds.
  EXPECT_NE(InstallRfcsi(), 0u);
  ASSERT_NE(OpenPrd(), 0u);
  // A new PRD logon makes PRD's fault lines apply again.
  EXPECT_EQ(InstallRfcsi(), 0u);
}

TEST_F(SimRfcTest, ErrorLineReplacesTheTextsOfEveryFault) {
  UseLandscape(
      "error = MY_KEY|MY_STATUS|Database not available|MY_INTSTAT\n"
      "fail = call RFC_SYSTEM_INFO 1\n");
  EXPECT_EQ(RfcCall(OpenPrd(), "RFC_SYSTEM_INFO", nullptr, nullptr), RFC_FAILURE);
  RFC_ERROR_INFO error = LastError();
  EXPECT_STREQ(error.key, "MY_KEY");
  EXPECT_STREQ(error.status, "MY_STATUS");
  EXPECT_STREQ(error.message, "Database not available");
  EXPECT_STREQ(error.intstat, "MY_INTSTAT");
  // A wrong password is also a fault of PRD and gets the same replaced key.
  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "MONITOR", "wrong"}), 0u);
  EXPECT_STREQ(LastError().key, "MY_KEY");
  // Both failures trace the replaced message.
  EXPECT_EQ(Count(Trace(), "======> Database not available\n"), 2u);
}

TEST_F(SimRfcTest, TraceIsWrittenOnlyOnFailure) {
  UseLandscape();
  const RFC_HANDLE handle = OpenPrd();
  ASSERT_EQ(QuerySystemInfo(handle, InstallRfcsi()).receive, RFC_OK);
  ASSERT_EQ(QueryStatistics(handle).receive, RFC_OK);
  RfcClose(handle);
  EXPECT_FALSE(fs::exists(kTrace));

  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "MONITOR", "wrong"}), 0u);
  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "MONITOR", "wrong"}), 0u);
  // The second failure appends a second header to the same file instead of replacing it.
  EXPECT_EQ(Count(Trace(), "**** ERROR file opened at "), 2u);  // appended
}

TEST_F(SimRfcTest, TraceOffWritesNoTraceForThatSystem) {
  // "trace = off" stops the traces of PRD only.
  UseLandscape("trace = off\nfail = receive RFC_SYSTEM_INFO 1\n");
  EXPECT_EQ(QuerySystemInfo(OpenPrd(), InstallRfcsi()).receive, RFC_FAILURE);
  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "MONITOR", "wrong"}), 0u);
  EXPECT_FALSE(fs::exists(kTrace));
  // A partner that no system answers for is still traced.
  EXPECT_EQ(Open({false, "saplost", 0, "", "", "100", "MONITOR", "secret"}), 0u);
  // saplost is in no landscape, so its failure falls under no system's setting and is traced.
  EXPECT_TRUE(fs::exists(kTrace));
}

TEST_F(SimRfcTest, TraceLayoutOfAPartnerNotReached) {
  // No landscape is written, so no system answers; the password must not appear in the trace.
  EXPECT_EQ(Open({false, "saplost", 5, "", "", "100", "MONITOR", "TopSecret9"}), 0u);
  const std::vector<std::string> lines = Lines(Trace());
  ASSERT_GE(lines.size(), 6u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\*\*\*\* ERROR file opened at \d{8} \d{6})"
                                                    R"( UTC, SAP-REL 700,0,0 RFC-VER 3 simrfc)")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(T:\d{4} ======> .*)"))) << lines[1];
  // "T:" and four digits, a blank and "======> " put the message at column 16 (index 15).
  EXPECT_EQ(lines[1].substr(15), "partner 'saplost:sapgw05' not reached");  // column 16
  EXPECT_EQ(lines[2], "LOCATION    CPIC (TCP/IP) on local host");
  EXPECT_EQ(lines[3].substr(0, 12), "ERROR       ");
  // "ERROR" padded to 12 columns.
  EXPECT_EQ(lines[3].substr(12), "partner 'saplost:sapgw05' not reached");  // column 13
  EXPECT_EQ(lines[4], "");
  EXPECT_TRUE(
      std::regex_match(lines[5], std::regex(R"(TIME        \w{3} \w{3} \d\d [\d:]{8} \d{4})")))
      << lines[5];
}

TEST_F(SimRfcTest, PasswordsNeverAppearInTraceOrLastError) {
  UseLandscape();
  EXPECT_EQ(Open({false, "sapprd", 0, "", "", "100", "MONITOR", "TopSecret9"}), 0u);
  // Copied now, because the later calls replace the last error.
  const std::string first = LastError().message;
  EXPECT_EQ(RfcOpenEx("CLIENT=100 USER=MONITOR PASSWD=TopSecret9 ASHOST=sapprd SYSNR=00", nullptr),
            0u);
  EXPECT_EQ(RfcOpenEx("CLIENT=100 USER=MONITOR PASSWD=TopSecret9 DEST=NONE", nullptr), 0u);
  const RFC_ERROR_INFO last = LastError();
  for (const std::string& text : {Trace(), first, std::string(last.key), std::string(last.status),
                                  std::string(last.message), std::string(last.intstat)}) {
    EXPECT_EQ(text.find("TopSecret9"), std::string::npos) << text;
    // "secret" is PRD's real password in the landscape; the search is case-sensitive, so
    // "TopSecret9" does not match it.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  }
}

TEST_F(SimRfcTest, LatencyDelaysLogonAndRemoteCalls) {
  // 40 ms are added to PRD's logon and to each of its remote steps.
  UseLandscape("latency_ms = 40\n");
  using Clock = std::chrono::steady_clock;
  // steady_clock cannot jump with clock changes, so the differences are true elapsed time; only
  // lower bounds are checked.
  const auto start = Clock::now();
  const RFC_HANDLE handle = OpenPrd();
  const auto logged_on = Clock::now();
  ASSERT_EQ(QuerySystemInfo(handle, InstallRfcsi()).receive, RFC_OK);
  const auto answered = Clock::now();
  EXPECT_GE(logged_on - start, std::chrono::milliseconds(40));
  // The call and the receive of RFC_SYSTEM_INFO together take at least the one latency.
  EXPECT_GE(answered - logged_on, std::chrono::milliseconds(40));
}

}  // namespace
