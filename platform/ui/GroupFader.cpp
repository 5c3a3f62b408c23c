/*
 * Describes the group's alpha and pointer flag as component fields.
 */
#include "platform/ui/GroupFader.h"

#include "platform/core/ComponentType.h"

namespace Zelvane::Platform::UI {

// The 0 to 1 range belongs to the table entry; code that assigns alpha directly is not clamped.
ComponentType GroupFader::Describe() {
    return ComponentTable<GroupFader>("GroupFader",
                                      "the alpha and the pointer flag of its object and all below")
        .Add("alpha", &GroupFader::alpha, FieldRange::Between(0, 1))
        .Add("blocksRaycasts", &GroupFader::blocksRaycasts);
}

} // namespace Zelvane::Platform::UI
