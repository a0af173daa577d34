// Linux: libraries are loaded with dlopen. A library found in a folder is
// loaded after the libraries it needs that lie in the same folder, so that
// the NetWeaver RFC SDK works from wherever it lies without ldconfig or
// LD_LIBRARY_PATH.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "system/elf_image.h"
#include "system/folders.h"
#include "system/loader_message.h"
#include "system/search_path.h"
#include "system/shared_library.h"

namespace vendralith {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// What the ELF headers of a file say: its header and the libraries it needs.
struct ElfFile {
  ElfHeader header;
  std::vector<std::string> needed;
};

// The file's headers, read from it mapped into memory: an ICU data library
// has tens of megabytes, of which the headers need a few pages. Nothing when
// there is no such regular file; a file that cannot be read or mapped gives
// no ELF header, so that it is refused as no library.
std::optional<ElfFile> ReadElfFile(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0) {
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return ElfFile{};
    return std::nullopt;
  }
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    (void)close(file);
    return std::nullopt;
  }
  ElfFile elf;
  const auto size = static_cast<std::size_t>(status.st_size);
  void* view = size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
  if (view != MAP_FAILED) {
    const std::string_view image(static_cast<const char*>(view), size);
    elf.header = ElfImageHeader(image.substr(0, kElfHeaderBytes));
    elf.needed = ElfImageNeeded(image);
    (void)munmap(view, size);
  }
  (void)close(file);
  return elf;
}

// The header of the program itself, which a library must match to load.
const ElfHeader& OwnHeader() {
  static const ElfHeader own = [] {
    const std::optional<ElfFile> self = ReadElfFile("/proc/self/exe");
    return self ? self->header : ElfHeader{};
  }();
  return own;
}

// A chain of needed libraries is a few deep; the SDK's lib folder holds
// about a dozen files.
constexpr std::size_t kMaximumDepth = 16;
constexpr std::size_t kMaximumNeighbours = 64;

// Why dlopen of asked failed, from the loader's message: the library asked
// for itself not found (the answer), else the library refused as one that
// cannot be loaded, or for a library it needs that is found nowhere (named).
LoaderFailure ReadFailure(const std::string& asked, SharedLibrary& library) {
  const char* error = dlerror();
  const LoaderMessage message = ReadLoaderMessage(error == nullptr ? "" : error, asked);
  library.state = message.failure == LoaderFailure::NeededMissing ? LibraryState::DependencyMissing
                                                                  : LibraryState::NotLoadable;
  library.missing_dependency = message.needed;
  return message.failure;
}

// The library from a bare name: the dynamic loader's own search, whose
// file is the one the loader names for the handle.
SharedLibrary LoadFromSystemPath(const std::string& name) {
  SharedLibrary library;
  library.handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.handle != nullptr) {
    library.state = LibraryState::Loaded;
    const link_map* map = nullptr;
    const bool named = dlinfo(library.handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr &&
                       map->l_name != nullptr && map->l_name[0] != '\0';
    library.path = named ? map->l_name : name;
    return library;
  }
  if (ReadFailure(name, library) == LoaderFailure::LibraryMissing) return {};
  library.path = name;
  return library;
}

// Whether a file of that header can be loaded into this program. Where the
// program's own header cannot be read, the loader decides alone.
bool Fits(const ElfHeader& header) {
  const ElfHeader& own = OwnHeader();
  return own.bits == 0 || ElfLoadableBeside(header, own);
}

// Loads the library file after the libraries it needs that lie in its own
// folder, each of those after the ones it needs there in turn (depth first,
// each file once), so that the loader finds them loaded (by their names,
// DT_SONAME) and looks for nothing else there; one that is not there, or
// does not fit, the loader looks for itself. A library of another class or
// machine is refused from its header before anything is loaded. Those
// loaded first go into neighbours, to be unloaded when the library does not
// load after all.
SharedLibrary LoadWithNeighbours(const std::string& path, std::vector<void*>& neighbours) {
  SharedLibrary library;
  const std::optional<ElfFile> elf = ReadElfFile(path);
  if (!elf) return library;
  library.path = path;
  if (!Fits(elf->header)) {
    library.state = LibraryState::NotLoadable;
    return library;
  }
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  struct Pending {
    std::string path;
    std::vector<std::string> needed;
    std::size_t next = 0;  // the next of needed to look at
  };
  // The library, and below it the chain of those it needs that are being loaded.
  std::vector<Pending> chain = {{path, elf->needed}};
  std::set<std::string> met = {path};
  while (!chain.empty()) {
    Pending& last = chain.back();
    if (last.next < last.needed.size()) {
      const std::string& name = last.needed[last.next++];
      if (chain.size() > kMaximumDepth || met.size() >= kMaximumNeighbours ||
          !IsLibraryFileName(name) || !met.insert(folder + name).second) {
        continue;
      }
      const std::optional<ElfFile> neighbour = ReadElfFile(folder + name);
      if (neighbour && Fits(neighbour->header)) chain.push_back({folder + name, neighbour->needed});
      continue;
    }
    void* handle = dlopen(last.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (chain.size() == 1) {
      library.handle = handle;
      library.state = LibraryState::Loaded;
      if (handle == nullptr) ReadFailure(path, library);
      return library;
    }
    if (handle != nullptr) {
      neighbours.push_back(handle);
    } else if (ReadFailure(last.path, library) == LoaderFailure::NeededMissing) {
      // A library missing below one found beside is the one to name.
      return library;
    }
    chain.pop_back();
  }
  return library;
}

}  // namespace

std::vector<std::string> LibrarySearchFolders() {
  return LinuxLibrarySearchFolders(ProgramFolder(), Variable("SAPNWRFC_HOME"),
                                   Variable("LD_LIBRARY_PATH"));
}

SharedLibrary LoadLibraryFile(const std::string& path) {
  if (path.find('/') == std::string::npos) return LoadFromSystemPath(path);
  std::vector<void*> neighbours;
  SharedLibrary library = LoadWithNeighbours(path, neighbours);
  if (library.state != LibraryState::Loaded) {
    // Loaded for nothing: they must not stand in for the libraries of
    // another folder's library, which the loader would match by name.
    for (auto handle = neighbours.rbegin(); handle != neighbours.rend(); ++handle) {
      (void)dlclose(*handle);
    }
  }
  return library;
}

SharedLibrary LoadSharedLibrary(const std::string& name) { return LoadLibraryFile(name); }

// A failed load names its missing library itself (LoadLibraryFile).
std::string MissingDependency(const std::string& /*library_path*/) { return {}; }

void* LibraryExport(const SharedLibrary& library, const char* name) {
  if (library.handle == nullptr) return nullptr;
  return dlsym(library.handle, name);
}

}  // namespace vendralith
