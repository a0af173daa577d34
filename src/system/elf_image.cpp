#include "system/elf_image.h"

#include <optional>

namespace vendralith {

namespace {

constexpr std::string_view kMagic(
    "\x7F"
    "ELF",
    4);
constexpr std::size_t kClassField = 4;  // in the identification bytes
constexpr std::size_t kDataField = 5;
constexpr unsigned char kClass32 = 1;
constexpr unsigned char kClass64 = 2;
constexpr unsigned char kLittleEndian = 1;
constexpr unsigned char kBigEndian = 2;
constexpr std::size_t kTypeField = 16;
constexpr std::size_t kMachineField = 18;

constexpr std::uint32_t kLoadSegment = 1;       // PT_LOAD
constexpr std::uint32_t kDynamicSegment = 2;    // PT_DYNAMIC
constexpr std::uint64_t kEndOfDynamic = 0;      // DT_NULL
constexpr std::uint64_t kNeeded = 1;            // DT_NEEDED
constexpr std::uint64_t kStringTable = 5;       // DT_STRTAB
constexpr std::uint64_t kStringTableSize = 10;  // DT_STRSZ

// A library has a handful of program headers; the rest are not looked at.
constexpr std::uint64_t kMaximumSegments = 256;
// A dynamic section has a few dozen entries; past this many it is no sound one.
constexpr std::uint64_t kMaximumDynamicEntries = 65536;

// Where the fields of each class lie: ELF64 and ELF32 differ in width and order.
// A program header starts with its type, 4 bytes; a dynamic entry is a tag
// and a value of one word each.
struct Layout {
  std::size_t wordWidth;                                     // of addresses, offsets and sizes
  std::size_t phoffField, phentsizeField, phnumField;        // in the ELF header
  std::size_t segmentSize, offsetAt, addressAt, fileSizeAt;  // of a program header
};

constexpr Layout kLayout64 = {8, 32, 54, 56, 56, 8, 16, 32};
constexpr Layout kLayout32 = {4, 28, 42, 44, 32, 4, 8, 16};

// The image's bytes read in its byte order.
class Reader {
 public:
  Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  // The field of that width at that offset, or nothing when it does not lie
  // wholly within the bytes.
  std::optional<std::uint64_t> Field(std::uint64_t at, std::size_t width) const {
    if (at > bytes_.size() || bytes_.size() - at < width) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t index = static_cast<std::size_t>(at) + (bigEndian_ ? i : width - 1 - i);
      value = (value << 8) | static_cast<unsigned char>(bytes_[index]);
    }
    return value;
  }

 private:
  std::string_view bytes_;
  bool bigEndian_;
};

struct Segment {
  std::uint64_t address;   // its virtual address
  std::uint64_t offset;    // of its bytes in the file
  std::uint64_t fileSize;  // of its bytes in the file
};

// The file's bytes from that address to the end of the loaded segment that
// holds it, or nothing when none holds it within the file.
std::optional<std::string_view> BytesAt(std::string_view image, const std::vector<Segment>& loads,
                                        std::uint64_t address) {
  for (const Segment& load : loads) {
    if (address < load.address || address - load.address >= load.fileSize) continue;
    const std::uint64_t from = load.offset + (address - load.address);
    std::uint64_t to = load.offset + load.fileSize;
    // Offsets near 2^64 wrap: such a segment lies beyond any file.
    if (from < load.offset || to < load.offset || from >= image.size()) return std::nullopt;
    if (to > image.size()) to = image.size();
    return image.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  return std::nullopt;
}

}  // namespace

ElfHeader ElfImageHeader(std::string_view first_bytes) {
  ElfHeader header;
  if (first_bytes.size() < kMachineField + 2 || first_bytes.substr(0, 4) != kMagic) return header;
  const auto elfClass = static_cast<unsigned char>(first_bytes[kClassField]);
  const auto data = static_cast<unsigned char>(first_bytes[kDataField]);
  if ((elfClass != kClass32 && elfClass != kClass64) ||
      (data != kLittleEndian && data != kBigEndian)) {
    return header;
  }
  const Reader reader(first_bytes, data == kBigEndian);
  header.bits = elfClass == kClass64 ? 64 : 32;
  header.bigEndian = data == kBigEndian;
  header.type = static_cast<std::uint16_t>(*reader.Field(kTypeField, 2));
  header.machine = static_cast<std::uint16_t>(*reader.Field(kMachineField, 2));
  return header;
}

bool ElfLoadableBeside(const ElfHeader& library, const ElfHeader& self) {
  return library.bits != 0 && library.type == kElfSharedObject && library.bits == self.bits &&
         library.bigEndian == self.bigEndian && library.machine == self.machine;
}

std::vector<std::string> ElfImageNeeded(std::string_view image) {
  std::vector<std::string> names;
  const ElfHeader header = ElfImageHeader(image);
  if (header.bits == 0) return names;
  const Layout& layout = header.bits == 64 ? kLayout64 : kLayout32;
  const Reader reader(image, header.bigEndian);
  const auto phoff = reader.Field(layout.phoffField, layout.wordWidth);
  const auto phentsize = reader.Field(layout.phentsizeField, 2);
  const auto phnum = reader.Field(layout.phnumField, 2);
  if (!phoff || !phentsize || !phnum || *phentsize < layout.segmentSize) return names;

  std::vector<Segment> loads;
  std::optional<Segment> dynamic;
  for (std::uint64_t i = 0; i < *phnum && i < kMaximumSegments; ++i) {
    const std::uint64_t at = *phoff + i * *phentsize;
    if (at < *phoff) break;  // wrapped
    const auto type = reader.Field(at, 4);
    const auto offset = reader.Field(at + layout.offsetAt, layout.wordWidth);
    const auto address = reader.Field(at + layout.addressAt, layout.wordWidth);
    const auto fileSize = reader.Field(at + layout.fileSizeAt, layout.wordWidth);
    if (!type || !offset || !address || !fileSize) break;
    const Segment segment{*address, *offset, *fileSize};
    if (*type == kLoadSegment) loads.push_back(segment);
    // The loader takes the first dynamic segment.
    if (*type == kDynamicSegment && !dynamic) dynamic = segment;
  }
  if (!dynamic) return names;

  // The entries of the dynamic segment as the file holds them, up to DT_NULL.
  std::vector<std::uint64_t> needed;  // offsets into the string table
  std::optional<std::uint64_t> stringTable;
  std::uint64_t stringTableSize = 0;
  const std::size_t entrySize = 2 * layout.wordWidth;
  const std::uint64_t entries = dynamic->fileSize / entrySize;
  for (std::uint64_t i = 0; i < entries && i < kMaximumDynamicEntries; ++i) {
    const std::uint64_t at = dynamic->offset + i * entrySize;
    if (at < dynamic->offset) break;  // wrapped
    const auto tag = reader.Field(at, layout.wordWidth);
    const auto value = reader.Field(at + layout.wordWidth, layout.wordWidth);
    if (!tag || !value || *tag == kEndOfDynamic) break;
    if (*tag == kNeeded && needed.size() < kElfMaximumNeeded) needed.push_back(*value);
    if (*tag == kStringTable && !stringTable) stringTable = *value;
    if (*tag == kStringTableSize) stringTableSize = *value;
  }
  if (!stringTable) return names;
  const std::optional<std::string_view> strings = BytesAt(image, loads, *stringTable);
  if (!strings) return names;
  // The table's own size bounds it too, where the image gives one.
  const std::string_view table = stringTableSize != 0 && stringTableSize < strings->size()
                                     ? strings->substr(0, static_cast<std::size_t>(stringTableSize))
                                     : *strings;
  for (const std::uint64_t offset : needed) {
    if (offset >= table.size()) break;
    const std::string_view rest = table.substr(static_cast<std::size_t>(offset));
    const std::size_t end = rest.substr(0, kElfMaximumNeededName + 1).find('\0');
    if (end == 0 || end == std::string_view::npos) break;
    names.emplace_back(rest.substr(0, end));
  }
  return names;
}

bool IsLibraryFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace vendralith
