#pragma once
// Fills the information panel: writes a picture's artist and picture texts,
// photo, gender icon and social link into the panel's widgets and shows or hides
// the parts that apply. Pictures come as records or, on the older path, as ids
// of the legacy table.

#include <cstdint>
#include <optional>
#include <string>

#include "Scripts/CalendarManager.h"
#include "Scripts/Experimental/Picture.h"
#include "Scripts/SocialButton.h"
#include "Scripts/UITweener.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

namespace Zelvane::Calendar {

class ContentManager : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    using LabelRef = Platform::Ref<Platform::UI::RichTextLabel>;

    const CalendarManager* data = nullptr; // the legacy table, read only by the id path
    Platform::Ref<UITweener> gui;
    Platform::Ref<Platform::UI::Image> artistPhoto; // its parent object is the photo frame
    LabelRef artistName;
    LabelRef artistCity;
    LabelRef artistDescription;
    Platform::Ref<SocialButton> socialButton;
    Platform::SpriteRef maleSprite;
    Platform::SpriteRef femaleSprite;
    LabelRef pictureName;
    LabelRef picturePlace;
    LabelRef pictureDescription;

    // From a picture record. Fails with an invalid-operation error for a picture
    // without an artist, before anything is written.
    void SetTargetInfo(std::int32_t targetNumber, const Data::Picture& targetPicture);
    // From entry `targetNumber` of the legacy table; its getters fail for an unknown id.
    void SetTargetInfo(std::int32_t targetNumber);

    void ShowPicturePanel();
    void HideCurrentTarget();
    void PreviousTarget();
    void NextTarget();

    void SetArtistPhoto(const Platform::SpriteRef& source);
    // Fails with an out-of-range error naming "sex" for a value that is no member.
    void SetArtistSex(Data::Enums::Sex sex);
    void SetArtistName(const std::string& value);
    void SetArtistCity(const std::string& value);
    void SetArtistDescription(const std::string& value);
    void SetPictureName(const std::string& value);
    void SetPicturePlace(const std::string& value);
    void SetPictureDescription(const std::string& value);
    void SetSocialUrl(const std::string& value);

    std::int32_t currentTargetId() const { return _currentTargetId; }

private:
    const CalendarManager& Table() const;

    std::int32_t _currentTargetId = 34;
};

} // namespace Zelvane::Calendar
