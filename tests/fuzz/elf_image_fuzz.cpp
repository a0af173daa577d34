// The ELF header readers (class, byte order, type, machine; the needed
// libraries) on any file content, and the reading of the dynamic loader's
// message that names a library found nowhere.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "system/elf_image.h"
#include "system/loader_message.h"

using vendralith::fuzz::FuzzInput;
using vendralith::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // The first text is a message of the loader, the rest a file's bytes.
  const std::string_view message = input.Text();
  const std::string_view image = input.Rest();

  const vendralith::ElfHeader header = vendralith::ElfImageHeader(image);
  Require(header.bits == 0 || header.bits == 32 || header.bits == 64, "a class or none");
  Require(header.bits != 0 || header == vendralith::ElfHeader{}, "no fields of no ELF image");
  const vendralith::ElfHeader self{64, false, vendralith::kElfSharedObject, 62};
  Require(!vendralith::ElfLoadableBeside(header, self) || header.bits == 64,
          "a library of another class never loads");

  const std::vector<std::string> needed = vendralith::ElfImageNeeded(image);
  Require(needed.size() <= vendralith::kElfMaximumNeeded, "a bounded number of names");
  for (const std::string& name : needed) {
    Require(!name.empty() && name.size() <= vendralith::kElfMaximumNeededName,
            "a name is not empty and bounded");
    Require(name.find('\0') == std::string::npos, "a name ends at its terminator");
  }
  Require(needed.empty() || header.bits != 0, "names only of an ELF image");

  const vendralith::LoaderMessage read =
      vendralith::ReadLoaderMessage(message, "/opt/probe/libsapnwrfc.so");
  Require(read.needed.empty() == (read.failure != vendralith::LoaderFailure::NeededMissing),
          "a name exactly when one is missing");
  Require(read.needed.empty() || vendralith::IsLibraryFileName(read.needed),
          "only a file name is named");
  return 0;
}
