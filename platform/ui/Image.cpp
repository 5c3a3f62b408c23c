/*
 * Builds the image's component description, passing the table through ImageFields before returning
 * it as a ComponentType.
 */
#include "platform/ui/Image.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Platform::UI {

ComponentType Image::Describe() {
    ComponentTable<Image> table("Image",
                                "a picture or a plain colour on its rectangle, drawn up to its fill");
    ImageFields(table);
    return table;
}

} // namespace Zelvane::Platform::UI
