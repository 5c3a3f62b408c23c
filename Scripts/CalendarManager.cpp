/*
 * Answers questions about a picture and its artist from the Pictures table by id. Each getter goes
 * through Find, and the artist getters go on through ArtistOf to the linked Data::Artist record,
 * so a bad id or a missing link ends in an exception rather than a default value. The getters
 * change nothing.
 */
#include "Scripts/CalendarManager.h"

#include "platform/core/Errors.h"

namespace Zelvane::Calendar {

using Platform::KeyNotFoundException;
using Platform::KeyNotFoundMessage;

const CalendarManager::Picture& CalendarManager::Find(std::int32_t id) const {
    const auto found = Pictures.find(id);
    if (found == Pictures.end()) throw KeyNotFoundException(KeyNotFoundMessage(std::to_string(id)));
    return found->second;
}

const Data::Artist& CalendarManager::ArtistOf(std::int32_t id) const {
    const Picture& picture = Find(id);
    // The entry exists but has no artist linked, so the error differs from the one for an unknown
    // id.
    if (!picture.artistInfo)
        throw Platform::InvalidOperationException("Picture " + std::to_string(id) + " has no artistInfo");
    return *picture.artistInfo;
}

Platform::SpriteRef CalendarManager::GetArtistPhoto(std::int32_t id) const { return ArtistOf(id).Photo; }

std::string CalendarManager::GetArtistName(std::int32_t id) const {
    const Data::Artist& artist = ArtistOf(id);
    // The space is added even when one of the names is empty.
    return artist.FirstName + " " + artist.LastName;
}

std::string CalendarManager::GetArtistCity(std::int32_t id) const { return ArtistOf(id).City; }

std::string CalendarManager::GetArtistDescription(std::int32_t id) const { return ArtistOf(id).Description; }

std::optional<std::string> CalendarManager::GetArtistInstagram(std::int32_t id) const {
    const auto& links = ArtistOf(id).SocialMedia;
    const auto found = links.find(Data::Enums::SocialMedia::Instagram);
    // A missing link entry throws; it is not reported as an empty optional.
    if (found == links.end()) throw KeyNotFoundException(KeyNotFoundMessage("Instagram"));
    return found->second;
}

Data::Enums::Sex CalendarManager::GetArtistSex(std::int32_t id) const { return ArtistOf(id).Sex; }

std::string CalendarManager::GetPicturePlace(std::int32_t id) const { return Find(id).picturePlace; }

std::string CalendarManager::GetPictureDescription(std::int32_t id) const {
    return Find(id).pictureDescription;
}

std::optional<std::string> CalendarManager::GetPictureName(std::int32_t id,
                                                           const std::string& language) const {
    const Picture& picture = Find(id);
    const auto found = picture.name.find(language);
    // A language without an entry throws, while an entry that holds no title comes back as an
    // empty optional.
    if (found == picture.name.end()) throw KeyNotFoundException(KeyNotFoundMessage(language));
    return found->second;
}

} // namespace Zelvane::Calendar
