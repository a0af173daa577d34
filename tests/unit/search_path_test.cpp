/*
 * Table-driven checks of two search-path helpers. AbsoluteSearchFolders splits a Windows path list
 * at semicolons and drops quotes. It keeps only entries whose meaning does not depend on the
 * current folder or drive, and adds a backslash to any kept entry that does not already end in a
 * separator. LinuxLibrarySearchFolders orders the folders for libsapnwrfc.so from the program's
 * folder, SAPNWRFC_HOME and LD_LIBRARY_PATH, each folder once, with "" for the loader's own
 * search.
 */
#include "system/search_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vendralith {
namespace {

TEST(AbsoluteSearchFolders, KeepsOnlyFoldersIndependentOfTheCurrentOne) {
  // Each case is a PATH-like value and the folders expected from it, in order; what is streamed
  // with any failure so the failing case can be told apart. Drive-relative forms such as C:tools
  // and rooted ones such as \SAP\RFC count as relative and are dropped.
  struct Case {
    const char* what;
    std::string path;
    std::vector<std::string> folders;
  } cases[] = {
      {"drive folders, a separator added",
       R"(C:\Windows;D:\SAP\RFC\)",
       {R"(C:\Windows\)", R"(D:\SAP\RFC\)"}},
      {"a network folder", R"(\\server\share\rfc)", {R"(\\server\share\rfc\)"}},
      {"a drive root", R"(E:\)", {R"(E:\)"}},
      {"forward slashes as Windows takes them", "C:/SAP;D:/RFC/", {"C:/SAP\\", "D:/RFC/"}},
      {"quoted", R"("C:\Program Files\SAP";C:\x)", {R"(C:\Program Files\SAP\)", R"(C:\x\)"}},
      {"drive-relative: the current folder of C:", R"(C:.\;C:.;C:)", {}},
      {"drive-relative: a folder below it", R"(C:tools;D:\ok)", {R"(D:\ok\)"}},
      {"relative and empty entries", R"(.;;tools;..\bin;;)", {}},
      {"rooted on the current drive", R"(\SAP\RFC)", {}},
      {"a lone backslash pair", R"(\\;\\\share)", {}},
      {"no letter before the colon", R"(1:\x;::\y)", {}},
      {"empty value", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AbsoluteSearchFolders(c.path), c.folders) << c.what;
}

// The Linux program's folders of libsapnwrfc.so, "" standing for the
// dynamic loader's own search.
TEST(LinuxLibrarySearchFolders, OwnFolderSapnwrfcHomeTheSdksPlaceThenTheSystemsPath) {
  // The SDK cases rely on this folder being /usr/local/sap/nwrfcsdk/lib/: a home of
  // /usr/local/sap/nwrfcsdk, or a program in that folder, must merge into it so it is listed once.
  const std::string sdk = kNetWeaverSdkLibraryFolder;
  const std::optional<std::string> none;
  struct Case {
    const char* what;
    std::string program;
    std::optional<std::string> home, libraryPath;
    std::vector<std::string> folders;
  } cases[] = {
      {"nothing set", "/opt/probe/", none, none, {"/opt/probe/", sdk, ""}},
      {"SAPNWRFC_HOME's lib folder",
       "/opt/probe/",
       "/usr/sap/nwrfcsdk",
       none,
       {"/opt/probe/", "/usr/sap/nwrfcsdk/lib/", sdk, ""}},
      {"SAPNWRFC_HOME ending in slashes",
       "/opt/probe/",
       "/usr/sap/nwrfcsdk//",
       none,
       {"/opt/probe/", "/usr/sap/nwrfcsdk/lib/", sdk, ""}},
      {"SAPNWRFC_HOME relative: left out",
       "/opt/probe/",
       "nwrfcsdk",
       none,
       {"/opt/probe/", sdk, ""}},
      {"SAPNWRFC_HOME empty", "/opt/probe/", "", none, {"/opt/probe/", sdk, ""}},
      {"SAPNWRFC_HOME the SDK's place: once",
       "/opt/probe/",
       "/usr/local/sap/nwrfcsdk",
       none,
       {"/opt/probe/", sdk, ""}},
      {"the program beside the SDK: once", "/usr/local/sap/nwrfcsdk/lib/", none, none, {sdk, ""}},
      {"the program's folder unknown", "", none, none, {sdk, ""}},
      {"absolute LD_LIBRARY_PATH: the loader searches it",
       "/opt/probe/",
       none,
       "/opt/a:/opt/b",
       {"/opt/probe/", sdk, ""}},
      {"an empty LD_LIBRARY_PATH has no entries",
       "/opt/probe/",
       none,
       "",
       {"/opt/probe/", sdk, ""}},
      {"a relative entry: its absolute ones instead of the loader's search",
       "/opt/probe/",
       none,
       "/opt/a:lib;/opt/b/",
       {"/opt/probe/", sdk, "/opt/a/", "/opt/b/"}},
      {"an empty entry is the current folder too",
       "/opt/probe/",
       none,
       "/opt/a:",
       {"/opt/probe/", sdk, "/opt/a/"}},
      {"a $ORIGIN entry counts as relative",
       "/opt/probe/",
       none,
       "$ORIGIN/lib",
       {"/opt/probe/", sdk}},
  };
  // In these cases LD_LIBRARY_PATH splits at colons and semicolons. The trailing "" gives way to
  // its absolute entries, each ending in a slash, only when some entry is empty, relative or
  // starts with $ORIGIN.
  for (const Case& c : cases) {
    EXPECT_EQ(LinuxLibrarySearchFolders(c.program, c.home, c.libraryPath), c.folders) << c.what;
  }
}

}  // namespace
}  // namespace vendralith
