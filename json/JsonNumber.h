#pragma once

#include <cstdint>
#include <locale>
#include <string>

namespace Zelvane::Json {

// A 32-bit integer or a 32-bit float; there is no wider number. The member that
// does not hold the number is always 0.
class JsonNumber final {
public:
    constexpr JsonNumber() noexcept = default;
    constexpr JsonNumber(float value) noexcept : _floatValue(value), _isFloat(true) {}
    constexpr JsonNumber(std::int32_t value) noexcept : _intValue(value) {}

    constexpr bool IsInteger() const noexcept { return !_isFloat; }
    constexpr float FloatValue() const noexcept { return _floatValue; }
    constexpr std::int32_t IntValue() const noexcept { return _intValue; }

    // Written with the global locale as format provider.
    std::string ToString() const;
    // A float is written as the shortest general-format text that reads back as the
    // same float, with the provider's decimal separator; an integer as its decimal
    // digits, whatever the provider.
    std::string ToString(const std::locale& formatProvider) const;

private:
    float _floatValue = 0.0f;
    std::int32_t _intValue = 0;
    bool _isFloat = false;
};

} // namespace Zelvane::Json
