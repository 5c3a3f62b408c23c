/*
 * Checks the timeline from two sides: whole scenario runs whose JSON output is searched, and
 * Timeline objects fed by hand through Emit. The scenario tests narrow the output with Events and
 * Containing, then look at how often an event shows, in which order and in which frame. The
 * hand-fed tests cover escaping of outside text, what listeners hear when printing is reduced, and
 * placeholders for values that differ between runs.
 */
#include "app/timeline/Timeline.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunSupport.h"

using namespace Zelvane::App;
using namespace RunSupport;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The key "frame": is 8 characters long with its quotes and colon, so the number starts 8 past the
// match; stol stops at the comma after it. The line must contain the key.
long FrameOf(const std::string& line) { return std::stol(line.substr(line.find("\"frame\":") + 8)); }

// Two pages found in one event, while the panel is down: the second one's content
// replaces the first one's at once.
RunResult TwoPagesFoundInOneEvent() {
    // No frames line stands between the two track lines, so both pages are reported in the same
    // step; the closing frames 2 then plays it out.
    return RunZelvane({WriteScenario("start 1\nframes 2\ncall Onboarding CustomSlider.hide\nwait 0.5\n"
                                     "track added page-01-embankment Tracking at 0 0 0.5\n"
                                     "track added page-02-bridge Tracking at 0.1 0 0.5\nframes 2\n"),
                       "--json"});
}

TEST(TimelineTest, ContentPlacedAndClearedWithinOneEventShowsAsPlaced) {
    const RunResult run = TwoPagesFoundInOneEvent();
    ASSERT_EQ(run.code, 0) << run.err;
    const auto placed = Events(run.out, "placed");
    // Looking at the scene just once per frame would miss the first page's content, which is gone
    // again by then. Both placements must show.
    ASSERT_EQ(placed.size(), 2u) << run.out;
    EXPECT_THAT(placed[0], HasSubstr("TrackableImageRoot_page-01-embankment"));
    EXPECT_THAT(placed[0], HasSubstr("\"position\":[0.000000,0.000000,0.500000]"));
    EXPECT_THAT(placed[1], HasSubstr("TrackableImageRoot_page-02-bridge"));
    const auto removed = Events(run.out, "removed");
    ASSERT_EQ(removed.size(), 1u);
    // Offsets in the full output give the order of events: the first content has to appear before
    // its removal does.
    EXPECT_LT(run.out.find(placed[0]), run.out.find(removed[0]));
}

TEST(TimelineTest, EachRequestOfATweenShowsButATargetDrivenFrameAfterFrameShowsOnce) {
    const RunResult run = TwoPagesFoundInOneEvent();
    ASSERT_EQ(run.code, 0) << run.err;
    // Two pictures found: two slide-ups.
    EXPECT_EQ(Containing(Events(run.out, "tween"), "Bottom Panel anchoredPosition.y to 102").size(), 2u);

    // The loading screen drives its percentage every frame and holds at 90% until the
    // main scene opens: that target shows once.
    const RunResult demo =
        RunZelvane({std::string(ZELVANE_SOURCE_DIR) + "/content/demo/scenarios/first-launch.scn", "--json"});
    ASSERT_EQ(demo.code, 0) << demo.err;
    EXPECT_EQ(Containing(Events(demo.out, "tween"), "percentage to 90%").size(), 1u);
}

TEST(TimelineTest, TextsWrittenByACallBelongToTheFrameOfTheCall) {
    const RunResult run = RunZelvane(
        {WriteScenario("start 2\nframes 2\ncall Menu MenuManager.OpenBottom 5\nframes 2\n"), "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto tween = Containing(Events(run.out, "tween"), "BottomMenu localPosition.y");
    const auto name = Containing(Events(run.out, "text"), "\"label\":\"Marker Name\"");
    ASSERT_EQ(tween.size(), 1u);
    ASSERT_FALSE(name.empty());
    // The label may have been written before the call as well, so the last text event is the one
    // compared. After frames 2 the call falls in frame 2, and both the tween and the text must
    // carry that number.
    EXPECT_EQ(FrameOf(name.back()), FrameOf(tween[0]));
    EXPECT_EQ(FrameOf(tween[0]), 2);
}

TEST(TimelineTest, ScreenEventsCarryTheirValuesInJson) {
    const RunResult run = RunZelvane({WriteScenario("start 1\nframes 1\n"), "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto screen = Events(run.out, "screen");
    // The closing brace in the pattern makes the value the last field, and the missing quotes show
    // that -1 is written as a number.
    EXPECT_THAT(screen, ::testing::Contains(HasSubstr("\"setting\":\"sleepTimeout\",\"value\":-1}")));
    EXPECT_THAT(screen, ::testing::Contains(
                            HasSubstr("\"setting\":\"renderBuffers\",\"width\":0.5,\"height\":0.5}")));
}

TEST(TimelineTest, TextFromOutsideCannotActOnTheTerminalOrBreakAJsonLine) {
    // What a hostile configuration service answered, as the engine log passes it on.
    const std::string reply = "HTTP/1.0 500\n\x1b[2J\x1b[Hforged\r    99  1.000s  url  opened x \xff end";
    std::ostringstream text, json;
    // The same reply goes in twice, within the text and as a field. The text format prints the
    // first and JSON the field, which is why "Unknown error: " is absent from the JSON expected
    // below.
    Timeline(text, TimelineFormat::Text).Emit({}, "info", "Unknown error: " + reply, {{"message", reply}});
    Timeline(json, TimelineFormat::Json).Emit({}, "info", "Unknown error: " + reply, {{"message", reply}});
    // The line break, the escape characters and the carriage return come out as visible escapes,
    // so the forged row stays inside one line.
    EXPECT_EQ(text.str(),
              "     0     0.000s  info      Unknown error: HTTP/1.0 500\\n\\x1b[2J\\x1b[Hforged\\r    "
              "99  1.000s  url  opened x \\xff end\n");
    EXPECT_EQ(json.str(), "{\"frame\":0,\"t\":0.000,\"event\":\"info\",\"message\":\"HTTP/1.0 "
                          "500\\n\\u001b[2J\\u001b[Hforged\\r    99  1.000s  url  opened x \\ufffd end\"}\n");
}

// Keeps copies of the events, so a test can inspect them after Emit has returned.
struct RecordingListener : TimelineListener {
    std::vector<TimelineEvent> heard;
    void OnEvent(const TimelineEvent& event) override { heard.push_back(event); }
};

TEST(TimelineTest, ListenersHearEveryEventWithItsStampEvenWhenOnlyProblemsArePrinted) {
    std::ostringstream out;
    // Quiet drops the "placed" event from the printed text, but the listener must still receive
    // it.
    Timeline timeline(out, TimelineStyle{.quiet = true});
    RecordingListener listener;
    timeline.AddListener(listener);
    timeline.Emit({7, 0.112}, "placed", "Root at (0, 0, 0.5)", {{"root", "Root"}});
    timeline.Emit({7, 0.112}, "warning", "slow reply");
    timeline.Close();
    // Close ends the timeline for listeners too: this third event must not reach them, so two are
    // expected.
    timeline.Emit({8, 0.128}, "error", "after the end");

    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].frame, 7);
    EXPECT_DOUBLE_EQ(listener.heard[0].time, 0.112);
    EXPECT_EQ(listener.heard[0].kind, "placed");
    ASSERT_EQ(listener.heard[0].fields.size(), 1u);
    EXPECT_EQ(listener.heard[0].fields[0].value, "Root");
    EXPECT_EQ(listener.heard[1].text, "slow reply");
    EXPECT_THAT(out.str(), Not(HasSubstr("placed")));

    // The listener is declared after the timeline and so is destroyed first; it is taken off
    // before that happens.
    timeline.RemoveListener(listener);
}

TEST(TimelineTest, PlaceholdersStandForWholeValuesInTextAndJsonWithTheValuesInAHeader) {
    // Feeds the same events to a fresh timeline in the given format, so the text and JSON results
    // can be compared with one another.
    const auto print = [](TimelineFormat format) {
        std::ostringstream out;
        Timeline timeline(out, format);
        timeline.AddPlaceholder("$DATA", "/tmp/d1");
        timeline.AddPlaceholder("$SERVER", "http://127.0.0.1:4000");
        // A value only where it ends: not the start of a longer folder or port.
        timeline.Emit({}, "file", "written /tmp/d1/Video/a.mp4 not /tmp/d1x or /tmp/d1.old",
                      {{"path", "/tmp/d1/settings.txt"}, {"url", "http://127.0.0.1:40001/x"}});
        timeline.Emit({}, "http", "GET http://127.0.0.1:4000/videos/a.mp4 from file:///tmp/d1");
        timeline.PrintSummary(timeline.Summary(1, 0.016));
        return out.str();
    };
    const std::string text = print(TimelineFormat::Text);
    EXPECT_THAT(text, ::testing::StartsWith("run: $DATA = /tmp/d1, $SERVER = http://127.0.0.1:4000\n"));
    EXPECT_THAT(text, HasSubstr("written $DATA/Video/a.mp4 not /tmp/d1x or /tmp/d1.old\n"));
    EXPECT_THAT(text, HasSubstr("GET $SERVER/videos/a.mp4 from file://$DATA\n"));
    const std::string json = print(TimelineFormat::Json);
    EXPECT_THAT(json, ::testing::StartsWith(
                          "{\"run\":{\"$DATA\":\"/tmp/d1\",\"$SERVER\":\"http://127.0.0.1:4000\"}}\n"));
    EXPECT_THAT(json, HasSubstr("\"path\":\"$DATA/settings.txt\",\"url\":\"http://127.0.0.1:40001/x\""));
}

} // namespace
