/*
 * Checks when components receive their lifecycle calls, and how world placement follows the parent
 * chain. Recording components append each call to a shared journal, which the tests compare with
 * the exact expected order. Adding, switching and destroying act at once, while Start, Update,
 * LateUpdate and delayed calls wait for engine.Tick. References read absent straight after
 * destruction, although the memory lasts until the end of the frame.
 */
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using Testing::RecordingComponent;

namespace {

struct LifecycleTest : ::testing::Test {
    LifecycleTest() { engine.log().setEchoToStderr(false); }
    std::vector<std::string> journal; // outlives the engine, whose teardown still writes to it
    Engine engine;
};

TEST_F(LifecycleTest, AddingToActiveObjectAwakensAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    SceneObject& object = engine.scene().CreateObject("A");
    object.AddComponent<RecordingComponent>(journal);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    // Start appears once, ahead of the first Update. The second tick adds just Update and
    // LateUpdate.
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate",
                                     "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, TemplateFieldsAreSetBeforeAwakeAndInactiveTemplatesWaitForActivation) {
    // The template is inactive, so its build function can add components and children without any
    // of them waking. The journal stays empty until SetActive(true).
    Template recipe{
        .name = "T", .localPosition = {1, 2, 3}, .active = false, .build = [this](SceneObject& root) {
            root.AddComponent<RecordingComponent>(journal, "root");
            SceneObject& child = root.scene().CreateObject("Child", &root);
            child.AddComponent<RecordingComponent>(journal, "child");
        }};
    SceneObject& parent = engine.scene().CreateObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    SceneObject& copy = engine.scene().Instantiate(recipe, &parent);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(copy.transform().localPosition(), (Vector3{1, 2, 3}));
    // The template's position is local to the parent: (10, 0, 0) plus (1, 2, 3) gives (11, 2, 3).
    EXPECT_EQ(copy.transform().position(), (Vector3{11, 2, 3}));

    copy.SetActive(true);
    // Activation goes from the parent down, and a component is both awakened and enabled before
    // the child's turn comes.
    EXPECT_THAT(journal, ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));
}

TEST_F(LifecycleTest, DeactivationDisablesAtOnceAndReactivationDoesNotAwakenAgain) {
    SceneObject& object = engine.scene().CreateObject("A");
    object.AddComponent<RecordingComponent>(journal);
    object.SetActive(false);
    // The object is inactive during this tick, so neither Start nor Update is journaled.
    engine.Tick(0.016f);
    object.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"));
}

// A component that switches another object during its update, once armed: the
// pass still meets each component in the order components were added.
class Switcher : public Component {
public:
    SceneObject* target = nullptr;
    bool on = true;
    bool armed = false;

protected:
    void Update() override {
        // Clears `armed` while reading it, so the switch happens in one update and not again in
        // later ticks. `target` must be set before arming, as it is used without a null check.
        if (std::exchange(armed, false)) target->SetActive(on);
    }
};

TEST_F(LifecycleTest, UpdatesFollowTheOrderComponentsWereAddedInWhateverIsSwitchedOffAndOnMeanwhile) {
    std::vector<SceneObject*> objects;
    for (const char* label : {"a", "b", "c", "d"}) {
        objects.push_back(&engine.scene().CreateObject(label));
        objects.back()->AddComponent<RecordingComponent>(journal, label);
    }
    // Many switched off, past the point where the engine tidies what its passes walk.
    for (int i = 0; i < 200; ++i) engine.scene().CreateObject("crowd").AddComponent<Switcher>();
    for (SceneObject* root : engine.scene().RootObjects())
        if (root->name() == "crowd") root->SetActive(false);
    // Switched off as a, c and back on as c, a. If reactivation moved a component to the end of
    // the pass, the updates would come as b, d, c, a and not in the order of adding.
    objects[0]->SetActive(false);
    objects[2]->SetActive(false);
    objects[2]->SetActive(true);
    objects[0]->SetActive(true);
    Switcher& first = engine.scene().CreateObject("first").AddComponent<Switcher>();
    Switcher& second = engine.scene().CreateObject("second").AddComponent<Switcher>();
    SceneObject& late = engine.scene().CreateObject("late");
    late.AddComponent<RecordingComponent>(journal, "late");
    SceneObject& victim = engine.scene().CreateObject("victim");
    victim.AddComponent<RecordingComponent>(journal, "victim");
    // Uses up the Start calls, so that the journal of the next tick holds no Start, not even for
    // `late`, which is switched off right after this one.
    engine.Tick(0.016f);
    late.SetActive(false);
    journal.clear();

    // Switched on ahead of its turn it is met in it; switched off before its turn, skipped.
    first.target = &late;
    first.armed = true;
    second.target = &victim;
    second.on = false;
    second.armed = true;
    engine.Tick(0.016f);
    // The pass runs a to d, then `first`, which enables `late`, then `second`, which disables
    // `victim`. Both targets were added later and have not had their turn: `late` is updated in
    // this same tick and `victim` is not.
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Update", "c.Update", "d.Update", "late.OnEnable",
                                     "victim.OnDisable", "late.Update", "a.LateUpdate", "b.LateUpdate",
                                     "c.LateUpdate", "d.LateUpdate", "late.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingManyObjectsAtOnceIsDestroyingEachInTurn) {
    SceneObject& parent = engine.scene().CreateObject("Parent");
    std::vector<SceneObject*> children;
    for (const char* label : {"a", "b", "c", "d"}) {
        children.push_back(&engine.scene().CreateObject(label, &parent));
        children.back()->AddComponent<RecordingComponent>(journal, label);
    }
    std::vector<std::string> destroyed;
    // Let go before `destroyed` does: the engine's teardown destroys the rest.
    const SubscriptionId watching = engine.scene().objectDestroyed.Subscribe(
        [&](SceneObject& object) { destroyed.push_back(object.name()); });
    journal.clear();
    // The list names c, a and c again. Objects go in the order of the list, not of the parent's
    // children, and the repeated entry is passed over, so c is destroyed once.
    const std::vector<SceneObject*> leaving{children[2], children[0], children[2]};
    engine.scene().Destroy(leaving);
    engine.scene().objectDestroyed.Unsubscribe(watching);
    EXPECT_THAT(destroyed, ElementsAre("c", "a"));
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnDestroy", "a.OnDisable", "a.OnDestroy"));
    EXPECT_THAT(parent.children(), ElementsAre(children[1], children[3]));
    // Reading a destroyed object through its plain pointer works here because no tick has run
    // since: memory is released at the end of the frame.
    EXPECT_EQ(children[0]->parent(), nullptr);
    EXPECT_FALSE(IsAlive(children[0]));
}

TEST_F(LifecycleTest, DestroyRunsMomentsAtOnceAndReferencesReadAbsent) {
    SceneObject& parent = engine.scene().CreateObject("Parent");
    SceneObject& child = engine.scene().CreateObject("Child", &parent);
    auto& component = child.AddComponent<RecordingComponent>(journal);
    Ref<SceneObject> childRef(child);
    Ref<RecordingComponent> componentRef(component);

    // Destroying the parent takes the child and its component along. Both references read absent
    // at once, and WasSet still tells a reference that lost its target from one that had none.
    engine.scene().Destroy(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(componentRef.WasSet());
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"));
    EXPECT_EQ(engine.scene().Find("Parent"), nullptr);
    engine.Tick(0.016f); // memory released at the end of the frame
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, AFailingMomentIsLoggedAndTheFrameGoesOn) {
    std::vector<LogEntry> lines;
    engine.log().lineWritten.Subscribe([&](const LogEntry& entry) { lines.push_back(entry); });
    SceneObject& object = engine.scene().CreateObject("Thrower");
    // This component comes before B's in the pass, so "b.Update" in the journal proves that the
    // exception did not end the pass. The log entry carries the name of the object as its context.
    object.AddComponent<RecordingComponent>(journal, "a").throwOnUpdate = true;
    engine.scene().CreateObject("B").AddComponent<RecordingComponent>(journal, "b");
    engine.Tick(0.016f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Exception);
    EXPECT_EQ(lines[0].message, "boom");
    EXPECT_EQ(lines[0].context, "Thrower");
    EXPECT_THAT(journal, ::testing::Contains("b.Update"));
}

TEST_F(LifecycleTest, DelayedCallsFollowScaledTimeAndDieWithTheirOwner) {
    SceneObject& object = engine.scene().CreateObject("A");
    auto& component = object.AddComponent<RecordingComponent>(journal);
    int calls = 0;
    component.Invoke([&] { ++calls; }, 0.5f);
    engine.time().timeScale = 0.5f;
    // At half speed a tick of 0.1 adds 0.05 scaled seconds. Nine ticks give 0.45, short of the 0.5
    // asked for, and the tenth makes the call due.
    for (int frame = 0; frame < 9; ++frame) engine.Tick(0.1f);
    EXPECT_EQ(calls, 0); // 0.45 scaled seconds
    engine.Tick(0.1f);
    EXPECT_EQ(calls, 1);

    component.Invoke([&] { ++calls; }, 0.1f);
    engine.scene().Destroy(object);
    // This tick adds 0.5 scaled seconds, more than the 0.1 the second call waits for. It would run
    // now if destroying its owner had not dropped it.
    engine.Tick(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(TransformTest, WorldPlacementGoesThroughTheParentChain) {
    Engine engine;
    SceneObject& parent = engine.scene().CreateObject("P");
    parent.transform().SetPositionAndRotation({1, 0, 0}, Quaternion::Euler({0, 0, 90}));
    SceneObject& child = engine.scene().CreateObject("C", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    // The parent's quarter turn about z takes the local (1, 0, 0) to (0, 1, 0), and its position
    // adds (1, 0, 0), which gives (1, 1, 0).
    const Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.y, 1, 1e-5);

    // Setting a world position has to undo the parent's placement: (3, 3, 3) less (1, 0, 0) is (2,
    // 3, 3), and turning that back by 90 degrees gives the local (3, -2, 3). Reading the position
    // again must return the world value.
    child.transform().setPosition({3, 3, 3});
    const Vector3 back = child.transform().position();
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 3, 1e-5);
    EXPECT_NEAR(back.z, 3, 1e-5);
    // Angles are in degrees and pass through a quaternion and back, so the tolerance is wider than
    // for positions.
    const Vector3 euler = Quaternion::Euler({10, 20, 30}).EulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3);
    EXPECT_NEAR(euler.y, 20, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
}

} // namespace
