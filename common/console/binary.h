// Bytes as the listings show them: eight digits 0 and 1, bit 7 first.
#pragma once

#include <cstdint>
#include <string>

inline std::string binarydigits(std::uint8_t byte)
{
    std::string digits(8, '0');
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if ((byte >> (7 - k) & 1) != 0) {
            digits[k] = '1';
        }
    }
    return digits;
}
