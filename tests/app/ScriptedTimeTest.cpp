#include "app/services/ScriptedTime.h"

#include <gtest/gtest.h>

#include "app/services/EmbeddedServices.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

using namespace Zelvane::App;
using namespace std::chrono_literals;

namespace {

// A request to slow services takes their delay, from the look after the one its deadline is
// taken at: however long the machine really takes, a 0.701 s delay is past a 0.7 s deadline.
TEST(ScriptedTimeTest, ARequestToSlowServicesTakesTheirDelayFromTheSecondLookOn) {
    Zelvane::Platform::Engine engine;
    EmbeddedServices services(std::string(ZELVANE_SOURCE_DIR) + "/content/demo");
    ScriptedTime time(engine, services);
    auto& http = engine.GetService<Zelvane::Platform::HttpService>();
    const auto send = [&](float delay) {
        services.SetDelay(delay);
        const auto request = http.Get(services.ConfigServiceUrl() + "/api/1.0/configurations/x");
        request->Send();
        request->Dispose(); // what the services answer is no part of the time
    };
    const auto start = time.Now();
    EXPECT_EQ(time.Now(), start); // nothing sent: time stands

    send(0.701f);
    const auto deadline = time.Now() + 700ms; // the look right after sending
    EXPECT_EQ(deadline - start, 700ms);
    EXPECT_GE(time.Now(), deadline);
    EXPECT_EQ(time.Now() - start, 701ms); // taken once

    send(0.699f);
    const auto second = time.Now() + 700ms;
    EXPECT_LT(time.Now(), second);
    EXPECT_EQ(time.Now() - start, 1400ms);

    send(0);
    EXPECT_EQ(time.Now(), time.Now()); // services that answer at once take no time
    EXPECT_EQ(time.Now() - start, 1400ms);
}

} // namespace
