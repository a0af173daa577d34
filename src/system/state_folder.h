// What scans keep between them: a folder of small text files, one per
// subject (a database's trend samples, the refusals of a logon), in the
// program's folder. Byte 0 of the folder's lock file, taken exclusively,
// keeps the scans of one folder apart. A file is read whole and bounded,
// replaced whole (written aside and renamed over) or grown by one line in
// one write: no reader ever sees half of a write of ours, with or without
// the lock. Paths are Windows paths, as everywhere (the platform layer maps
// them); CMake picks state_folder_posix.cpp or state_folder_win32.cpp for
// what differs.
#ifndef VENDRALITH_SYSTEM_STATE_FOLDER_H
#define VENDRALITH_SYSTEM_STATE_FOLDER_H

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/lock_file.h"

namespace vendralith {

// The lock file in each state folder.
inline constexpr const char* kStateLockFile = "Vendralith.Lck";

// How long a scan waits for another's turn at the files.
inline constexpr std::chrono::milliseconds kStateLockWait{2000};

// How long a rename over a file, or the opening of a file to append to, is
// tried again: on Windows a virus scanner or a reader that holds the file
// open makes either fail for a moment.
inline constexpr std::chrono::milliseconds kStateRetryWindow{100};

// Why a step did not happen.
enum class StateProblem {
  None,
  LockBusy,          // another scan held the lock past the wait's bound
  Deadline,          // another scan held the lock until the run's deadline
  FolderUnwritable,  // the folder, its lock file or a new file in it cannot be made
  Unlockable,        // the lock file cannot be locked: a file system without locks
  FileUnwritable,    // the file cannot be written, replaced or removed
  NotLocked,         // a write asked for without the lock
};

// The problem as the call log says it, such as "the folder cannot be written".
std::string_view StateProblemText(StateProblem problem);

// Whether it passes by itself (a lock held for a moment, a deadline), rather
// than keeping every later scan from writing as well.
bool IsMomentary(StateProblem problem);

// The state folder of that name in the current folder, as an absolute path
// where the system tells it, so that scan processes in folders of their own
// reach the same one.
std::string StateFolderPath(std::string_view folderName);

class StateFolder {
 public:
  // Nothing is touched before the first step.
  explicit StateFolder(std::string path);
  ~StateFolder();
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  // Makes the folder where it is missing and takes its lock, waiting while
  // another scan holds it: at most wait, and never past waitsEnd (the run's
  // deadline) when there is one.
  StateProblem Lock(std::optional<std::chrono::steady_clock::time_point> waitsEnd,
                    std::chrono::milliseconds wait = kStateLockWait);
  bool Locked() const { return locked_; }
  // Also when the folder is destroyed, and by the system when the process ends.
  void Unlock();

  // The file's bytes as stored; nothing when it is missing, cannot be read
  // or holds more than most bytes. Whole, with or without the lock. Read
  // under the lock, its end is known to AppendLine.
  std::optional<std::string> Read(std::string_view name, std::size_t most) const;

  // The writes need the lock; without it they write nothing and give the
  // problem of the lock.

  // Writes bytes into a new file beside it and renames that over it.
  StateProblem Replace(std::string_view name, std::string_view bytes);

  // Appends line and a line end in one write (the file made where missing).
  // A last line without its line end (a write broken off) is cut off first,
  // so that the line stands on a line of its own.
  StateProblem AppendLine(std::string_view name, std::string_view line);

  // A missing file is no problem.
  StateProblem Remove(std::string_view name);

  // The Windows path of a file in the folder.
  std::string PathOf(std::string_view name) const;

 private:
  std::string path_;
  std::unique_ptr<LockFile> lockFile_;
  bool locked_ = false;
  StateProblem lockProblem_ = StateProblem::NotLocked;
  // The file last read under the lock, when it ended with a line end: its
  // append need not look at its end again (no other writer comes between).
  mutable std::string readWhole_;
};

// What the platform does for StateFolder::AppendLine, on a local path;
// endKnownWhole: the file is known to end with a line end, or to be empty.
enum class AppendResult { Appended, Busy, Failed };
AppendResult AppendLineCuttingBroken(const std::string& local, std::string_view lineWithEnd,
                                     bool endKnownWhole);

}  // namespace vendralith

#endif
