/*
 * Checks the component that fetches the configuration for a scene object: GetConfig gives a
 * configuration, or null with one log line that tells why. The fixture points an engine's
 * deployment at a loopback service, puts a stepped clock behind the time-out and collects the log.
 * Further tests cover which settings the deployment refuses and, on a bare engine, the built-in
 * ones.
 */
#include "Scripts/Experimental/RemoteConfig.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConfigurationService.h"
#include "Scripts/Deployment.h"
#include "SteppingClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WallClock.h"
#include "remote_config/RemoteConfigClient.h"

using Experimental::RemoteConfig;
using Zelvane::Calendar::Deployment;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Zelvane::Platform::Engine;
using Zelvane::Platform::LogEntry;
using Zelvane::Platform::LogLevel;
using Zelvane::Testing::ConfigurationReply;
using Zelvane::Testing::ConfigurationService;

namespace {

// Has the form SetConfigService demands: lower-case hex digits in groups of 8-4-4-4-12, joined by
// hyphens.
constexpr const char* kState = "6d1c9e2f-0a4b-4c8d-9e7f-1a2b3c4d5e6f";

// The component on a scene object, its engine's deployment pointed at a loopback service.
struct RemoteConfigTest : ::testing::Test {
    ConfigurationService service;
    Engine engine;
    Deployment& deployment = engine.GetService<Deployment>();
    // The component's time-out reads the engine's clock: this one stands still unless told to move.
    Zelvane::Testing::SteppingClock clock;
    std::vector<LogEntry> log;
    RemoteConfig* component = nullptr;

    // The log is subscribed to before the component exists, so a line written while it is added
    // would show up in Lines too. The object's name is the context that Lines expects.
    RemoteConfigTest() {
        engine.GetService<Zelvane::Platform::WallClock>().SetSource([this] { return clock.Read(); });
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        component = &engine.scene().CreateObject("Config").AddComponent<RemoteConfig>();
        deployment.SetConfigService(service.BaseUrl(), kState);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Checks level and context on the way, so callers need to compare just the texts. A wrong
        // entry is reported and still listed.
        for (const LogEntry& entry : log) {
            EXPECT_EQ(entry.level, LogLevel::Info) << entry.message;
            EXPECT_EQ(entry.context, "Config") << entry.message;
            lines.push_back(entry.message);
        }
        return lines;
    }
};

TEST_F(RemoteConfigTest, GivesTheConfigurationAndAsksAgainOnEveryCall) {
    service.Reply(R"({"properties":{"enable_links_page":"false"}})");

    const auto first = component->GetConfig();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOrDefault("enable_links_page", "true"), "false");
    service.Reply(R"({"properties":{}})");
    // With the property gone from the reply, this call falls back to the default "true"; a
    // remembered first answer would give "false".
    const auto second = component->GetConfig();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetOrDefault("enable_links_page", "true"), "true");

    EXPECT_THAT(Lines(), IsEmpty());
    const std::string path = std::string("/api/1.0/configurations/") + kState;
    EXPECT_THAT(service.Paths(), ElementsAre(path, path));
}

struct FailedFetch {
    const char* what;
    ConfigurationReply reply;
    std::string line;
};

TEST_F(RemoteConfigTest, LogsOneLineAndGivesNothingWhenNoConfigurationCame) {
    // The exception's text follows "Unknown error: ", apart from the time-out, which has a line of
    // its own. The 500 case is one log entry although its text spans two lines.
    const std::vector<FailedFetch> cases = {
        {"a boolean property",
         {200, R"({"properties":{"enable_links_page":false}})"},
         "Unknown error: cant cast json value from Boolean to String"},
        {"no properties",
         {200, R"({"enable_links_page":"false"})"},
         "Unknown error: property with name \"properties\" not found"},
        {"the word null", {200, "null"}, "Unknown error: property with name \"properties\" not found"},
        {"an empty body", {200, ""}, "Unknown error: json text ended too early"},
        {"an unreadable body",
         {200, "<html>"},
         "Unknown error: expect open brace or null but was \"<\" at 0"},
        {"HTTP 404", {404, ""}, "Unknown error: HTTP/1.1 404 Not Found"},
        {"HTTP 500 with a body",
         {500, "maintenance"},
         "Unknown error: HTTP/1.1 500 Internal Server Error\nmaintenance"},
        {"a reply not in by the time-out", {200, R"({"properties":{}})", true}, "Timeout!"},
    };
    for (const FailedFetch& fetch : cases) {
        SCOPED_TRACE(fetch.what);
        log.clear();
        // A held reply does not come while the component waits, so the clock has to move for the
        // deadline to pass. For the others it stands still, so a slow machine cannot turn the
        // expected error into a time-out.
        clock.step = fetch.reply.held ? 100ms : 0ms;
        service.Reply(fetch.reply);
        EXPECT_EQ(component->GetConfig(), nullptr);
        EXPECT_THAT(Lines(), ElementsAre(fetch.line));
    }
}

TEST_F(RemoteConfigTest, AnUnreachableServiceIsAnUnknownError) {
    // The address is well formed, so the deployment takes it and the failure shows at the request.
    // The text after the prefix is left open.
    deployment.SetConfigService(Zelvane::Testing::LoopbackHttpServer::RefusingUrl(""), kState);
    EXPECT_EQ(component->GetConfig(), nullptr);
    EXPECT_THAT(Lines(), ElementsAre(StartsWith("Unknown error: ")));
}

TEST_F(RemoteConfigTest, RefusesADeploymentItCouldNotUseAndKeepsTheSettings) {
    try {
        deployment.SetConfigService("config.example.org", kState);
        ADD_FAILURE() << "a relative address was accepted";
    } catch (const Zelvane::Platform::InvalidOperationException& failure) {
        EXPECT_STREQ(failure.what(), "Bad url: config.example.org");
    }
    // In turn: empty, upper case, no hyphens, one digit short, a letter past f, a further path
    // segment, and + for a hyphen. The address is well formed, so the state alone is refused.
    for (const std::string state :
         {"", "6D1C9E2F-0A4B-4C8D-9E7F-1A2B3C4D5E6F", "6d1c9e2f0a4b4c8d9e7f1a2b3c4d5e6f",
          "6d1c9e2f-0a4b-4c8d-9e7f-1a2b3c4d5e6", "6d1c9e2f-0a4b-4c8d-9e7f-1a2b3c4d5e6g",
          "6d1c9e2f-0a4b-4c8d-9e7f-1a2b3c4d5e6f/x", "6d1c9e2f+0a4b-4c8d-9e7f-1a2b3c4d5e6f"}) {
        SCOPED_TRACE(state);
        try {
            deployment.SetConfigService("https://other.example.org", state);
            ADD_FAILURE() << "accepted";
        } catch (const Zelvane::Platform::ArgumentException& failure) {
            EXPECT_EQ(failure.ParamName(), "stateId");
        }
    }
    // Both still hold the fixture's values. An address stored before the state was checked would
    // show here as the other host.
    EXPECT_EQ(deployment.configServerUrl(), service.BaseUrl());
    EXPECT_EQ(deployment.configStateId(), kState);
}

// A malformed built-in address would fail every caller of GetConfig.
TEST(RemoteConfigDefaults, TheBuiltInDeploymentHasTheFormsTheServiceExpects) {
    Engine engine;
    const Deployment& deployment = engine.GetService<Deployment>();
    EXPECT_EQ(deployment.configServerUrl(), RemoteConfig::DefaultServerURL);
    EXPECT_EQ(deployment.configStateId(), RemoteConfig::DefaultStateID);
    EXPECT_TRUE(RemoteConfig::IsStateId(RemoteConfig::DefaultStateID));
    EXPECT_NO_THROW(Zelvane::RemoteConfig::RemoteConfigClient::CheckServerUrl(
        std::string(RemoteConfig::DefaultServerURL)));
    // Stricter than the client, which also takes http. The path joined to the address starts with
    // a slash, so one at the end would double it.
    EXPECT_THAT(std::string(RemoteConfig::DefaultServerURL), StartsWith("https://"));
    EXPECT_NE(RemoteConfig::DefaultServerURL.back(), '/');
}

} // namespace
