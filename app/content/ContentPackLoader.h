#pragma once
// Reads a content pack folder:
//   pack.yaml          name of the pack, the scene files by build index
//   artists.yaml       artists (id, names, city, sex, photo, socialMedia, description)
//   pictures.yaml      pictures (id, artist, headline, place, description, year, month, image, ...)
//   targets.yaml       printed image targets (name, image, size, height)
//   templates.yaml     content templates: object trees with components
//   content-map.yaml   reference image name -> template and picture
//   calendar.yaml      optional legacy id-keyed table
//   texts.yaml         optional: the texts the scenes show, per language
//   scenes/*.yaml      the scenes (SceneFile.h)
//   menu.yaml, poems.yaml   optional: the legacy menu's tables and the poems
// Any fault is a ContentError naming file, line and field.

#include <filesystem>
#include <memory>

#include "app/content/ContentPack.h"
#include "app/content/SpriteFile.h"

namespace Zelvane::App {

class ContentPackLoader {
public:
    std::unique_ptr<ContentPack> Load(const std::filesystem::path& folder,
                                      ImageCheck images = ImageCheck::Header) const;
};

// The bundled demo pack's folder: $ZELVANE_CONTENT when set, else the pack installed with
// the program (found from where the program is), else the one in the source tree.
std::filesystem::path DefaultContentFolder();
// The pack `zelvane content new` copies: the one installed with the program, else the source tree's.
std::filesystem::path StarterContentFolder();

} // namespace Zelvane::App
