#pragma once
// Hexadecimal digits for the colour values of rich-text tags.

#include <array>
#include <cstdint>

namespace Zelvane::Package::Internal {

class HexSupport {
public:
    static constexpr std::array<char, 16> Symbols = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                     '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

    // The digit of 0 to 15; any other value is out of range.
    static char ValueToHex(int value);
    static char HighByteToChar(std::uint8_t b) { return ValueToHex(b >> 4); }
    static char LowByteToChar(std::uint8_t b) { return ValueToHex(b & 0x0F); }
};

} // namespace Zelvane::Package::Internal
