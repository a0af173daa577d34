// The result document that the monitoring host reads on standard output.
#ifndef VENDRALITH_OUTPUT_RESULT_DOCUMENT_H
#define VENDRALITH_OUTPUT_RESULT_DOCUMENT_H

#include <string>
#include <string_view>

#include "output/channel_limits.h"
#include "output/script_v2_document.h"

namespace vendralith {

// The document dialect. Tamvelo and Marsoke write the same XML as ExeXml;
// Quorrane and Pindrel are line forms; ScriptV2 is the JSON document of the
// monitoring host's Script v2 sensor.
enum class OutputMode { ExeXml, Tamvelo, Marsoke, Quorrane, Pindrel, ScriptV2 };

// The document's text, written in phases by the run drivers and printed by
// them between the phases. In the XML dialects every text that comes from
// outside (names, values, units, messages) is escaped; fixed pieces are not.
// The Script v2 document is one JSON object on one line, whose status
// depends on every channel: its phases keep the text and the channels as
// data and print nothing (their text is empty) until CloseDocument writes the
// whole document, or MakeErrorDocument its error document.
class ResultDocument {
 public:
  // parameterString is the upper-cased parameter text that "CH=" is searched in.
  ResultDocument(OutputMode mode, std::string parameterString);

  void OpenDocument();
  void OpenText();
  // Appends caller text inside the text element.
  void AppendText(std::string_view text);
  void CloseText();
  void CloseDocument();
  void WriteChannel(std::string_view name, std::string_view value, std::string_view unit);
  // A channel of hours with one decimal: in the XML dialects with the unit
  // of hours and its limits, in the line dialects with the unit "h". With
  // warning, the host is to warn whatever the value (the XML dialects' flag,
  // Script v2's status; the line dialects have none, the document's text
  // says why).
  void WriteHoursChannel(std::string_view name, std::string_view value, HourLimits limits,
                         bool warning = false);
  // Replaces the whole document with the error document (the same bytes in
  // every dialect but Script v2, whose error document is JSON).
  void MakeErrorDocument(std::string_view message);
  // Appends the error flag and message to an XML document whose opening was
  // already printed, so that the host still receives one well-formed answer.
  void AppendErrorToOpenDocument(std::string_view message);

  // Empties the text to print. The Script v2 document keeps its data: the
  // next CloseDocument writes every channel written since OpenDocument.
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  // The text as the multi-system run prints its opening and its end, each on
  // lines of its own: followed by a line end; the Script v2 document, whose
  // parts before the end are empty and whose end is one line with its line
  // end, as it stands.
  std::string TextOnLines() const;
  bool IsXml() const;
  // Whether the document is written in UTF-8: the XML and JSON documents.
  bool WritesUtf8() const;

  // In a multi-system run's document every channel is the item of one
  // system, named by the system: the Script v2 document numbers its channels
  // by their names then, and describes them by the item.
  void SetSystemItem(std::string item) { script_.item = std::move(item); }

  // The parameters can change once, when a multi-system run adopts the
  // sensor's own parameters from the listing.
  void SetParameterString(std::string parameterString) {
    parameterString_ = std::move(parameterString);
  }
  // The limits that every per-cent channel of the XML dialects carries from
  // here on; none given, none written.
  void SetChannelLimits(ChannelLimits limits) {
    limits_ = limits;
    script_.limits = limits;
  }

 private:
  std::string Outside(std::string_view text) const;

  OutputMode mode_;
  ScriptV2Content script_;  // the Script v2 document's text and channels
  std::string parameterString_;
  ChannelLimits limits_;
  std::string text_;
  int channelCounter_ = 0;  // counts every WriteChannel call of the process
};

// Text for the XML document, in UTF-8: text that is UTF-8 as it stands, any
// other text read in the ANSI code page (AnsiToUtf8). Then "&", "<" and ">"
// replaced by their XML entities, and the characters that XML does not allow
// (control characters below a blank but tab, line feed and carriage return,
// U+FFFE and U+FFFF) replaced by "?".
std::string EscapeXml(std::string_view text);

// The Quorrane channel key: separators and the first dot replaced by "_".
std::string ChannelKey(std::string_view name);

// How the line dialects show a unit: "" as "#", "PerCent" as "%".
std::string UnitDisplay(std::string_view unit);

// The channel number that "CH=" selects in the parameters; 0 selects none.
int SelectedChannel(std::string_view parameterString);

}  // namespace vendralith

#endif
