#pragma once
// The language the phone's system is set to, as the device reports it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Zelvane::Platform {

enum class SystemLanguage : std::int32_t {
    Unknown = 0,
    English,
    Russian,
    Ukrainian,
    Belarusian,
    German,
    French,
    Spanish,
    Italian,
    Polish,
    Finnish,
    Chinese,
    Japanese,
};

// "English", "Russian", ...
const char* ToString(SystemLanguage language);
// The language of that name (as ToString writes it, letter case ignored), or none.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

} // namespace Zelvane::Platform
