#include "json/FloatFromDecimal.h"

#include <bit>
#include <iterator>
#include <limits>

namespace Zelvane::Json {

namespace {

// A float is 23 explicit mantissa bits over a biased exponent.
constexpr int mantissaBits = 23;
constexpr int exponentBias = 127;
constexpr int infiniteExponent = 0xFF;

// Below 10^-65 even the largest significand rounds to zero; above 10^38 even the
// smallest one overflows.
constexpr std::int64_t smallestPower = -65;
constexpr std::int64_t largestPower = 38;

// Only these powers of ten can put a product exactly halfway between two floats.
constexpr std::int64_t smallestHalfwayPower = -17;
constexpr std::int64_t largestHalfwayPower = 10;

struct Word128 {
    std::uint64_t high;
    std::uint64_t low;
};

// 5^q for q from smallestPower to largestPower as 128 bits, shifted so that the top
// bit is set: truncated for q >= 0; for q < 0, 2^b / 5^-q plus one, truncated to 128
// bits, where b = bits(5^-q) + 127 for q >= -27 and 2 bits(5^-q) + 128 below.
constexpr Word128 powersOfFive[] = {
    {0x86ccbb52ea94baeaull, 0x98e947129fc2b4e9ull}, // 5^-65
    {0xa87fea27a539e9a5ull, 0x3f2398d747b36224ull}, // 5^-64
    {0xd29fe4b18e88640eull, 0x8eec7f0d19a03aadull}, // 5^-63
    {0x83a3eeeef9153e89ull, 0x1953cf68300424acull}, // 5^-62
    {0xa48ceaaab75a8e2bull, 0x5fa8c3423c052dd7ull}, // 5^-61
    {0xcdb02555653131b6ull, 0x3792f412cb06794dull}, // 5^-60
    {0x808e17555f3ebf11ull, 0xe2bbd88bbee40bd0ull}, // 5^-59
    {0xa0b19d2ab70e6ed6ull, 0x5b6aceaeae9d0ec4ull}, // 5^-58
    {0xc8de047564d20a8bull, 0xf245825a5a445275ull}, // 5^-57
    {0xfb158592be068d2eull, 0xeed6e2f0f0d56712ull}, // 5^-56
    {0x9ced737bb6c4183dull, 0x55464dd69685606bull}, // 5^-55
    {0xc428d05aa4751e4cull, 0xaa97e14c3c26b886ull}, // 5^-54
    {0xf53304714d9265dfull, 0xd53dd99f4b3066a8ull}, // 5^-53
    {0x993fe2c6d07b7fabull, 0xe546a8038efe4029ull}, // 5^-52
    {0xbf8fdb78849a5f96ull, 0xde98520472bdd033ull}, // 5^-51
    {0xef73d256a5c0f77cull, 0x963e66858f6d4440ull}, // 5^-50
    {0x95a8637627989aadull, 0xdde7001379a44aa8ull}, // 5^-49
    {0xbb127c53b17ec159ull, 0x5560c018580d5d52ull}, // 5^-48
    {0xe9d71b689dde71afull, 0xaab8f01e6e10b4a6ull}, // 5^-47
    {0x9226712162ab070dull, 0xcab3961304ca70e8ull}, // 5^-46
    {0xb6b00d69bb55c8d1ull, 0x3d607b97c5fd0d22ull}, // 5^-45
    {0xe45c10c42a2b3b05ull, 0x8cb89a7db77c506aull}, // 5^-44
    {0x8eb98a7a9a5b04e3ull, 0x77f3608e92adb242ull}, // 5^-43
    {0xb267ed1940f1c61cull, 0x55f038b237591ed3ull}, // 5^-42
    {0xdf01e85f912e37a3ull, 0x6b6c46dec52f6688ull}, // 5^-41
    {0x8b61313bbabce2c6ull, 0x2323ac4b3b3da015ull}, // 5^-40
    {0xae397d8aa96c1b77ull, 0xabec975e0a0d081aull}, // 5^-39
    {0xd9c7dced53c72255ull, 0x96e7bd358c904a21ull}, // 5^-38
    {0x881cea14545c7575ull, 0x7e50d64177da2e54ull}, // 5^-37
    {0xaa242499697392d2ull, 0xdde50bd1d5d0b9e9ull}, // 5^-36
    {0xd4ad2dbfc3d07787ull, 0x955e4ec64b44e864ull}, // 5^-35
    {0x84ec3c97da624ab4ull, 0xbd5af13bef0b113eull}, // 5^-34
    {0xa6274bbdd0fadd61ull, 0xecb1ad8aeacdd58eull}, // 5^-33
    {0xcfb11ead453994baull, 0x67de18eda5814af2ull}, // 5^-32
    {0x81ceb32c4b43fcf4ull, 0x80eacf948770ced7ull}, // 5^-31
    {0xa2425ff75e14fc31ull, 0xa1258379a94d028dull}, // 5^-30
    {0xcad2f7f5359a3b3eull, 0x096ee45813a04330ull}, // 5^-29
    {0xfd87b5f28300ca0dull, 0x8bca9d6e188853fcull}, // 5^-28
    {0x9e74d1b791e07e48ull, 0x775ea264cf55347eull}, // 5^-27
    {0xc612062576589ddaull, 0x95364afe032a819eull}, // 5^-26
    {0xf79687aed3eec551ull, 0x3a83ddbd83f52205ull}, // 5^-25
    {0x9abe14cd44753b52ull, 0xc4926a9672793543ull}, // 5^-24
    {0xc16d9a0095928a27ull, 0x75b7053c0f178294ull}, // 5^-23
    {0xf1c90080baf72cb1ull, 0x5324c68b12dd6339ull}, // 5^-22
    {0x971da05074da7beeull, 0xd3f6fc16ebca5e04ull}, // 5^-21
    {0xbce5086492111aeaull, 0x88f4bb1ca6bcf585ull}, // 5^-20
    {0xec1e4a7db69561a5ull, 0x2b31e9e3d06c32e6ull}, // 5^-19
    {0x9392ee8e921d5d07ull, 0x3aff322e62439fd0ull}, // 5^-18
    {0xb877aa3236a4b449ull, 0x09befeb9fad487c3ull}, // 5^-17
    {0xe69594bec44de15bull, 0x4c2ebe687989a9b4ull}, // 5^-16
    {0x901d7cf73ab0acd9ull, 0x0f9d37014bf60a11ull}, // 5^-15
    {0xb424dc35095cd80full, 0x538484c19ef38c95ull}, // 5^-14
    {0xe12e13424bb40e13ull, 0x2865a5f206b06fbaull}, // 5^-13
    {0x8cbccc096f5088cbull, 0xf93f87b7442e45d4ull}, // 5^-12
    {0xafebff0bcb24aafeull, 0xf78f69a51539d749ull}, // 5^-11
    {0xdbe6fecebdedd5beull, 0xb573440e5a884d1cull}, // 5^-10
    {0x89705f4136b4a597ull, 0x31680a88f8953031ull}, // 5^-9
    {0xabcc77118461cefcull, 0xfdc20d2b36ba7c3eull}, // 5^-8
    {0xd6bf94d5e57a42bcull, 0x3d32907604691b4dull}, // 5^-7
    {0x8637bd05af6c69b5ull, 0xa63f9a49c2c1b110ull}, // 5^-6
    {0xa7c5ac471b478423ull, 0x0fcf80dc33721d54ull}, // 5^-5
    {0xd1b71758e219652bull, 0xd3c36113404ea4a9ull}, // 5^-4
    {0x83126e978d4fdf3bull, 0x645a1cac083126eaull}, // 5^-3
    {0xa3d70a3d70a3d70aull, 0x3d70a3d70a3d70a4ull}, // 5^-2
    {0xccccccccccccccccull, 0xcccccccccccccccdull}, // 5^-1
    {0x8000000000000000ull, 0x0000000000000000ull}, // 5^0
    {0xa000000000000000ull, 0x0000000000000000ull}, // 5^1
    {0xc800000000000000ull, 0x0000000000000000ull}, // 5^2
    {0xfa00000000000000ull, 0x0000000000000000ull}, // 5^3
    {0x9c40000000000000ull, 0x0000000000000000ull}, // 5^4
    {0xc350000000000000ull, 0x0000000000000000ull}, // 5^5
    {0xf424000000000000ull, 0x0000000000000000ull}, // 5^6
    {0x9896800000000000ull, 0x0000000000000000ull}, // 5^7
    {0xbebc200000000000ull, 0x0000000000000000ull}, // 5^8
    {0xee6b280000000000ull, 0x0000000000000000ull}, // 5^9
    {0x9502f90000000000ull, 0x0000000000000000ull}, // 5^10
    {0xba43b74000000000ull, 0x0000000000000000ull}, // 5^11
    {0xe8d4a51000000000ull, 0x0000000000000000ull}, // 5^12
    {0x9184e72a00000000ull, 0x0000000000000000ull}, // 5^13
    {0xb5e620f480000000ull, 0x0000000000000000ull}, // 5^14
    {0xe35fa931a0000000ull, 0x0000000000000000ull}, // 5^15
    {0x8e1bc9bf04000000ull, 0x0000000000000000ull}, // 5^16
    {0xb1a2bc2ec5000000ull, 0x0000000000000000ull}, // 5^17
    {0xde0b6b3a76400000ull, 0x0000000000000000ull}, // 5^18
    {0x8ac7230489e80000ull, 0x0000000000000000ull}, // 5^19
    {0xad78ebc5ac620000ull, 0x0000000000000000ull}, // 5^20
    {0xd8d726b7177a8000ull, 0x0000000000000000ull}, // 5^21
    {0x878678326eac9000ull, 0x0000000000000000ull}, // 5^22
    {0xa968163f0a57b400ull, 0x0000000000000000ull}, // 5^23
    {0xd3c21bcecceda100ull, 0x0000000000000000ull}, // 5^24
    {0x84595161401484a0ull, 0x0000000000000000ull}, // 5^25
    {0xa56fa5b99019a5c8ull, 0x0000000000000000ull}, // 5^26
    {0xcecb8f27f4200f3aull, 0x0000000000000000ull}, // 5^27
    {0x813f3978f8940984ull, 0x4000000000000000ull}, // 5^28
    {0xa18f07d736b90be5ull, 0x5000000000000000ull}, // 5^29
    {0xc9f2c9cd04674edeull, 0xa400000000000000ull}, // 5^30
    {0xfc6f7c4045812296ull, 0x4d00000000000000ull}, // 5^31
    {0x9dc5ada82b70b59dull, 0xf020000000000000ull}, // 5^32
    {0xc5371912364ce305ull, 0x6c28000000000000ull}, // 5^33
    {0xf684df56c3e01bc6ull, 0xc732000000000000ull}, // 5^34
    {0x9a130b963a6c115cull, 0x3c7f400000000000ull}, // 5^35
    {0xc097ce7bc90715b3ull, 0x4b9f100000000000ull}, // 5^36
    {0xf0bdc21abb48db20ull, 0x1e86d40000000000ull}, // 5^37
    {0x96769950b50d88f4ull, 0x1314448000000000ull}, // 5^38
};
static_assert(std::size(powersOfFive) == largestPower - smallestPower + 1);

// The powers of ten that floats and doubles hold exactly.
constexpr float exactPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double doublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

__extension__ using UInt128 = unsigned __int128;

Word128 Multiply(std::uint64_t a, std::uint64_t b) noexcept {
    const UInt128 product = static_cast<UInt128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

// floor(log2(10^q)) + 63, exact over the table's range.
constexpr int BinaryPower(std::int64_t q) noexcept {
    return static_cast<int>(((152170 + 65536) * q) >> 16) + 63;
}

struct Binary {
    std::uint32_t bits; // exponent and mantissa fields
    bool decided;
};

// The float fields nearest to significand × 10^q. A 128-bit product with 5^q holds
// enough bits to round correctly; the low half of the power is needed only when
// the high product leaves the rounding bits in doubt.
inline Binary Convert(std::uint64_t significand, std::int64_t q) noexcept {
    if (significand == 0 || q < smallestPower) return {0, true};
    if (q > largestPower) return {std::uint32_t{infiniteExponent} << mantissaBits, true};

    const int leadingZeros = std::countl_zero(significand);
    significand <<= leadingZeros;
    const Word128& power = powersOfFive[q - smallestPower];
    Word128 product = Multiply(significand, power.high);
    constexpr std::uint64_t precisionMask = ~std::uint64_t{0} >> (mantissaBits + 3);
    if ((product.high & precisionMask) == precisionMask) {
        const Word128 second = Multiply(significand, power.low);
        product.low += second.high;
        if (second.high > product.low) ++product.high;
        // Still in doubt only where the power itself is inexact.
        if (product.low == ~std::uint64_t{0} && (q < -27 || q > 55)) return {0, false};
    }

    const int upperBit = static_cast<int>(product.high >> 63);
    const int shift = upperBit + 64 - mantissaBits - 3;
    std::uint64_t mantissa = product.high >> shift;
    int exponent = BinaryPower(q) + upperBit - leadingZeros + exponentBias;

    if (exponent <= 0) {
        // Subnormal, or zero when everything lies below the smallest subnormal.
        if (-exponent + 1 >= 64) return {0, true};
        mantissa >>= -exponent + 1;
        mantissa += mantissa & 1;
        mantissa >>= 1;
        // Rounding up may reach the smallest normal float.
        exponent = mantissa < (std::uint64_t{1} << mantissaBits) ? 0 : 1;
        return {static_cast<std::uint32_t>(mantissa) | (static_cast<std::uint32_t>(exponent) << mantissaBits),
                true};
    }

    // Exactly halfway between two floats: round to even instead of up.
    if (product.low <= 1 && q >= smallestHalfwayPower && q <= largestHalfwayPower && (mantissa & 3) == 1 &&
        (mantissa << shift) == product.high) {
        mantissa &= ~std::uint64_t{1};
    }
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (std::uint64_t{2} << mantissaBits)) {
        mantissa = std::uint64_t{1} << mantissaBits;
        ++exponent;
    }
    mantissa &= ~(std::uint64_t{1} << mantissaBits);
    if (exponent >= infiniteExponent) return {std::uint32_t{infiniteExponent} << mantissaBits, true};
    return {static_cast<std::uint32_t>(mantissa) | (static_cast<std::uint32_t>(exponent) << mantissaBits),
            true};
}

} // namespace

float FloatFromDecimal(std::uint64_t significand, std::int64_t exponent, bool negative,
                       bool truncated) noexcept {
    // Small exact significands and powers: one float operation on two exact floats
    // rounds correctly.
    constexpr std::uint64_t exactSignificand = std::uint64_t{1} << 24;
    constexpr std::int64_t largestExactPower = 10;
    if (!truncated && significand <= exactSignificand && exponent >= -largestExactPower &&
        exponent <= largestExactPower) {
        float value = static_cast<float>(significand);
        value = exponent < 0 ? value / exactPowers[-exponent] : value * exactPowers[exponent];
        return negative ? -value : value;
    }
    // Most other numbers: the double nearest to the decimal lies within two of its
    // units of the exact value, so the float nearest to that double is the float
    // nearest to the decimal, unless the double lies that close to the middle
    // between two floats, or a float of that size has fewer bits than a normal one.
    constexpr std::int64_t largestDoublePower = 22;
    if (!truncated && exponent >= -largestDoublePower && exponent <= largestDoublePower) {
        double value = static_cast<double>(significand);
        value = exponent < 0 ? value / doublePowers[-exponent] : value * doublePowers[exponent];
        const auto bits = std::bit_cast<std::uint64_t>(value);
        // The 29 bits of a double's mantissa below a float's; their middle is where
        // a float rounds.
        constexpr std::uint64_t roundingBits = (std::uint64_t{1} << 29) - 1;
        constexpr std::uint64_t middle = std::uint64_t{1} << 28;
        constexpr std::uint64_t doubt = 4;
        const auto binaryExponent = static_cast<int>(bits >> 52) - 1023;
        if ((bits & roundingBits) - (middle - doubt) > 2 * doubt && binaryExponent >= 1 - exponentBias &&
            binaryExponent <= exponentBias) {
            const auto rounded = static_cast<float>(value);
            return negative ? -rounded : rounded;
        }
    }
    constexpr float undecided = std::numeric_limits<float>::quiet_NaN();
    const Binary binary = Convert(significand, exponent);
    if (!binary.decided) return undecided;
    // Digits were dropped: the number lies between significand and significand + 1,
    // and only when both round alike is the answer sure.
    if (truncated) {
        const Binary above = Convert(significand + 1, exponent);
        if (!above.decided || above.bits != binary.bits) return undecided;
    }
    return std::bit_cast<float>(binary.bits | (negative ? 0x80000000u : 0u));
}

} // namespace Zelvane::Json
