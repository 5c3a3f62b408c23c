/*
 * Checks the remote configuration client from request to parsed result, mostly over real HTTP
 * against a loopback service. A test sets the service's reply, the fixture builds a client and
 * fetches, and the test looks at the properties, the requested paths or the text of the exception.
 * A recording client stands in for HTTP where no traffic is wanted. Time-outs run on a stepped
 * clock, so a deadline passes by counted reads and not by waiting.
 */
#include "remote_config/RemoteConfigClient.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConfigurationService.h"
#include "SteppingClock.h"
#include "json/JsonErrors.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/net/HttpRequestException.h"
#include "platform/net/HttpService.h"
#include "remote_config/DefaultHttpClient.h"

using namespace Zelvane::RemoteConfig;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Zelvane::Testing::ConfigurationReply;
using Zelvane::Testing::ConfigurationService;

namespace {

constexpr const char* kState = "0f8e2a4c-91b3-4d6e-a7c5-3b2d1e0f9a86";

// Hands back a fixed body and records what it was asked.
struct RecordingHttpClient : IHttpClient {
    std::string body = R"({"properties":{}})";
    std::vector<std::string> urls;
    std::vector<std::chrono::milliseconds> timeouts;

    std::string Get(const std::string& url, std::chrono::milliseconds timeout) override {
        urls.push_back(url);
        timeouts.push_back(timeout);
        return body;
    }
};

struct RemoteConfigClientTest : ::testing::Test {
    ConfigurationService service;
    Zelvane::Platform::Engine engine;
    // The client's time-outs read this clock: it stands still unless a test makes it move, so a
    // reply on its way is waited for however long a loaded machine takes to bring it.
    Zelvane::Testing::SteppingClock clock;
    // Built from the engine, so the engine has to be declared above it. The callback reads the
    // clock at call time, which lets a test change the step later.
    std::shared_ptr<IHttpClient> http = std::make_shared<DefaultHttpClient>(
        engine.GetService<Zelvane::Platform::HttpService>(), [this] { return clock.Read(); });

    // Each call builds a new client around the shared transport, so no client state passes from
    // one fetch to the next. With the clock standing still, the default 5 s cannot run out.
    Configuration Fetch(std::chrono::milliseconds timeout = 5s) {
        return RemoteConfigClient(service.BaseUrl(), http).GetConfiguration(kState, timeout);
    }

    // The message of the failure of one fetch; fails the test when the fetch works.
    template <class Failure> std::string FailureOf(std::chrono::milliseconds timeout = 5s) {
        // Just the named failure type is caught: another exception leaves the helper and fails the
        // test by itself, so a match proves the type as well as the text.
        try {
            Fetch(timeout);
        } catch (const Failure& failure) {
            return failure.what();
        }
        ADD_FAILURE() << "the fetch did not fail as expected";
        return {};
    }
};

TEST(ConfigurationTest, LooksNamesUpExactlyAndTakesTheFirstOfRepeatedOnes) {
    const Configuration configuration({{"enable_links_page", "false"}, {"mode", "a"}, {"mode", "b"}});
    // Filled beforehand so that a hit has something to replace; a miss must reset it to nullopt,
    // as the lookup after "a" shows.
    std::optional<std::string> value = "left over";

    EXPECT_TRUE(configuration.TryGetPropertyValue("mode", value));
    EXPECT_EQ(value, "a");
    EXPECT_FALSE(configuration.TryGetPropertyValue("Enable_links_page", value));
    EXPECT_EQ(value, std::nullopt);
    EXPECT_FALSE(configuration.TryGetPropertyValue("enable_links_page ", value));

    EXPECT_EQ(configuration.GetOrDefault("enable_links_page", "true"), "false");
    EXPECT_EQ(configuration.GetOrDefault("ENABLE_LINKS_PAGE", "true"), "true");
    EXPECT_THAT(Configuration().Properties(), IsEmpty());
}

TEST_F(RemoteConfigClientTest, ReadsThePropertiesInTheServicesOrderWithTheirCharactersAsWritten) {
    // Other members of the root are ignored; escapes are kept, not decoded; a repeated name stays a property.
    service.Reply(R"({"version": 3, "properties": {
	"enable_links_page": "false",
	"greeting": "say \"hi\"\n\u0041",
	"enable_links_page": "true"
}, "tail": [1, 2]})");

    const Configuration configuration = Fetch();

    EXPECT_THAT(configuration.Properties(),
                ElementsAre(Configuration::Property{"enable_links_page", "false"},
                            Configuration::Property{"greeting", R"(say \"hi\"\n\u0041)"},
                            Configuration::Property{"enable_links_page", "true"}));
    EXPECT_EQ(configuration.GetOrDefault("enable_links_page", "true"), "false");
    EXPECT_THAT(service.Paths(), ElementsAre(std::string("/api/1.0/configurations/") + kState));
}

TEST_F(RemoteConfigClientTest, AnEmptyPropertiesObjectGivesNoProperties) {
    service.Reply(R"({"properties":{}})");
    const Configuration configuration = Fetch();
    EXPECT_THAT(configuration.Properties(), IsEmpty());
    EXPECT_EQ(configuration.GetOrDefault("enable_links_page", "true"), "true");
}

TEST_F(RemoteConfigClientTest, ARequestGoesToTheBaseAddressJoinedAsPlainText) {
    // Shadows the fixture's HTTP client, so nothing goes over the network. The space and the
    // question mark must reach the transport unescaped: base, fixed path and state are simply put
    // one after another.
    auto http = std::make_shared<RecordingHttpClient>();
    const RemoteConfigClient client("https://config.example.org/service", http);
    client.GetConfiguration("state with space?", 700ms);
    EXPECT_THAT(http->urls,
                ElementsAre("https://config.example.org/service/api/1.0/configurations/state with space?"));
    EXPECT_THAT(http->timeouts, ElementsAre(700ms));
    EXPECT_EQ(client.HttpClient(), http);
    EXPECT_EQ(client.ServerUrl(), "https://config.example.org/service");
}

struct BadReply {
    const char* what;
    std::string body;
    std::string message;
};

TEST_F(RemoteConfigClientTest, AReplyThatIsNotAConfigurationFailsWithTheReadersMessage) {
    std::string nested = R"("deep":)";
    // The root is level 1; with 20 frames, ten levels of objects still fit and eleven do not.
    for (int level = 2; level <= 11; ++level) nested += R"({"x":)";
    // The loop ran for levels 2 to 11 and opened ten objects, so ten braces close them; the root's
    // own braces are added where the case is listed. Root plus ten makes eleven levels, one too
    // many.
    nested += "1" + std::string(10, '}');

    // Counting from 0, offset 18 in the bare word's text is the colon and x is at 19. The too deep
    // reply also has a valid properties member, so the depth alone makes it fail.
    const std::vector<BadReply> cases = {
        {"a boolean property", R"({"properties":{"enable_links_page":false}})",
         "cant cast json value from Boolean to String"},
        {"a numeric property", R"({"properties":{"a":"1","b":2}})",
         "cant cast json value from Number to String"},
        {"no properties member", R"({"other":{}})", "property with name \"properties\" not found"},
        {"the word null", "null", "property with name \"properties\" not found"},
        {"properties not an object", R"({"properties":["a"]})", "cant cast json value from Array to Object"},
        {"a trailing comma", R"({"properties":{"a":"1",}})", "json text is not valid"},
        {"carriage returns", "{\"properties\"\r\n:{}}", "json text is not valid"},
        {"a bare word", R"({"properties":{"a":x}})", "unexpected open token value \"x\" at 18"},
        {"too deep for the client", "{" + nested + R"(,"properties":{}})", "Max depth reached"},
    };
    for (const BadReply& reply : cases) {
        SCOPED_TRACE(reply.what);
        service.Reply(reply.body);
        try {
            Fetch();
            ADD_FAILURE() << "the reply was read";
        } catch (const std::exception& failure) {
            EXPECT_EQ(failure.what(), reply.message);
        }
    }

    // One level less is within the client's depth.
    std::string fitting = R"("deep":)";
    for (int level = 2; level <= 10; ++level) fitting += R"({"x":)";
    fitting += "1" + std::string(9, '}');
    service.Reply("{" + fitting + R"(,"properties":{"a":"1"}})");
    EXPECT_EQ(Fetch().GetOrDefault("a", ""), "1");
}

TEST_F(RemoteConfigClientTest, AnEmptyBodyFailsAsATextThatEndedTooEarly) {
    service.Reply("");
    EXPECT_EQ(FailureOf<Zelvane::Json::JsonIndexOutOfRangeException>(), "json text ended too early");
}

TEST_F(RemoteConfigClientTest, AnHttpErrorStatusFailsWithTheTransportsTextAndTheBody) {
    // The expected text is the status line, a line break and the body. A body of white space, like
    // the second one, adds nothing, not even the line break.
    service.Reply(ConfigurationReply{404, "no such state"});
    EXPECT_EQ(FailureOf<Zelvane::Platform::HttpRequestException>(), "HTTP/1.1 404 Not Found\nno such state");
    service.Reply(ConfigurationReply{503, " \n"});
    EXPECT_EQ(FailureOf<Zelvane::Platform::HttpRequestException>(), "HTTP/1.1 503 Service Unavailable");
}

TEST_F(RemoteConfigClientTest, NoServiceFailsWithAnHttpRequestError) {
    // The address is well formed, so construction passes and the failure comes from the request.
    // The clock stands still, which rules out the time-out as its cause.
    const RemoteConfigClient client(Zelvane::Testing::LoopbackHttpServer::RefusingUrl(""), http);
    EXPECT_THROW(client.GetConfiguration(kState, 5s), Zelvane::Platform::HttpRequestException);
}

TEST_F(RemoteConfigClientTest, AReplyNotInByTheDeadlineIsGivenUpAsTheDeadlineIsReached) {
    service.Reply(ConfigurationReply{200, R"({"properties":{}})", true}); // never in while the client waits
    clock.step = 100ms;
    const auto start = clock.now;
    // The first read gives start + 100 ms and so a deadline of start + 800 ms. Seven more reads
    // reach it, eight steps in all; giving up only after the deadline would take a ninth and make
    // 900 ms.
    EXPECT_EQ(FailureOf<Zelvane::Platform::OperationCanceledException>(700ms), "Timeout");
    // Read once for the deadline (100 ms in), then until it reads the deadline itself: not a read earlier.
    EXPECT_EQ(clock.now - start, 800ms);
    // A zero time-out gives up at the first look at a request that is not done.
    clock.step = 0ms;
    // The reply set above is still held, so the request cannot be done. With a step of 0 the
    // deadline equals the next read and counts as reached.
    EXPECT_EQ(FailureOf<Zelvane::Platform::OperationCanceledException>(0ms), "Timeout");
}

TEST(RemoteConfigClientConstruction, ChecksItsArgumentsInOrder) {
    const auto http = std::make_shared<RecordingHttpClient>();
    const auto nullName = [](std::optional<std::string> url, std::shared_ptr<IHttpClient> client) {
        try {
            RemoteConfigClient(std::move(url), std::move(client));
        } catch (const Zelvane::Platform::ArgumentNullException& failure) {
            return failure.ParamName();
        }
        return std::string("no failure");
    };
    EXPECT_EQ(nullName(std::nullopt, nullptr), "serverUrl");
    EXPECT_EQ(nullName(std::nullopt, http), "serverUrl");
    // The address is malformed too, yet the missing client is reported: both null checks come
    // before the check of the address, whose InvalidOperationException would escape the lambda.
    EXPECT_EQ(nullName("relative/path", nullptr), "httpClient");
}

TEST(RemoteConfigClientConstruction, RefusesAnAddressThatIsNotAbsolute) {
    const auto http = std::make_shared<RecordingHttpClient>();
    // A std::string, so that the expected message can be joined with +. The list covers a missing
    // scheme, slash or host, a letter in the port, a space in the host, a scheme starting with a
    // digit and an open IPv6 bracket.
    for (const std::string url :
         {"", "/api", "config.example.org", "config.example.org:443", "https:/config.example.org", "https://",
          "https://:80", "https://host:8o", "https://ho st", "1http://host", "https://[::1"}) {
        SCOPED_TRACE(url);
        try {
            RemoteConfigClient client(url, http);
            ADD_FAILURE() << "accepted";
        } catch (const Zelvane::Platform::InvalidOperationException& failure) {
            EXPECT_EQ(failure.what(), "Bad url: " + url);
        }
    }
    // Ports, a bracketed IPv6 host, user information, a base path and schemes other than http are
    // accepted. The recording client opens no connection, so these hosts need not exist.
    for (const std::string url : {"https://config.example.org", "http://127.0.0.1:8080", "http://[::1]:80",
                                  "https://user@host/base", "svn+ssh://host"}) {
        SCOPED_TRACE(url);
        EXPECT_NO_THROW(RemoteConfigClient(url, http));
    }
}

} // namespace
