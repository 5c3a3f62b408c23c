#pragma once
// Everything a content pack holds once loaded: the data assets, sprites, content
// templates and the content map. Records live here, at stable addresses, for the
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
#include "platform/core/Assets.h"
#include "platform/core/Template.h"
#include "platform/media/Material.h"

namespace Zelvane::App {

// One page of the first-launch onboarding pager.
struct OnboardingPage {
    std::string name;
    std::string title;
    std::string text;   // rich text; links are tappable
    bool links = false; // the links page, which the remote configuration may switch off
};

// A fragment a template plays: its name on the video store and where the pack names it.
struct FragmentName {
    std::string name;  // without ".mp4"
    std::string file;  // the templates file
    int line = 0;      // of the list that names it
    std::string field; // "templates[0].components[0].urls[1]"
};

struct ContentPack {
    std::filesystem::path root;
    std::string name;

    std::deque<Calendar::Data::Artist> artists;
    std::deque<Calendar::Data::Picture> pictures;
    std::vector<Calendar::Data::Target> targets;
    std::map<std::string, const Calendar::Data::Artist*> artistsById;
    std::map<std::string, const Calendar::Data::Picture*> picturesById;
    std::map<std::string, Platform::TemplateRef> templates;
    Calendar::AR::TrackedImageContentMap contentMap;
    Calendar::CalendarManager calendar;
    std::map<std::string, Platform::SpriteRef> sprites; // by path relative to the pack
    std::vector<Platform::AudioClipRef> audioTracks;    // the sound player's tracks, in order
    std::vector<OnboardingPage> onboarding;             // in order; empty when the pack has none
    // The legacy menu's tables and the poems (menu.yaml, poems.yaml), when the pack has them.
    std::optional<LegacyContent> legacy;
    // Materials shared by the surfaces that name them, made on first mention.
    mutable std::map<std::string, std::shared_ptr<Platform::Material>> materials;
    // Every fragment the templates name, as they are read (for `zelvane content check`).
    mutable std::vector<FragmentName> fragments;
};

} // namespace Zelvane::App
