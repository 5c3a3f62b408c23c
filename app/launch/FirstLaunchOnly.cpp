/*
 * Switches its object off on waking when the stored setting is 1; with no stored value the
 * fallback 0 leaves it on.
 */
#include "app/launch/FirstLaunchOnly.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"

namespace Zelvane::App {

void FirstLaunchOnly::Awake() {
    if (engine().GetService<Platform::SettingsStore>().GetInt(kSetting, 0) == 1)
        gameObject().SetActive(false);
}

} // namespace Zelvane::App
