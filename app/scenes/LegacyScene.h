#pragma once
// The earlier menu, as the editor shows it:
//
//   Language                     LanguageManager (label groups of every screen)
//   Menu                         MenuManager
//   Canvas
//     Gradient, Scaner
//     Intro/Page1..Page3         the first-run pages' labels
//     Menu0                      main menu: OpenMenu1..3, Scan, LangRu, LangEng
//     Menu1..Menu3               picture list (Picture1..33 buttons), artists, about
//     BottomMenu (inactive)      the picture panel: texts, images, PanelClose, PanelInstagram
//   Poem1..Poem24 (inactive)     TextController: activating one opens its picture and types its poem

#include "app/content/ContentPack.h"
#include "platform/core/Scene.h"

namespace Zelvane::App {

constexpr int kLegacySceneBuildIndex = 2;

// Fails with a ContentError when the pack has no legacy content.
void BuildLegacyScene(Platform::Scene& scene, const ContentPack& pack);

} // namespace Zelvane::App
