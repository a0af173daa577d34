// Loading a shared library when the program runs, and finding its exports.
#ifndef VENDRALITH_SYSTEM_SHARED_LIBRARY_H
#define VENDRALITH_SYSTEM_SHARED_LIBRARY_H

#include <string>
#include <vector>

namespace vendralith {

enum class LibraryState {
  Loaded,
  Missing,            // no file of that name where it is looked for
  NotLoadable,        // a file was found, but the system cannot load it
  OtherArchitecture,  // a library built for the other bitness (see bits)
  DependencyMissing   // a library that it needs itself cannot be found
};

struct SharedLibrary {
  LibraryState state = LibraryState::Missing;
  void* handle = nullptr;
  std::string path;   // the file found; empty when none was
  unsigned bits = 0;  // OtherArchitecture: the library's bitness, 32 or 64
  // DependencyMissing: the library found missing, a DLL in lower case (see
  // MissingDependency); empty when none was looked for or found.
  std::string missing_dependency;
};

// The folders a library is looked for in, in order, each ending in the
// path separator.
//
// On Windows: the executable's own folder, the system folder (the 64-bit
// System32 for the 64-bit program; the 32-bit program sees SysWOW64 there),
// the Windows folder (the system's, not a terminal-server user's own), then
// the absolute folders of PATH. On Linux those of LinuxLibrarySearchFolders
// (search_path.h): the executable's folder, SAPNWRFC_HOME's lib folder, the
// SDK's usual place, then "", the dynamic loader's own search. Never the
// current folder, so that a library planted in a writable working folder
// cannot win.
std::vector<std::string> LibrarySearchFolders();

// Loads that file and keeps it for the rest of the process (Missing when
// there is no such file). No error dialog can block the process. On Windows
// a PE image of the other bitness is refused from its headers before
// anything is loaded, and the library's own dependencies are looked for
// beside it and in the system folders, never in the current folder. On
// Linux a file that is no shared library of the program's own class and
// machine (a text, a 32-bit library, one for another processor) is refused
// from its ELF header as NotLoadable; before the file is loaded, the
// libraries it needs (DT_NEEDED) that lie in its own folder are, and so on
// down (the rest the dynamic loader looks for as it does); a library needed
// and found nowhere is named in missing_dependency (DependencyMissing). A
// path without a '/' is looked for by the dynamic loader's own search, and
// the path of the file it loads is kept.
SharedLibrary LoadLibraryFile(const std::string& path);

// Loads the first file of that name in LibrarySearchFolders(): the first one
// found is the one loaded, or refused. Elsewhere than on Windows a name with
// a slash is that file, and a bare name is looked for as the dynamic loader
// does.
SharedLibrary LoadSharedLibrary(const std::string& name);

// For a library that failed to load for a module not found: the first DLL
// it needs, directly or through the DLLs it needs, that lies in none of the
// folders the loader looks in for it (the library's folder, the
// executable's, the system folder), in lower case; "" when none is missing
// there. It reads the import tables of the files, so it is asked only once
// a load has failed. On Linux always "": LoadLibraryFile names it itself.
std::string MissingDependency(const std::string& library_path);

// The address of the export, or null when the library has none of that name.
void* LibraryExport(const SharedLibrary& library, const char* name);

}  // namespace vendralith

#endif
