#include "system/shared_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vendralith {
namespace {

// On Linux: the executable's folder first, the dynamic loader's own search
// ("") last (see LinuxLibrarySearchFolders for the rest).
TEST(LibrarySearchFolders, ExecutableFolderFirstTheLoadersSearchLast) {
  const std::vector<std::string> folders = LibrarySearchFolders();
  ASSERT_GE(folders.size(), 2u);
  EXPECT_EQ(folders.front().front(), '/');
  EXPECT_EQ(folders.front().back(), '/');
  if (std::getenv("LD_LIBRARY_PATH") == nullptr) {
    EXPECT_EQ(folders.back(), "");
  }
}

TEST(LoadLibraryFile, LoadsTheFileAndKeepsItsPath) {
  const SharedLibrary library = LoadLibraryFile(SIMRFC_SHARED_LIBRARY);
  EXPECT_EQ(library.state, LibraryState::Loaded);
  EXPECT_EQ(library.path, SIMRFC_SHARED_LIBRARY);
  EXPECT_NE(LibraryExport(library, "RfcOpenEx"), nullptr);
  EXPECT_EQ(LoadLibraryFile(testing::TempDir() + "no-such-folder/librfc32.dll").state,
            LibraryState::Missing);
}

// A bare name is looked for by the dynamic loader, and the file it loads is named.
TEST(LoadLibraryFile, ABareNameIsTheLoadersOwnSearch) {
  const SharedLibrary system = LoadLibraryFile("libc.so.6");
  EXPECT_EQ(system.state, LibraryState::Loaded);
  ASSERT_FALSE(system.path.empty());
  EXPECT_EQ(system.path.front(), '/');
  EXPECT_EQ(LoadLibraryFile("libvendralith-nowhere.so").state, LibraryState::Missing);
}

}  // namespace
}  // namespace vendralith
