/*
 * Implements the RFC session on the classic RFC library: logon, the system-info call, the log
 * statistics call and closing. Each call sends with RfcCall and, on success, collects its results
 * with RfcReceive; a failing status comes back in the CallAnswer together with any exception name.
 * The RFCSI and ADA_SHOW record types are installed before the calls that need them. The two
 * tables that AskLogStatistics creates stay with the session until ReleaseLogStatistics deletes
 * them.
 */
#include "rfc/classic_session.h"

#include <algorithm>
#include <cstring>

#include "rfc/connection.h"
#include "rfc/error_report.h"
#include "rfc/rfc_functions.h"
#include "rfc/trace_scan.h"

namespace vendralith {

namespace {

// Installed once per process.
RFC_TYPEHANDLE rfcsiType = 0;
// Zero means not yet installed; once a handle is set, the install functions return at once.
RFC_TYPEHANDLE adaShowType = 0;

void InstallRfcsi() {
  if (rfcsiType != 0) return;
  // One character element per kRfcsiFields entry, in order, so the record's bytes follow the same
  // order that AskSystemInfo walks with its running offset.
  std::array<RFC_TYPE_ELEMENT, kRfcsiFields.size()> elements{};
  for (std::size_t i = 0; i < kRfcsiFields.size(); ++i) {
    elements[i] = {const_cast<char*>(kRfcsiFields[i].name), TYPC, kRfcsiFields[i].length, 0, 0};
  }
  if (Rfc().RfcInstallStructure("RFCSI", elements.data(), static_cast<unsigned>(elements.size()),
                                &rfcsiType) != 0) {
    ReportRfcError("RfcInstallStructure");
  }
}

void InstallAdaShow() {
  if (adaShowType != 0) return;
  // R1 and R2 take the label and value widths, so each table line is a label followed by its
  // value.
  RFC_TYPE_ELEMENT elements[2] = {
      {const_cast<char*>("R1"), TYPC, kStatisticsLabelLength, 0, 0},
      {const_cast<char*>("R2"), TYPC, kStatisticsValueLength, 0, 0},
  };
  if (Rfc().RfcInstallStructure("ADA_SHOW", elements, 2, &adaShowType) != 0) {
    ReportRfcError("RfcInstallStructure");
  }
}

// The bytes of a character field up to a NUL.
std::string UpToNul(const char* start, unsigned length) {
  // Unlike the statistics fields, trailing blanks are kept here.
  return std::string(start,
                     static_cast<std::size_t>(std::find(start, start + length, '\0') - start));
}

RFC_PARAMETER Parameter(const char* name, unsigned type, unsigned length, void* address) {
  return {const_cast<char*>(name), static_cast<unsigned>(std::strlen(name)), type, length, address};
}

// RfcReceive's exception name goes with the statuses that raise one.
std::string ExceptionName(RFC_RC status, const char* exception) {
  // Any other status, or a null pointer, gives "".
  const bool raised = status == RFC_EXCEPTION || status == RFC_SYS_EXCEPTION;
  return raised && exception != nullptr ? std::string(exception) : std::string();
}

class ClassicSession final : public RfcSession {
 public:
  explicit ClassicSession(std::string description) : description_(std::move(description)) {}

  LogonOutcome LogOn(const SystemEntry& entry, const std::string& parameterString, bool consoleMode,
                     const CallLog& callLog) override {
    callLog_ = &callLog;
    RFC_ENV environment{ReportRfcErrorHandler, nullptr};
    // From here on, library errors go to ReportRfcErrorHandler, whose report ends through
    // EndProcess.
    Rfc().RfcEnvironment(&environment);
    callLog.Write(0, "RfcEnvironment called", "");
    const OpenedConnection opened = OpenConnection(entry, parameterString, consoleMode, callLog);
    connection_ = opened.handle;
    // The trace is scanned only when a logon was tried and failed and the call log was requested;
    // the note's first three characters are dropped, and a shorter note leaves "".
    if (connection_ == 0 && opened.notTried.empty() && callLog.Requested()) {
      // The reason goes to the log only: 1011 stays as it is.
      const std::string note = ScanTraceFile();
      callLog.Write(0, "logon failed", note.substr(std::min<std::size_t>(3, note.size())));
    }
    // A failure on this machine is named as such: no logon was tried.
    return {connection_ != 0, opened.notTried, opened.refused, opened.reason, ""};
  }

  CallAnswer AskSystemInfo(RfcsiRecord& rfcsi) override {
    InstallRfcsi();
    // Each one-element zero array serves as an empty, terminated list.
    RFC_PARAMETER noParameters[1] = {};
    RFC_TABLE noTables[1] = {};
    CallAnswer answer;
    answer.status = Rfc().RfcCall(connection_, "RFC_SYSTEM_INFO", noParameters, noTables);
    Log("RfcCall called");
    // Zero-filled, so any field the answer leaves alone reads as empty.
    char image[kRfcsiLength] = {};
    if (answer.Ok()) {
      std::int32_t currentResources = 0, maximalResources = 0, recommendedDelay = 0;
      char dialogUserType = ' ', loginComplete = ' ';
      // The list ends with an empty entry, and RFCSI_EXPORT lands in image under the installed
      // record type.
      RFC_PARAMETER importing[] = {
          Parameter("CURRENT_RESOURCES", TYPINT, 4, &currentResources),
          Parameter("DIALOG_USER_TYPE", TYPC, 1, &dialogUserType),
          Parameter("MAXIMAL_RESOURCES", TYPINT, 4, &maximalResources),
          Parameter("RECOMMENDED_DELAY", TYPINT, 4, &recommendedDelay),
          Parameter("RFCSI_EXPORT", rfcsiType, kRfcsiLength, image),
          Parameter("RFC_LOGIN_COMPLETE", TYPC, 1, &loginComplete),
          {},
      };
      char* exception = nullptr;
      answer.status = Rfc().RfcReceive(connection_, importing, noTables, &exception);
      Log("RfcReceive called");
      answer.exceptionName = ExceptionName(answer.status, exception);
    }
    if (!answer.Ok()) return answer;
    unsigned offset = 0;
    // Fields lie back to back: with lengths 3 and 8, the first is read at offset 0 and the second
    // at 3.
    for (const RfcsiField& field : kRfcsiFields) {
      rfcsi[field.name] = UpToNul(image + offset, field.length);
      offset += field.length;
    }
    return answer;
  }

  CallAnswer AskLogStatistics(std::vector<StatisticsFields>& rows) override {
    // Both tables are created on each call and passed to it, but only SHOWSTATLOG is read below.
    monitorTable_ = CreateTable("SHOWMONILOG", "ItCreate SHOWMONILOG");
    statisticsTable_ = CreateTable("SHOWSTATLOG", "ItCreate SHOWSTATLOG");
    InstallAdaShow();

    RFC_PARAMETER noParameters[1] = {};
    RFC_TABLE tables[3] = {};
    tables[0] = {const_cast<char*>("SHOWMONILOG"), 11, adaShowType, 0, monitorTable_, 0, 0};
    tables[1] = {const_cast<char*>("SHOWSTATLOG"), 11, adaShowType, 0, statisticsTable_, 0, 0};
    CallAnswer answer;
    answer.status = Rfc().RfcCall(connection_, "ADA_LOG_STATISTICS", noParameters, tables);
    Log("RfcCall called");
    if (answer.Ok()) {
      char* exception = nullptr;
      answer.status = Rfc().RfcReceive(connection_, noParameters, tables, &exception);
      Log("RfcReceive called");
      answer.exceptionName = ExceptionName(answer.status, exception);
    }
    if (!answer.Ok()) return answer;
    // The line count is read again before every line.
    for (unsigned line = 1; line <= Rfc().ItFill(statisticsTable_); ++line) {
      const void* address = Rfc().ItGetLine(statisticsTable_, line);
      if (address == nullptr) ReportRfcError("ItGetLine SHOWSTATLOG");
      const char* text = static_cast<const char*>(address);
      // Each field is copied at its full width, blanks and NULs included; RowFromFields trims them
      // later.
      rows.push_back({std::string(text, kStatisticsLabelLength),
                      std::string(text + kStatisticsLabelLength, kStatisticsValueLength)});
    }
    return answer;
  }

  void ReleaseLogStatistics() override {
    if (Rfc().ItDelete(monitorTable_) != 0) ReportRfcError("ItDelete SHOWMONILOG");
    if (Rfc().ItDelete(statisticsTable_) != 0) ReportRfcError("ItDelete SHOWSTATLOG");
    monitorTable_ = statisticsTable_ = nullptr;
  }

  std::string FailureNote() override { return ScanTraceFile(); }

  void Close() override {
    if (connection_ != 0) Rfc().RfcClose(connection_);
    // Resetting to 0 makes a second Close do nothing.
    connection_ = 0;
  }

  std::int32_t ConnectionNumber() const override { return static_cast<std::int32_t>(connection_); }

  bool TakesAnsiTexts() const override { return true; }

  std::string LibraryDescription() const override { return description_; }

 private:
  static ITAB_H CreateTable(const char* name, const char* failure) {
    // The line width is the label plus the value, the size of one ADA_SHOW record.
    ITAB_H table = Rfc().ItCreate(name, kStatisticsLabelLength + kStatisticsValueLength, 0, 0);
    if (table == nullptr) ReportRfcError(failure);
    return table;
  }

  void Log(const char* step) const {
    // Nothing is written before LogOn sets callLog_.
    if (callLog_ != nullptr) callLog_->Write(static_cast<std::int32_t>(connection_), step, "");
  }

  std::string description_;
  const CallLog* callLog_ = nullptr;
  RFC_HANDLE connection_ = 0;
  ITAB_H monitorTable_ = nullptr;
  ITAB_H statisticsTable_ = nullptr;
};

}  // namespace

std::unique_ptr<RfcSession> MakeClassicSession(std::string description) {
  return std::make_unique<ClassicSession>(std::move(description));
}

}  // namespace vendralith
