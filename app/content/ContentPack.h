#pragma once
// Everything a content pack holds once loaded: the data assets, sprites, content
// templates, the content map, the scenes and their texts. Records live here, at stable addresses, for the
// whole run; scenes refer to them by plain pointer.

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Scripts/AR/TrackedImageContentMap.h"
#include "Scripts/CalendarManager.h"
#include "Scripts/Experimental/Picture.h"
#include "Scripts/Experimental/Target.h"
#include "app/content/LegacyContentLoader.h"
#include "app/content/PackTexts.h"
#include "app/content/SceneFile.h"
#include "platform/core/Assets.h"
#include "platform/core/Template.h"
#include "platform/media/Material.h"

namespace Zelvane::App {

// A fragment a template plays: its name on the video store and where the pack names it.
struct FragmentName {
    std::string name;  // without ".mp4"
    std::string file;  // the templates file
    int line = 0;      // of the list that names it
    std::string field; // "templates[0].components[0].urls[1]"
};

// A printed target's height, when targets.yaml gives one, and where it is given.
struct PrintedHeight {
    float metres = 0;
    std::string file, field;
    int line = 0;
};

struct ContentPack {
    std::filesystem::path root;
    std::string name;

    std::deque<Calendar::Data::Artist> artists;
    std::deque<Calendar::Data::Picture> pictures;
    std::vector<Calendar::Data::Target> targets;
    std::map<std::string, PrintedHeight> printedHeights; // by target name
    std::map<std::string, const Calendar::Data::Artist*> artistsById;
    std::map<std::string, const Calendar::Data::Picture*> picturesById;
    std::map<std::string, Platform::TemplateRef> templates;
    Calendar::AR::TrackedImageContentMap contentMap;
    Calendar::CalendarManager calendar;
    std::map<std::string, Platform::SpriteRef> sprites; // by path relative to the pack
    std::vector<SceneFile> scenes;                      // by build index
    PackTexts texts;                                    // what the scenes show, per language
    // The legacy menu's tables and the poems (menu.yaml, poems.yaml), when the pack has them.
    std::optional<LegacyContent> legacy;
    // The build index of the scene named `sceneName`, or none.
    std::optional<int> SceneIndex(const std::string& sceneName) const {
        for (std::size_t index = 0; index < scenes.size(); ++index)
            if (scenes[index].name == sceneName) return static_cast<int>(index);
        return std::nullopt;
    }

    // Materials shared by the surfaces that name them, made on first mention.

    mutable std::map<std::string, std::shared_ptr<Platform::Material>> materials;
    // Every fragment the templates name, as they are read (for `zelvane content check`).
    std::vector<FragmentName> fragments;
};

} // namespace Zelvane::App
