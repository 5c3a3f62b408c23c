/*
 * Describes a rounded image's fields: those shared by images, then the corner radius and border
 * width, each with a lower bound of 0 in its field range.
 */
#include "platform/ui/RoundedImage.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Platform::UI {

ComponentType RoundedImage::Describe() {
    ComponentTable<RoundedImage> table("RoundedImage",
                                       "an image with rounded corners, or a ring with a border");
    ImageFields(table)
        .Add("cornerRadius", &RoundedImage::cornerRadius, FieldRange::AtLeast(0))
        .Add("borderWidth", &RoundedImage::borderWidth, FieldRange::AtLeast(0));
    return table;
}

} // namespace Zelvane::Platform::UI
