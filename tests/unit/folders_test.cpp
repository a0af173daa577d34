/*
 * Checks the folder helpers against the real file system: the program's own path, moving between
 * folders, and making, listing and removing a folder tree. Each test restores what it changes,
 * returning to its starting folder or deleting the tree it made under the test's temporary folder.
 */
#include "system/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vendralith {
namespace {

TEST(Folders, ProgramFolderIsTheFolderOfTheProgramsOwnFile) {
  // The kernel's name of the running file: links resolved.
  const std::filesystem::path own = std::filesystem::canonical("/proc/self/exe");
  // canonical resolves links, so ProgramPath is expected to give the resolved path.
  EXPECT_EQ(ProgramPath(), own.string());
  EXPECT_EQ(ProgramFolder(), own.parent_path().string());
}

TEST(Folders, EnteredFolderIsTheCurrentOne) {
  const std::string before = CurrentFolder();
  // canonical drops any link or trailing slash in the temporary folder's name, so it can equal
  // CurrentFolder exactly.
  const std::string temp = std::filesystem::canonical(testing::TempDir()).string();
  ASSERT_TRUE(EnterFolder(temp));
  EXPECT_EQ(CurrentFolder(), temp);
  EXPECT_FALSE(EnterFolder(temp + "/vendralith_no_such_folder"));
  EXPECT_EQ(CurrentFolder(), temp);  // stays where it was
  // Returns to the starting folder so later tests run where they began.
  ASSERT_TRUE(EnterFolder(before));
}

TEST(Folders, MadeListedAndRemovedWithAllTheyHold) {
  const std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) / "vendralith_folders_test";
  // Clears anything left by an earlier run, since CreateFolder refuses a folder that exists.
  std::filesystem::remove_all(root);
  const std::string folder = root.string();
  EXPECT_EQ(CurrentFolder(), std::filesystem::current_path().string());

  ASSERT_TRUE(CreateFolder(folder));
  EXPECT_FALSE(CreateFolder(folder));  // it exists: not this one's to make
  ASSERT_TRUE(CreateFolder(folder + "/inner"));
  std::ofstream(root / "inner" / "Dev_Rfc.Trc") << "block\n";
  std::ofstream(root / "SapRfc.ini") << "DEST=PRD\n";
  std::filesystem::create_directory_symlink(root / "inner", root / "link");
  // The listing gives bare names, including the link, in no fixed order, hence the sort.
  std::vector<std::string> names = FolderEntries(folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SapRfc.ini", "inner", "link"}));

  RemoveEmptyFolder(folder);  // not empty: stays
  EXPECT_TRUE(std::filesystem::exists(root));
  const std::filesystem::path outside = root.string() + "_outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "kept") << "x";
  // A link leading outside the tree shows that RemoveFolderTree deletes the link without entering
  // it.
  std::filesystem::create_directory_symlink(outside, root / "to_outside");
  RemoveFolderTree(folder);
  EXPECT_FALSE(std::filesystem::exists(root));
  // A link is removed, never followed.
  EXPECT_TRUE(std::filesystem::exists(outside / "kept"));
  std::filesystem::remove_all(outside);
  EXPECT_TRUE(FolderEntries(folder).empty());  // a folder that is gone holds nothing
}

}  // namespace
}  // namespace vendralith
