// What the dynamic loader's message says of a library it could not load.
#ifndef VENDRALITH_SYSTEM_LOADER_MESSAGE_H
#define VENDRALITH_SYSTEM_LOADER_MESSAGE_H

#include <string>
#include <string_view>

namespace vendralith {

enum class LoaderFailure {
  LibraryMissing,  // the library asked for is found nowhere the loader looked
  NeededMissing,   // a library that it needs is found nowhere (see needed)
  Other            // anything else: a damaged file, one of another class, ...
};

struct LoaderMessage {
  LoaderFailure failure = LoaderFailure::Other;
  std::string needed;  // NeededMissing: the name of the library not found
};

// Reads the message of a failed dlopen of asked (a path, or a bare name
// that the loader looked for). glibc writes
// "NAME: cannot open shared object file: No such file or directory" for a
// file NAME found in no folder, NAME being the library asked for or one that
// it (or a library it needs) names as needed; with the C locale, which the
// program never leaves, the text is always English. A NAME that is no
// library file name (see IsLibraryFileName) is not taken: the message then
// counts as Other.
LoaderMessage ReadLoaderMessage(std::string_view message, std::string_view asked);

}  // namespace vendralith

#endif
