#pragma once
// Builds a scene of the pack into an engine's scene: every object is made
// inactive with its components, every field is read (references name objects by
// name or path, as a scenario does; shown texts are taken in the phone's
// language), the caller hands over what its session owns, and then the top-level
// objects written active are switched on in order, so every field is set before
// any component wakes.

#include <functional>
#include <string>

#include "app/content/ContentPack.h"
#include "app/content/SceneFile.h"
#include "platform/core/Scene.h"

namespace Zelvane::App {

struct SceneBuild {
    std::string language; // of the pack's texts
    // Runs once the fields are read, before anything is switched on.
    std::function<void(Platform::Scene&)> beforeActivation;
    bool activate = true; // false: a check that wakes nothing
    // While a pack loads: the records whose own faults were reported (PackAssets).
    std::function<bool(const std::string& record)> faulty;
};

// A field that does not read is a ContentError naming the scene file, line and field.
void BuildScene(const SceneFile& file, ContentPack& pack, Platform::Scene& scene, const SceneBuild& build);

} // namespace Zelvane::App
