/*
 * Plain record joining one picture's image, texts, date and clips to an artist that it points to
 * but does not own.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Scripts/Experimental/Artist.h"
#include "Scripts/Experimental/CalendarEnums.h"
#include "platform/core/Assets.h"

namespace Zelvane::Calendar::Data {

// One calendar picture; authored, read-only at run time.
struct Picture {
    Platform::SpriteRef Image;
    // Null until assigned; the artist must outlive this record.
    const Data::Artist* Artist = nullptr;
    std::string Headline;
    std::string Place;
    std::string Description;
    // 0 until authored, as Month stays None.
    std::int32_t Year = 0;
    Enums::Month Month = Enums::Month::None;
    Platform::VideoClipRef VideoClip;
    Platform::AudioClipRef AudioClip;
    bool hideInfo = false;
};

} // namespace Zelvane::Calendar::Data
