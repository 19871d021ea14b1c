#pragma once

#include <cstdint>

namespace platform::zip {

// The zip format's key derivation (PBKDF2-HMAC-SHA1, 1000 rounds, four blocks of output) on the processor's
// SHA instructions, where it has them. inner and outer are the hash states after the password's padded key;
// out receives the four blocks (80 bytes). Every message of the derivation is one 20-byte digest, so a round
// never leaves the registers, and two blocks are worked on side by side, which keeps the instructions' units
// busy. False, without work, on a processor without the instructions.
bool DeriveWithShaExtensions(const std::uint32_t inner[5], const std::uint32_t outer[5], const unsigned char* salt,
                             unsigned char* out);

} // namespace platform::zip
