/*
 * Turns a state id into a Configuration: GetConfiguration builds the URL, fetches the body through
 * the injected client, parses it and copies the members of "properties" in iteration order. The
 * constructor's checks let it use the client and the server URL without testing them again.
 * Nothing is cached or retried here, so each call asks the client once.
 */
#include "remote_config/RemoteConfigClient.h"

#include <vector>

#include "json/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/net/Url.h"

namespace Zelvane::RemoteConfig {

namespace {

// Replies are small and flat; the depth bound keeps a hostile reply cheap.
constexpr std::int32_t kMaxDepth = 20;

} // namespace

void RemoteConfigClient::CheckServerUrl(const std::string& serverUrl) {
    if (!Platform::IsAbsoluteUrl(serverUrl))
        throw Platform::InvalidOperationException("Bad url: " + serverUrl);
}

RemoteConfigClient::RemoteConfigClient(std::optional<std::string> serverUrl,
                                       std::shared_ptr<IHttpClient> httpClient) {
    if (!serverUrl) throw Platform::ArgumentNullException("serverUrl");
    if (!httpClient) throw Platform::ArgumentNullException("httpClient");
    // Must follow the null check, as it dereferences serverUrl, and precede the move that empties
    // it.
    CheckServerUrl(*serverUrl);
    _serverUrl = std::move(*serverUrl);
    _httpClient = std::move(httpClient);
}

Configuration RemoteConfigClient::GetConfiguration(std::string_view stateId,
                                                   std::chrono::milliseconds timeout) const {
    const std::string url = _serverUrl + "/api/1.0/configurations/" + std::string(stateId);
    // The time-out is handed to the client alone; parsing the body afterwards is not bounded by
    // it.
    const std::string body = _httpClient->Get(url, timeout);

    Json::JsonReader reader;
    reader.SetMaxDepth(kMaxDepth);
    const std::shared_ptr<Json::JsonObject> root = reader.Parse(std::string_view(body));
    const std::shared_ptr<Json::JsonObject>& properties = root->Get("properties").ObjectValue();

    // Names and values are copied into strings of their own, so the result does not depend on body
    // or the parsed document.
    std::vector<Configuration::Property> read;
    read.reserve(properties->PropertiesCount());
    for (const Json::JsonProperty& property : *properties) {
        // The reader keeps the characters between the quotes as they stand; it never
        // makes a string without text.
        read.push_back({property.Name, std::string(property.Value.StringValue().value_or(""))});
    }
    return Configuration(std::move(read));
}

} // namespace Zelvane::RemoteConfig
