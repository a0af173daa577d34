// The folders a library search may use: of a Windows PATH value, and the
// Linux program's folders of the NetWeaver RFC library.
#ifndef VENDRALITH_SYSTEM_SEARCH_PATH_H
#define VENDRALITH_SYSTEM_SEARCH_PATH_H

#include <optional>
#include <string>
#include <vector>

namespace vendralith {

// The entries of a PATH value (separated by ';', each possibly in double
// quotes) that name a folder independently of the current one, in order and
// each ending in a backslash: "X:\..." (or "X:/...") and "\\server\...".
// Empty entries, relative ones and drive-relative ones such as "C:." or
// "C:tools" (relative to the current folder of drive C:) are left out: they
// would let a library planted in the working folder win after all.
std::vector<std::string> AbsoluteSearchFolders(const std::string& path_value);

// Where the NetWeaver RFC SDK is installed for Linux when nothing else is said.
inline constexpr const char* kNetWeaverSdkLibraryFolder = "/usr/local/sap/nwrfcsdk/lib/";

// The folders the Linux program looks for its RFC library in, in order,
// each ending in '/': the program's own folder (links resolved; "" when it
// cannot be told), then the lib folder of SAPNWRFC_HOME (sapnwrfc_home) when
// that is an absolute path, then kNetWeaverSdkLibraryFolder, each once; last
// the system's library path as the dynamic loader searches it
// (LD_LIBRARY_PATH, the ldconfig cache, the system's folders), written ""
// (a bare file name, see LoadLibraryFile). Never the current folder: where
// LD_LIBRARY_PATH (library_path) holds an empty or relative entry, which
// would make the loader look there, the loader's own search is left out and
// the absolute folders of LD_LIBRARY_PATH are taken in its place.
std::vector<std::string> LinuxLibrarySearchFolders(const std::string& program_folder,
                                                   const std::optional<std::string>& sapnwrfc_home,
                                                   const std::optional<std::string>& library_path);

}  // namespace vendralith

#endif
