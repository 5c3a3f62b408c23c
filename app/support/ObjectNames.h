#pragma once
// The names a scenario may use for the objects of a scene, for "did you mean ...".

#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace Zelvane::App {

// Every object's name and its "/"-separated path, in scene order.
std::vector<std::string> ObjectNames(const Platform::Scene& scene);

} // namespace Zelvane::App
