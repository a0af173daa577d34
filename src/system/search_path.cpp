/*
 * Builds ordered folder lists from environment values as plain string work: a PATH value is split
 * at ';' and keeps its absolute drive and network entries, and the Linux list joins the program
 * folder, the lib folder of SAPNWRFC_HOME, the SDK folder and either the entries of
 * LD_LIBRARY_PATH or the loader's own search.
 */
#include "system/search_path.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vendralith {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAbsolute(const std::string& folder) {
  // Example: "C:\bin" and "c:/bin" pass, "C:bin" does not.
  const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                     folder[1] == ':' && IsSeparator(folder[2]);
  // "\\srv\share" passes; "\\" and "\\\x" do not.
  const bool network =
      folder.size() >= 3 && folder[0] == '\\' && folder[1] == '\\' && !IsSeparator(folder[2]);
  return drive || network;
}

}  // namespace

std::vector<std::string> AbsoluteSearchFolders(const std::string& path_value) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // The <= yields a last, empty entry after a trailing ';', which IsAbsolute drops. Example:
  // "C:\a;;D:/b" gives "C:\a\" and "D:/b\".
  while (start <= path_value.size()) {
    const std::size_t end = std::min(path_value.find(';', start), path_value.size());
    std::string folder = path_value.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    if (IsAbsolute(folder)) {
      if (!IsSeparator(folder.back())) folder += '\\';
      folders.push_back(folder);
    }
    start = end + 1;
  }
  return folders;
}

std::vector<std::string> LinuxLibrarySearchFolders(const std::string& program_folder,
                                                   const std::optional<std::string>& sapnwrfc_home,
                                                   const std::optional<std::string>& library_path) {
  std::vector<std::string> folders;
  // Keeps absolute folders only, ends each in '/', and skips repeats, so a folder's first place
  // wins.
  const auto add = [&folders](std::string folder) {
    if (folder.empty() || folder.front() != '/') return;
    if (folder.back() != '/') folder += '/';
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  };
  add(program_folder);
  if (sapnwrfc_home && !sapnwrfc_home->empty() && sapnwrfc_home->front() == '/') {
    std::string home = *sapnwrfc_home;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    add(home == "/" ? "/lib" : home + "/lib");
  }
  add(kNetWeaverSdkLibraryFolder);
  // The dynamic loader splits LD_LIBRARY_PATH at ':' and ';'.
  const std::string entries = library_path.value_or("");
  std::vector<std::string> absolute;
  bool relative = false;
  std::size_t start = 0;
  // An unset or empty value has no entries and leaves relative false; "a::/b" has an empty entry
  // and sets it.
  while (!entries.empty() && start <= entries.size()) {
    const std::size_t end = std::min(entries.find_first_of(":;", start), entries.size());
    std::string entry = entries.substr(start, end - start);
    if (entry.empty() || entry.front() != '/') {
      relative = true;
    } else {
      absolute.push_back(std::move(entry));
    }
    start = end + 1;
  }
  if (relative) {
    for (std::string& folder : absolute) add(std::move(folder));
  } else {
    // Put in directly because add would drop an empty string; it is not checked for repeats.
    folders.emplace_back();  // the loader's own search
  }
  return folders;
}

}  // namespace vendralith
