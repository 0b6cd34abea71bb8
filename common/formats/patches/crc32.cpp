/*
 * Computes a CRC32 by looking up each byte in a table that is built at compile time.
 */
#include "formats/patches/crc32.h"

#include <array>

namespace {

// A byte at a time, through the table of each byte's remainder.
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320U;

constexpr std::array<std::uint32_t, 256> crctable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t remainder = byte;
        for (int bit = 0; bit < 8; ++bit) {
            // Byte 0x80 shifts down to 1 in seven steps, and the eighth leaves the polynomial
            // itself.
            remainder = (remainder & 1U) != 0 ? remainder >> 1 ^ kCrcPolynomial : remainder >> 1;
        }
        table[byte] = remainder;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = crctable();

} // namespace

std::uint32_t crc32of(const std::string& bytes)
{
    // Starting from all ones makes leading zero bytes count; empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ crc >> 8;
    }
    return crc ^ 0xFFFFFFFFU;
}
