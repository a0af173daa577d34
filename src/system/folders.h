// Folders: the program's own, the current one, and those of the program's
// own making (the working folders of a multi-system run that scans systems in
// processes of their own). Paths are Windows paths as everywhere (the
// platform layer maps them); CMake picks folders_posix.cpp or
// folders_win32.cpp.
#ifndef VENDRALITH_SYSTEM_FOLDERS_H
#define VENDRALITH_SYSTEM_FOLDERS_H

#include <string>
#include <vector>

namespace vendralith {

// This program's own file as an absolute path, links resolved; empty when it
// cannot be told. A program started through a link is the file it links to.
std::string ProgramPath();

// The folder of ProgramPath(), without a closing separator; empty when it
// cannot be told. Where the program looks for its RFC library first, and in
// the Script v2 dialect its working folder.
std::string ProgramFolder();

// The current folder as an absolute path; empty when it cannot be told.
std::string CurrentFolder();

// Makes the folder the current one; false when it cannot.
bool EnterFolder(const std::string& path);

// Creates the folder; false when it cannot, also when it exists already.
bool CreateFolder(const std::string& path);

// The names of what a folder holds, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& path);

// Removes the folder with all it holds; what cannot be removed stays.
void RemoveFolderTree(const std::string& path);

// Removes the folder if it is empty.
void RemoveEmptyFolder(const std::string& path);

}  // namespace vendralith

#endif
