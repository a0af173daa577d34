#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "system/state_folder.h"

namespace vendralith {

namespace {

// Where the file's last line end is, plus one: 0 when it has none. Read
// backwards from its end, a piece at a time.
off_t EndOfLastLine(int file, off_t size) {
  std::array<char, 512> piece{};
  off_t end = size;
  while (end > 0) {
    const off_t start = std::max<off_t>(0, end - static_cast<off_t>(piece.size()));
    const ssize_t got = pread(file, piece.data(), static_cast<std::size_t>(end - start), start);
    if (got != end - start) return -1;
    for (ssize_t at = got; at > 0; --at) {
      if (piece[static_cast<std::size_t>(at - 1)] == '\n') return start + at;
    }
    end = start;
  }
  return 0;
}

// Cuts off what follows the last line end; false when it cannot.
bool CutBrokenLine(int file) {
  struct stat status {};
  if (fstat(file, &status) != 0) return false;
  if (status.st_size == 0) return true;
  char last = '\0';
  if (pread(file, &last, 1, status.st_size - 1) != 1) return false;
  if (last == '\n') return true;
  const off_t end = EndOfLastLine(file, status.st_size);
  return end >= 0 && ftruncate(file, end) == 0;
}

}  // namespace

AppendResult AppendLineCuttingBroken(const std::string& local, std::string_view lineWithEnd,
                                     bool endKnownWhole) {
  const int file = open(local.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) return AppendResult::Failed;
  // With O_APPEND the move to the end and the write are one step.
  const bool written = (endKnownWhole || CutBrokenLine(file)) &&
                       write(file, lineWithEnd.data(), lineWithEnd.size()) ==
                           static_cast<ssize_t>(lineWithEnd.size());
  return close(file) == 0 && written ? AppendResult::Appended : AppendResult::Failed;
}

}  // namespace vendralith
