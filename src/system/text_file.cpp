#include "system/text_file.h"

#include <cerrno>
#include <cstdio>
#include <thread>

#include "system/platform.h"
#include "system/process_end.h"

namespace vendralith {

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t most) {
  return ReadLocalFile(LocalPath(path), most);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return TextModeContent(*bytes);
}

std::string TextModeContent(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1a') break;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

bool ReadTextFileInParts(const std::string& path,
                         const std::function<void(std::string_view part)>& take) {
  std::FILE* file = std::fopen(LocalPath(path).c_str(), "rb");
  if (file == nullptr) return false;
  std::string bytes;
  char buffer[65536];
  bool ended = false;  // by a Ctrl-Z
  std::size_t got = 0;
  while (!ended && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    ended = bytes.find('\x1a') != std::string::npos;
    // A carriage return at the end may be the first half of a line end.
    const bool carry = !ended && bytes.back() == '\r';
    if (carry) bytes.pop_back();
    take(TextModeContent(bytes));
    bytes.assign(carry ? "\r" : "");
  }
  const bool failed = std::ferror(file) != 0;
  (void)std::fclose(file);  // read-only: closing cannot lose data
  if (failed) return false;
  if (!bytes.empty()) take(TextModeContent(bytes));
  return true;
}

namespace {

// Between the tries of a rename: a reader holding the file lets go within
// milliseconds.
constexpr std::chrono::milliseconds kRenameRetryPause{10};

// A new file beside target under a name of this process's own: no other
// scan writes to it, and none that ran before is overwritten.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  constexpr int kTries = 10;
  const std::string own = target + "." + std::to_string(CurrentProcessId());
  for (int attempt = 0; attempt < kTries; ++attempt) {
    temporary = own + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".new";
    if (std::FILE* file = CreateNewFile(temporary)) return file;
  }
  return nullptr;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  return ReplaceFile(path, bytes, std::chrono::milliseconds(0)) == ReplaceResult::Replaced;
}

ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes,
                          std::chrono::milliseconds renameRetry) {
  // A deadline that passes meanwhile ends the process after the rename or the cleanup.
  const HoldProcessEnd hold;
  const std::string target = LocalPath(path);
  std::string temporary;
  std::FILE* file = CreateTemporaryBeside(target, temporary);
  if (file == nullptr) return ReplaceResult::NotCreated;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  bool renamed = written && closed && RenameOver(temporary, target);
  if (written && closed) {
    const auto end = std::chrono::steady_clock::now() + renameRetry;
    while (!renamed && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(kRenameRetryPause);
      renamed = RenameOver(temporary, target);
    }
  }
  if (!renamed) {
    (void)std::remove(temporary.c_str());  // the failure is already reported
    return ReplaceResult::Failed;
  }
  return ReplaceResult::Replaced;
}

void RemoveFile(const std::string& path) { (void)std::remove(LocalPath(path).c_str()); }

bool RemoveFileIfThere(const std::string& path) {
  errno = 0;
  return std::remove(LocalPath(path).c_str()) == 0 || errno == ENOENT;
}

}  // namespace vendralith
