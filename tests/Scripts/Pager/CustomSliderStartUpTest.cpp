/*
 * Starts a four-page pager against a loopback HTTP server that plays the configuration service,
 * once for each row of a table of replies. The fixture registers the route, starts the server and
 * hands its address to Deployment before the test body creates the RemoteConfig component and the
 * pager. One ticked frame then covers the request, the reply and the pager's reaction, after which
 * the test checks the pages, the dots, the request count and the log.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PagerScene.h"
#include "Scripts/Deployment.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "platform/core/Scene.h"
#include "platform/net/LoopbackHttpServer.h"

using namespace PagerTesting;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Zelvane::Testing::LoopbackHttpServer;

namespace {

constexpr const char* kState = "0b6c7d2e-4f1a-4c3b-9e8d-7a6b5c4d3e2f";

struct StartUpCase {
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const StartUpCase& c) { return out << c.label; }
    std::optional<std::string> reply; // the service's body; none answers 404
    bool wired = true;                // _remoteConfig set
    // Expected result: true only for the rows whose flag reads as false and whose pager is wired
    // to the service.
    bool linksPageRemoved = false;
    bool shown = true;                   // the start-up Show() was made
    std::optional<std::string> logged{}; // a line the start-up wrote to the engine log
};

// Takes the inside of the properties object as raw JSON text. An empty argument gives
// {"properties":{}}, a valid reply without the flag, which the "Missing" row uses.
std::string Reply(const std::string& properties) { return "{\"properties\":{" + properties + "}}"; }

struct PagerStartUp : PagerScene, ::testing::TestWithParam<StartUpCase> {
    PagerStartUp() {
        // The handler looks up the case when the request arrives, so one route serves whichever
        // row is running.
        server.routes.Get(std::string("/api/1.0/configurations/") + kState,
                          [this](const httplib::Request&, httplib::Response& response) {
                              if (GetParam().reply)
                                  response.set_content(*GetParam().reply, "application/json");
                              else
                                  response.status = 404;
                          });
        server.Start();
        engine.GetService<Zelvane::Calendar::Deployment>().SetConfigService(server.Url(""), kState);
    }

    // A member of the derived fixture, so it is destroyed before the PagerScene base and its
    // engine.
    LoopbackHttpServer server;
};

TEST_P(PagerStartUp, TheLinksPageGoesOnlyWhenTheConfigurationSaysFalse) {
    const StartUpCase& c = GetParam();
    auto& remoteConfig =
        engine.scene().CreateObject("RemoteConfig").AddComponent<Experimental::RemoteConfig>();
    RectTransform* links = nullptr;
    Build(
        4,
        [&](CustomSlider& s) {
            s.showOnStartup = true;
            // Kept as a raw pointer because the page has to be inspected after it has left the
            // pager's list.
            links = s.pages[2].get();
            s._linksPage = links;
            if (c.wired) s._remoteConfig = &remoteConfig;
        },
        4);
    Toggle* lastDot = slider->dots.back().get();
    slider->lockPage(1); // a start-up Show() clears it
    // Drops what building the pager logged, so the checks at the end see only the lines from the
    // single frame below.
    log.clear();
    Frame();

    // After lockPage(1), finding -10 again means that Show() ran. Only the row with the unparsable
    // word expects the lock to survive.
    EXPECT_EQ(slider->lockPageMinIndex == -10, c.shown);
    if (c.linksPageRemoved) {
        ASSERT_EQ(slider->pages.size(), 3u);
        EXPECT_EQ(std::find(slider->pages.begin(), slider->pages.end(), links), slider->pages.end());
        EXPECT_FALSE(links->gameObject().activeSelf()) << "left as the last layout left it";
        // The layout uses the shorter list: what was page 3 is now page 2.
        slider->gotoPageImmediately(2);
        EXPECT_EQ(slider->pages[2]->gameObject().name(), "Pager page 3");
        EXPECT_TRUE(slider->pages[2]->gameObject().activeSelf());
        EXPECT_EQ(slider->pages[2]->anchoredPosition3D().x, 0);
        EXPECT_FALSE(links->gameObject().activeSelf());
        // One dot a page: the last dot goes too, and the exit page lights the last one left.
        ASSERT_EQ(slider->dots.size(), 3u);
        EXPECT_FALSE(lastDot->gameObject().activeSelf());
        // Three pages are left, at indices 0 to 2, so 3 is now the exit page and dot 2 has to be
        // lit.
        slider->gotoPageImmediately(3);
        EXPECT_TRUE(slider->dots[2]->isOn());
    } else {
        ASSERT_EQ(slider->pages.size(), 4u);
        EXPECT_EQ(slider->pages[2].get(), links);
        EXPECT_EQ(slider->dots.size(), 4u);
        EXPECT_TRUE(lastDot->gameObject().activeSelf());
    }
    EXPECT_TRUE(PagerActive()) << "the pager shows from its enabling either way";
    // A wired pager asks exactly once, even when the answer is 404, and an unwired one sends
    // nothing.
    EXPECT_EQ(server.Paths().size(), c.wired ? 1u : 0u);

    if (!c.logged) {
        EXPECT_THAT(Messages(), IsEmpty());
        return;
    }
    // Stops the test here on an empty log, since the next line reads log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0].message, HasSubstr(*c.logged));
}

// The flag's value is matched without regard to case or surrounding spaces, but its name is
// matched exactly. A 404 logs an error and still shows the pager with its links page, while the
// word "no" logs an error and prevents the start-up Show(). The labels become test names, so each
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, PagerStartUp,
    ::testing::Values(
        StartUpCase{"False", Reply(R"("enable_links_page":"false")"), true, true},
        StartUpCase{"FalseInCapitalsWithWhiteSpace", Reply(R"("enable_links_page":" FALSE ")"), true, true},
        StartUpCase{"FalseAmongOthers", Reply(R"("other":"x","enable_links_page":"False")"), true, true},
        StartUpCase{"True", Reply(R"("enable_links_page":"true")"), true, false},
        StartUpCase{"Missing", Reply(""), true, false},
        StartUpCase{"NameIsCaseSensitive", Reply(R"("Enable_links_page":"false")"), true, false},
        StartUpCase{"NoConfiguration", std::nullopt, true, false, true, "Unknown error: "},
        StartUpCase{"NotWired", Reply(R"("enable_links_page":"false")"), false, false},
        StartUpCase{"UnparsableWord", Reply(R"("enable_links_page":"no")"), true, false, false,
                    "\"enable_links_page\" is neither true nor false: \"no\""}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.label); });

} // namespace
