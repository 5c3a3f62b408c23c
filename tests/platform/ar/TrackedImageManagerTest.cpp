/*
 * Drives a TrackedImageManager with scripted observations and checks the events, images and scene
 * objects that result. A test queues observations on the backend, and the next engine tick turns
 * them into at most one event with added, updated and removed lists. The fixture's listener copies
 * what it sees while the event runs, since removed images are destroyed by the end of that tick.
 * The tests then compare these copies with what the manager still finds.
 */
#include "platform/ar/TrackedImageManager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::AR;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Kind = TrackingObservation::Kind;

// What a listener saw of one event, read while the event ran.
struct SeenImage {
    std::string name;
    TrackingState state;
    // Read during the event, so it shows that a listener can still use an image listed as removed.
    bool alive;
    // Compares all three fields, so each expected SeenImage also checks that the image was alive
    // during the event.
    friend bool operator==(const SeenImage&, const SeenImage&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SeenImage& image) {
        return out << image.name << " " << ToString(image.state) << (image.alive ? "" : " (dead)");
    }
};

// Holds copies, not the pointers from the event, which would dangle for removed images once the
// tick is over.
struct SeenEvent {
    std::vector<SeenImage> added, updated, removed;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << ToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << ToString(actual);
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << ToString(actual);
}

// Compares component by component, so a quaternion and its negative count as different although
// they describe the same rotation.
void ExpectNear(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << ToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << ToString(actual);
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << ToString(actual);
    EXPECT_NEAR(actual.w, expected.w, 1e-5) << ToString(actual);
}

struct TrackedImageManagerTest : ::testing::Test {
    TrackedImageManagerTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        // The session origin stands off the world origin: poses are world poses all the same.
        SceneObject& origin = engine.scene().CreateObject("AR Session Origin");
        // With this offset and turn, a pose wrongly stored as local to the origin would end up
        // elsewhere in the world and fail the position checks.
        origin.transform().SetPositionAndRotation({5, 0, -2}, Quaternion::Euler({0, 90, 0}));
        manager = &origin.AddComponent<TrackedImageManager>();
        manager->setBackend(backend);
        manager->trackedImagesChanged.Subscribe([this](const TrackedImagesChangedEventArgs& args) {
            // The name of a reference image is optional; "?" makes an unnamed one visible in a
            // failed comparison.
            auto see = [](const std::vector<TrackedImage*>& list) {
                std::vector<SeenImage> seen;
                for (const TrackedImage* image : list)
                    seen.push_back({image->referenceImage().name.value_or("?"), image->trackingState(),
                                    image->IsAlive()});
                return seen;
            };
            events.push_back({see(args.added), see(args.updated), see(args.removed)});
        });
    }

    // Queues the observation without delivering it: nothing reaches the manager until the next
    // engine.Tick. Empty `at` or `rotation` means that this part of the pose was not reported.
    void Observe(Kind kind, std::string name, TrackingState state = TrackingState::Tracking,
                 std::optional<Vector3> at = {}, std::optional<Quaternion> rotation = {}) {
        backend->Queue({kind, std::move(name), state, at, rotation});
    }

    // Both lists are declared before the engine and so destroyed after it. The listeners
    // subscribed in the constructor write to them, and must not outlive them during the engine's
    // teardown.
    std::vector<SeenEvent> events;
    std::vector<LogEntry> log;
    std::shared_ptr<ScriptedTrackingBackend> backend = std::make_shared<ScriptedTrackingBackend>();
    Engine engine;
    TrackedImageManager* manager = nullptr;
};

TEST_F(TrackedImageManagerTest, OneEventPerFrameHoldsEachListInObservationOrder) {
    Observe(Kind::Added, "A");
    Observe(Kind::Added, "B");
    engine.Tick(0.016f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0].added, ElementsAre(SeenImage{"A", TrackingState::Tracking, true},
                                             SeenImage{"B", TrackingState::Tracking, true}));

    // The kinds are interleaved on purpose: each list must keep its own order, C before E and B
    // before D. D was not added before, so an update for an unknown name creates an image and
    // still counts as updated.
    Observe(Kind::Updated, "B", TrackingState::Limited);
    Observe(Kind::Added, "C");
    Observe(Kind::Removed, "A");
    Observe(Kind::Updated, "D", TrackingState::None);
    Observe(Kind::Added, "E", TrackingState::Limited);
    engine.Tick(0.016f);

    ASSERT_EQ(events.size(), 2u);
    EXPECT_THAT(events[1].added, ElementsAre(SeenImage{"C", TrackingState::Tracking, true},
                                             SeenImage{"E", TrackingState::Limited, true}));
    EXPECT_THAT(events[1].updated, ElementsAre(SeenImage{"B", TrackingState::Limited, true},
                                               SeenImage{"D", TrackingState::None, true}));
    EXPECT_THAT(events[1].removed, ElementsAre(SeenImage{"A", TrackingState::Tracking, true}));
}

TEST_F(TrackedImageManagerTest, AFrameWithoutObservationsRaisesNothing) {
    engine.Tick(0.016f);
    Observe(Kind::Added, "A");
    engine.Tick(0.016f);
    // The image stays tracked through these frames, yet an unchanged image is no reason for a new
    // event.
    for (int frame = 0; frame < 5; ++frame) engine.Tick(0.016f);
    EXPECT_EQ(events.size(), 1u);

    // A null backend is accepted and makes a tick pass without an event.
    manager->setBackend(nullptr);
    engine.Tick(0.016f);
    EXPECT_EQ(events.size(), 1u);
}

// An event with three empty lists tells listeners that every picture was lost.
TEST_F(TrackedImageManagerTest, RemovingAnImageTheServiceDoesNotKeepRaisesNothing) {
    Observe(Kind::Added, "A");
    engine.Tick(0.016f);
    Observe(Kind::Removed, "Z");
    engine.Tick(0.016f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_NE(manager->Find("A"), nullptr);
}

TEST_F(TrackedImageManagerTest, AnImageKeepsItsObjectPoseAndStateBetweenEvents) {
    const Vector3 pose{1, 2, 3};
    const Quaternion turned = Quaternion::Euler({0, 30, 10});
    Observe(Kind::Added, "A", TrackingState::Tracking, pose, turned);
    engine.Tick(0.016f);
    // Kept across the following ticks to show that updates change this same object and do not
    // replace it.
    const Ref<TrackedImage> image = manager->Find("A");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->gameObject().name(), "TrackedImage A");
    ExpectNear(image->transform().position(), pose);
    ExpectNear(image->transform().rotation(), turned);

    // This tick raises an event that does not concern A, whose object, state and pose must stay as
    // they were.
    Observe(Kind::Updated, "B");
    engine.Tick(0.016f);
    EXPECT_EQ(manager->Find("A"), image.get());
    EXPECT_EQ(image->trackingState(), TrackingState::Tracking);
    ExpectNear(image->transform().position(), pose);

    Observe(Kind::Updated, "A", TrackingState::Limited); // no pose: the last one stays
    engine.Tick(0.016f);
    EXPECT_EQ(image->trackingState(), TrackingState::Limited);
    ExpectNear(image->transform().position(), pose);
    ExpectNear(image->transform().rotation(), turned);

    const Vector3 moved{-1, 0, 4};
    Observe(Kind::Updated, "A", TrackingState::Tracking, moved); // position only: the rotation stays
    engine.Tick(0.016f);
    EXPECT_EQ(manager->Find("A"), image.get());
    ExpectNear(image->transform().position(), moved);
    ExpectNear(image->transform().rotation(), turned);
    EXPECT_THAT(events.back().updated, ElementsAre(SeenImage{"A", TrackingState::Tracking, true}));
}

TEST_F(TrackedImageManagerTest, RemovedImagesAreReportedAliveThenDestroyed) {
    Observe(Kind::Added, "A");
    engine.Tick(0.016f);
    const Ref<TrackedImage> first = manager->Find("A");
    ASSERT_TRUE(first);

    Observe(Kind::Removed, "A");
    engine.Tick(0.016f);
    EXPECT_THAT(events.back().removed, ElementsAre(SeenImage{"A", TrackingState::Tracking, true}));
    // The reference reads absent as soon as the tick has ended, although the listener saw the
    // image alive within that tick.
    EXPECT_FALSE(first);
    EXPECT_EQ(manager->Find("A"), nullptr);
    EXPECT_EQ(engine.scene().Find("TrackedImage A"), nullptr);

    // Found again: a new object.
    Observe(Kind::Added, "A");
    engine.Tick(0.016f);
    EXPECT_THAT(events.back().added, ElementsAre(SeenImage{"A", TrackingState::Tracking, true}));
    ASSERT_NE(manager->Find("A"), nullptr);
    // A reference follows the object and not the name, so the new image called "A" does not revive
    // it.
    EXPECT_FALSE(first);
}

TEST_F(TrackedImageManagerTest, AnImageWhoseObjectWasDestroyedElsewhereIsMadeAnewWhenReportedAgain) {
    Observe(Kind::Added, "A");
    engine.Tick(0.016f);
    // Destroys the object without telling the manager, which must notice by itself: Find returns
    // null straight away, before another tick.
    engine.scene().Destroy(manager->Find("A")->gameObject());
    EXPECT_EQ(manager->Find("A"), nullptr);
    // An update is enough to make the image again; no second Added observation is needed.
    Observe(Kind::Updated, "A", TrackingState::Limited);
    engine.Tick(0.016f);
    ASSERT_NE(manager->Find("A"), nullptr);
    EXPECT_EQ(manager->Find("A")->trackingState(), TrackingState::Limited);
    Observe(Kind::Removed, "A");
    engine.Tick(0.016f);
    EXPECT_EQ(manager->Find("A"), nullptr);
    // Neither the object destroyed by the test nor its replacement may be left beneath the
    // manager's own object.
    EXPECT_THAT(manager->gameObject().children(), IsEmpty());
}

TEST_F(TrackedImageManagerTest, AFailingListenerIsLoggedAndRemovedImagesStillGo) {
    Observe(Kind::Added, "A");
    engine.Tick(0.016f);
    // Joins the fixture's listener, which goes on recording events. The exception must reach the
    // log with the manager's object as context, and must not stop the destruction of the removed
    // image.
    manager->trackedImagesChanged.Subscribe(
        [](const TrackedImagesChangedEventArgs&) { throw std::runtime_error("listener failed"); });

    Observe(Kind::Removed, "A");
    engine.Tick(0.016f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Exception);
    EXPECT_EQ(log[0].message, "listener failed");
    EXPECT_EQ(log[0].context, "AR Session Origin");
    EXPECT_EQ(manager->Find("A"), nullptr);

    Observe(Kind::Added, "B");
    engine.Tick(0.016f); // the service goes on
    // The three events are A added, A removed and B added. The failing listener is still
    // subscribed for the last one, so its exception does not cost the other listener the event.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_NE(manager->Find("B"), nullptr);
}

} // namespace
