/*
 * Carries out the folder functions with POSIX calls. Paths from callers pass through LocalPath
 * before each system call, while ProgramPath and CurrentFolder return the system's own answer.
 * RemoveFolderTree empties folders taken from a stack of pending ones, and removes the folders
 * themselves only at the end, in reverse order, so each is empty by its turn.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "system/folders.h"
#include "system/platform.h"

namespace vendralith {

namespace {

std::vector<std::string> LocalEntries(const std::string& local) {
  std::vector<std::string> names;
  DIR* folder = opendir(local.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  (void)closedir(folder);  // read only: nothing to lose
  return names;
}

}  // namespace

std::string ProgramPath() {
  // The kernel's link to the running file: links resolved already.
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink writes no NUL and cuts a longer target to the buffer's size, so a length that fills
  // the buffer counts as not told.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  return path;
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CurrentFolder() {
  std::string path(256, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    // A buffer too small gives ERANGE, and it doubles (256, 512, 1024, ...) until the path fits;
    // any other error gives an empty path.
    if (errno != ERANGE) return "";
    path.resize(path.size() * 2);
  }
  // getcwd ends the path with a NUL inside the larger buffer; what follows it is cut off.
  path.resize(path.find('\0'));
  return path;
}

bool EnterFolder(const std::string& path) { return chdir(LocalPath(path).c_str()) == 0; }

bool CreateFolder(const std::string& path) { return mkdir(LocalPath(path).c_str(), 0777) == 0; }

std::vector<std::string> FolderEntries(const std::string& path) {
  return LocalEntries(LocalPath(path));
}

void RemoveFolderTree(const std::string& path) {
  // Each folder is emptied of its files; the folders go afterwards, the
  // deepest first.
  std::vector<std::string> toEmpty = {LocalPath(path)};
  std::vector<std::string> emptied;
  while (!toEmpty.empty()) {
    std::string folder = std::move(toEmpty.back());
    toEmpty.pop_back();
    for (const std::string& name : LocalEntries(folder)) {
      std::string entry = folder;
      entry.append("/").append(name);
      struct stat status {};
      // A link is removed, never followed.
      if (lstat(entry.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        toEmpty.push_back(std::move(entry));
      } else {
        (void)std::remove(entry.c_str());
      }
    }
    emptied.push_back(std::move(folder));
  }
  // Each folder enters emptied before its subfolders do, so reversing the order of root, root/a
  // and root/a/b removes b, then a, then root.
  for (auto folder = emptied.rbegin(); folder != emptied.rend(); ++folder) {
    (void)rmdir(folder->c_str());
  }
}

void RemoveEmptyFolder(const std::string& path) { (void)rmdir(LocalPath(path).c_str()); }

}  // namespace vendralith
