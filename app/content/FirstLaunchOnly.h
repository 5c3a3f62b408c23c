#pragma once
// Launcher glue on what only a first launch shows (the onboarding): once a launch's
// settings hold "not_first_launch" = 1, its object switches itself off as it first
// becomes active, before its other components and its children wake, so nothing of
// it runs, asks the network or shows. Put it first on the object it guards.

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace Zelvane::App {

class FirstLaunchOnly : public Platform::Component {
public:
    // The setting the onboarding writes when it closes.
    static constexpr const char* kSetting = "not_first_launch";

    static Platform::ComponentType Describe();

protected:
    void Awake() override;
};

} // namespace Zelvane::App
