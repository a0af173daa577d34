/*
 * Tells a missing library from a missing dependency by glibc's not-found suffix. The name before
 * the suffix equal to asked gives LibraryMissing, and another valid library file name gives
 * NeededMissing with that name. An empty name or anything else stays Other.
 */
#include "system/loader_message.h"

#include "system/elf_image.h"

namespace vendralith {

LoaderMessage ReadLoaderMessage(std::string_view message, std::string_view asked) {
  constexpr std::string_view kNotFound =
      ": cannot open shared object file: No such file or directory";
  LoaderMessage read;
  if (message.size() <= kNotFound.size() ||
      message.substr(message.size() - kNotFound.size()) != kNotFound) {
    return read;
  }
  const std::string_view name = message.substr(0, message.size() - kNotFound.size());
  if (name == asked) {
    read.failure = LoaderFailure::LibraryMissing;
  } else if (IsLibraryFileName(name) && name.size() <= kElfMaximumNeededName) {
    read.failure = LoaderFailure::NeededMissing;
    read.needed = std::string(name);
  }
  return read;
}

}  // namespace vendralith
