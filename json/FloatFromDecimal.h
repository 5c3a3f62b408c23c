#pragma once

#include <cstdint>

namespace Zelvane::Json {

// The 32-bit float nearest to ±significand × 10^exponent, ties to even, straight
// from the digits a scan collected: overflow gives an infinity, underflow a zero of
// the sign. truncated tells that the significand holds only the first 19
// significant digits of a longer number (and that a later one was not zero).
// Rarely the digits at hand cannot decide the rounding; then only an exact
// conversion of the whole text can, and the result is NaN, which no conversion
// gives otherwise.
float FloatFromDecimal(std::uint64_t significand, std::int64_t exponent, bool negative,
                       bool truncated) noexcept;

} // namespace Zelvane::Json
