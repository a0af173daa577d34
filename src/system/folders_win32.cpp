#include <windows.h>

#include "system/folders.h"

namespace vendralith {

namespace {

// The file as loaded, links not resolved.
std::string ModulePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

// The file a symbolic link names, as a path without the "\\?\" of the
// system's answer; empty when it cannot be told.
std::string LinkTarget(const std::string& link) {
  const HANDLE file =
      CreateFileA(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string target(MAX_PATH, '\0');
  DWORD length = GetFinalPathNameByHandleA(file, target.data(), static_cast<DWORD>(target.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= target.size()) {
    target.resize(length + 1);
    length = GetFinalPathNameByHandleA(file, target.data(), static_cast<DWORD>(target.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  (void)CloseHandle(file);  // opened for no access: nothing to lose
  if (length == 0 || length >= target.size()) return {};
  target.resize(length);
  if (target.rfind("\\\\?\\UNC\\", 0) == 0) return "\\" + target.substr(7);
  if (target.rfind("\\\\?\\", 0) == 0) return target.substr(4);
  return target;
}

}  // namespace

std::string ProgramPath() {
  const std::string path = ModulePath();
  // Only a link is resolved: any other path stays as the system loaded the
  // program from it (a mapped drive is not turned into its share's name).
  const DWORD attributes =
      path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (std::string target = LinkTarget(path); !target.empty()) return target;
  }
  return path;
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  // "C:" alone would name the drive's current folder, not its root.
  return path.substr(0, slash == 2 && path[1] == ':' ? slash + 1 : slash);
}

std::string CurrentFolder() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return "";
  std::string path(needed, '\0');
  const DWORD length = GetCurrentDirectoryA(needed, path.data());
  if (length == 0 || length >= needed) return "";
  path.resize(length);
  return path;
}

bool EnterFolder(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

bool CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found) != 0);
  (void)FindClose(search);
  return names;
}

void RemoveFolderTree(const std::string& path) {
  // Each folder is emptied of its files; the folders go afterwards, the
  // deepest first.
  std::vector<std::string> toEmpty = {path};
  std::vector<std::string> emptied;
  while (!toEmpty.empty()) {
    std::string folder = std::move(toEmpty.back());
    toEmpty.pop_back();
    for (const std::string& name : FolderEntries(folder)) {
      std::string entry = folder;
      entry.append("\\").append(name);
      const DWORD attributes = GetFileAttributesA(entry.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        (void)DeleteFileA(entry.c_str());
      } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        RemoveEmptyFolder(entry);  // a junction goes as the entry it is, never followed
      } else {
        toEmpty.push_back(std::move(entry));
      }
    }
    emptied.push_back(std::move(folder));
  }
  for (auto folder = emptied.rbegin(); folder != emptied.rend(); ++folder) {
    RemoveEmptyFolder(*folder);
  }
}

void RemoveEmptyFolder(const std::string& path) { (void)RemoveDirectoryA(path.c_str()); }

}  // namespace vendralith
