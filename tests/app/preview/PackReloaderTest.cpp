// The preview's live editing without a window: a saved pack file reloads the pack and
// opens the scene again once the files stand still; a pack that no longer loads keeps
// the scene on show.
#include "app/preview/PackReloader.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/RunSupport.h"
#include "app/content/ContentPackLoader.h"
#include "platform/core/Scene.h"

using namespace Zelvane::App;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Clock = PackReloader::Clock;

namespace {

// Runs a session on the test's own copy of the demo pack, with a clock moved by hand, so no test
// waits for real time. The members are built in the order they are declared and destroyed in
// reverse: the copy comes before what is loaded from it, the session before the reloader that
// refers to it.
class PackReloaderTest : public ::testing::Test {
protected:
    PackReloaderTest() : pack("reload"), loaded(ContentPackLoader().Load(pack.root())) {
        options.observe = false;
        session = std::make_unique<AppSession>(*loaded, timeline, options);
        // Scene 1 is on show when each test begins, which lets a test tell a reload from a change
        // to another scene.
        session->Start(1);
        reloader = std::make_unique<PackReloader>(*session);
        now = Clock::now(); // its first look is due a look from now
    }

    // Looks at the files `looks` times, a look apart, from the last look on.
    std::optional<PackReloader::Reload> Look(int looks = 1) {
        std::optional<PackReloader::Reload> reload;
        // The clock keeps its place between calls, so a second Look goes on where the first ended.
        // The loop stops at the first reload and leaves the looks after it undone.
        for (int i = 0; i < looks && !reload; ++i) reload = reloader->Poll(now += PackReloader::kLookEvery);
        return reload;
    }

    const RunSupport::DemoPackCopy pack;
    std::unique_ptr<ContentPack> loaded;
    std::ostringstream printed;
    Timeline timeline{printed, TimelineFormat::Text};
    AppOptions options;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<PackReloader> reloader;
    Clock::time_point now;
};

TEST_F(PackReloaderTest, ASavedSceneFileReopensTheSceneOnceTheFilesStandStill) {
    EXPECT_FALSE(Look(3)) << "nothing changed";
    // Kept for its address alone, to be compared later. It must not be read through once a reload
    // has opened another scene.
    const Zelvane::Platform::Scene* before = &session->engine().scene();
    pack.Replace("scenes/main.yaml", "color: [0.16, 0.45, 0.85, 1]", "color: [0.9, 0.1, 0.1, 1]");
    EXPECT_FALSE(Look()) << "a change is loaded only once it has stood still for a look";
    const auto reload = Look();
    ASSERT_TRUE(reload);
    EXPECT_THAT(reload->changed, ElementsAre("scenes/main.yaml"));
    EXPECT_FALSE(reload->fault);
    EXPECT_NE(&session->engine().scene(), before);
    EXPECT_EQ(session->engine().scene().name(), "Main");
    EXPECT_EQ(session->pack().scenes.size(), 4u);

    // The files as loaded are now what later looks compare with, so the same edit does not load
    // again.
    EXPECT_FALSE(Look(3)) << "loaded once";
}

TEST_F(PackReloaderTest, AnEditOfAnotherScenesFileOpensThatScene) {
    pack.Replace("scenes/loading.yaml", "lerpTime: 0.1", "lerpTime: 0.2");
    // The first look notices the change, the second finds the file unchanged since and loads it.
    const auto reload = Look(2);
    ASSERT_TRUE(reload);
    EXPECT_EQ(session->engine().scene().name(), "Loading");
}

TEST_F(PackReloaderTest, APackThatNoLongerLoadsKeepsTheSceneAndSaysWhereItIsWrong) {
    // Scene 1 is on show here, and the same object must still be there after the failed load.
    const Zelvane::Platform::Scene* before = &session->engine().scene();
    pack.Replace("scenes/main.yaml", "cornerRadius: 15", "cornerRadios: 15");
    const auto reload = Look(2);
    // A failed load is reported too: the reload has a value and its fault is set, while no value
    // means there was nothing to load.
    ASSERT_TRUE(reload);
    ASSERT_TRUE(reload->fault);
    EXPECT_THAT(*reload->fault, HasSubstr("did you mean 'cornerRadius'?"));
    EXPECT_THAT(reload->shortFault, ::testing::StartsWith("scenes/main.yaml:"));
    EXPECT_THAT(reload->shortFault,
                HasSubstr(": unknown field of RoundedImage, did you mean 'cornerRadius'?"));
    EXPECT_EQ(&session->engine().scene(), before);

    // Putting the old text back counts as a new change, although the file again holds what the
    // scene on show was made from. The fault before it does not stop the reloader from looking.
    pack.Replace("scenes/main.yaml", "cornerRadios: 15", "cornerRadius: 15");
    const auto mended = Look(2);
    ASSERT_TRUE(mended);
    EXPECT_FALSE(mended->fault);
    EXPECT_NE(&session->engine().scene(), before);
}

TEST_F(PackReloaderTest, AnEditorsOwnFilesAndTheScenariosAreNotThePack) {
    std::ofstream(pack.root() / "scenes/.main.yaml.swp") << "an editor's";
    std::ofstream(pack.root() / "texts.yaml~") << "a backup";
    std::ofstream(pack.root() / "scenarios/mine.scn") << "start 1\n";
    // Three looks are one more than a change to the pack needs to be loaded, so a file wrongly
    // counted would show up here.
    EXPECT_FALSE(Look(3));
}

} // namespace
