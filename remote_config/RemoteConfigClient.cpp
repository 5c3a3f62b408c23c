#include "remote_config/RemoteConfigClient.h"

#include <vector>

#include "json/JsonReader.h"
#include "platform/core/Errors.h"
#include "remote_config/DefaultHttpClient.h"

namespace Zelvane::RemoteConfig {

namespace {

// Replies are small and flat; the depth bound keeps a hostile reply cheap.
constexpr std::int32_t kMaxDepth = 20;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An absolute URL with a host: scheme ":" "//" authority, then an optional path,
// query and fragment. The address is joined with a path as plain text, so one
// that has no host, or holds white space or control characters, is refused.
bool IsAbsoluteUrl(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return false;
    for (const char c : url.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return false;
        port = after.empty() ? after : after.substr(1);
    } else {
        const std::size_t portColon = authority.rfind(':');
        const std::string_view host = authority.substr(0, portColon);
        if (host.empty()) return false;
        if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
    }
    for (const char c : port) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

} // namespace

RemoteConfigClient::RemoteConfigClient(std::optional<std::string> serverUrl)
    : RemoteConfigClient(std::move(serverUrl), std::make_shared<DefaultHttpClient>()) {}

RemoteConfigClient::RemoteConfigClient(std::optional<std::string> serverUrl,
                                       std::shared_ptr<IHttpClient> httpClient) {
    if (!serverUrl) throw Platform::ArgumentNullException("serverUrl");
    if (!httpClient) throw Platform::ArgumentNullException("httpClient");
    if (!IsAbsoluteUrl(*serverUrl)) throw Platform::InvalidOperationException("Bad url: " + *serverUrl);
    _serverUrl = std::move(*serverUrl);
    _httpClient = std::move(httpClient);
}

Configuration RemoteConfigClient::GetConfiguration(std::string_view stateId,
                                                   std::chrono::milliseconds timeout) const {
    const std::string url = _serverUrl + "/api/1.0/configurations/" + std::string(stateId);
    const std::string body = _httpClient->Get(url, timeout);

    Json::JsonReader reader;
    reader.SetMaxDepth(kMaxDepth);
    const std::shared_ptr<Json::JsonObject> root = reader.Parse(std::string_view(body));
    const std::shared_ptr<Json::JsonObject>& properties = root->Get("properties").ObjectValue();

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
