#pragma once
// Reads the legacy screens' content of a content pack folder:
//   menu.yaml    the menu's own pictures 1 to 33:
//                title and author in both languages, portrait; for 1 to 24 also
//                the Russian description and biography and the artist's link
//   poems.yaml   the 24 poems of the typewriter, numbers 1 to 24
//   assets/      the menu's pictures m<N>.jpg, each checked to decode
// Any fault is a ContentError naming file, line and field.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/MenuManagerTables.h"
#include "app/content/SpriteFile.h"
#include "platform/core/Assets.h"

namespace Zelvane::App {

struct LegacyContent {
    static constexpr int kPoems = 24;

    Calendar::MenuManagerTables menu;
    std::vector<Platform::SpriteRef> portraits; // picture k at element k − 1
    std::vector<std::string> poems;             // poem k at element k − 1
};

class LegacyContentLoader {
public:
    // None when the folder has neither file; a pack with only one of them is at fault.
    std::optional<LegacyContent> Load(const std::filesystem::path& folder,
                                      ImageCheck images = ImageCheck::Header) const;
};

} // namespace Zelvane::App
