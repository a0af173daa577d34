/*
 * Computes SipHash-2-4. The state is seeded from the two little-endian key halves, and each 8-byte
 * block goes through Compress with two rounds. A length-carrying last block and four closing
 * rounds end it.
 */
#include "logon_guard/siphash.h"

namespace vendralith {

namespace {

std::uint64_t RotateLeft(std::uint64_t value, int bits) {
  // bits is always between 13 and 32 here, so neither shift reaches 64.
  return (value << bits) | (value >> (64 - bits));
}

// Eight bytes as a little-endian number, whatever the machine's order.
std::uint64_t LittleEndian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = RotateLeft(v1, 13);
    v1 ^= v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17);
    v1 ^= v2;
    v2 = RotateLeft(v2, 32);
  }

  void Compress(std::uint64_t word) {
    v3 ^= word;
    // Two rounds per block: the 2 of SipHash-2-4.
    Round();
    Round();
    v0 ^= word;
  }
};

}  // namespace

std::uint64_t SipHash24(const SipHashKey& key, std::string_view message) {
  const std::uint64_t k0 = LittleEndian(key.data(), 8);
  const std::uint64_t k1 = LittleEndian(key.data() + 8, 8);
  SipState state{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
                 k1 ^ 0x7465646279746573ULL};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
  // Example: 13 bytes give one whole block, and the last block holds bytes 8 to 12 with 13 in its
  // top byte. An empty message gives a single last block of zero.
  const std::size_t whole = message.size() - message.size() % 8;
  for (std::size_t at = 0; at < whole; at += 8) state.Compress(LittleEndian(bytes + at, 8));
  // The last block: the bytes left over, and the message's length in its top byte.
  state.Compress(LittleEndian(bytes + whole, message.size() - whole) |
                 (std::uint64_t{message.size() & 0xff} << 56));
  // The finalization changes v2 and then runs four rounds, the 4 of SipHash-2-4.
  state.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) state.Round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace vendralith
