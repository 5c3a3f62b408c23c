/*
 * Builds the menu scene from the pack's legacy content: intro pages, four menu screens, a picture
 * panel and one object per poem. Two components run it: the language manager owns the label groups
 * and their texts, and the menu manager receives the calls of most buttons. Both are created
 * inactive, filled with pointers while the widgets are built, and activated only at the end.
 * Unlike the information panel's builder, this one activates its objects itself. The pack must
 * outlive the scene, because the menu keeps the address of its calendar.
 */
#include "app/scenes/LegacyScene.h"

#include "Scripts/LanguageManager.h"
#include "Scripts/MenuManager.h"
#include "Scripts/TextController.h"
#include "app/content/ContentError.h"
#include "app/scenes/UiBuilder.h"
#include "platform/ui/TextLabel.h"

namespace Zelvane::App {

using Calendar::LanguageManager;
using Calendar::MenuManager;
using Platform::SceneObject;
using Platform::UI::TextLabel;

namespace {

// Makes a label that lets taps through, so that text never blocks a button beneath it.
TextLabel& Text(UiBuilder& ui, SceneObject* parent, const std::string& name, const RectLayout& layout) {
    auto& label = ui.Rect(parent, name, layout).gameObject().AddComponent<TextLabel>();
    label.raycastTarget = false;
    return label;
}

// One screen's labels, written by the language switch.
LanguageManager::Labels LabelGroup(UiBuilder& ui, SceneObject* parent, const LegacyContent& content,
                                   const std::string& group) {
    LanguageManager::Labels labels;
    const auto found = content.labels.find(group);
    // The Russian list decides how many labels are made. A group absent from the content gives
    // zero, so its screen simply has no labels.
    const std::size_t count = found == content.labels.end() ? 0 : found->second.ru.size();
    // Names count from 1 while positions count from 0: "menu Label 1" is placed at 40 and "menu
    // Label 2" at 110, which leaves 10 between labels 60 high.
    for (std::size_t i = 0; i < count; ++i)
        labels.emplace_back(&Text(ui, parent, group + " Label " + std::to_string(i + 1),
                                  TopStretch(60, 40 + 70 * static_cast<float>(i))));
    return labels;
}

template <class Call>
void OnClick(Platform::UI::Button& button, const Platform::Ref<MenuManager>& menu, Call call) {
    // The Ref and the call are captured by copy, since both parameters are gone by the time of a
    // click. The Ref is tested on each click.
    button.onClick.AddAuthoredCallback([menu, call] {
        if (menu) call(*menu);
    });
}

} // namespace

void BuildLegacyScene(Platform::Scene& scene, const ContentPack& pack) {
    // Checked before anything is created, so a pack without legacy content leaves the scene
    // untouched.
    if (!pack.legacy)
        throw ContentError((pack.root / "menu.yaml").string(), 0, "",
                           "the legacy scene needs menu.yaml and poems.yaml");
    const LegacyContent& content = *pack.legacy;
    UiBuilder ui(scene);

    SceneObject& languageObject = scene.CreateObject("Language", nullptr, false);
    auto& language = languageObject.AddComponent<LanguageManager>();
    SceneObject& menuObject = scene.CreateObject("Menu", nullptr, false);
    auto& menu = menuObject.AddComponent<MenuManager>();
    const Platform::Ref<MenuManager> menuRef(menu);

    auto& canvas = ui.Rect(nullptr, "Canvas", Stretch(), false);
    SceneObject* c = &canvas.gameObject();
    auto& gradient = ui.Image(c, "Gradient", Stretch(), {0, 0, 0, 0});
    gradient.raycastTarget = false;
    SceneObject& scanner = ui.Rect(c, "Scaner", Stretch(), false).gameObject();

    auto& intro = ui.Rect(c, "Intro", Stretch(), false);
    std::vector<SceneObject*> menus;
    // Only the first menu starts active. The order matters: the label groups and buttons below
    // pick screens by index, and the menu manager receives the list in this same order.
    for (int k = 0; k < 4; ++k)
        menus.push_back(&ui.Rect(c, "Menu" + std::to_string(k), Stretch(), k == 0).gameObject());

    // Each label group: the screen its labels sit on and the language switch's lists.
    struct Group {
        const char* name;
        SceneObject* screen;
        // These are references into the language manager, so assigning through a group fills the
        // manager's own lists, even though the array of groups is const.
        LanguageManager::Labels& labels;
        LanguageManager::Texts& ru;
        LanguageManager::Texts& eng;
    };
    const Group groups[] = {{"Page1", &ui.Rect(&intro.gameObject(), "Page1", Stretch()).gameObject(),
                             language.Page1_texts, language.Page1_ru, language.Page1_eng},
                            {"Page2", &ui.Rect(&intro.gameObject(), "Page2", Stretch()).gameObject(),
                             language.Page2_texts, language.Page2_ru, language.Page2_eng},
                            {"Page3", &ui.Rect(&intro.gameObject(), "Page3", Stretch()).gameObject(),
                             language.Page3_texts, language.Page3_ru, language.Page3_eng},
                            {"menu", menus[0], language.menu_texts, language.menu_ru, language.menu_eng},
                            {"menu1", menus[1], language.menu1_texts, language.menu1_ru, language.menu1_eng},
                            {"menu2", menus[2], language.menu2_texts, language.menu2_ru, language.menu2_eng},
                            {"menu3", menus[3], language.menu3_texts, language.menu3_ru, language.menu3_eng}};
    for (const Group& group : groups) {
        // The name must match a key in the content's labels, as it serves both to look up the
        // texts and to name the label objects.
        group.labels = LabelGroup(ui, group.screen, content, group.name);
        if (const auto found = content.labels.find(group.name); found != content.labels.end()) {
            group.ru = found->second.ru;
            group.eng = found->second.eng;
        }
    }

    // Main menu buttons.
    const auto button = [&](SceneObject* parent, const std::string& name, float y) -> Platform::UI::Button& {
        return ui.Button(parent, name, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, {600, 100}});
    };
    // Heights are measured from the bottom: 320, 440 and 560, continuing in steps of 120 above
    // Scan at 200. k is captured by value because the clicks come after the loop has ended.
    for (int k = 1; k <= 3; ++k)
        OnClick(button(menus[0], "OpenMenu" + std::to_string(k), 200.0f + 120 * k), menuRef,
                [k](MenuManager& m) { m.Open(k); });
    OnClick(button(menus[0], "Scan", 200), menuRef, [](MenuManager& m) { m.Scaner_manager(1); });
    auto& russian = button(menus[0], "LangRu", 80);
    // OnClick handles only the menu manager, so the language buttons hold their own Ref to the
    // language manager.
    russian.onClick.AddAuthoredCallback([ref = Platform::Ref(language)] {
        if (ref) ref->ChangeLang("ru");
    });
    auto& english = button(menus[0], "LangEng", -40);
    english.onClick.AddAuthoredCallback([ref = Platform::Ref(language)] {
        if (ref) ref->ChangeLang("eng");
    });
    // Here k only picks the screen and the name; all three buttons make the same call.
    for (int k = 1; k <= 3; ++k)
        OnClick(button(menus[k], "Back" + std::to_string(k), 80), menuRef,
                [](MenuManager& m) { m.Close(0); });
    for (int i = 1; i <= Calendar::MenuManagerTables::kPictures; ++i) {
        // Picture numbers start at 1, hence the i - 1. Picture 5 gets column 1 and row 1, which
        // places it at x = 20 + 350 = 370 and y = -200 - 110 = -310.
        const int column = (i - 1) % 3, row = (i - 1) / 3; // three a row
        OnClick(ui.Button(menus[1], "Picture" + std::to_string(i),
                          {{0, 1}, {0, 1}, {0, 1}, {20.0f + 350 * column, -200.0f - 110 * row}, {330, 100}}),
                menuRef, [i](MenuManager& m) { m.OpenBottom(i); });
    }

    // The picture panel, below the screen until opened.
    SceneObject& bottom = ui.Rect(c, "BottomMenu", BottomStretch(1100, 0), false).gameObject();
    // Set after the rectangle has been laid out, so that the layout does not replace this starting
    // position.
    bottom.transform().setLocalPosition({0, -1300, 0});
    auto& topImage = ui.Image(&bottom, "Picture Image", TopStretch(400, 0));
    auto& portrait = ui.Image(&bottom, "Portrait", {{0, 1}, {0, 1}, {0, 1}, {20, -420}, {200, 200}});
    auto& artistPortrait =
        ui.Image(&bottom, "Artist Portrait", {{1, 1}, {1, 1}, {1, 1}, {-20, -420}, {200, 200}});
    // The contents are stacked by fixed offsets from the panel's top: the image ends at 400, the
    // portraits run from 420 to 620, and the texts start at 640. Changing one height means moving
    // what follows.
    menu.bottommenu = &bottom;
    menu.bottomText = &Text(ui, &bottom, "Bottom Text", TopStretch(60, 640));
    menu.menu1_topimg = &topImage;
    menu.menu1_portrait_img = &portrait;
    menu.menu2_portrait_img = &artistPortrait;
    menu.menu1_MarkerName = &Text(ui, &bottom, "Marker Name", TopStretch(60, 710));
    menu.menu1_autor_headline = &Text(ui, &bottom, "Author Headline", TopStretch(50, 780));
    menu.menu1_autorName = &Text(ui, &bottom, "Author Name", TopStretch(50, 840));
    menu.menu1_description = &Text(ui, &bottom, "Picture Description", TopStretch(120, 900));
    menu.menu2_autorName = &Text(ui, &bottom, "Artist Name", TopStretch(50, 1030));
    menu.menu2_description = &Text(ui, &bottom, "Artist Description", TopStretch(120, 1090));
    OnClick(ui.Button(&bottom, "PanelClose", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {90, 90}}), menuRef,
            [](MenuManager& m) { m.CloseBottom(); });
    OnClick(ui.Button(&bottom, "PanelInstagram", {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {300, 90}}), menuRef,
            [](MenuManager& m) { m.Instagram(); });

    menu.langmanager = &language;
    menu.Scaner = &scanner;
    menu.gradient = &gradient;
    for (SceneObject* screen : menus) menu.menus.emplace_back(screen);
    menu.CalendarManager = &pack.calendar;
    menu.tables = content.menu;
    menu.menu1_portrait = content.portraits;

    // One poem object per poem, activated by a control when its picture is shown.
    std::vector<SceneObject*> poems;
    // Numbered from 1, so the object's name and text_number agree. With no poems the loop does
    // nothing.
    for (int k = 1; k <= static_cast<int>(content.poems.size()); ++k) {
        SceneObject& poemObject =
            ui.Rect(c, "Poem" + std::to_string(k), Stretch({40, 300}), false).gameObject();
        poemObject.AddComponent<Platform::UI::RichTextLabel>().raycastTarget = false;
        auto& poem = poemObject.AddComponent<Calendar::TextController>();
        poem.AuthorID = &menu;
        poem.text_number = k;
        poem.seconds = 0.05f;
        poem.Fade_seconds = 0.5f;
        // Every controller receives the whole list; text_number is what tells them apart.
        poem.poems = content.poems;
    }

    // Activation waits until all pointers and lists are set. The language manager goes before the
    // menu that points to it, and the canvas comes last. Screens created inactive below the canvas
    // keep their own setting and stay hidden.
    languageObject.SetActive(true);
    menuObject.SetActive(true);
    canvas.gameObject().SetActive(true);
}

} // namespace Zelvane::App
