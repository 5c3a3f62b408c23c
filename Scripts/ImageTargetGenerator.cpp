/*
 * Copies the target template into the scene, finds the TargetHandler on the copy and binds it to
 * the first picture, the presenter and number 0. The setup runs last, on a copy already known to
 * carry a handler.
 */
#include "Scripts/ImageTargetGenerator.h"

#include "Scripts/CalendarFields.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"

namespace Zelvane::Calendar {

TargetHandler* ImageTargetGenerator::Generate() {
    // Tested before the template, so a generator without pictures returns null even when its
    // template is not set.
    if (pictures.empty()) return nullptr;
    if (!targetTemplate)
        throw Platform::InvalidOperationException("ImageTargetGenerator.targetTemplate is not set");
    Platform::SceneObject& copy = scene().Instantiate(*targetTemplate);
    auto* target = copy.GetComponent<TargetHandler>();
    if (!target) {
        // The copy is already in the scene here; without this a failed call would leave a stray
        // object behind.
        scene().Destroy(copy);
        throw Platform::InvalidOperationException("ImageTargetGenerator.targetTemplate '" +
                                                  targetTemplate->name +
                                                  "' has no TargetHandler on its root");
    }
    SetupTarget(*target, pictures.front(), 0);
    return target;
}

// Writes to the target only; the generator itself stays unchanged.
void ImageTargetGenerator::SetupTarget(TargetHandler& target, const Data::Picture* picture,
                                       std::int32_t number) const {
    target.setTargetPicture(picture);
    target.manager = contentManager;
    target.setTargetNumber(number);
}

Platform::ComponentType ImageTargetGenerator::Describe() {
    return Platform::ComponentTable<ImageTargetGenerator>(
               "ImageTargetGenerator", "makes an image target from a template and a picture")
        .Add("contentManager", &ImageTargetGenerator::contentManager)
        .Add("targetTemplate", &ImageTargetGenerator::targetTemplate)
        .Add("pictures", &ImageTargetGenerator::pictures);
}

} // namespace Zelvane::Calendar
