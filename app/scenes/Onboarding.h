#pragma once
// The first-launch onboarding of the main scene, as the editor shows it:
//
//   Remote Config                 Experimental::RemoteConfig
//   Onboarding Canvas             FirstLaunchOnly (a later launch switches it all off)
//     Onboarding                  CustomSlider (shown on start-up, asks the configuration)
//       Background, Background 2  the parallax layers (Paralax)
//       Page Welcome, ...         one page per onboarding.yaml entry: Title, Text (links tappable)
//       Dots/Dot 1..n             page indicator toggles
//       Start Button/Label        Pagemanager: "Далее" on the way, "Начать" on the last page
//       Swipe Hint                SliderWatcher: shown only on the first page
//
// The first launch shows it and writes "not_first_launch" when it closes; a later
// launch opens the main scene without it.

#include <vector>

#include "app/content/ContentPack.h"
#include "platform/core/Scene.h"
#include "platform/ui/GroupFader.h"

namespace Zelvane::App {

// Builds the onboarding (nothing when the pack has no pages); the objects to
// activate once the scene is wired are appended to `roots`. `arView` is the
// group that fades out while the pager is shown.
void BuildOnboarding(Platform::Scene& scene, const ContentPack& pack, Platform::UI::GroupFader* arView,
                     std::vector<Platform::SceneObject*>& roots);

} // namespace Zelvane::App
