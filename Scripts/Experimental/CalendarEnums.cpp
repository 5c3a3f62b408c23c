/*
 * Builds the nine label and value pairs, 2018 to 2026, on the first call and returns that same
 * array from then on.
 */
#include "Scripts/Experimental/CalendarEnums.h"

namespace Zelvane::Calendar::Data {

const std::array<std::pair<std::string, std::int32_t>, 9>& Enums::Year() {
    static const auto years = [] {
        std::array<std::pair<std::string, std::int32_t>, 9> list;
        for (std::int32_t i = 0; i < 9; ++i) list[i] = {std::to_string(2018 + i), 2018 + i};
        return list;
    }();
    return years;
}

} // namespace Zelvane::Calendar::Data
