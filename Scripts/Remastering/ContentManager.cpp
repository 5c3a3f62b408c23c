/*
 * Copies one picture's data into the panel's widgets, either from a record that carries its artist
 * or by id from the legacy table. Both paths store the number in _currentTargetId, which the
 * previous and next steps count from, and both write through the same small setters. Filling the
 * panel does not open it: showing and hiding go through gui as separate calls. Widgets that are
 * not wired are skipped, so a panel may have only some of them.
 */
#include "Scripts/Remastering/ContentManager.h"

#include "Scripts/CalendarFields.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Calendar {

using Data::Enums;

namespace {

void SetText(const ContentManager::LabelRef& label, const std::string& value) {
    if (label) label->setText(value);
}

// Switches the whole scene object that carries the component, not the component alone.
template <class T> void SetObjectActive(const Platform::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

} // namespace

const CalendarManager& ContentManager::Table() const {
    if (!data) throw Platform::InvalidOperationException("ContentManager.data is not set");
    return *data;
}

void ContentManager::SetTargetInfo(std::int32_t targetNumber, const Data::Picture& targetPicture) {
    if (!targetPicture.Artist)
        throw Platform::InvalidOperationException("Picture \"" + targetPicture.Headline + "\" has no artist");
    const Data::Artist& artist = *targetPicture.Artist;

    _currentTargetId = targetNumber;
    // The optional buttons are hidden first and shown again only where they apply, so each early
    // return below leaves them hidden instead of keeping the previous picture's state.
    SetObjectActive(socialButton, false);
    if (gui) {
        SetObjectActive(gui->artistButtonFill, false);
        SetObjectActive(gui->pictureButtonFill, false);
    }

    // An artist of this kind shows only a first name and a description. The other texts are
    // emptied and the photo is cleared, so nothing of the previous picture stays on the panel.
    if (artist.Sex == Enums::Sex::Arist) {
        SetArtistName(artist.FirstName);
        SetArtistCity({});
        SetArtistDescription(artist.Description);
        SetArtistPhoto(nullptr);
        SetPictureName({});
        SetPicturePlace({});
        SetPictureDescription({});
        return;
    }

    SetArtistName(artist.FirstName + " " + artist.LastName);
    SetArtistCity(artist.City);
    SetArtistDescription(artist.Description);
    SetArtistPhoto(artist.Photo);
    // Throws for a value outside the enum. By then the id and the artist's texts are already
    // written, while the picture's texts are not and the buttons are still hidden.
    SetArtistSex(artist.Sex);
    SetPictureName(targetPicture.Headline);
    SetPicturePlace(targetPicture.Place);
    SetPictureDescription(targetPicture.Description);
    if (gui) {
        SetObjectActive(gui->artistButtonFill, true);
        SetObjectActive(gui->pictureButtonFill, true);
    }

    // A missing Instagram key counts as a null link: the button stays hidden.
    const auto instagram = artist.SocialMedia.find(Enums::SocialMedia::Instagram);
    // Two cases end here: no Instagram entry at all, and an entry whose link is null. The button
    // keeps its old url but is hidden.
    if (instagram == artist.SocialMedia.end() || !instagram->second) return;
    SetObjectActive(socialButton, true);
    SetSocialUrl(*instagram->second);
}

void ContentManager::SetTargetInfo(std::int32_t targetNumber) {
    // Fetched before the id is stored, so a missing table throws and leaves _currentTargetId as it
    // was.
    const CalendarManager& table = Table();
    _currentTargetId = targetNumber;
    SetArtistName(table.GetArtistName(targetNumber));
    SetArtistCity(table.GetArtistCity(targetNumber));
    SetArtistDescription(table.GetArtistDescription(targetNumber));
    SetArtistPhoto(table.GetArtistPhoto(targetNumber));
    // The name is asked for in Russian whatever the app's language; a picture without one gets an
    // empty text.
    SetPictureName(table.GetPictureName(targetNumber, "ru").value_or(std::string{}));
    SetPicturePlace(table.GetPicturePlace(targetNumber));
    SetPictureDescription(table.GetPictureDescription(targetNumber));
    if (const std::optional<std::string> instagram = table.GetArtistInstagram(targetNumber))
        SetSocialUrl(*instagram);
}

void ContentManager::ShowPicturePanel() {
    if (!gui) return;
    gui->ShowPictureInfo();
    gui->TurnPanelState(true);
}

void ContentManager::HideCurrentTarget() {
    if (gui) gui->HideBottomPanel();
}

// Steps through the legacy table by id, even if the current picture came from a record: after
// record 12 this loads table entry 11. There is no bound here, so stepping past the table's ids
// ends in its getters' error, with the new id already stored.
void ContentManager::PreviousTarget() { SetTargetInfo(_currentTargetId - 1); }

void ContentManager::NextTarget() { SetTargetInfo(_currentTargetId + 1); }

void ContentManager::SetArtistPhoto(const Platform::SpriteRef& source) {
    if (!artistPhoto) return;
    // The parent is the photo's frame, so a null sprite hides frame and photo together; an image
    // at the scene root has no frame to switch.
    if (Platform::SceneObject* frame = artistPhoto->gameObject().parent())
        frame->SetActive(source != nullptr);
    artistPhoto->sprite = source;
}

void ContentManager::SetArtistSex(Enums::Sex sex) {
    switch (sex) {
    case Enums::Sex::Male:
        if (gui && gui->artistButtonIcon) gui->artistButtonIcon->sprite = maleSprite;
        return;
    case Enums::Sex::Female:
        if (gui && gui->artistButtonIcon) gui->artistButtonIcon->sprite = femaleSprite;
        return;
    // Accepted but without an icon of its own: the button keeps the sprite it had.
    case Enums::Sex::Arist:
        return;
    }
    // Reached only by a number cast to the enum that matches none of the cases, since each case
    // returns.
    throw Platform::ArgumentOutOfRangeException(
        "sex", std::to_string(static_cast<std::int32_t>(sex)),
        "Unknown sex value " + std::to_string(static_cast<std::int32_t>(sex)) + " (parameter 'sex')");
}

void ContentManager::SetArtistName(const std::string& value) { SetText(artistName, value); }
void ContentManager::SetArtistCity(const std::string& value) { SetText(artistCity, value); }
void ContentManager::SetArtistDescription(const std::string& value) { SetText(artistDescription, value); }
void ContentManager::SetPictureName(const std::string& value) { SetText(pictureName, value); }
void ContentManager::SetPicturePlace(const std::string& value) { SetText(picturePlace, value); }
void ContentManager::SetPictureDescription(const std::string& value) { SetText(pictureDescription, value); }

void ContentManager::SetSocialUrl(const std::string& value) {
    // Sets only the link; whether the button is visible is decided by the caller.
    if (socialButton) socialButton->url = value;
}

// SetTargetInfo has two overloads, and the lambda picks the one that takes an id, so a scene can
// call it with a plain number. The record overload is not offered as an operation.
Platform::ComponentType ContentManager::Describe() {
    return Platform::ComponentTable<ContentManager>(
               "ContentManager", "writes a picture's and its artist's texts into the panel")
        .Add("data", &ContentManager::data)
        .Add("gui", &ContentManager::gui)
        .Add("artistPhoto", &ContentManager::artistPhoto)
        .Add("artistName", &ContentManager::artistName)
        .Add("artistCity", &ContentManager::artistCity)
        .Add("artistDescription", &ContentManager::artistDescription)
        .Add("socialButton", &ContentManager::socialButton)
        .Add("maleSprite", &ContentManager::maleSprite)
        .Add("femaleSprite", &ContentManager::femaleSprite)
        .Add("pictureName", &ContentManager::pictureName)
        .Add("picturePlace", &ContentManager::picturePlace)
        .Add("pictureDescription", &ContentManager::pictureDescription)
        .Operation<int>("SetTargetInfo", "ID", [](ContentManager& panel, int id) { panel.SetTargetInfo(id); })
        .Operation("ShowPicturePanel", &ContentManager::ShowPicturePanel)
        .Operation("HideCurrentTarget", &ContentManager::HideCurrentTarget)
        .Operation("PreviousTarget", &ContentManager::PreviousTarget)
        .Operation("NextTarget", &ContentManager::NextTarget);
}

} // namespace Zelvane::Calendar
