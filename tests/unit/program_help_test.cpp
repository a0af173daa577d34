/*
 * Checks that only the first argument after the first element is matched, exactly and
 * case-sensitively, against the help and version switches. Also checks that the version text
 * starts with the product name and lists the given RFC libraries on a line of their own.
 */
#include "run/program_help.h"

#include <gtest/gtest.h>

namespace vendralith {
namespace {

TEST(HelpRequestOf, TheFirstArgumentOnly) {
  struct Case {
    std::vector<std::string> arguments;
    HelpRequest request;
  } cases[] = {
      {{"v", "--help"}, HelpRequest::Usage},             //
      {{"v", "-h"}, HelpRequest::Usage},                 //
      {{"v", "/?"}, HelpRequest::Usage},                 //
      {{"v", "--version"}, HelpRequest::Version},        //
      {{"v", "--help", "PERCENT"}, HelpRequest::Usage},  // what follows plays no part
      {{"v", "PRD", "--help"}, HelpRequest::None},       // a parameter, not the first argument
      {{"v", "--HELP"}, HelpRequest::None},              // exact, as the profile tool's
      {{"v", "-help"}, HelpRequest::None},               //
      {{"v"}, HelpRequest::None},                        // no argument: 1001
  };
  for (const Case& c : cases) {
    // The last argument is printed on failure; in the row with a single element that is the first
    // element itself.
    EXPECT_EQ(HelpRequestOf(c.arguments), c.request) << c.arguments.back();
  }
}

TEST(VersionText, NamesTheLibraries) {
  EXPECT_EQ(VersionText("librfc32.dll, sapnwrfc.dll").substr(0, 11), "Vendralith ");
  EXPECT_NE(VersionText("libsapnwrfc.so").find("\nRFC libraries: libsapnwrfc.so\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vendralith
