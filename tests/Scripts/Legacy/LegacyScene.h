/*
 * Builds a complete set of legacy screens in memory and steps them frame by frame, so that a test
 * can drive the menu and read back what the user would see. The constructor connects recorders to
 * the engine's log and to the browser, wires every object into the menu, fills its tables, and
 * then runs one frame so the menu is started before a test touches it. After that a test calls the
 * menu, advances time with Frames or Wait, and reads the panel's height, label texts, sprite
 * names, log entries and opened addresses. Fixtures use it as a base class.
 */
#pragma once
// The legacy screens as a scene builder wires them: language switch, four menus,
// scanner overlay, bottom panel with its labels and images, and the menu. The
// menu's tables hold "<kind> <number>" texts so every label can be traced to
// its row; the legacy table has entries 30 (a link) and 40 (everything). The
// read-only assets folder is a fresh folder holding m5.jpg and m40.jpg. Frames
// are 1/16 s so that times add up exactly.

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/CalendarManager.h"
#include "Scripts/LanguageManager.h"
#include "Scripts/MenuManager.h"
#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace LegacyTesting {

using namespace Zelvane::Platform;
using namespace Zelvane::Calendar;
using UI::Image;
using UI::TextLabel;

inline constexpr float kFrame = 1.0f / 16;
inline constexpr float kPanelY = -300; // the panel's authored local y

inline std::string Numbered(const std::string& kind, int number) {
    return kind + " " + std::to_string(number);
}

// Every call makes a new sprite, so tests compare names, not pointers. The size of 8 by 8 also
// sets these sprites apart from a picture read from a file, such as m5.jpg with 192 by 128.
inline SpriteRef MakeSprite(const std::string& name) {
    return std::make_shared<Sprite>(Sprite{name, "", 8, 8});
}

inline std::filesystem::path DemoAsset(const std::string& name) {
    return std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo/assets" / name;
}

struct LegacyScene {
    LegacyScene() {
        engine.log().setEchoToStderr(false);
        // The recorders capture this object's address and are connected before anything is built,
        // so entries logged while the scene is wired are kept too. For the same reason the scene
        // must stay where it was constructed.
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        engine.GetService<Browser>().urlOpened.Subscribe(
            [this](const std::string& url) { opened.push_back(url); });
        engine.GetService<Storage>().setAssetsFolder(assets.path());
        std::filesystem::copy_file(DemoAsset("m5.jpg"), assets.path() + "/m5.jpg");
        // The content is that of m1.jpg under another name. A test can recognise it by the sprite
        // name m40, which follows the file name. No m6.jpg is copied, and the tests for bad
        // picture files depend on that.
        std::filesystem::copy_file(DemoAsset("m1.jpg"), assets.path() + "/m40.jpg");

        language = &engine.scene().CreateObject("Language").AddComponent<LanguageManager>();
        language->system_lang = "ru";

        SceneObject& canvas = engine.scene().CreateObject("Canvas");
        menuObject = &engine.scene().CreateObject("Menu", &canvas);
        menu = &menuObject->AddComponent<MenuManager>();
        MenuManager& m = *menu;
        m.langmanager = language;
        for (int k = 0; k < 4; ++k)
            m.menus.push_back(&engine.scene().CreateObject(Numbered("Menu", k), &canvas));
        m.Scaner = &engine.scene().CreateObject("Scaner", &canvas);
        // The panel starts inactive, so a test that finds it active knows that the menu opened it.
        panel = &engine.scene().CreateObject("BottomMenu", &canvas, false);
        // The place must be set before the first frame, because the menu measures its moves from
        // it: raised is -300 + 200 = -100, dropped is -300 - 200 = -500.
        panel->transform().setLocalPosition({0, kPanelY, 0});
        m.bottommenu = panel;
        m.bottomText = &Widget<TextLabel>("BottomText", *panel);
        m.menu1_topimg = &Widget<Image>("TopImage", *panel);
        m.menu1_portrait_img = &Widget<Image>("Portrait1", *panel);
        m.menu1_MarkerName = &Widget<TextLabel>("MarkerName", *panel);
        m.menu1_autor_headline = &Widget<TextLabel>("AuthorHeadline", *panel);
        m.menu1_autorName = &Widget<TextLabel>("AuthorName1", *panel);
        m.menu1_description = &Widget<TextLabel>("Description", *panel);
        m.menu2_portrait_img = &Widget<Image>("Portrait2", *panel);
        m.menu2_autorName = &Widget<TextLabel>("AuthorName2", *panel);
        m.menu2_description = &Widget<TextLabel>("Biography", *panel);
        m.gradient = &Widget<Image>("Gradient", canvas);
        m.gradient->setAlpha(0);
        m.CalendarManager = &calendar;

        MenuManagerTables& t = m.tables;
        // Rows are pushed from number 1, so picture n sits at index n - 1: picture 5 reads index
        // 4, which holds "Title 5". An index that is off by one shows up as a wrong number in the
        // label.
        for (int k = 1; k <= MenuManagerTables::kPictures; ++k) {
            t.titlesRu.push_back(Numbered("Название", k));
            t.titlesEng.push_back(Numbered("Title", k));
            t.authorNamesRu.push_back(Numbered("Художник", k));
            t.authorNamesEng.push_back(Numbered("Painter", k));
            m.menu1_portrait.push_back(MakeSprite(Numbered("portrait", k)));
        }
        // These tables are shorter than the ones above. Picture 30 has a title and an author but
        // no row here, which is why its descriptions are empty and its link comes from the legacy
        // table.
        for (int k = 1; k <= MenuManagerTables::kDescribed; ++k) {
            t.descriptionsRu.push_back(Numbered("Описание", k));
            t.biographiesRu.push_back(Numbered("Биография", k));
            t.links.push_back("https://example.com/artists/" + std::to_string(k));
        }

        // The menu holds a pointer to this calendar, so a test may change an entry after
        // construction and the next call sees it. No entry 41 is made, and the test for a missing
        // key relies on that gap.
        CalendarManager::Picture& thirty = calendar.Pictures[30];
        thirty.artistInstagram = "https://example.com/legacy/30";
        CalendarManager::Picture& forty = calendar.Pictures[40];
        forty.name = {{"ru", "Картина сорок"}, {"eng", "Picture forty"}};
        forty.artistPhoto = MakeSprite("photo-40");
        forty.artistName = "Artist Forty";
        forty.pictureImage = MakeSprite("asset-40");
        forty.artistInstagram = "https://example.com/legacy/40";
        forty.pictureDescription = "Picture forty described";
        forty.artistDescription = "Artist forty's life";

        Frames(1); // first frame: the menu reads the panel's place and builds its author names
    }

    // Each widget gets an object of its own under the parent, so its name identifies it in a
    // failure message.
    template <class T> T& Widget(const std::string& name, SceneObject& parent) {
        return engine.scene().CreateObject(name, &parent).AddComponent<T>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }
    // Runs whole frames for `seconds` (a multiple of 1/16 s, or the next one up).
    void Wait(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f))); }

    float panelY() const { return panel->transform().localPosition().y; }
    std::string text(const MenuManager::LabelRef& label) const { return label->text(); }
    std::string spriteName(const MenuManager::ImageRef& image) const {
        return image->sprite ? image->sprite->name : std::string("(none)");
    }
    // Compares the whole message, not a part of it, and searches everything logged since
    // construction, not just the last call.
    bool Logged(const std::string& message) const {
        for (const LogEntry& entry : log)
            if (entry.message == message) return true;
        return false;
    }
    // Entries are kept in the order they were logged, so this is the earliest exception. An empty
    // result means that none has been logged so far.
    std::optional<LogEntry> FirstException() const {
        for (const LogEntry& entry : log)
            if (entry.level == LogLevel::Exception) return entry;
        return std::nullopt;
    }

    // Members are destroyed in reverse order: the engine goes first, while the calendar, both
    // recording lists and the folder it refers to still exist. Keep the engine below them.
    TemporaryFolder assets{"legacy-assets"};
    std::vector<LogEntry> log;
    std::vector<std::string> opened;
    CalendarManager calendar;
    Engine engine;
    // These pointers refer to objects created in the engine's scene. They are not owned here and
    // must not be used after the engine is gone.
    LanguageManager* language = nullptr;
    SceneObject* menuObject = nullptr;
    MenuManager* menu = nullptr;
    SceneObject* panel = nullptr;
};

} // namespace LegacyTesting
