/*
 * Feeds dlerror-style messages through ReadLoaderMessage, each paired with the path or bare name
 * the program asked the loader for, and checks the failure it reports and the name it returns. A
 * not-found message that names the asked path or name counts as the library itself missing. A
 * different bare file name counts as a needed library missing, and that name comes back with any
 * version suffix. Paths, control characters, other causes, a missing name and empty text all give
 * Other with no name.
 */
#include "system/loader_message.h"

#include <gtest/gtest.h>

#include <string>

namespace vendralith {
namespace {

// The messages of glibc's dlopen, as dlerror gives them.
TEST(ReadLoaderMessage, TellsTheLibraryMissingFromOneItNeedsAndFromAnythingElse) {
  const std::string path = "/opt/probe/libsapnwrfc.so";
  // Every not-found case puts its name, or nothing, in front of this suffix, so only the text
  // before it differs between cases.
  const std::string notFound = ": cannot open shared object file: No such file or directory";
  struct Case {
    const char* what;
    std::string message;
    std::string asked;
    LoaderFailure failure;
    std::string needed;
  } cases[] = {
      {"a library it needs", "libsapucum.so" + notFound, path, LoaderFailure::NeededMissing,
       "libsapucum.so"},
      {"one with a version", "libicuuc.so.50" + notFound, path, LoaderFailure::NeededMissing,
       "libicuuc.so.50"},
      {"the library itself, by its path", path + notFound, path, LoaderFailure::LibraryMissing, ""},
      {"the library itself, by the loader's search", "libsapnwrfc.so" + notFound, "libsapnwrfc.so",
       LoaderFailure::LibraryMissing, ""},
      {"a needed path: no file name to name", "/opt/x/libsapucum.so" + notFound, path,
       LoaderFailure::Other, ""},
      {"a name with a control character", "lib\x1b[2Jx.so" + notFound, path, LoaderFailure::Other,
       ""},
      {"found but not to be read",
       "libsapucum.so: cannot open shared object file: Permission denied", path,
       LoaderFailure::Other, ""},
      {"a text file", path + ": invalid ELF header", path, LoaderFailure::Other, ""},
      {"a 32-bit library", path + ": wrong ELF class: ELFCLASS32", path, LoaderFailure::Other, ""},
      {"a symbol it lacks", path + ": undefined symbol: SimRfcDependency", path,
       LoaderFailure::Other, ""},
      {"no name at all", notFound, path, LoaderFailure::Other, ""},
      {"no message", "", path, LoaderFailure::Other, ""},
  };
  for (const Case& c : cases) {
    // Each case stands alone, and the what text is streamed so a failing expectation names its
    // case.
    const LoaderMessage read = ReadLoaderMessage(c.message, c.asked);
    EXPECT_EQ(read.failure, c.failure) << c.what;
    EXPECT_EQ(read.needed, c.needed) << c.what;
  }
}

}  // namespace
}  // namespace vendralith
