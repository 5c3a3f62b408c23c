/*
 * Checks how SceneObjectExtensions attaches handlers to an object's PointerEventTrigger and takes
 * them off again. The tests work on a Surface, a scene object with a journal, and Note makes
 * handlers that write a word into that journal. Events are played by calling the trigger's methods
 * directly, with no pointer input. The journal then tells which handlers ran, how often and in
 * what order, while the trigger's entries show how they were stored.
 */
#include "Scripts/Extensions/SceneObjectExtensions.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"

using namespace Zelvane::Platform;
using UI::PointerEventTrigger;
using UI::PointerEventType;
using Zelvane::Package::SceneObjectExtensions;

namespace {

// Members are initialized in declaration order, so engine must stay above object, whose
// initializer creates the scene object through it.
struct Surface {
    Engine engine;
    SceneObject& object = engine.scene().CreateObject("surface");
    std::vector<std::string> journal;

    // The returned handler captures this, so the Surface must neither move nor end while a trigger
    // can still call the handler.
    std::function<void()> Note(std::string what) {
        return [this, what = std::move(what)] { journal.push_back(what); };
    }
    // Looks the component up on each call, so it gives null until a trigger has been added.
    PointerEventTrigger* Trigger() const { return object.GetComponent<PointerEventTrigger>(); }
};

} // namespace

TEST(On, AddsATriggerAndRunsTheHandlerOnItsEvent) {
    Surface surface;
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerClick, surface.Note("tap"));
    PointerEventTrigger* trigger = surface.Trigger();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->entries.size(), 1u);
    EXPECT_EQ(trigger->entries[0].eventID, PointerEventType::PointerClick);

    // The only entry is for the click, so a press must leave the journal empty.
    trigger->OnPointerDown({});
    EXPECT_TRUE(surface.journal.empty());
    trigger->OnPointerClick({});
    EXPECT_EQ(surface.journal, (std::vector<std::string>{"tap"}));
}

TEST(On, AddsAnEntryPerEventTypeAndACallbackPerCall) {
    Surface surface;
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerClick, surface.Note("tap"));
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerDown, surface.Note("down"));
    // The second click handler joins entry 0 instead of opening a third entry. Three calls thus
    // give two entries, with two listeners on the first, and one click writes "tap" twice: equal
    // handlers are not merged.
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerClick, surface.Note("tap"));

    PointerEventTrigger* trigger = surface.Trigger();
    ASSERT_EQ(trigger->entries.size(), 2u);
    EXPECT_EQ(trigger->entries[0].callback.ListenerCount(), 2u);
    EXPECT_EQ(trigger->entries[1].eventID, PointerEventType::PointerDown);
    trigger->OnPointerClick({});
    EXPECT_EQ(surface.journal, (std::vector<std::string>{"tap", "tap"}));
}

TEST(On, UsesTheFirstEntryOfAnAuthoredTrigger) {
    Surface surface;
    PointerEventTrigger& authored = surface.object.AddComponent<PointerEventTrigger>();
    authored.entries.push_back({PointerEventType::PointerClick, {}});
    // A second entry for the same event tells "first match" from "every match": the listener
    // counts must end as 1 and 0.
    authored.entries.push_back({PointerEventType::PointerClick, {}});
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerClick, surface.Note("tap"));
    EXPECT_EQ(surface.Trigger(), &authored);
    EXPECT_EQ(authored.entries[0].callback.ListenerCount(), 1u);
    EXPECT_EQ(authored.entries[1].callback.ListenerCount(), 0u);
}

TEST(On, FailsForAnAbsentOrDestroyedObject) {
    EXPECT_THROW(SceneObjectExtensions::On(nullptr, PointerEventType::PointerClick, [] {}),
                 ArgumentNullException);
    Surface surface;
    // The Ref is taken while the object still exists, so after Destroy it refers to a destroyed
    // object and was not null from the start.
    const Ref<SceneObject> gone(surface.object);
    surface.engine.scene().Destroy(surface.object);
    EXPECT_THROW(SceneObjectExtensions::On(gone, PointerEventType::PointerClick, [] {}), ArgumentException);
}

TEST(RemoveAllListeners, RemovesOnlyRunTimeCallbacksOfThatEventAndKeepsTheEntry) {
    Surface surface;
    PointerEventTrigger& trigger = surface.object.AddComponent<PointerEventTrigger>();
    trigger.entries.push_back({PointerEventType::PointerClick, {}});
    // Entry 0 ends up with two callbacks, this authored one and the "tap" added by On. Removing
    // the click listeners must drop only the second, and must not touch "down" in entry 1.
    trigger.entries[0].callback.AddAuthoredCallback(
        [&surface](const UI::PointerEventData&) { surface.journal.push_back("authored"); });
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerClick, surface.Note("tap"));
    SceneObjectExtensions::On(&surface.object, PointerEventType::PointerDown, surface.Note("down"));

    SceneObjectExtensions::RemoveAllListeners(&surface.object, PointerEventType::PointerClick);
    // The count stays at 2 because the click entry itself is kept; without it the authored
    // callback would be lost as well.
    ASSERT_EQ(trigger.entries.size(), 2u);
    trigger.OnPointerClick({});
    trigger.OnPointerDown({});
    EXPECT_EQ(surface.journal, (std::vector<std::string>{"authored", "down"}));
}

TEST(RemoveAllListeners, LeavesAnObjectWithoutTriggerWithoutOne) {
    Surface surface;
    // Removal must not create the component as On does, or a mere clean-up would leave a trigger
    // on the object.
    SceneObjectExtensions::RemoveAllListeners(&surface.object, PointerEventType::PointerClick);
    EXPECT_EQ(surface.Trigger(), nullptr);
    // A null object is accepted here, while On throws for one. The test passes if the call simply
    // returns.
    SceneObjectExtensions::RemoveAllListeners(nullptr, PointerEventType::PointerClick);
}
