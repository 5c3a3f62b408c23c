/*
 * Exercises how a press finds its object and which handlers then run. The fixture builds 200 × 200
 * widgets on a fixed screen, and the tests press at points chosen to lie in some rectangles and
 * outside others. Handlers write to a shared journal, so a test can compare both the object
 * returned by PointerDown and the order in which handlers were reached. Draw order, masks,
 * inactive objects and group settings decide the hit; bubbling, clicks, trigger entries and
 * throwing handlers are checked on top of that.
 */
#include "platform/ui/PointerDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::UI;
using ::testing::ElementsAre;

namespace {

// Notes every pointer-down it receives.
class DownRecorder : public Component, public IPointerDownHandler {
public:
    explicit DownRecorder(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerDown(const PointerEventData& data) override {
        // Written before the throw, so that a failing handler still leaves its entry in the
        // journal.
        _journal.push_back(name() + " down at " + ToString(data.position));
        if (fail) throw InvalidOperationException("handler failed");
    }
    bool fail = false;

private:
    std::vector<std::string>& _journal;
};

// Each test gets a fresh engine with a 1080 × 1920 screen. Log entries are collected in `log` and
// not echoed to stderr, so a test can count and inspect them.
struct PointerDispatcherTest : ::testing::Test {
    PointerDispatcherTest() {
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
    }
    // A rectangle centred at screen point `centre`, 200 × 200.
    SceneObject& Widget(const std::string& name, Vector2 centre, SceneObject* parent = nullptr) {
        SceneObject& object = engine.scene().CreateObject(name, parent);
        auto& rect = object.AddComponent<RectTransform>();
        // With both anchors at the parent's lower-left corner there is no stretch: the size delta
        // is the whole size, and the anchored position is measured from that corner.
        rect.setAnchors({0, 0}, {0, 0});
        rect.setSizeDelta({200, 200});
        rect.setAnchoredPosition(centre);
        // Parents made here are 200 × 200, so their centre lies {100, 100} from their corner.
        // Adding it makes `centre` an offset from the parent's centre: {100, 0} under a parent at
        // {500, 500} ends up at {600, 500} on screen.
        if (parent)
            rect.setAnchoredPosition(centre + Vector2{100, 100}); // from the parent's lower-left corner
        return object;
    }
    PointerDispatcher& pointer() { return engine.GetService<PointerDispatcher>(); }

    Engine engine;
    std::vector<std::string> journal;
    std::vector<LogEntry> log;
};

TEST_F(PointerDispatcherTest, TheTopmostHitReceivesThePress) {
    Widget("Below", {500, 500}).AddComponent<DownRecorder>(journal);
    Widget("Above", {550, 500}).AddComponent<DownRecorder>(journal); // made later, drawn on top

    // Below spans x 400..600 and Above 450..650. The press at 560 lies in both, 420 lies in Below
    // alone, and {900, 900} misses both and gives null.
    EXPECT_EQ(pointer().PointerDown({560, 500})->name(), "Above");
    EXPECT_EQ(pointer().PointerDown({420, 500})->name(), "Below");
    EXPECT_EQ(pointer().PointerDown({900, 900}), nullptr);
    EXPECT_THAT(journal, ElementsAre("Above down at (560.000, 500.000)", "Below down at (420.000, 500.000)"));
}

TEST_F(PointerDispatcherTest, AnObjectPlacedFirstAmongItsSiblingsIsDrawnBelowThemAndTakesNoPressTheyCover) {
    SceneObject& panel = Widget("Panel", {500, 500});
    SceneObject& first = Widget("First", {0, 0}, &panel);
    SceneObject& second = Widget("Second", {0, 0}, &panel);
    SceneObject& surface = Widget("Surface", {550, 500}); // made later, at the top level
    for (SceneObject* object : {&first, &second, &surface}) object->AddComponent<DownRecorder>(journal);

    // Surface covers x 450..650 and would win at 560 as the newest root. Moved to the front of the
    // roots, it is drawn before Panel and its children, which cover x 400..600, so it keeps only
    // the strip from 600 to 650.
    surface.SetAsFirstSibling();
    EXPECT_EQ(engine.scene().RootObjects().front(), &surface);
    EXPECT_EQ(pointer().PointerDown({560, 500})->name(), "Second");
    EXPECT_EQ(pointer().PointerDown({640, 500})->name(), "Surface"); // where nothing covers it
    second.SetAsFirstSibling();                                      // among children too
    EXPECT_EQ(panel.children().front(), &second);
    EXPECT_EQ(pointer().PointerDown({560, 500})->name(), "First");
}

TEST_F(PointerDispatcherTest, APressBubblesToTheNearestAncestorThatHandlesIt) {
    SceneObject& panel = Widget("Panel", {500, 500});
    panel.AddComponent<DownRecorder>(journal);
    Widget("Label", {0, 0}, &panel).AddComponent<Image>(); // drawn, with no handler of its own
    // The return value is the object that was hit, while the journal shows who handled the press.
    // The two differ here because Label has no handler and the event goes up to Panel.
    EXPECT_EQ(pointer().PointerDown({500, 500})->name(), "Label");
    EXPECT_THAT(journal, ElementsAre("Panel down at (500.000, 500.000)"));
}

TEST_F(PointerDispatcherTest, HitsPassThroughInactiveObjectsNonTargetsAndNonBlockingGroups) {
    Widget("Back", {500, 500}).AddComponent<DownRecorder>(journal);
    Widget("Hidden", {500, 500}).SetActive(false);
    Widget("Decoration", {500, 500}).AddComponent<Image>().raycastTarget = false;
    SceneObject& group = Widget("Faded", {500, 500});
    group.AddComponent<GroupFader>().blocksRaycasts = false;
    // Has no fader of its own: it is the setting on its parent that keeps it from being hit.
    Widget("InFadedGroup", {0, 0}, &group);

    pointer().PointerDown({500, 500});
    EXPECT_THAT(journal, ElementsAre("Back down at (500.000, 500.000)"));
    // Five objects cover this point, yet only Back is left in the list, so the others are filtered
    // out of the raycast itself and not merely passed over when the press is delivered.
    EXPECT_EQ(pointer().RaycastAll({500, 500}).size(), 1u);
}

TEST_F(PointerDispatcherTest, WhatAMaskHidesTakesNoPress) {
    SceneObject& page = Widget("Page", {500, 500});
    page.AddComponent<RectMask>();
    // Runs on 100 px past the page's right edge.
    SceneObject& row = Widget("Row", {100, 0}, &page);
    row.AddComponent<DownRecorder>(journal);
    // Covers x 550..750 and overlaps Row, which covers 500..700. As first sibling it lies under
    // the page, so it can take a press only where Row is not hit. It is also the front root now,
    // which is how the next line reaches it.
    Widget("Behind", {650, 500}).SetAsFirstSibling();
    engine.scene().RootObjects().front()->AddComponent<DownRecorder>(journal);

    EXPECT_EQ(pointer().PointerDown({580, 500})->name(), "Row");    // inside the page
    EXPECT_EQ(pointer().PointerDown({680, 500})->name(), "Behind"); // past its edge: hidden
    // With the mask off, Row counts again at 680, beyond the page's edge at 600, and covers Behind
    // there.
    page.GetComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(pointer().PointerDown({680, 500})->name(), "Row");
}

TEST_F(PointerDispatcherTest, TapClicksButtonsAndTogglesButAReleaseElsewhereDoesNot) {
    int clicks = 0;
    auto& button = Widget("Button", {300, 300}).AddComponent<Button>();
    button.onClick.AddListener([&] { ++clicks; });
    auto& toggle = Widget("Toggle", {700, 300}).AddComponent<Toggle>();

    pointer().Tap({300, 300});
    pointer().Tap({700, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.isOn());

    // The press starts on the button and ends on the toggle, so neither may count it as a click.
    // The toggle is still on from the earlier tap; a stray click would have switched it off.
    pointer().PointerDown({300, 300});
    pointer().PointerUp({700, 300}); // slid off the button
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.isOn());

    button.interactable = false;
    pointer().Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatcherTest, TriggerRunsTheEntriesOfTheEventTypeWithAuthoredCallbacksFirst) {
    auto& trigger = Widget("Surface", {500, 500}).AddComponent<PointerEventTrigger>();
    PointerEventTrigger::Entry down{PointerEventType::PointerDown, {}};
    down.callback.AddAuthoredCallback([&](const PointerEventData&) { journal.push_back("authored down"); });
    down.callback.AddListener(
        [&](const PointerEventData& d) { journal.push_back("down " + ToString(d.position)); });
    // The entry is moved in with its callbacks already attached. The later entries are added empty
    // and get their listeners in place through back().
    trigger.entries.push_back(std::move(down));
    trigger.entries.push_back({PointerEventType::PointerClick, {}});
    trigger.entries.back().callback.AddListener([&](const PointerEventData&) { journal.push_back("click"); });
    trigger.entries.push_back({PointerEventType::PointerDown, {}});
    trigger.entries.back().callback.AddListener(
        [&](const PointerEventData&) { journal.push_back("second down"); });

    pointer().Tap({510, 490});
    // The click entry stands between the two down entries, but a tap sends the press first, so
    // both down entries run in list order before the click.
    EXPECT_THAT(journal, ElementsAre("authored down", "down (510.000, 490.000)", "second down", "click"));
}

TEST_F(PointerDispatcherTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    SceneObject& object = Widget("Both", {500, 500});
    // The recorder that throws is added first, so the second entry in the journal proves that the
    // exception did not stop the remaining handler.
    object.AddComponent<DownRecorder>(journal).fail = true;
    object.AddComponent<DownRecorder>(journal);
    pointer().PointerDown({500, 500});
    EXPECT_EQ(journal.size(), 2u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, "handler failed");
    EXPECT_EQ(log[0].context, "Both");
}

} // namespace
