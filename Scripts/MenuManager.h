#pragma once
// The earlier, menu-based screens: one full-screen menu shown at a time, the
// scanner overlay, and a bottom panel that slides up to present one picture by
// its number. Pictures 1 to 33 take their texts from the menu's own tables in
// the current language; higher numbers read the legacy CalendarManager table.
// The language is LanguageManager::system_lang, read at every use.

#include <string>
#include <vector>

#include "Scripts/CalendarManager.h"
#include "Scripts/LanguageManager.h"
#include "Scripts/MenuManagerTables.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/TaskHandle.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace Zelvane::Calendar {

class MenuManager : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    using ObjectRef = Platform::Ref<Platform::SceneObject>;
    using ImageRef = Platform::Ref<Platform::UI::Image>;
    using LabelRef = Platform::Ref<Platform::UI::TextLabel>;

    // The menu last created on this thread (each engine runs on its own); nothing in the app reads it.
    static thread_local Platform::Ref<MenuManager> instance;

    Platform::Ref<LanguageManager> langmanager;
    ObjectRef bottommenu;
    LabelRef bottomText;
    ObjectRef Scaner;
    ImageRef menu1_topimg;
    ImageRef menu1_portrait_img;
    std::vector<Platform::SpriteRef> menu1_portrait; // picture k's portrait at element k − 1, Russian only
    LabelRef menu1_MarkerName;
    LabelRef menu1_autor_headline;
    LabelRef menu1_autorName;
    LabelRef menu1_description;
    ImageRef menu2_portrait_img;
    LabelRef menu2_autorName;
    LabelRef menu2_description;
    ImageRef gradient;
    std::vector<ObjectRef> menus;
    // Pictures above the menu's own range.
    const Zelvane::Calendar::CalendarManager* CalendarManager = nullptr;
    // The menu's own texts of pictures 1 to 33.
    MenuManagerTables tables;

    // Shows menu `o` and hides every other.
    void Open(int o);
    // The same as Open.
    void Close(int o);
    void Scaner_manager(int i);
    void Tracking_manager(int i);
    // Raises the bottom panel for picture i (numbers start at 1).
    void OpenBottom(int i);
    // Drops the panel after a second, unless it is opened again meanwhile.
    void CloseBottom();
    void PictureNaming(int i);
    void Page1_init(int i);
    void PictureInformation(int i);
    void ArtistsInfortation(int i);
    // Opens the social link of the picture last presented.
    void Instagram();

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::ResumableTask OpenTask(int i);
    Platform::ResumableTask CloseTask();
    Platform::ResumableTask PanelOffTask();
    Platform::ResumableTask PictureImageTask(int i);

    std::string Language() const;
    // Entry i of the legacy table; fails with a key-not-found error when it has none.
    const Zelvane::Calendar::CalendarManager::Picture& LegacyPicture(int i) const;
    void StopPanelTask();
    void MovePanelTo(float y);

    Platform::TaskHandle _panelTask;
    bool botopen = false;
    int int_instagram = 0;
    std::vector<std::string> author_name_ru, author_name_eng;
    Platform::Vector3 bottom_pos;
};

} // namespace Zelvane::Calendar
