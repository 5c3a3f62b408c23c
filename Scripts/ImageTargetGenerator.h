#pragma once
// Authoring helper that makes an image target from the first of its pictures:
// a copy of the target template, bound to the picture and to the presenter.

#include <cstdint>
#include <vector>

#include "Scripts/ImageTargetControllerManager.h"
#include "Scripts/Remastering/ContentManager.h"
#include "Scripts/TargetHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace Zelvane::Calendar {

class ImageTargetGenerator : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    // Authored.
    Platform::Ref<ImageTargetControllerManager> controlerManager; // not read
    Platform::Ref<ContentManager> contentManager;
    Platform::TemplateRef targetTemplate; // its root carries a TargetHandler
    std::vector<const Data::Picture*> pictures;

    // With at least one picture, makes one top-level target for the first picture,
    // numbered 0, and returns it; returns null and makes nothing otherwise. Fails
    // with an invalid-operation error when the template is missing or its root has
    // no TargetHandler (the copy is destroyed again).
    TargetHandler* Generate();

private:
    void SetupTarget(TargetHandler& target, const Data::Picture* picture, std::int32_t number) const;
};

} // namespace Zelvane::Calendar
