/*
 * Builds the result document's text for one output dialect in phases. OpenDocument resets text_,
 * and the text and channel calls after it append to text_, which the caller prints and may empty
 * with Clear between phases. The XML dialects write escaped elements and Quorrane and Pindrel
 * write lines. Script v2 instead collects its message and channels in script_, and CloseDocument
 * hands them to ScriptV2Document in one step. channelCounter_ is shared by the channel writers: it
 * caps Quorrane at ten channels and picks the channel that Pindrel's "CH=" selects.
 */
#include "output/result_document.h"

#include "output/decimal_text.h"
#include "system/code_page.h"
#include "system/utf8_text.h"

namespace vendralith {

namespace {

// U+FFFE or U+FFFF, in UTF-8, at text[at].
bool IsNonCharacter(std::string_view text, std::size_t at) {
  // The two three-byte sequences are the UTF-8 forms of U+FFFE and U+FFFF; near the end of the
  // text substr yields fewer bytes and no match.
  return text.substr(at, 3) == "\xEF\xBF\xBE" || text.substr(at, 3) == "\xEF\xBF\xBF";
}

// The limit elements of a per-cent channel: none when no limit is given.
std::string LimitElements(const ChannelLimits& limits) {
  // With no limit given, nothing is written, not even LimitMode; otherwise only the nonzero levels
  // follow, e.g. maxWarning 80 and maxError 0 give LimitMode and LimitMaxWarning 80 only.
  if (limits.maxWarning == 0 && limits.maxError == 0) return "";
  std::string elements = "\n<LimitMode>1</LimitMode>";
  if (limits.maxWarning != 0) {
    elements += "\n<LimitMaxWarning>" + std::to_string(limits.maxWarning) + "</LimitMaxWarning>";
  }
  if (limits.maxError != 0) {
    elements += "\n<LimitMaxError>" + std::to_string(limits.maxError) + "</LimitMaxError>";
  }
  return elements;
}

}  // namespace

ResultDocument::ResultDocument(OutputMode mode, std::string parameterString)
    : mode_(mode), parameterString_(std::move(parameterString)) {}

bool ResultDocument::IsXml() const {
  return mode_ == OutputMode::ExeXml || mode_ == OutputMode::Tamvelo ||
         mode_ == OutputMode::Marsoke;
}

bool ResultDocument::WritesUtf8() const { return IsXml() || mode_ == OutputMode::ScriptV2; }

std::string ResultDocument::TextOnLines() const {
  // Script v2's text is empty before CloseDocument and one line with its line end after it, so
  // only the other dialects get a line end added.
  return mode_ == OutputMode::ScriptV2 ? text_ : text_ + "\n";
}

std::string ResultDocument::Outside(std::string_view text) const {
  return IsXml() ? EscapeXml(text) : std::string(text);
}

void ResultDocument::OpenDocument() {
  // Dropping the Script v2 message and channels here means a document holds only what is written
  // after this call.
  text_ = IsXml() ? "\n<Prtg>\n" : "";
  script_.message.clear();
  script_.channels.clear();
}

void ResultDocument::OpenText() {
  if (mode_ == OutputMode::ScriptV2) {
    // Only the text appended after the last OpenText becomes the Script v2 message.
    script_.message.clear();
  } else {
    text_ += IsXml() ? "\n<Text>" : "\n# ";
  }
}

void ResultDocument::AppendText(std::string_view text) {
  if (mode_ == OutputMode::ScriptV2) {
    script_.message += text;
  } else {
    text_ += Outside(text);
  }
}

void ResultDocument::CloseText() {
  if (IsXml()) {
    text_ += "</Text>\n";
  } else if (mode_ == OutputMode::Pindrel && parameterString_.find("CH=") != std::string::npos) {
    // One selected value is the whole answer: the text part goes.
    text_.clear();
  }
}

void ResultDocument::CloseDocument() {
  if (mode_ == OutputMode::ScriptV2) {
    text_ = ScriptV2Document(script_);
  } else {
    text_ += IsXml() ? "\n</Prtg>\n" : "\n";
  }
}

void ResultDocument::WriteChannel(std::string_view name, std::string_view value,
                                  std::string_view unit) {
  // Counted before any dialect's check, so every call takes a number: Pindrel's "CH=2" picks the
  // second channel written, and Quorrane's eleventh and later calls write nothing.
  ++channelCounter_;
  switch (mode_) {
    case OutputMode::ScriptV2:
      script_.channels.push_back(ScriptChannel{});
      script_.channels.back().name = name;
      script_.channels.back().value = value;
      script_.channels.back().unit = unit;
      return;
    case OutputMode::Quorrane: {
      if (channelCounter_ > 10) return;  // the dialect carries at most ten channels
      const std::string key = ChannelKey(name);
      // E.g. name "Log Usage" with unit "PerCent" gives "Message.Log_Usage: Log Usage (%)", then
      // "Statistic.Log_Usage: " and the value.
      text_ += "\n\nMessage." + key + ": " + std::string(name) + " (" + UnitDisplay(unit) + ")";
      text_ += "\nStatistic." + key + ": " + std::string(value);
      return;
    }
    case OutputMode::Pindrel:
      if (parameterString_.find("CH=") != std::string::npos) {
        // Only the selected channel's value is appended, bare, with no name or line end; every
        // other channel adds nothing.
        if (SelectedChannel(parameterString_) == channelCounter_) text_ += value;
      } else {
        text_ += "\n> " + std::string(name) + ": " + std::string(value) + " " + UnitDisplay(unit);
      }
      return;
    case OutputMode::ExeXml:
    case OutputMode::Tamvelo:
    case OutputMode::Marsoke:
      text_ += "\n<Result><Channel>" + EscapeXml(name) + "</Channel>";
      if (!unit.empty()) {
        text_ += "\n<Unit>Custom</Unit>\n<CustomUnit>" + EscapeXml(unit) + "</CustomUnit>";
      }
      // Limits go only to channels whose unit is "PerCent", between the unit and the value.
      if (unit == "PerCent") text_ += LimitElements(limits_);
      text_ += "\n<Value>" + EscapeXml(value) + "</Value></Result>\n";
      return;
  }
}

void ResultDocument::WriteHoursChannel(std::string_view name, std::string_view value,
                                       HourLimits limits, bool warning) {
  if (mode_ == OutputMode::ScriptV2) {
    ++channelCounter_;
    ScriptChannel channel;
    channel.name = name;
    channel.value = value;
    channel.hours = true;
    channel.hourLimits = limits;
    channel.warning = warning;
    script_.channels.push_back(std::move(channel));
    return;
  }
  if (!IsXml()) {
    // The line dialects write it as an ordinary channel with unit "h"; WriteChannel counts it, so
    // the counter is not raised here.
    WriteChannel(name, value, "h");
    return;
  }
  ++channelCounter_;
  text_ += "\n<Result><Channel>" + EscapeXml(name) + "</Channel>";
  text_ += "\n<Unit>TimeHours</Unit>\n<Float>1</Float>";
  // Where PRTG's EXE/XML format lists it: after the value's form, before the limits.
  if (warning) text_ += "\n<Warning>1</Warning>";
  // Unlike the per-cent limits, both hour limits are always written, the defaults 24 and 4 when
  // the caller gives none.
  text_ += "\n<LimitMode>1</LimitMode>";
  text_ += "\n<LimitMinWarning>" + std::to_string(limits.minWarning) + "</LimitMinWarning>";
  text_ += "\n<LimitMinError>" + std::to_string(limits.minError) + "</LimitMinError>";
  text_ += "\n<Value>" + EscapeXml(value) + "</Value></Result>\n";
}

void ResultDocument::MakeErrorDocument(std::string_view message) {
  if (mode_ == OutputMode::ScriptV2) {
    text_ = ScriptV2ErrorDocument(message);
    return;
  }
  // Every dialect but Script v2 gets this XML error document, which replaces whatever text_ held.
  text_ = "<Prtg>\n<Error>1</Error>\n<Text>" + EscapeXml(message) + "</Text>\n</Prtg>\n";
}

void ResultDocument::AppendErrorToOpenDocument(std::string_view message) {
  // Nothing of a Script v2 document is printed before its end.
  if (mode_ == OutputMode::ScriptV2) {
    MakeErrorDocument(message);
    return;
  }
  // The closing </Prtg> is written here too, so the document is complete after this call.
  text_ += "\n<Error>1</Error>\n<Text>" + EscapeXml(message) + "</Text>\n</Prtg>\n";
}

std::string EscapeXml(std::string_view text) {
  // The document declares no encoding, so the host reads it as UTF-8.
  std::string converted;
  std::string_view utf8 = text;
  // Text that is not valid UTF-8 is read in the ANSI code page and converted, so the loop below
  // always sees UTF-8.
  if (!IsUtf8(text)) {
    converted = AnsiToUtf8(text);
    utf8 = converted;
  }
  std::string escaped;
  escaped.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const char c = utf8[at];
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        // XML allows no other control characters and neither U+FFFE nor
        // U+FFFF: one from a damaged file would make the whole document
        // unreadable for the monitoring host.
        if (IsNonCharacter(utf8, at)) {
          escaped += '?';
          // Together with the loop's ++at this passes all three bytes, so one "?" stands for the
          // whole character.
          at += 2;
        } else {
          // E.g. byte 0x1B becomes "?"; tab, line feed, carriage return and every byte from 0x20
          // up, multi-byte UTF-8 included, pass unchanged.
          escaped +=
              static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : c;
        }
    }
  }
  return escaped;
}

std::string ChannelKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (std::string_view(" /\\[]*():-").find(c) != std::string_view::npos) c = '_';
  }
  // Only the first dot: "a.b.c" becomes "a_b.c".
  if (const auto dot = key.find('.'); dot != std::string::npos) key[dot] = '_';
  return key;
}

std::string UnitDisplay(std::string_view unit) {
  if (unit.empty()) return "#";
  if (unit == "PerCent") return "%";
  if (unit == "TimeResponse") return "mSec";
  return std::string(unit);
}

int SelectedChannel(std::string_view parameterString) {
  const auto at = parameterString.find("CH=");
  if (at == std::string_view::npos) return 0;
  // At most three characters after "CH=", cut at a comma: "CH=12,X" reads "12" and "CH=1234" reads
  // "123".
  std::string_view digits = parameterString.substr(at + 3, 3);
  digits = digits.substr(0, digits.find(','));
  return static_cast<int>(ParseDecimal(digits));
}

}  // namespace vendralith
