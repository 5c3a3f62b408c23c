#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "remote_config/Configuration.h"
#include "remote_config/IHttpClient.h"

namespace Zelvane::RemoteConfig {

// Fetches the configuration of one configuration state from the service:
// GET ServerUrl + "/api/1.0/configurations/" + state, whose reply is a json
// document with a "properties" object of string members.
class RemoteConfigClient final {
public:
    // Checks, in order: a missing serverUrl (ArgumentNullException "serverUrl"), a missing
    // httpClient (ArgumentNullException "httpClient"), a serverUrl that is not an absolute
    // URL (InvalidOperationException "Bad url: " + serverUrl).
    RemoteConfigClient(std::optional<std::string> serverUrl, std::shared_ptr<IHttpClient> httpClient);

    // Fails as the constructor does for a serverUrl that is not an absolute URL.
    static void CheckServerUrl(const std::string& serverUrl);

    const std::string& ServerUrl() const noexcept { return _serverUrl; }
    const std::shared_ptr<IHttpClient>& HttpClient() const noexcept { return _httpClient; }

    // Every failure of the HTTP client or of the reading passes through unchanged:
    // the reader's errors, a missing "properties" member, and the cast error of a
    // "properties" that is not an object or of a property that is not a string.
    Configuration GetConfiguration(std::string_view stateId, std::chrono::milliseconds timeout) const;

private:
    std::string _serverUrl;
    std::shared_ptr<IHttpClient> _httpClient;
};

} // namespace Zelvane::RemoteConfig
