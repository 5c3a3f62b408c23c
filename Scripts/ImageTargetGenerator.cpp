/*
 * Generate copies the template into the scene, looks for the handler on the copy and passes it to
 * SetupTarget for binding.
 */
#include "Scripts/ImageTargetGenerator.h"

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"

namespace Zelvane::Calendar {

TargetHandler* ImageTargetGenerator::Generate() {
    // Tested before the template, so an empty list gives null even when no template is set.
    if (pictures.empty()) return nullptr;
    if (!targetTemplate)
        throw Platform::InvalidOperationException("ImageTargetGenerator.targetTemplate is not set");
    Platform::SceneObject& copy = scene().Instantiate(*targetTemplate);
    auto* target = copy.GetComponent<TargetHandler>();
    if (!target) {
        // Destroyed before the throw, so a failed call leaves no stray copy in the scene.
        scene().Destroy(copy);
        throw Platform::InvalidOperationException("ImageTargetGenerator.targetTemplate '" +
                                                  targetTemplate->name +
                                                  "' has no TargetHandler on its root");
    }
    SetupTarget(*target, pictures.front(), 0);
    // Points at a component of the scene's copy; the caller does not own it.
    return target;
}

void ImageTargetGenerator::SetupTarget(TargetHandler& target, const Data::Picture* picture,
                                       std::int32_t number) const {
    target.setTargetPicture(picture);
    target.manager = contentManager;
    target.setTargetNumber(number);
}

} // namespace Zelvane::Calendar
