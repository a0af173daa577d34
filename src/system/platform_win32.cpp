#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>

#include "system/platform.h"

namespace vendralith {

std::string LocalPath(const std::string& windowsPath) { return windowsPath; }

std::optional<std::string> ReadLocalFile(const std::string& local, std::size_t most) {
  std::FILE* file = std::fopen(local.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  // A file's size as it was opened: read in one piece into its place, with
  // room for a byte more, which tells a file that grew since. Growing piece
  // by piece would copy it, and each page a scan touches costs it.
  std::size_t expected = 4096;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size >= 0) expected = static_cast<std::size_t>(size) + 1;
    std::rewind(file);
  }
  if (most != std::string::npos) expected = std::min(expected, most + 1);
  bool ended = false;  // by the end of the file or an error: a short read
  while (!ended && bytes.size() <= most) {
    const std::size_t at = bytes.size();
    bytes.resize(at + expected);
    const std::size_t got = std::fread(bytes.data() + at, 1, expected, file);
    bytes.resize(at + got);
    ended = got < expected;
    expected = 4096;
  }
  const bool failed = std::ferror(file) != 0 || bytes.size() > most;
  (void)std::fclose(file);  // read-only: closing cannot lose data
  if (failed) return std::nullopt;
  return bytes;
}

bool RenameOver(const std::string& fromLocal, const std::string& toLocal) {
  return MoveFileExA(fromLocal.c_str(), toLocal.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::FILE* CreateNewFile(const std::string& local) {
  const int file = _open(local.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE);
  if (file < 0) return nullptr;
  std::FILE* stream = _fdopen(file, "wb");
  if (stream == nullptr) (void)_close(file);
  return stream;
}

namespace {

bool AppendWhole(const std::string& local, const std::string& bytes) {
  const HANDLE file =
      CreateFileA(local.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A byte far past any log, locked as the writers' turn: Windows appends
  // through FILE_APPEND_DATA as one step, but Wine does not. Where the lock
  // is refused the write goes ahead.
  OVERLAPPED turn{};
  turn.OffsetHigh = 0x7fffffff;
  const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn) != 0;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
      written == bytes.size();
  if (locked) UnlockFileEx(file, 0, 1, 0, &turn);
  return CloseHandle(file) != 0 && ok;
}

}  // namespace

bool AppendAtOnce(const std::string& local, std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return AppendWhole(local, text);
}

bool AppendBytesAtOnce(const std::string& local, std::string_view bytes) {
  return AppendWhole(local, std::string(bytes));
}

unsigned long CurrentProcessId() { return GetCurrentProcessId(); }

bool StdinIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void SetStdinEcho(bool on) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode) == 0) return;
  SetConsoleMode(input,
                 on ? (mode | ENABLE_ECHO_INPUT) : (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)));
}

}  // namespace vendralith
