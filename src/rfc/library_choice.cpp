/*
 * Picks and binds the RFC library for a run. ChooseRfcLibrary walks the folders and tries each
 * platform file through the load callback, keeping the first refusal as a fallback.
 * BindRfcLibraryFrom turns that choice into an error message or a bound session. The classic kind
 * gets the shared function table and a classic session; the NetWeaver kind gets a session that
 * holds its own table.
 */
#include "rfc/library_choice.h"

#include "rfc/classic_session.h"
#include "rfc/netweaver_functions.h"
#include "rfc/netweaver_session.h"
#include "rfc/rfc_library_loader.h"

namespace vendralith {

bool NetWeaverOnly(const std::string& parameterString) {
  return parameterString.find(",NWRFC") != std::string::npos;
}

namespace {

const char* FileName(const RfcLibraryFiles& files, RfcLibraryKind kind) {
  return kind == RfcLibraryKind::Classic ? files.classic : files.netWeaver;
}

}  // namespace

std::optional<ChosenLibrary> ChooseRfcLibrary(
    const RfcLibraryFiles& files, const std::vector<std::string>& folders, bool netWeaverOnly,
    const std::function<SharedLibrary(const std::string& path)>& load) {
  std::optional<ChosenLibrary> firstFound;
  for (const std::string& folder : folders) {
    for (const RfcLibraryKind kind : {RfcLibraryKind::Classic, RfcLibraryKind::NetWeaver}) {
      const char* name = FileName(files, kind);
      // A platform without a classic file, or netWeaverOnly, skips the classic file without
      // calling load; within each folder the order stays classic, then NetWeaver.
      if (name == nullptr || (netWeaverOnly && kind == RfcLibraryKind::Classic)) continue;
      SharedLibrary library = load(folder + name);
      if (library.state == LibraryState::Loaded) return ChosenLibrary{kind, std::move(library)};
      // Only the first refusal is kept, and a Missing file never counts. With folder A holding a
      // refused classic file and folder B a NetWeaver file that loads, the result is B; with A
      // alone, it is A's refusal.
      if (library.state != LibraryState::Missing && !firstFound) {
        firstFound = ChosenLibrary{kind, std::move(library)};
      }
    }
  }
  return firstFound;
}

std::string BindRfcLibraryFrom(const RfcLibraryFiles& files,
                               const std::vector<std::string>& folders,
                               const std::string& parameterString, TextForm rowTexts) {
  // A platform with no classic file searches as ",NWRFC" would.
  const bool netWeaverOnly = NetWeaverOnly(parameterString) || files.classic == nullptr;
  const std::optional<ChosenLibrary> chosen =
      ChooseRfcLibrary(files, folders, netWeaverOnly, LoadLibraryFile);
  if (!chosen) {
    SharedLibrary none;
    // Nothing was found: the message names the NetWeaver file alone, or both files joined by " or
    // ", with an empty SharedLibrary as its reason.
    return LibraryLoadError(netWeaverOnly ? std::string(files.netWeaver)
                                          : std::string(files.classic) + " or " + files.netWeaver,
                            none);
  }
  const char* name = FileName(files, chosen->kind);
  if (chosen->library.state != LibraryState::Loaded) {
    SharedLibrary refused = chosen->library;
    // Only now, for the one library the message names, are its imports
    // walked, where its load did not name the missing library itself.
    if (refused.state == LibraryState::DependencyMissing && refused.missing_dependency.empty()) {
      refused.missing_dependency = MissingDependency(refused.path);
    }
    return LibraryLoadError(name, refused);
  }
  const SharedLibrary& loaded = chosen->library;
  const ExportLookup lookup = [&loaded](const std::string& exported) {
    return LibraryExport(loaded, exported.c_str());
  };
  if (chosen->kind == RfcLibraryKind::Classic) {
    const RfcResolution resolution = ResolveRfcFunctions(lookup);
    // A missing export returns before anything is installed, so no table or session of this
    // library is in use.
    if (!resolution.missing.empty()) return LibraryLacksError(name, resolution.missing);
    UseRfcFunctions(resolution.functions);
    UseSession(MakeClassicSession(loaded.path));
    return {};
  }
  const NetWeaverResolution resolution = ResolveNetWeaverFunctions(lookup);
  if (!resolution.missing.empty()) return LibraryLacksError(name, resolution.missing);
  UseSession(MakeNetWeaverSession(resolution.functions, loaded.path, rowTexts));
  return {};
}

}  // namespace vendralith
