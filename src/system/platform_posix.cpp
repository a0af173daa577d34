/*
 * Carries out the platform calls with POSIX system calls: Windows paths are mapped under a drive
 * root, files are read, created exclusively and appended to through descriptors opened with
 * O_CLOEXEC, and the echo of standard input is switched through termios. No state is kept between
 * calls; the drive root is read from the environment each time a drive path is mapped.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "system/platform.h"

namespace vendralith {

namespace {

// An unset or empty VENDRALITH_DRIVE_ROOT gives /mnt.
std::string DriveRoot() {
  const char* root = std::getenv("VENDRALITH_DRIVE_ROOT");
  return root != nullptr && *root != '\0' ? root : "/mnt";
}

}  // namespace

std::string LocalPath(const std::string& windowsPath) {
  std::string path = windowsPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Example: "D:\Data\x" becomes "D:/Data/x", so drive 'd' and rest "/Data/x" give
  // "/mnt/d/Data/x"; "D:x" has a slash put in and gives "/mnt/d/x".
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    const std::string rest = path.substr(2);
    const char* separator = !rest.empty() && rest[0] == '/' ? "" : "/";
    return DriveRoot() + "/" + drive + separator + rest;
  }
  // Tested on the unconverted string; path already has slashes, so "\x" gives "/mnt/c/x".
  if (!windowsPath.empty() && windowsPath[0] == '\\') return DriveRoot() + "/c" + path;
  return path;
}

std::optional<std::string> ReadLocalFile(const std::string& local, std::size_t most) {
  const int file = open(local.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  struct stat status {};
  // A byte more than its size tells a file that grew since it was opened.
  std::size_t piece = fstat(file, &status) == 0 && status.st_size >= 0
                          ? static_cast<std::size_t>(status.st_size) + 1
                          : 4096;
  // The check keeps npos + 1 from wrapping to zero.
  if (most != std::string::npos) piece = std::min(piece, most + 1);
  std::string bytes;
  bool ended = false;  // by a read short of the piece: the end of the file
  bool failed = false;
  // Only the first read uses the sized piece. Example: a 10-byte file is read with piece 11, gets
  // 10 bytes and ends.
  while (!ended && !failed && bytes.size() <= most) {
    const std::size_t at = bytes.size();
    bytes.resize(at + piece);
    const ssize_t got = read(file, bytes.data() + at, piece);
    failed = got < 0;
    bytes.resize(at + (failed ? 0 : static_cast<std::size_t>(got)));
    ended = got < static_cast<ssize_t>(piece);
    piece = 4096;
  }
  (void)close(file);  // read-only: closing cannot lose data
  // Holding more than most bytes means the file is over the limit.
  if (failed || bytes.size() > most) return std::nullopt;
  return bytes;
}

bool RenameOver(const std::string& fromLocal, const std::string& toLocal) {
  return std::rename(fromLocal.c_str(), toLocal.c_str()) == 0;
}

std::FILE* CreateNewFile(const std::string& local) {
  const int file = open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return nullptr;
  std::FILE* stream = fdopen(file, "wb");
  // On success the stream owns the descriptor.
  if (stream == nullptr) (void)close(file);
  return stream;
}

bool AppendAtOnce(const std::string& local, std::string_view bytes) {
  // No line-end change here: both append the bytes as given.
  return AppendBytesAtOnce(local, bytes);
}

bool AppendBytesAtOnce(const std::string& local, std::string_view bytes) {
  const int file = open(local.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) return false;
  // With O_APPEND the move to the end and the write are one step.
  const bool written =
      write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // A short write or a failed close both give false.
  return close(file) == 0 && written;
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(getpid()); }

bool StdinIsTerminal() { return isatty(STDIN_FILENO) != 0; }

void SetStdinEcho(bool on) {
  termios settings{};
  // Without terminal settings, for example when standard input is not a terminal, nothing changes.
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
  if (on) {
    settings.c_lflag |= ECHO;
  } else {
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

}  // namespace vendralith
