/*
 * Runs the content controller through whole frames and checks which picture owns the scene, what
 * is announced and how the content root moves. Tests build a ContentScene, deliver events and
 * compare the recorded vectors; the case tables list the outcome of the whole run, including the
 * first placement of A. One suite raises the manager's event by hand for lists the service cannot
 * produce. Time matters: Deliver runs a frame of zero length, so movement shows up only after a
 * further Tick with a positive frame time, and both add one to the frame count.
 */
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace P = Zelvane::Platform;
using namespace Zelvane::Calendar::AR::Testing;
using P::Quaternion;
using P::Vector3;
using P::AR::TrackedImage;
using P::AR::TrackedImagesChangedEventArgs;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

constexpr auto Tracking = TrackingState::Tracking;
constexpr auto Limited = TrackingState::Limited;
constexpr auto None = TrackingState::None;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << P::ToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << P::ToString(actual);
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << P::ToString(actual);
}

void ExpectNear(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << P::ToString(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << P::ToString(actual);
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << P::ToString(actual);
    EXPECT_NEAR(actual.w, expected.w, 1e-5) << P::ToString(actual);
}

// The label becomes part of the test's name, so it must be unique within its suite and made of
// letters, digits or underscores.
template <class Case> std::string Label(const ::testing::TestParamInfo<Case>& info) {
    return info.param.label;
}

struct TrackedImageContentTest : ContentScene, ::testing::Test {};

TEST_F(TrackedImageContentTest, EveryAddedImageIsPlacedAndAnnouncedInTurnAndTheLastKeepsTheScene) {
    Build();
    Deliver({Added("A"), Added("B")});

    EXPECT_THAT(announced, ElementsAre("Picture A", "Picture B"));
    // Each announcement comes after the previous content is gone and before the new one exists.
    EXPECT_THAT(placedAtAnnouncement, ElementsAre(IsEmpty(), IsEmpty()));
    // B's template is authored inactive: placing it activates it.
    EXPECT_THAT(journal, ElementsAre("A#1 enabled", "A#1 destroyed", "B#1 enabled"));
    EXPECT_THAT(PlacedPictures(), ElementsAre("B"));
}

struct FollowUpCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const FollowUpCase& c) { return out << c.label; }
    std::vector<TrackingObservation> event;
    std::vector<std::string> placed;
    std::vector<std::string> announced;
    std::vector<std::string> journal;
};

struct WhileAIsPlaced : ContentScene, ::testing::TestWithParam<FollowUpCase> {};

TEST_P(WhileAIsPlaced, TheNextEventDecidesWhichPictureKeepsTheScene) {
    const FollowUpCase& c = GetParam();
    Build();
    Deliver({Added("A")});
    // The list goes out as one event. Split over two calls, {Updated("B"), Updated("A")} would
    // first report B alone, and A would count as lost.
    Deliver(c.event);

    EXPECT_THAT(PlacedPictures(), ElementsAreArray(c.placed));
    EXPECT_THAT(announced, ElementsAreArray(c.announced));
    EXPECT_THAT(journal, ElementsAreArray(c.journal));
    EXPECT_THAT(LinesAt(P::LogLevel::Warning), IsEmpty());
}

// With no tracked added image, A stays as long as the event reports it as updated and Tracking; a
// Limited or None state, a removal or plain absence takes it down. An added image in state
// Tracking takes the scene even if A is still tracked, and even if it is A itself, which then gets
// a second instance. After a loss the updated list is searched in order: B is placed and Bare,
// though tracked too, is not.
INSTANTIATE_TEST_SUITE_P(
    Events, WhileAIsPlaced,
    ::testing::Values(
        FollowUpCase{"UpdatedImagesChangeNothing",
                     {Updated("B"), Updated("A")},
                     {"A"},
                     {"Picture A"},
                     {"A#1 enabled"}},
        FollowUpCase{"AnUntrackedAddedImageChangesNothing",
                     {Added("B", Limited), Updated("A")},
                     {"A"},
                     {"Picture A"},
                     {"A#1 enabled"}},
        FollowUpCase{"LostThroughLimited",
                     {Updated("A", Limited)},
                     {},
                     {"Picture A"},
                     {"A#1 enabled", "A#1 destroyed"}},
        FollowUpCase{
            "LostThroughNone", {Updated("A", None)}, {}, {"Picture A"}, {"A#1 enabled", "A#1 destroyed"}},
        FollowUpCase{
            "LostThroughRemoved", {Removed("A")}, {}, {"Picture A"}, {"A#1 enabled", "A#1 destroyed"}},
        FollowUpCase{"LostThroughAbsence",
                     {Updated("B", Limited)},
                     {},
                     {"Picture A"},
                     {"A#1 enabled", "A#1 destroyed"}},
        // The updated pass stops at the first image it places.
        FollowUpCase{"LostAndTakenOverFromTheUpdatedList",
                     {Updated("B"), Updated("Bare")},
                     {"B"},
                     {"Picture A", "Picture B"},
                     {"A#1 enabled", "A#1 destroyed", "B#1 enabled"}},
        FollowUpCase{"TakenOverByAnAddedImageWhileStillTracked",
                     {Added("B"), Updated("A")},
                     {"B"},
                     {"Picture A", "Picture B"},
                     {"A#1 enabled", "A#1 destroyed", "B#1 enabled"}},
        FollowUpCase{"AddedAgainWithoutAnUpdateIsPlacedAnew",
                     {Added("A")},
                     {"A"},
                     {"Picture A", "Picture A"},
                     {"A#1 enabled", "A#1 destroyed", "A#2 enabled"}}),
    Label<FollowUpCase>);

// Events the service cannot produce from one kept object per name, raised by hand.
struct HandMadeCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const HandMadeCase& c) { return out << c.label; }
    std::vector<std::string> added;
    std::vector<std::string> updated;
    std::vector<std::string> announced;
    std::vector<std::string> journal;
};

struct HandMadeEvent : ContentScene, ::testing::TestWithParam<HandMadeCase> {};

TEST_P(HandMadeEvent, OnlyTheFirstOccurrenceOfTheCurrentPictureCountsAndNamelessImagesAreIgnored) {
    const HandMadeCase& c = GetParam();
    Build();
    Deliver({Added("A")});

    // Creates an image object outside the manager, so it can share a name with the kept one or
    // have no name at all. The object names lack the prefix that PlacedPictures looks for, so they
    // do not count as content.
    auto stray = [this](const char* objectName, std::optional<std::string> name, TrackingState state) {
        auto& image = engine.scene().CreateObject(objectName).AddComponent<TrackedImage>();
        image.setReferenceImage({std::move(name)});
        image.setTrackingState(state);
        return &image;
    };
    const std::map<std::string, TrackedImage*> images = {
        {"kept A", manager->Find("A")},
        {"stray A", stray("stray A", "A", Limited)},
        {"no name", stray("no name", std::nullopt, Tracking)},
        {"empty name", stray("empty name", "", Tracking)},
    };
    ASSERT_NE(images.at("kept A"), nullptr);
    TrackedImagesChangedEventArgs args;
    for (const std::string& key : c.added) args.added.push_back(images.at(key));
    for (const std::string& key : c.updated) args.updated.push_back(images.at(key));
    // Raised directly with no tick after it, so the expected changes have to happen inside this
    // call.
    manager->trackedImagesChanged.Raise(args);

    EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
    EXPECT_THAT(announced, ElementsAreArray(c.announced));
    EXPECT_THAT(journal, ElementsAreArray(c.journal));
    EXPECT_THAT(LinesAt(P::LogLevel::Warning), IsEmpty());
}

// With kept A (Tracking) before stray A (Limited), the first entry keeps the content and the
// second is ignored; in the reverse order the Limited entry removes it. The images without a name
// are Tracking, so it is the missing or empty name that stops them from taking the scene, and no
// warning is logged for them.
INSTANTIATE_TEST_SUITE_P(Events, HandMadeEvent,
                         ::testing::Values(HandMadeCase{"FirstOccurrenceTrackingKeepsTheContent",
                                                        {},
                                                        {"kept A", "stray A"},
                                                        {"Picture A"},
                                                        {"A#1 enabled"}},
                                           // Lost by the first occurrence, then placed anew by the tracking
                                           // one in the updated pass.
                                           HandMadeCase{"FirstOccurrenceLimitedLosesTheContent",
                                                        {},
                                                        {"stray A", "kept A"},
                                                        {"Picture A", "Picture A"},
                                                        {"A#1 enabled", "A#1 destroyed", "A#2 enabled"}},
                                           HandMadeCase{"ImagesWithoutANameAreIgnored",
                                                        {"no name", "empty name"},
                                                        {"kept A"},
                                                        {"Picture A"},
                                                        {"A#1 enabled"}}),
                         Label<HandMadeCase>);

struct MissingTemplate : ContentScene, ::testing::TestWithParam<bool> {};

// X is tracked but has no row in the map, so it takes the scene from A without putting anything in
// its place, and it is not announced.
TEST_P(MissingTemplate, AnAddedImageWithoutTemplateClearsTheSceneAndIsReported) {
    const bool alsoUpdatedA = GetParam();
    Build();
    Deliver({Added("A")});
    std::vector<TrackingObservation> event = {Added("X")};
    if (alsoUpdatedA) event.push_back(Updated("A"));
    Deliver(event);

    const auto warnings = LinesAt(P::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The Russian text reads "No content for marker 'X'" and must match the controller's message
    // to the letter. The context is the name Build gives the controller's object.
    EXPECT_EQ(warnings[0].message, "Нет контента для метки 'X'");
    EXPECT_EQ(warnings[0].context, "AR Content");
    if (alsoUpdatedA) {
        // The updated pass finds no content and places A again.
        EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
        EXPECT_THAT(announced, ElementsAre("Picture A", "Picture A"));
        EXPECT_THAT(journal, ElementsAre("A#1 enabled", "A#1 destroyed", "A#2 enabled"));
    } else {
        EXPECT_THAT(PlacedPictures(), IsEmpty());
        EXPECT_THAT(announced, ElementsAre("Picture A"));
        EXPECT_THAT(journal, ElementsAre("A#1 enabled", "A#1 destroyed"));
    }
}

INSTANTIATE_TEST_SUITE_P(Events, MissingTemplate, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithAUpdatedAsTracking" : "Alone"; });

// The row for Bare has a null picture. Placing needs only the template, but there is nothing to
// hand to OnImageFound subscribers, which take a Picture reference.
TEST_F(TrackedImageContentTest, APictureWithoutRecordIsPlacedButNotAnnounced) {
    Build();
    Deliver({Added("Bare")});
    EXPECT_THAT(PlacedPictures(), ElementsAre("Bare"));
    EXPECT_THAT(journal, ElementsAre("Bare#1 enabled"));
    EXPECT_THAT(announced, IsEmpty());
}

TEST_F(TrackedImageContentTest, APictureLostAndFoundAgainGetsANewInstanceAndANewAnnouncement) {
    Build();
    Deliver({Added("A")});
    // A Ref turns false once its object is destroyed, so the old root can be checked after it has
    // gone; a plain pointer could not tell.
    const P::Ref<P::SceneObject> firstRoot = Root("A");
    ASSERT_TRUE(firstRoot);

    Deliver({Updated("A", Limited)});
    EXPECT_FALSE(firstRoot);
    EXPECT_THAT(PlacedPictures(), IsEmpty());
    Deliver({Updated("A")});
    ASSERT_NE(Root("A"), nullptr);

    // The service drops it and detects it again.
    Deliver({Removed("A")});
    EXPECT_THAT(PlacedPictures(), IsEmpty());
    Deliver({Added("A")});

    EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
    EXPECT_THAT(announced, ElementsAre("Picture A", "Picture A", "Picture A"));
    EXPECT_THAT(journal,
                ElementsAre("A#1 enabled", "A#1 destroyed", "A#2 enabled", "A#2 destroyed", "A#3 enabled"));
}

TEST_F(TrackedImageContentTest, ContentDestroyedElsewhereIsPlacedAnewAtTheNextTrackingReport) {
    Build();
    Deliver({Added("A")});
    P::SceneObject* root = Root("A");
    ASSERT_NE(root, nullptr);
    // Destroys the content under the root, not the root itself. The journal is read after a tick,
    // so the check holds even if destruction waits for the frame to run.
    engine.scene().Destroy(*root->children().at(0));
    engine.Tick(0.016f);
    EXPECT_THAT(journal, ElementsAre("A#1 enabled", "A#1 destroyed"));

    Deliver({Updated("A")});
    EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
    EXPECT_THAT(journal, ElementsAre("A#1 enabled", "A#1 destroyed", "A#2 enabled"));
    EXPECT_THAT(announced, ElementsAre("Picture A", "Picture A"));
}

TEST_F(TrackedImageContentTest, AFailingSubscriberLeavesNothingPlacedAndTheNextUpdatePlacesThePicture) {
    Build();
    int calls = 0;
    // The counter goes up before the throw, so the first call fails and the second one passes.
    controller->OnImageFound.Subscribe([&](const Zelvane::Calendar::Data::Picture&) {
        if (calls++ == 0) throw std::runtime_error("panel not ready");
    });

    Deliver({Added("A")});
    const auto failures = LinesAt(P::LogLevel::Exception);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "panel not ready");
    // The announcement comes before the content is created, so a throw there leaves neither a root
    // nor an instance.
    EXPECT_THAT(PlacedPictures(), IsEmpty());
    EXPECT_THAT(journal, IsEmpty());

    engine.Tick(0.016f); // no observations, no event: still nothing
    EXPECT_THAT(PlacedPictures(), IsEmpty());

    Deliver({Updated("A")});
    EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
    EXPECT_THAT(journal, ElementsAre("A#1 enabled"));
    EXPECT_THAT(announced, ElementsAre("Picture A", "Picture A"));
    EXPECT_EQ(calls, 2);
}

TEST_F(TrackedImageContentTest, TheRootIsNamedAfterTheImageStandsAtItsPoseAndNeverTurns) {
    const std::string name = " Зима, 12";
    // Added before the first event, because the map builds its template lookup at the first query
    // and would miss a later row.
    map.entries->push_back(Zelvane::Calendar::AR::TrackedImageContentMap::Entry{name, templateA, &pictureA});
    Build();
    const Vector3 pose{1, 2, 3};
    const Quaternion turned = Quaternion::Euler({0, 30, 0});
    Deliver({Added(name, Tracking, pose, turned)});

    P::SceneObject* root = Root(name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "TrackableImageRoot_ Зима, 12");
    // Without a parent the root keeps its own pose and does not inherit the image's turns.
    EXPECT_EQ(root->parent(), nullptr);
    ExpectNear(root->transform().position(), pose);
    ExpectNear(root->transform().rotation(), turned);

    // The template keeps its own local placement under the root.
    ASSERT_EQ(root->children().size(), 1u);
    const P::Transform& content = root->children()[0]->transform();
    EXPECT_EQ(root->children()[0]->name(), "Content A");
    // Compared exactly, because these values are taken over from the template; the world position
    // below is calculated and needs a tolerance.
    EXPECT_EQ(content.localPosition(), (Vector3{0, 0.05f, 0}));
    EXPECT_EQ(content.localRotation(), Quaternion::Euler({90, 0, 0}));
    EXPECT_EQ(content.localScale(), (Vector3{0.3f, 0.3f, 0.3f}));
    // The root is turned about y, which leaves the offset of 0.05 along y as it is: the content
    // should stand at (1, 2.05, 3).
    ExpectNear(content.position(), pose + turned * Vector3{0, 0.05f, 0});

    // The picture moves and turns; the root follows the position only.
    const Vector3 moved{4, 2, -1};
    Deliver({Updated(name, Tracking, moved, Quaternion::Euler({10, 120, 45}))});
    // At the default speed of 10, a frame of 0.2 s gives a factor of 2, clamped to 1, so the root
    // arrives in one step.
    engine.Tick(0.2f);
    ExpectNear(root->transform().position(), moved);
    ExpectNear(root->transform().rotation(), turned);
}

// What the controller announced of its content, from the announcement alone.
struct Reported {
    std::string what;
    // Kept for comparing addresses; the root is gone by the time the reports are checked, so it
    // must not be dereferenced.
    const P::SceneObject* root;
    Vector3 position;
    Quaternion rotation;
    long frame;
};

TEST_F(TrackedImageContentTest, AnnouncesWhereContentWasPlacedWhereItSettledAndWhenItWent) {
    Build();
    std::vector<Reported> reported;
    // Makes one subscriber per event, tagged with its name. The tag is held as a bare pointer,
    // which works because string literals live for the whole program.
    const auto record = [&reported](const char* what) {
        return [&reported, what](const Zelvane::Calendar::AR::ContentPlacement& placement) {
            reported.push_back(
                {what, &placement.root, placement.position, placement.rotation, placement.when.frame});
        };
    };
    controller->OnContentPlaced.Subscribe(record("placed"));
    controller->OnContentSettled.Subscribe(record("settled"));
    controller->OnContentRemoved.Subscribe(record("removed"));

    const Quaternion turned = Quaternion::Euler({0, 30, 0});
    Deliver({Added("A", Tracking, Vector3{0, 0, 0.5f}, turned)});
    const P::SceneObject* root = Root("A");
    ASSERT_NE(root, nullptr);
    // Half a millimetre: it follows, but has not gone anywhere worth telling.
    Deliver({Updated("A", Tracking, Vector3{0.0005f, 0, 0.5f})});
    for (int i = 0; i < 60; ++i) engine.Tick(0.1f);
    // Ten centimetres: told once, where it came to rest, its rotation held.
    Deliver({Updated("A", Tracking, Vector3{0.1f, 0, 0.5f}, Quaternion::Euler({0, 90, 0}))});
    for (int i = 0; i < 60; ++i) engine.Tick(0.1f);
    // Deliver runs one frame, so the loss falls in the next one: 123 frames have run, and the
    // removal is expected in frame 124.
    const long lostAt = engine.time().frameCount + 1;
    Deliver({Removed("A")});

    // Three reports in all, so the half-millimetre step has produced none.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0].what, "placed");
    EXPECT_EQ(reported[0].frame, 1);
    ExpectNear(reported[0].position, {0, 0, 0.5f});
    ExpectNear(reported[0].rotation, turned);
    EXPECT_EQ(reported[1].what, "settled");
    // The larger move is delivered in frame 63 and the loop after it runs frames 64 to 123, so the
    // report has to fall strictly between 63 and 123.
    EXPECT_GT(reported[1].frame, 63);
    EXPECT_LT(reported[1].frame, 123);
    ExpectNear(reported[1].position, {0.1f, 0, 0.5f});
    ExpectNear(reported[1].rotation, turned);
    EXPECT_EQ(reported[2].what, "removed");
    EXPECT_EQ(reported[2].frame, lostAt);
    ExpectNear(reported[2].position, {0.1f, 0, 0.5f});
    for (const Reported& report : reported) EXPECT_EQ(report.root, root) << report.what;
}

struct FollowCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const FollowCase& c) { return out << c.label; }
    float frameTime;
    float timeScale;
    float speed;
    float fraction; // of the distance to the picture closed in that frame
};

struct Following : ContentScene, ::testing::TestWithParam<FollowCase> {};

// The share closed in a frame is frameTime * timeScale * speed, at most 1. For 50 ms at speed 10
// it is 0.5, so the root goes half of the way from (0, 0, 1) to (2, -4, 1) and stands at (1, -2,
// 1).
TEST_P(Following, TheRootClosesFrameTimeTimesSpeedOfTheDistanceClampedToAll) {
    const FollowCase& c = GetParam();
    Build();
    EXPECT_EQ(controller->positionSmoothSpeed, 10);
    controller->positionSmoothSpeed = c.speed;
    const Vector3 start{0, 0, 1};
    const Vector3 target{2, -4, 1};
    Deliver({Added("A", Tracking, start)});
    Deliver({Updated("A", Tracking, target)});
    ExpectNear(Root("A")->transform().position(), start); // a frame of no time moves nothing

    engine.time().timeScale = c.timeScale;
    engine.Tick(c.frameTime);
    ExpectNear(Root("A")->transform().position(), start + (target - start) * c.fraction);
}

// 1/60 s at speed 10 closes 1/6. At 0.2 s the product is 2 and is cut to 1, so the root does not
// overshoot; with a time scale of 0.25 the same frame counts as 0.05 s and closes 0.5. At speed 3,
// 0.1 s closes 0.3.
INSTANTIATE_TEST_SUITE_P(Frames, Following,
                         ::testing::Values(FollowCase{"SixtiethOfASecond", 1.0f / 60, 1, 10, 1.0f / 6},
                                           FollowCase{"HalfwayAtAFrameOf50ms", 0.05f, 1, 10, 0.5f},
                                           FollowCase{"OntoThePictureAtAFrameOf200ms", 0.2f, 1, 10, 1},
                                           FollowCase{"ScaledTimeCounts", 0.2f, 0.25f, 10, 0.5f},
                                           FollowCase{"AuthoredSpeed", 0.1f, 1, 3, 0.3f}),
                         Label<FollowCase>);

struct WiringCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const WiringCase& c) { return out << c.label; }
    Wiring wiring;
};

struct Unwired : ContentScene, ::testing::TestWithParam<WiringCase> {};

TEST_P(Unwired, PlacesNothingAndSaysNothing) {
    Build(GetParam().wiring);
    Deliver({Added("A"), Updated("B")});
    Deliver({Updated("A")});
    EXPECT_THAT(PlacedPictures(), IsEmpty());
    EXPECT_THAT(announced, IsEmpty());
    EXPECT_THAT(journal, IsEmpty());
    // Checks the whole log, not warnings alone: a missing reference is accepted without a line of
    // any level.
    EXPECT_THAT(log, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scene, Unwired,
                         ::testing::Values(WiringCase{"NoTrackingService", {.manager = false}},
                                           WiringCase{"NoContentMap", {.map = false}}),
                         Label<WiringCase>);

// Disabling cuts the controller off from events as well as frames: it ignores both B and the loss
// of A, and A's root stays where it was.
TEST_F(TrackedImageContentTest, ADisabledControllerKeepsItsContentButNeitherFollowsNorListens) {
    Build();
    const Vector3 start{0, 0, 0};
    const Vector3 moved{1, 1, 1};
    Deliver({Added("A", Tracking, start)});
    controller->setEnabled(false);

    Deliver({Updated("A", Tracking, moved)});
    engine.Tick(0.2f);
    ExpectNear(Root("A")->transform().position(), start);

    Deliver({Added("B"), Updated("A", Limited)});
    EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
    EXPECT_THAT(announced, ElementsAre("Picture A"));

    controller->setEnabled(true);
    // Carries no position, yet the root is expected at (1, 1, 1), the last one reported, which
    // arrived while the controller was disabled.
    Deliver({Updated("A")});
    engine.Tick(0.2f);
    ExpectNear(Root("A")->transform().position(), moved);
    EXPECT_THAT(journal, ElementsAre("A#1 enabled"));

    // Destroying the controller leaves the content where it is.
    engine.scene().Destroy(*controller);
    // The root is a scene object of its own and outlives the controller, whose pointer must not be
    // used from here on.
    engine.Tick(0.016f);
    EXPECT_THAT(PlacedPictures(), ElementsAre("A"));
    EXPECT_THAT(journal, ElementsAre("A#1 enabled"));
}

} // namespace
