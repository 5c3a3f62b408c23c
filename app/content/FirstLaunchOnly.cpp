/*
 * Deactivates the component's own object when the stored settings mark the first launch as over.
 */
#include "app/content/FirstLaunchOnly.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"

namespace Zelvane::App {

void FirstLaunchOnly::Awake() {
    // The default 0 makes an absent setting count as a first launch; only exactly 1 switches off.
    if (engine().GetService<Platform::SettingsStore>().GetInt(kSetting, 0) == 1)
        gameObject().SetActive(false);
}

Platform::ComponentType FirstLaunchOnly::Describe() {
    return Platform::ComponentTable<FirstLaunchOnly>(
        "FirstLaunchOnly",
        "switches its object off on a launch after the first (the settings hold not_first_launch = 1)");
}

} // namespace Zelvane::App
