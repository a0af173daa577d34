// SipHash-2-4, the keyed hash of Aumasson and Bernstein: 64 bits of a message
// under a 128-bit key, from which nothing about the message can be learnt
// without the key.
#ifndef VENDRALITH_LOGON_GUARD_SIPHASH_H
#define VENDRALITH_LOGON_GUARD_SIPHASH_H

#include <array>
#include <cstdint>
#include <string_view>

namespace vendralith {

using SipHashKey = std::array<std::uint8_t, 16>;

std::uint64_t SipHash24(const SipHashKey& key, std::string_view message);

}  // namespace vendralith

#endif
