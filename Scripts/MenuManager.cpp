/*
 * Drives the legacy menus, the scanner object and the sliding panel that describes a picture.
 * OpenBottom starts a task that shows the panel and calls PictureNaming, which writes the title
 * and passes the number on to the detail pages, while the picture's image loads in a task of its
 * own. Numbers from 1 to kBuiltIn take most of their texts from the authored tables; others come
 * from CalendarManager. Opening and closing share one task slot, so a new request replaces the one
 * under way, and botopen records which was asked for last.
 */
#include "Scripts/MenuManager.h"

#include "Scripts/CalendarFields.h"
#include "Scripts/MenuManagerTexture.h"
#include "platform/browser/Browser.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/net/WebFetch.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/TaskRunner.h"
#include "platform/tween/Tweens.h"

namespace Zelvane::Calendar {

namespace Tw = Platform::Tweening;
using Platform::ResumableTask;
using Platform::WaitForSeconds;

// One reference per thread, set by Awake; when several managers wake on the same thread, the last
// one stays.
thread_local Platform::Ref<MenuManager> MenuManager::instance;

namespace {

constexpr int kBuiltIn = MenuManagerTables::kPictures;
constexpr int kDescribed = MenuManagerTables::kDescribed;
constexpr float kPanelRise = 200;
constexpr float kPanelMoveSeconds = 0.3f;
constexpr float kCloseDelaySeconds = 1;
// Longer than the slide of 0.3 s, so the panel is switched off only after it has finished moving.
constexpr float kPanelOffSeconds = 0.51f;

// Row i (from 1) of a built-in table; a table authored short fails plainly.
const std::string& Row(const std::vector<std::string>& table, int i, const char* tableName) {
    // The test for i < 1 comes first, so a negative number never reaches the cast, which would
    // turn it into a huge index.
    if (i < 1 || static_cast<std::size_t>(i) > table.size())
        throw Platform::IndexOutOfRangeException("The menu table " + std::string(tableName) + " has no row " +
                                                 std::to_string(i));
    return table[i - 1];
}

// Counts from 1 like Row: picture 1 is element 0. The result refers into the given list and stays
// valid only while that list is unchanged.
const Platform::SpriteRef& Portrait(const std::vector<Platform::SpriteRef>& portraits, int i) {
    if (i < 1 || static_cast<std::size_t>(i) > portraits.size())
        throw Platform::IndexOutOfRangeException("menu1_portrait has no portrait for picture " +
                                                 std::to_string(i));
    return portraits[i - 1];
}

// Does nothing when the reference yields no widget, so callers can write to each label without
// checking it first.
template <class Widget, class Value> void Set(const Platform::Ref<Widget>& label, Value&& text) {
    if (Widget* alive = label.get()) alive->setText(std::forward<Value>(text));
}

void Show(const Platform::Ref<Platform::UI::Image>& image, const Platform::SpriteRef& sprite) {
    if (Platform::UI::Image* alive = image.get()) alive->sprite = sprite;
}

void Activate(const Platform::Ref<Platform::SceneObject>& object, bool value) {
    if (Platform::SceneObject* alive = object.get()) alive->SetActive(value);
}

} // namespace

void MenuManager::Awake() { instance = this; }

void MenuManager::Start() {
    // The authored position is kept as the fixed base of both slides. Targets are computed from it
    // and not from where the panel is, so repeated or interrupted moves do not add up.
    if (bottommenu) bottom_pos = bottommenu->transform().localPosition();
    if (gradient) Tw::FadeTo(*gradient, 1, 0.5f)->Play();
    author_name_ru = tables.authorNamesRu;
    author_name_eng = tables.authorNamesEng;
}

// Empty without a language manager. Callers compare the key with "ru" and "eng", so an empty key
// matches neither branch.
std::string MenuManager::Language() const { return langmanager ? langmanager->system_lang : std::string(); }

// The reference points into CalendarManager's map, so it must not be kept beyond the life of that
// entry. A missing manager and a missing number fail alike, with the number in the message.
const CalendarManager::Picture& MenuManager::LegacyPicture(int i) const {
    if (CalendarManager) {
        const auto found = CalendarManager->Pictures.find(i);
        if (found != CalendarManager->Pictures.end()) return found->second;
    }
    throw Platform::KeyNotFoundException(Platform::KeyNotFoundMessage(std::to_string(i)));
}

// Menus count from 0: Open(1) shows the second and hides the rest. An index outside the list, such
// as -1, hides them all.
void MenuManager::Open(int o) {
    for (std::size_t k = 0; k < menus.size(); ++k) Activate(menus[k], static_cast<int>(k) == o);
}

// The number names the menu that stays visible, as in Open, not the one to hide.
void MenuManager::Close(int o) { Open(o); }

void MenuManager::Scaner_manager(int i) { Activate(Scaner, i != 0); }

void MenuManager::Tracking_manager(int) {}

// Clears the slot after stopping its task, so the slot holds at most one opening or closing task.
// PanelOffTask is not kept in it and is not stopped here.
void MenuManager::StopPanelTask() {
    if (_panelTask) Platform::StopTask(*this, _panelTask);
    _panelTask = {};
}

void MenuManager::OpenBottom(int i) {
    // Set before the old task is replaced, since CloseTask reads the flag after its wait to decide
    // whether to go on.
    botopen = true;
    StopPanelTask();
    _panelTask = Platform::StartTask(*this, OpenTask(i));
}

void MenuManager::CloseBottom() {
    botopen = false;
    StopPanelTask();
    _panelTask = Platform::StartTask(*this, CloseTask());
}

void MenuManager::MovePanelTo(float y) {
    if (bottommenu) Tw::LocalMoveYTo(bottommenu->transform(), y, kPanelMoveSeconds)->Play();
}

// The panel is activated before its texts are filled in and before it slides up. If PictureNaming
// throws for an unknown number, the slide is not started.
ResumableTask MenuManager::OpenTask(int i) {
    Activate(Scaner, false);
    Activate(bottommenu, true);
    PictureNaming(i);
    MovePanelTo(bottom_pos.y + kPanelRise);
    co_yield WaitForSeconds{kPanelMoveSeconds};
}

// Counted from the start of this task, the panel begins to drop after 1 s, the slide ends at about
// 1.3 s and the object is switched off at about 1.51 s. With a base height of 100, the open panel
// stands at 300 and the drop ends at -100.
ResumableTask MenuManager::CloseTask() {
    co_yield WaitForSeconds{kCloseDelaySeconds};
    if (botopen) co_return; // opened again during the wait: the panel stays up
    Activate(Scaner, true);
    MovePanelTo(bottom_pos.y - kPanelRise);
    // Outside the slot on purpose: a reopening after the drop began does not save the panel.
    Platform::StartTask(*this, PanelOffTask());
    co_yield WaitForSeconds{kPanelMoveSeconds};
}

ResumableTask MenuManager::PanelOffTask() {
    co_yield WaitForSeconds{kPanelOffSeconds};
    Activate(bottommenu, false);
}

void MenuManager::PictureNaming(int i) {
    engine().log().Info("Picture naming number " + std::to_string(i), this);
    // Remembered for Instagram(), which takes no number and opens the link of the picture named
    // last.
    int_instagram = i;
    const std::string language = Language();
    if (i >= 1 && i <= kBuiltIn) {
        if (language == "ru")
            Set(bottomText, Row(tables.titlesRu, i, "titlesRu"));
        else if (language == "eng")
            Set(bottomText, Row(tables.titlesEng, i, "titlesEng"));
    } else {
        // A legacy title is looked up by language key. A language without an entry throws, while
        // an entry that is present but null gives an empty title.
        const auto& names = LegacyPicture(i).name;
        const auto found = names.find(language);
        if (found == names.end())
            throw Platform::KeyNotFoundException(Platform::KeyNotFoundMessage(language));
        Set(bottomText, found->second.value_or(std::string()));
    }
    // Has to follow the title: Page1_init copies the text of bottomText into menu1_MarkerName.
    Page1_init(i);
}

void MenuManager::Page1_init(int i) {
    // Runs as a separate task, so the texts below do not wait for the image file.
    Platform::StartTask(*this, PictureImageTask(i));
    // Taken before the Russian branch replaces the bar's text with the author's name; later, the
    // title would be lost.
    Set(menu1_MarkerName, bottomText ? bottomText->text() : std::string());
    const std::string language = Language();
    if (language == "ru") {
        Set(menu1_autor_headline, "Автор:");
        Platform::SpriteRef portrait;
        std::string author;
        // Numbers above kBuiltIn take portrait and author from the legacy entry, the others from
        // the authored lists.
        if (i >= kBuiltIn + 1) {
            const auto& picture = LegacyPicture(i);
            portrait = picture.artistPhoto;
            author = picture.artistName;
        } else {
            portrait = Portrait(menu1_portrait, i);
            author = Row(author_name_ru, i, "authorNamesRu");
        }
        Show(menu1_portrait_img, portrait);
        Show(menu2_portrait_img, portrait);
        Set(menu1_autorName, author);
        Set(menu2_autorName, author);
        // In Russian the bar ends up with the author's name; the title stays in menu1_MarkerName.
        Set(bottomText, author);
    } else if (language == "eng") {
        Set(menu1_autor_headline, "Author:");
        // The English table covers the built-in range; higher numbers take the legacy entry's name.
        const std::string author =
            i >= kBuiltIn + 1 ? LegacyPicture(i).artistName : Row(author_name_eng, i, "authorNamesEng");
        Set(menu1_autorName, author);
        Set(menu2_autorName, author);
    }
    PictureInformation(i);
    ArtistsInfortation(i);
}

// Numbers outside the built-in range show the legacy entry's text whatever the language. Within
// the range, Russian has texts up to kDescribed; beyond that, and in English, the label is cleared
// so that the previous picture's description does not remain.
void MenuManager::PictureInformation(int i) {
    if (i <= 0 || i > kBuiltIn) {
        Set(menu1_description, LegacyPicture(i).pictureDescription);
        return;
    }
    const std::string language = Language();
    if (language == "ru")
        Set(menu1_description,
            i <= kDescribed ? Row(tables.descriptionsRu, i, "descriptionsRu") : std::string());
    else if (language == "eng")
        Set(menu1_description, std::string());
}

// Follows the same cases as PictureInformation, with the artist's biography and the label of the
// second menu.
void MenuManager::ArtistsInfortation(int i) {
    if (i <= 0 || i > kBuiltIn) {
        Set(menu2_description, LegacyPicture(i).artistDescription);
        return;
    }
    const std::string language = Language();
    if (language == "ru")
        Set(menu2_description,
            i <= kDescribed ? Row(tables.biographiesRu, i, "biographiesRu") : std::string());
    else if (language == "eng")
        Set(menu2_description, std::string());
}

void MenuManager::Instagram() {
    const int k = int_instagram;
    auto& browser = engine().GetService<Platform::Browser>();
    // Only the first kDescribed pictures have a row in the links table; a higher number needs a
    // legacy entry, or the lookup below throws.
    if (k >= 1 && k <= kDescribed) {
        browser.OpenUrl(Row(tables.links, k, "links"));
        return;
    }
    // An entry without a link opens nothing and raises no error.
    if (const auto& link = LegacyPicture(k).artistInstagram) browser.OpenUrl(*link);
}

ResumableTask MenuManager::PictureImageTask(int i) {
    Platform::EngineLog& log = engine().log();
    log.Info("LoadStreamingAsset i = " + std::to_string(i), this);
    if (i > kBuiltIn) {
        Show(menu1_topimg, LegacyPicture(i).pictureImage);
        co_yield nullptr;
    }
    log.Info("Picture files come from the read-only assets folder of the headless platform", this);
    // The file name is built from the number: picture 7 is read from "m7.jpg" in the assets
    // folder.
    const std::string file = "m" + std::to_string(i) + ".jpg";
    const std::string path =
        Platform::Path::Join(engine().GetService<Platform::Storage>().assetsFolder(), file);
    // The task yields until the fetch is done instead of blocking, and the fetch object lives in
    // the task for as long as it is polled.
    const auto fetch = Platform::WebFetch::Start(engine(), path);
    while (!fetch->IsDone()) co_yield nullptr;
    if (!fetch->Error().empty()) {
        log.Info(fetch->Error(), this); // the image shown stays
        co_return;
    }
    // Checked apart from the fetch error, because a file can arrive whole and still not decode as
    // an image.
    const auto texture = MenuManagerTexture::Read(fetch->Bytes());
    if (!texture) {
        log.Info("Cannot read '" + path + "': it is no JPEG or PNG image", this);
        co_return;
    }
    // The whole texture, pivot at its corner.
    Show(menu1_topimg, std::make_shared<Platform::Sprite>(
                           Platform::Sprite{"m" + std::to_string(i), path, texture->width, texture->height}));
    co_yield nullptr;
}

Platform::ComponentType MenuManager::Describe() {
    Platform::ComponentTable<MenuManager> table("MenuManager",
                                                "the legacy menus, the scanner and the picture panel");
    table.Add("langmanager", &MenuManager::langmanager)
        .Add("bottommenu", &MenuManager::bottommenu)
        .Add("bottomText", &MenuManager::bottomText)
        .Add("Scaner", &MenuManager::Scaner)
        .Add("menu1_topimg", &MenuManager::menu1_topimg)
        .Add("menu1_portrait_img", &MenuManager::menu1_portrait_img)
        .AddAsset("menu1_portrait", &MenuManager::menu1_portrait,
                  "the portraits of menu.yaml's pictures: menu.yaml")
        .Add("menu1_MarkerName", &MenuManager::menu1_MarkerName)
        .Add("menu1_autor_headline", &MenuManager::menu1_autor_headline)
        .Add("menu1_autorName", &MenuManager::menu1_autorName)
        .Add("menu1_description", &MenuManager::menu1_description)
        .Add("menu2_portrait_img", &MenuManager::menu2_portrait_img)
        .Add("menu2_autorName", &MenuManager::menu2_autorName)
        .Add("menu2_description", &MenuManager::menu2_description)
        .Add("gradient", &MenuManager::gradient)
        .Add("menus", &MenuManager::menus)
        .Add("CalendarManager", &MenuManager::CalendarManager)
        .Add("tables", &MenuManager::tables);
    using Menu = MenuManager;
    // These five operations share one signature, a single int, which lets one loop register them;
    // an operation with other parameters needs its own call, like the two below.
    for (const auto& [name, operation] :
         {std::pair{"Open", &Menu::Open}, std::pair{"Close", &Menu::Close},
          std::pair{"Scaner_manager", &Menu::Scaner_manager},
          std::pair{"Tracking_manager", &Menu::Tracking_manager}, std::pair{"OpenBottom", &Menu::OpenBottom}})
        table.Operation<int>(name, "N", operation);
    table.Operation("CloseBottom", &MenuManager::CloseBottom).Operation("Instagram", &MenuManager::Instagram);
    return table;
}

} // namespace Zelvane::Calendar
