/*
 * Derives the table of ease names from the enum through ToString, so no second list of spellings
 * is kept here.
 */
#pragma once
// How an ease is written in authored files: by its name ("OutQuad").

#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/FieldTable.h"
#include "platform/tween/Ease.h"

namespace Zelvane::Platform {

template <> struct ChoiceNames<Tweening::Ease> {
    static const std::vector<std::pair<std::string_view, Tweening::Ease>>& All() {
        // Built on the first call and kept; the pairs hold views, so the text ToString returns
        // must outlive the table.
        static const std::vector<std::pair<std::string_view, Tweening::Ease>> names = [] {
            std::vector<std::pair<std::string_view, Tweening::Ease>> made;
            // Relies on consecutive enumerators with Linear first and InOutBounce last; an ease
            // added after InOutBounce would be left out.
            for (int value = static_cast<int>(Tweening::Ease::Linear);
                 value <= static_cast<int>(Tweening::Ease::InOutBounce); ++value) {
                const auto ease = static_cast<Tweening::Ease>(value);
                made.emplace_back(Tweening::ToString(ease), ease);
            }
            return made;
        }();
        return names;
    }
};

} // namespace Zelvane::Platform
