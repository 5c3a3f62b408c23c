#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace Zelvane::Calendar::Data {

// Holder of the calendar's enumerations; never instantiated.
struct Enums {
    Enums() = delete;

    enum class Month : std::int32_t {
        None = 0,
        January,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December
    };

    // No member has the value 2.
    enum class Sex : std::int32_t { Male = 0, Female = 1, Arist = 3 };

    enum class SocialMedia : std::int32_t {
        Instagram = 0,
        Vk = 1,
        Facebook = 2,
        Twitter = 3,
        Deviantart = 4,
        Artstation = 5
    };

    // The selectable years of the authoring dropdown, label and value.
    static const std::array<std::pair<std::string, std::int32_t>, 9>& Year();
};

} // namespace Zelvane::Calendar::Data
