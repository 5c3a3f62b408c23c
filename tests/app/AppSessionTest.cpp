#include "app/session/AppSession.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/content/ContentPackLoader.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

using namespace Zelvane::App;

namespace {

// Whether a frame lets the replies in flight land is the session's choice, whatever observes it.
TEST(AppSessionTest, WaitingForRepliesIsTheSessionsModeNotTheObserversDoing) {
    struct Case {
        bool waitForReplies;
        bool observe;
        bool landedBeforeTheNextFrame;
    };
    const auto pack = ContentPackLoader().Load(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo");
    for (const Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.waitForReplies) + " " + std::to_string(c.observe));
        std::ostringstream out;
        Timeline timeline(out, TimelineFormat::Text);
        AppOptions options;
        options.waitForReplies = c.waitForReplies;
        options.observe = c.observe;
        AppSession session(*pack, timeline, options);
        session.Start(0); // the loading scene
        // Waited for, a reply may take as long as it likes; not waited for, it is held far longer than
        // any frame could take on any machine (and a session that ends does not sit it out).
        session.services().SetDelay(c.waitForReplies ? 0.2f : 60);
        auto& http = session.engine().GetService<Zelvane::Platform::HttpService>();
        const auto request = http.Get(session.services().VideoStoreUrl() + "embankment-dawn.mp4");
        request->Send();
        session.RunFrame();
        EXPECT_EQ(http.InFlightCount() == 0, c.landedBeforeTheNextFrame);
        EXPECT_FALSE(request->IsDone()); // never in the frame that sent it
        session.RunFrame();
        EXPECT_EQ(request->IsDone(), c.landedBeforeTheNextFrame);
        if (c.landedBeforeTheNextFrame) EXPECT_EQ(request->ResponseCode(), 200);
    }
}

} // namespace
