// What a Linux program or library file is built for, and which libraries it
// needs, read from its ELF headers without loading it.
#ifndef VENDRALITH_SYSTEM_ELF_IMAGE_H
#define VENDRALITH_SYSTEM_ELF_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vendralith {

// What the ELF header says of a file.
struct ElfHeader {
  unsigned bits = 0;  // 32 or 64; 0: no ELF image, or its header is cut off
  bool bigEndian = false;
  std::uint16_t type = 0;     // ET_DYN (3) for a shared library
  std::uint16_t machine = 0;  // EM_X86_64 (62), EM_386 (3), EM_AARCH64 (183), ...

  bool operator==(const ElfHeader&) const = default;
};

inline constexpr std::uint16_t kElfSharedObject = 3;  // ET_DYN

// How many of a file's first bytes ElfImageHeader needs at most.
inline constexpr std::size_t kElfHeaderBytes = 64;

// The ELF header of the file whose first bytes these are: "\x7F" "ELF", the
// class (32 or 64 bits) and the byte order, then the type and machine
// fields. No ELF image (a text file, a PE image, a header cut off) has bits 0.
ElfHeader ElfImageHeader(std::string_view first_bytes);

// Whether a library of that header can be loaded into a process whose own
// program has the header self: a shared library of the same class, byte
// order and machine. A 32-bit library or one for another processor cannot.
bool ElfLoadableBeside(const ElfHeader& library, const ElfHeader& self);

// The names of the libraries that the ELF image (the whole file) needs, its
// DT_NEEDED entries in the order of its dynamic section, as written there
// ("libsapucum.so"): what the dynamic loader must find before the image can
// run. They are read as the loader reads them: the dynamic segment of the
// program headers, its string table by its address in the loaded segments.
// The bytes come from any file, so every offset and size is checked against
// them: a truncated or damaged image gives the names read up to the damage,
// a file that is no ELF image none. At most kElfMaximumNeeded names, each at
// most kElfMaximumNeededName bytes (a longer or unterminated name, or an
// empty one, ends the list).
std::vector<std::string> ElfImageNeeded(std::string_view image);

inline constexpr std::size_t kElfMaximumNeeded = 1024;
inline constexpr std::size_t kElfMaximumNeededName = 256;

// Whether the dynamic loader looks for a needed library of that name in its
// folders: a file name, not a path (with a '/' the loader opens the name as
// it stands), and neither "." nor ".." nor one with a control character
// (the bytes come from a file that may be damaged or hostile).
bool IsLibraryFileName(std::string_view name);

}  // namespace vendralith

#endif
