// Pages put in front of the virtual camera by hand: the tracking events they make.
#include "app/preview/TablePages.h"

#include <gtest/gtest.h>

using namespace Zelvane;
using App::TablePages;
using Kind = Platform::AR::TrackingObservation::Kind;

namespace {

struct TablePagesTest : ::testing::Test {
    // Each observation queued since the last call, as "kind name (x, z)".
    std::vector<std::string> Queued() {
        std::vector<std::string> lines;
        for (const auto& observation : tracking.Poll()) {
            // Any kind other than Added or Updated is written as removed.
            std::string line = observation.kind == Kind::Added     ? "added "
                               : observation.kind == Kind::Updated ? "updated "
                                                                   : "removed ";
            line += observation.name.value_or("?");
            if (observation.position) {
                char at[64];
                std::snprintf(at, sizeof at, " (%.2f, %.2f)", observation.position->x,
                              observation.position->z);
                line += at;
            }
            // The state of a removed page is left out, so the expected "removed page-a" does not
            // depend on it.
            if (observation.kind != Kind::Removed &&
                observation.state != Platform::AR::TrackingState::Tracking)
                line += " not tracking";
            lines.push_back(line);
        }
        return lines;
    }

    // Must stay above pages, which is built with a reference to it; members are constructed in the
    // order they are declared.
    Platform::AR::ScriptedTrackingBackend tracking;
    TablePages pages{tracking, {"page-a", "page-b", "page-c"}};
};

TEST_F(TablePagesTest, ANumberShowsItsPageHalfAMetreAheadAndTakesAwayTheOneShown) {
    EXPECT_TRUE(pages.Toggle(1));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"added page-a (0.00, 0.50)"}));
    pages.Move(0.03f, -0.02f);
    EXPECT_TRUE(pages.Toggle(3));
    // The move is queued as its own update before the switch: x is 0 + 0.03 and z is 0.50 - 0.02 =
    // 0.48. The old page is then removed before the new one is added, which starts at 0.50 again
    // and does not inherit the shift.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"updated page-a (0.03, 0.48)", "removed page-a",
                                                  "added page-c (0.00, 0.50)"})); // back in front
    EXPECT_EQ(pages.shown(), "page-c");
}

TEST_F(TablePagesTest, TheNumberOfThePageShownTakesItAway) {
    pages.Toggle(2);
    // Called for its side effect: it drains the event of the first Toggle, so the next check sees
    // just what follows.
    Queued();
    EXPECT_TRUE(pages.Toggle(2));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"removed page-b"}));
    // With no page shown, shown() is empty, and a Move must then queue nothing.
    EXPECT_FALSE(pages.shown());
    pages.Move(0.01f, 0); // nothing to move
    EXPECT_TRUE(Queued().empty());
}

// A scene opened anew (a reloaded pack) sees the page where it lies, and nothing when none is shown.
TEST_F(TablePagesTest, ShownAgainThePageComesIntoViewWhereItLies) {
    pages.ShowAgain();
    EXPECT_TRUE(Queued().empty());
    pages.Toggle(2);
    pages.Move(0.05f, 0);
    Queued();
    pages.ShowAgain();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"added page-b (0.05, 0.50)"}));
}

TEST_F(TablePagesTest, ANumberThePackHasNoPageForChangesNothing) {

    pages.Toggle(1);
    Queued();
    for (const int number : {0, 4, 9, -1}) {
        EXPECT_FALSE(pages.Toggle(number)) << number;
        EXPECT_TRUE(Queued().empty()) << number;
        EXPECT_EQ(pages.shown(), "page-a") << number;
    }
    // The window says which numbers there are.
    EXPECT_EQ(pages.NoSuchPage(4), "No page 4: pages 1 to 3 only");
    Platform::AR::ScriptedTrackingBackend elsewhere;
    EXPECT_EQ(TablePages(elsewhere, {"only"}).NoSuchPage(2), "No page 2: page 1 only");
    EXPECT_EQ(TablePages(elsewhere, {}).NoSuchPage(1), "No page 1: the pack has no pages");
}

} // namespace
