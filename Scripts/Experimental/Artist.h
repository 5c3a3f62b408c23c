#pragma once

#include <map>
#include <optional>
#include <string>

#include "Scripts/Experimental/CalendarEnums.h"
#include "platform/core/Assets.h"

namespace Zelvane::Calendar::Data {

// An artist of the calendar; authored, read-only at run time.
struct Artist {
    Platform::SpriteRef Photo;
    std::string FirstName;
    std::string LastName;
    std::string City;
    Enums::Sex Sex = Enums::Sex::Female;
    // Profile URL by network; an entry may be present and null.
    std::map<Enums::SocialMedia, std::optional<std::string>> SocialMedia;
    std::string Description;
};

} // namespace Zelvane::Calendar::Data
