// Files of the unit tests that touch the disk: a path of its own for each
// test, and a file's bytes written and read back as they stand.
#ifndef VENDRALITH_TESTS_UNIT_TEST_FILES_H
#define VENDRALITH_TESTS_UNIT_TEST_FILES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace vendralith {

// A path in the temporary folder for the running test, not yet made:
// "<prefix>_<test name>_<random number>".
inline std::filesystem::path NewTestPath(const std::string& prefix) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         (prefix + "_" + test->name() + "_" + std::to_string(std::random_device()()));
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void PutFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace vendralith

#endif
