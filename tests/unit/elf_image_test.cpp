/*
 * Checks the ELF readers against images built byte by byte. Library lays out a minimal shared
 * object, and a case either reads it as built or first overwrites one field through Put,
 * PutSegment or PutEntryValue. ElfImageHeader is expected to give a default ElfHeader for anything
 * it cannot read. ElfLoadableBeside is expected to accept only a shared object that matches the
 * program's class, byte order and machine. ElfImageNeeded keeps the names it can read and stops at
 * the first bad one, and two files from the real linker check the same readers.
 */
#include "system/elf_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vendralith {
namespace {

// The ELF e_machine numbers for x86-64, i386 and AArch64, and the e_type number of an executable.
constexpr std::uint16_t kX86_64 = 62;
constexpr std::uint16_t kI386 = 3;
constexpr std::uint16_t kAarch64 = 183;
constexpr std::uint16_t kExecutable = 2;

// A shared library as a linker lays it out, as small as it can be: the ELF
// header, two program headers (one loaded segment over the whole file, and
// the dynamic segment), then the string table, then the dynamic section:
// one DT_NEEDED per library, DT_STRTAB, DT_STRSZ and DT_NULL. 64-bit
// little-endian by default; 32-bit and big-endian where asked. Addresses are
// offsets plus kBase, as the loaded segment maps them.
struct Library {
  static constexpr std::uint64_t kBase = 0x10000;

  explicit Library(const std::vector<std::string>& needed, unsigned bits = 64,
                   bool bigEndian = false, std::uint16_t machine = kX86_64)
      : wide(bits == 64), big(bigEndian) {
    const std::size_t word = wide ? 8 : 4;
    const std::size_t header = wide ? 64 : 52;
    segment = wide ? 56 : 32;
    // Zeroes the ELF header and both program headers first, because Put writes through operator[]
    // and needs those bytes to exist already.
    bytes.assign(header + 2 * segment, '\0');
    bytes.replace(0, 4,
                  "\x7F"
                  "ELF");
    // e_ident: class 2 for 64-bit and 1 for 32-bit, data 2 for big-endian and 1 for little-endian,
    // then ELF version 1.
    bytes[4] = static_cast<char>(wide ? 2 : 1);
    bytes[5] = static_cast<char>(big ? 2 : 1);
    bytes[6] = 1;
    Put(16, 2, kElfSharedObject);
    Put(18, 2, machine);
    Put(wide ? 32 : 28, word, header);  // e_phoff
    Put(wide ? 54 : 42, 2, segment);    // e_phentsize
    Put(wide ? 56 : 44, 2, 2);          // e_phnum
    phoff = header;
    // The table opens with a NUL, so no name sits at offset 0; for {"a.so", "b.so"} the offsets
    // are 1 and 6 and the table is 11 bytes, and an empty name gets an offset that points at a
    // NUL.
    std::string strings(1, '\0');
    std::vector<std::size_t> offsets;
    for (const std::string& name : needed) {
      offsets.push_back(strings.size());
      strings += name + '\0';
    }
    // The string table follows the program headers directly; its DT_STRTAB entry gives it as an
    // address, kBase plus this offset.
    strtab_at = bytes.size();
    bytes += strings;
    while (bytes.size() % 8 != 0) bytes += '\0';
    // The dynamic entries start on an 8-byte boundary, after the padding above.
    dynamic_at = bytes.size();
    // Tags 1, 5, 10 and 0 are DT_NEEDED, DT_STRTAB, DT_STRSZ and DT_NULL. With n names the entries
    // are 0 to n-1, then n for the table's address, n+1 for its size and n+2 for the end;
    // PutEntryValue counts them this way.
    for (const std::size_t offset : offsets) AddEntry(1, offset);
    AddEntry(5, kBase + strtab_at);
    AddEntry(10, strings.size());
    AddEntry(0, 0);
    // The loaded segment: the whole file; the dynamic one: its entries.
    PutSegment(0, 1, 0, bytes.size());
    // Both program headers are filled only now, because their sizes depend on the file's final
    // length; type 1 is PT_LOAD and type 2 is PT_DYNAMIC.
    PutSegment(1, 2, dynamic_at, bytes.size() - dynamic_at);
  }

  // Writes the low width bytes of value at at, least significant first, or in reverse when big:
  // width 2 and 0x1234 give 34 12 little-endian and 12 34 big-endian.
  void Put(std::size_t at, std::size_t width, std::uint64_t value) {
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t index = at + (big ? width - 1 - i : i);
      bytes[index] = static_cast<char>(value >> (8 * i));
    }
  }

  // Appends one entry of two words, tag then value, each in the image's word size and byte order.
  void AddEntry(std::uint64_t tag, std::uint64_t value) {
    const std::size_t word = wide ? 8 : 4;
    const std::size_t at = bytes.size();
    bytes.append(2 * word, '\0');
    Put(at, word, tag);
    Put(at + word, word, value);
  }

  // Program header n: its type, file offset and size; its address is the offset plus kBase.
  void PutSegment(std::size_t n, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
    // p_type, p_offset, p_vaddr and p_filesz sit at 0, 8, 16 and 32 in the 64-bit layout, and at
    // 0, 4, 8 and 16 in the 32-bit one.
    const std::size_t at = phoff + n * segment;
    const std::size_t word = wide ? 8 : 4;
    Put(at, 4, type);
    Put(at + (wide ? 8 : 4), word, offset);
    Put(at + (wide ? 16 : 8), word, kBase + offset);
    Put(at + (wide ? 32 : 16), word, size);
  }

  // The value of the dynamic entry n.
  void PutEntryValue(std::size_t n, std::uint64_t value) {
    const std::size_t word = wide ? 8 : 4;
    // Entry n starts at dynamic_at plus n times two words, and its value is the second word.
    Put(dynamic_at + n * 2 * word + word, word, value);
  }

  // wide and big set the layout and byte order of every later Put. segment is e_phentsize, and the
  // offsets let cases reach a field after building.
  bool wide, big;
  std::size_t segment = 0, phoff = 0, strtab_at = 0, dynamic_at = 0;
  std::string bytes;
};

TEST(ElfImageHeader, ReadsClassByteOrderTypeAndMachine) {
  std::string executable = Library({}).bytes;
  // Byte 16 is the low byte of e_type in this little-endian image, so this one write turns the
  // library into an executable.
  executable[16] = kExecutable;
  struct Case {
    const char* what;
    std::string bytes;
    ElfHeader header;
  } cases[] = {
      {"a 64-bit x86-64 library", Library({}).bytes, {64, false, kElfSharedObject, kX86_64}},
      {"a 32-bit i386 library",
       Library({}, 32, false, kI386).bytes,
       {32, false, kElfSharedObject, kI386}},
      {"a big-endian one", Library({}, 64, true, 22).bytes, {64, true, kElfSharedObject, 22}},
      {"an ARM64 library",
       Library({}, 64, false, kAarch64).bytes,
       {64, false, kElfSharedObject, kAarch64}},
      {"a program, not a library", executable, {64, false, kExecutable, kX86_64}},
      {"the machine field just within the bytes",
       Library({}).bytes.substr(0, 20),
       {64, false, kElfSharedObject, kX86_64}},
      {"the machine field cut off", Library({}).bytes.substr(0, 19), {}},
      {"a class that is neither",
       std::string("\x7F"
                   "ELF\x03\x01",
                   6) +
           std::string(20, '\0'),
       {}},
      {"a byte order that is neither",
       std::string("\x7F"
                   "ELF\x02\x00",
                   6) +
           std::string(20, '\0'),
       {}},
      {"a text file", "This is not a library.\n", {}},
      {"a PE image", "MZ" + std::string(100, '\0'), {}},
      {"empty", "", {}},
  };
  // A cut of 20 bytes still holds e_machine at 18 and 19, but 19 bytes do not; that case, an
  // unknown class or byte order, and missing magic all expect the default header.
  for (const Case& c : cases) EXPECT_EQ(ElfImageHeader(c.bytes), c.header) << c.what;
}

TEST(ElfLoadableBeside, TheProgramsOwnClassByteOrderAndMachineInASharedLibrary) {
  // The program is an executable, yet only a shared object of its class, byte order and machine is
  // loadable beside it.
  const ElfHeader self{64, false, kExecutable, kX86_64};
  struct Case {
    const char* what;
    ElfHeader library;
    bool loadable;
  } cases[] = {
      {"a 64-bit x86-64 library", {64, false, kElfSharedObject, kX86_64}, true},
      {"a 32-bit one", {32, false, kElfSharedObject, kI386}, false},
      {"one for another processor", {64, false, kElfSharedObject, kAarch64}, false},
      {"one of the other byte order", {64, true, kElfSharedObject, kX86_64}, false},
      {"a program", {64, false, kExecutable, kX86_64}, false},
      {"no ELF image", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ElfLoadableBeside(c.library, self), c.loadable) << c.what;
}

TEST(ElfImageNeeded, ReadsTheNeededEntriesOrWhatIsSoundOfThem) {
  using Names = std::vector<std::string>;
  const Names sdk = {"libsapucum.so", "libdl.so.2", "libstdc++.so.6", "libc.so.6"};
  // Each change works on the four-name 64-bit image, so the raw offsets in the cases are 64-bit
  // ones: e_phoff at 32, e_phentsize at 54, e_phnum at 56, and 16 bytes per dynamic entry.
  const auto changed = [&sdk](auto change) {
    Library built(sdk);
    change(built);
    return built.bytes;
  };
  // A name of exactly kElfMaximumNeededName bytes is still read, while one byte more ends the
  // list.
  const std::string longest(kElfMaximumNeededName, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    Names names;
  } cases[] = {
      {"a 64-bit library", Library(sdk).bytes, sdk},
      {"a 32-bit library", Library(sdk, 32, false, kI386).bytes, sdk},
      {"a big-endian 32-bit library", Library(sdk, 32, true, 20).bytes, sdk},
      {"none needed", Library({}).bytes, {}},
      {"the longest name there may be", Library({longest, "b.so"}).bytes, {longest, "b.so"}},
      {"a name one byte longer ends the list",
       Library({"a.so", longest + "a", "b.so"}).bytes,
       {"a.so"}},
      {"an empty name ends the list", Library({"a.so", "", "b.so"}).bytes, {"a.so"}},
      {"a name beyond the string table ends the list",
       changed([](Library& l) { l.PutEntryValue(1, 0x7FFF); }),
       {"libsapucum.so"}},
      {"DT_NULL before the string table's entry: nothing after it is read",
       changed([](Library& l) { l.Put(l.dynamic_at + 16 * 2, 8, 0); }),
       {}},
      {"a string table at no loaded address",
       changed([](Library& l) { l.PutEntryValue(4, 0x7FFF0000); }),
       {}},
      {"a string table size that cuts a name: the names before it",
       changed([](Library& l) { l.PutEntryValue(5, 20); }),
       {"libsapucum.so"}},
      {"the file cut inside the dynamic section",
       changed([](Library& l) { l.bytes.resize(l.dynamic_at + 16 * 2 + 5); }),
       {}},
      {"no dynamic segment", changed([](Library& l) { l.PutSegment(1, 4, 0, 0); }), {}},
      {"no loaded segment", changed([](Library& l) { l.PutSegment(0, 4, 0, 0); }), {}},
      {"a loaded segment beyond the file",
       changed([](Library& l) { l.Put(l.phoff + 8, 8, 0xFFFFFFFFFFFFFF00ULL); }),
       {}},
      {"program headers beyond the file",
       changed([](Library& l) { l.Put(32, 8, 0x7FFFFFFF); }),
       {}},
      {"program headers near 2^64",
       changed([](Library& l) { l.Put(32, 8, 0xFFFFFFFFFFFFFFF0ULL); }),
       {}},
      {"program headers too small to be any", changed([](Library& l) { l.Put(54, 2, 8); }), {}},
      {"more program headers said than there are",
       changed([](Library& l) { l.Put(56, 2, 0xFFFF); }), sdk},
      {"a text file", "This is not a library.\n", {}},
      {"empty", "", {}},
  };
  // Setting DT_STRSZ to 20 keeps one name: the first spans offsets 1 to 13 with its NUL at 14,
  // while the second starts at 15 and would end at 25. Writing DT_NULL over entry 2 hides
  // DT_STRTAB at entry 4, so nothing is read. An e_phnum of 0xFFFF still gives every name.
  for (const Case& c : cases) EXPECT_EQ(ElfImageNeeded(c.bytes), c.names) << c.what;
}

// However many entries a file holds, a bounded number of names is read.
TEST(ElfImageNeeded, ReadsAtMostTheLargestNumberOfNames) {
  const std::vector<std::string> many(kElfMaximumNeeded + 10, "x.so");
  // Ten entries past the limit, all readable, still yield exactly kElfMaximumNeeded names.
  EXPECT_EQ(ElfImageNeeded(Library(many).bytes).size(), kElfMaximumNeeded);
}

// The linker's own output: the simulated libsapnwrfc.so, which needs
// libsapucum.so, and the 32-bit one of the loader's cases.
TEST(ElfImageNeeded, ReadsWhatTheLinkerWrote) {
  const auto file = [](const std::string& path) {
    // The file is opened at its end so that tellg gives its size, then read from the start in one
    // call.
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(stream.tellg()), '\0');
    stream.seekg(0);
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  };
  const std::string library = file(SIMRFC_LINUX_FOLDER "/libsapnwrfc.so");
  EXPECT_EQ(ElfImageHeader(library), (ElfHeader{64, false, kElfSharedObject, kX86_64}));
  const std::vector<std::string> needed = ElfImageNeeded(library);
  // find is used so that other entries and their order do not matter.
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libsapucum.so"), needed.end());
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end());
  const std::string elf32 = file(SIMRFC_LINUX_CASES "/32-bit/libsapnwrfc.so");
  EXPECT_EQ(ElfImageHeader(elf32), (ElfHeader{32, false, kElfSharedObject, kI386}));
}

TEST(IsLibraryFileName, AFileNameTheLoaderLooksForInItsFolders) {
  struct Case {
    const char* name;
    bool fileName;
  } cases[] = {
      {"libsapucum.so", true},      // the usual
      {"libicuuc.so.50", true},     // with a version
      {"/usr/lib/libx.so", false},  // a path: opened as it stands
      {"lib/libx.so", false},       // a relative one
      {".", false},                 // the folder itself
      {"..", false},                // its parent
      {"", false},                  // nothing
      {"lib\nx.so", false},         // a control character
  };
  // Plain names, with or without a version suffix, are accepted; paths, the two dot names, empty
  // text and a control character are refused.
  for (const Case& c : cases) EXPECT_EQ(IsLibraryFileName(c.name), c.fileName) << c.name;
}

}  // namespace
}  // namespace vendralith
