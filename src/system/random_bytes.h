// Bytes that nobody can guess, from the operating system's own generator.
// CMake picks random_bytes_posix.cpp or random_bytes_win32.cpp.
#ifndef VENDRALITH_SYSTEM_RANDOM_BYTES_H
#define VENDRALITH_SYSTEM_RANDOM_BYTES_H

#include <cstddef>
#include <cstdint>

namespace vendralith {

// Fills bytes with count random bytes; false when the system gave none.
bool RandomBytes(std::uint8_t* bytes, std::size_t count);

}  // namespace vendralith

#endif
