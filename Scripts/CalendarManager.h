/*
 * Declares the table and its read-only getters; the map is public, so code outside the class can
 * fill it directly, and the getters look the id up afresh on every call.
 */
#pragma once
// The legacy, id-keyed picture table.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Scripts/Experimental/Artist.h"
#include "platform/core/Assets.h"

namespace Zelvane::Calendar {

class CalendarManager {
public:
    struct Picture {
        // Not owned: the artist record must outlive this entry. While it is null, the artist
        // getters throw InvalidOperationException.
        const Data::Artist* artistInfo = nullptr;
        std::map<std::string, std::optional<std::string>> name; // title by language code
        std::string picturePlace;
        Platform::SpriteRef artistPhoto;
        // GetArtistName builds its answer from artistInfo, not from this field; the other artist
        // getters likewise read the linked record.
        std::string artistName;
        Platform::SpriteRef pictureImage;
        std::optional<std::string> artistInstagram;
        std::string artistCity;
        Data::Enums::Sex sex = Data::Enums::Sex::Male;
        std::string pictureDescription;
        std::string artistDescription;
    };

    std::map<std::int32_t, Picture> Pictures;

    // Each fails with a key-not-found error for an id that is not in Pictures.
    Platform::SpriteRef GetArtistPhoto(std::int32_t id) const;
    std::string GetArtistName(std::int32_t id) const;
    std::string GetArtistCity(std::int32_t id) const;
    std::string GetArtistDescription(std::int32_t id) const;
    std::optional<std::string> GetArtistInstagram(std::int32_t id) const;
    Data::Enums::Sex GetArtistSex(std::int32_t id) const;
    std::string GetPicturePlace(std::int32_t id) const;
    std::string GetPictureDescription(std::int32_t id) const;
    std::optional<std::string> GetPictureName(std::int32_t id, const std::string& language) const;

private:
    // The reference points into Pictures and stays valid until that entry is erased.
    const Picture& Find(std::int32_t id) const;
    const Data::Artist& ArtistOf(std::int32_t id) const;
};

} // namespace Zelvane::Calendar
