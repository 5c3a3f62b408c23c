/*
 * Checks each fragment recorded in the pack against the local videos folder first and, failing
 * that, against a video store if its URL is given. The requests run one after another, each waited
 * for before the next. Faults are gathered rather than thrown, so one call reports them together.
 */
#include "app/content/FragmentSources.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

namespace Zelvane::App {

namespace {

// The store's answer for one fragment: empty when it has it, else what it said.
std::string AskStore(Platform::HttpService& http, const std::string& url) {
    Platform::HttpRequestOptions options;
    options.maxBodyBytes = 1; // the status is the answer: the body is not fetched
    options.timeout = std::chrono::seconds(30);
    const auto request = http.Get(url, options);
    request->Send();
    while (!request->Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A 404 yields "HTTP 404"; without a positive status the request's own error text is returned.
    const long status = request->ResponseCode();
    if (status >= 200 && status < 300) return {};
    return status > 0 ? "HTTP " + std::to_string(status) : request->Error();
}

} // namespace

std::vector<ContentError> MissingFragments(const ContentPack& pack,
                                           const std::optional<std::string>& videoStoreUrl) {
    std::vector<ContentError> problems;
    std::optional<Platform::Engine> engine;
    for (const FragmentName& fragment : pack.fragments) {
        std::error_code unreadable;
        // The error_code overload does not throw: a path that cannot be examined counts as not
        // found.
        if (std::filesystem::is_regular_file(pack.root / "videos" / (fragment.name + ".mp4"), unreadable))
            continue;
        std::string problem = "fragment '" + fragment.name + "' is not in videos/";
        if (videoStoreUrl) {
            // The engine is created at the first fragment missing locally, then reused for later
            // ones.
            if (!engine) engine.emplace().log().setEchoToStderr(false);
            // No separator is inserted, so the store URL must already end with one.
            const std::string url = *videoStoreUrl + fragment.name + ".mp4";
            const std::string answer = AskStore(engine->GetService<Platform::HttpService>(), url);
            if (answer.empty()) continue;
            problem += " and the video store does not have it (" + url + ": " + answer + ")";
        } else {
            problem += " (the embedded video store serves only that folder; --video-url names another store)";
        }
        problems.emplace_back(fragment.file, fragment.line, fragment.field, problem);
    }
    return problems;
}

} // namespace Zelvane::App
