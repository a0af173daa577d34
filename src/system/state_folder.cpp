/*
 * Keeps the files that scans share in one folder, guarded by an exclusive lock on one byte of a
 * lock file that Lock takes and Unlock or the destructor gives back. Lock must come first: each
 * write checks locked_ and, without it, returns lockProblem_, which is the outcome of the last
 * Lock, or NotLocked after Unlock. Reads need no lock, but a read under it records a file known to
 * end whole, and the next AppendLine uses that record to skip checking the file's end.
 */
#include "system/state_folder.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "system/folders.h"
#include "system/platform.h"
#include "system/process_end.h"
#include "system/text_file.h"

namespace vendralith {

namespace {

// Lock and Unlock both name this byte, so they must agree.
constexpr std::uint32_t kFolderByte = 0;

// Between the tries of a step that found the file held.
constexpr std::chrono::milliseconds kRetryPause{10};

}  // namespace

std::string_view StateProblemText(StateProblem problem) {
  switch (problem) {
    case StateProblem::None:
      return "";
    case StateProblem::LockBusy:
      return "another scan held the lock too long";
    case StateProblem::Deadline:
      return "another scan held the lock until the run's deadline";
    case StateProblem::FolderUnwritable:
      return "the folder cannot be written";
    case StateProblem::Unlockable:
      return "the lock file cannot be locked";
    case StateProblem::FileUnwritable:
      return "the file cannot be written";
    case StateProblem::NotLocked:
      return "the lock was not taken";
  }
  return "";
}

bool IsMomentary(StateProblem problem) {
  return problem == StateProblem::LockBusy || problem == StateProblem::Deadline;
}

std::string StateFolderPath(std::string_view folderName) {
  const std::string current = CurrentFolder();
  // Without a known current folder, the name stays relative.
  return current.empty() ? std::string(folderName) : current + "\\" + std::string(folderName);
}

StateFolder::StateFolder(std::string path) : path_(std::move(path)) {}

StateFolder::~StateFolder() { Unlock(); }

std::string StateFolder::PathOf(std::string_view name) const {
  return path_ + "\\" + std::string(name);
}

StateProblem StateFolder::Lock(std::optional<std::chrono::steady_clock::time_point> waitsEnd,
                               std::chrono::milliseconds wait) {
  // A second Lock while the lock is held succeeds at once without touching the file.
  if (locked_) return StateProblem::None;
  if (!lockFile_ || !lockFile_->IsOpen()) {
    // The folder is made only when its lock file cannot be opened: once it
    // is there, that is one system call fewer for every scan.
    lockFile_ = std::make_unique<LockFile>(PathOf(kStateLockFile));
    if (!lockFile_->IsOpen() && CreateFolder(path_)) {
      lockFile_ = std::make_unique<LockFile>(PathOf(kStateLockFile));
    }
  }
  // Still closed after the folder was made: the folder or its lock file cannot be created.
  if (!lockFile_->IsOpen()) return lockProblem_ = StateProblem::FolderUnwritable;
  using std::chrono::milliseconds;
  bool deadlineFirst = false;
  // Example: a wait of 2000 ms with the deadline 500 ms off becomes a 500 ms wait, and a lock
  // still held then is reported as Deadline; a deadline already past clamps the wait to 0.
  if (waitsEnd) {
    const auto left = std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(
                                                    *waitsEnd - std::chrono::steady_clock::now()));
    deadlineFirst = left < wait;
    wait = std::min(wait, left);
  }
  // Each outcome is stored in lockProblem_, which the writes return while the folder is unlocked.
  switch (lockFile_->Lock(kFolderByte, LockKind::Exclusive, wait)) {
    case LockResult::Taken:
      locked_ = true;
      return lockProblem_ = StateProblem::None;
    case LockResult::HeldByOther:
      return lockProblem_ = deadlineFirst ? StateProblem::Deadline : StateProblem::LockBusy;
    case LockResult::Failed:
      break;
  }
  return lockProblem_ = StateProblem::Unlockable;
}

void StateFolder::Unlock() {
  if (!locked_) return;
  lockFile_->Unlock(kFolderByte);
  locked_ = false;
  readWhole_.clear();  // another scan may write now
  // Later writes then report NotLocked rather than a stale outcome of Lock.
  lockProblem_ = StateProblem::NotLocked;
}

std::optional<std::string> StateFolder::Read(std::string_view name, std::size_t most) const {
  std::optional<std::string> bytes = ReadFileBytes(PathOf(name), most);
  // An empty file counts as whole; a read without the lock, a failed read or a broken last line
  // records nothing.
  const bool whole = locked_ && bytes && (bytes->empty() || bytes->back() == '\n');
  // Each read overwrites the record, so only the file read last can skip the end check in
  // AppendLine.
  readWhole_ = whole ? std::string(name) : std::string();
  return bytes;
}

StateProblem StateFolder::Replace(std::string_view name, std::string_view bytes) {
  if (!locked_) return lockProblem_;
  // The new content may not end with a line end, so the record is dropped before the write.
  readWhole_.clear();
  switch (ReplaceFile(PathOf(name), bytes, kStateRetryWindow)) {
    case ReplaceResult::Replaced:
      return StateProblem::None;
    case ReplaceResult::NotCreated:
      return StateProblem::FolderUnwritable;
    case ReplaceResult::Failed:
      break;
  }
  return StateProblem::FileUnwritable;
}

StateProblem StateFolder::AppendLine(std::string_view name, std::string_view line) {
  if (!locked_) return lockProblem_;
  std::string withEnd;
  withEnd.reserve(line.size() + 1);
  withEnd.append(line).push_back('\n');
  const std::string local = LocalPath(PathOf(name));
  // A deadline that passes meanwhile ends the process after the write.
  const HoldProcessEnd hold;
  const bool endKnownWhole = !readWhole_.empty() && readWhole_ == name;
  const auto end = std::chrono::steady_clock::now() + kStateRetryWindow;
  AppendResult result = AppendLineCuttingBroken(local, withEnd, endKnownWhole);
  // Only Busy, a file held open elsewhere, is tried again, every kRetryPause until the retry
  // window closes; Failed ends at once.
  while (result == AppendResult::Busy && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(kRetryPause);
    result = AppendLineCuttingBroken(local, withEnd, endKnownWhole);
  }
  readWhole_.clear();  // known from a read only
  return result == AppendResult::Appended ? StateProblem::None : StateProblem::FileUnwritable;
}

StateProblem StateFolder::Remove(std::string_view name) {
  if (!locked_) return lockProblem_;
  readWhole_.clear();
  const std::string path = PathOf(name);
  const auto end = std::chrono::steady_clock::now() + kStateRetryWindow;
  bool removed = RemoveFileIfThere(path);
  // Any failed removal, whatever its cause, is tried again until the window closes.
  while (!removed && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(kRetryPause);
    removed = RemoveFileIfThere(path);
  }
  return removed ? StateProblem::None : StateProblem::FileUnwritable;
}

}  // namespace vendralith
