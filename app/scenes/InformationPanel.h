#pragma once
// The information panel of the main scene, as the editor shows it:
//
//   Canvas
//     Bottom Panel                       (UITweener.mainPanel, starts hidden at y −416)
//       Main Button / Arrow              expand and collapse
//       Artist Tab (Fill, Icon)          ShowArtistInfo
//       Picture Tab (Fill, Icon)         ShowPictureInfo
//       Artist Title (Artist Name, Artist City)
//       Picture Title (Picture Name, Picture Place)
//       Artist Page (Photo Frame/Photo, Artist Description, Instagram Button)
//       Picture Page (Picture Description)
//   Information Panel                    UITweener, ContentManager
//   Orientation                          DeviceOrientationTrigger
//   UI Controller                        UIController: recognition -> panel

#include "Scripts/AR/TrackedImageContent.h"
#include "Scripts/Remastering/ContentManager.h"
#include "app/content/ContentPack.h"
#include "platform/core/Scene.h"
#include "platform/ui/GroupFader.h"

namespace Zelvane::App {

struct InformationPanel {
    Calendar::UITweener* tweener = nullptr;
    Calendar::ContentManager* presenter = nullptr;
    Platform::UI::GroupFader* fader = nullptr; // the panel's group, faded while the onboarding shows
    // Objects to activate once the whole scene is wired.
    std::vector<Platform::SceneObject*> roots;
};

InformationPanel BuildInformationPanel(Platform::Scene& scene, const ContentPack& pack,
                                       Calendar::AR::TrackedImageContent& recognition);

} // namespace Zelvane::App
