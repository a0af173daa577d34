// The Linux program: the NetWeaver RFC SDK's libsapnwrfc.so is loaded on the
// first RFC operation, so a run that ends before one never needs it. Linux
// has no classic library: ",NWRFC" is implied.
#include "rfc/library_choice.h"
#include "system/shared_library.h"

namespace vendralith {

const std::string& BindRfcLibrary(const std::string& parameterString, TextForm rowTexts) {
  static const std::string error =
      BindRfcLibraryFrom(kLinuxRfcLibraries, LibrarySearchFolders(), parameterString, rowTexts);
  return error;
}

std::string BindableRfcLibraries() { return "libsapnwrfc.so"; }

}  // namespace vendralith
