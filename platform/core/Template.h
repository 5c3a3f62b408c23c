#pragma once
// A template is a recipe that builds a fresh object tree: the root's local
// placement and active flag, and a build step that adds components and children.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace Zelvane::Platform {

class SceneObject;

struct Template {
    std::string name;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    bool active = true;
    // Runs on the still-inactive root, so fields are set before any Awake.
    std::function<void(SceneObject& root)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

} // namespace Zelvane::Platform
