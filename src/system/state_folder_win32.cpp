#include <windows.h>

#include <algorithm>
#include <array>

#include "system/state_folder.h"

namespace vendralith {

namespace {

bool ReadAt(HANDLE file, std::int64_t offset, char* bytes, DWORD count) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xffffffff);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  return ReadFile(file, bytes, count, &got, &at) != 0 && got == count;
}

// Where the file's last line end is, plus one: 0 when it has none, -1 when
// it cannot be read. Read backwards from its end, a piece at a time.
std::int64_t EndOfLastLine(HANDLE file, std::int64_t size) {
  std::array<char, 512> piece{};
  std::int64_t end = size;
  while (end > 0) {
    const std::int64_t start =
        std::max<std::int64_t>(0, end - static_cast<std::int64_t>(piece.size()));
    const auto count = static_cast<DWORD>(end - start);
    if (!ReadAt(file, start, piece.data(), count)) return -1;
    for (DWORD at = count; at > 0; --at) {
      if (piece[at - 1] == '\n') return start + at;
    }
    end = start;
  }
  return 0;
}

// Cuts off what follows the last line end; false when it cannot.
bool CutBrokenLine(HANDLE file) {
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) == 0) return false;
  if (size.QuadPart == 0) return true;
  char last = '\0';
  if (!ReadAt(file, size.QuadPart - 1, &last, 1)) return false;
  if (last == '\n') return true;
  const std::int64_t end = EndOfLastLine(file, size.QuadPart);
  if (end < 0) return false;
  LARGE_INTEGER at{};
  at.QuadPart = end;
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(file) != 0;
}

}  // namespace

AppendResult AppendLineCuttingBroken(const std::string& local, std::string_view lineWithEnd,
                                     bool endKnownWhole) {
  // Shared as a reader that shares may expect; a program that holds the file
  // without sharing it makes the open fail for a moment.
  const HANDLE file = CreateFileA(local.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? AppendResult::Busy
                                                                             : AppendResult::Failed;
  }
  // Writers take the folder's lock first, so the end found is the end
  // written at; the one WriteFile is the line's one write.
  const LARGE_INTEGER none{};
  DWORD written = 0;
  const bool ok = (endKnownWhole || CutBrokenLine(file)) &&
                  SetFilePointerEx(file, none, nullptr, FILE_END) != 0 &&
                  WriteFile(file, lineWithEnd.data(), static_cast<DWORD>(lineWithEnd.size()),
                            &written, nullptr) != 0 &&
                  written == lineWithEnd.size();
  return CloseHandle(file) != 0 && ok ? AppendResult::Appended : AppendResult::Failed;
}

}  // namespace vendralith
