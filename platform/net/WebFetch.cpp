/*
 * Fetches an address by one of two routes, chosen once in Start: a request sent through the HTTP
 * service, or a read of an asset file that is over before Start returns. Whether _request is set
 * records the route, and the accessors test it to answer either from the request or from _error
 * and _bytes. Failures to read or copy a file are kept as text in _error for the caller to query.
 */
#include "platform/net/WebFetch.h"

#include <filesystem>

#include "platform/net/HttpService.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/IOException.h"
#include "platform/storage/Storage.h"

namespace Zelvane::Platform {

namespace fs = std::filesystem;

namespace {

bool IsHttp(const std::string& address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

// Whether `path` is `root` or lies below it; both already canonical.
bool IsInside(const fs::path& path, const fs::path& root) {
    // Compares whole path parts, not text, so "/data/assets2/a" is not taken to lie in
    // "/data/assets". A path equal to the root counts as inside.
    auto rootPart = root.begin();
    auto part = path.begin();
    for (; rootPart != root.end(); ++rootPart, ++part) {
        if (rootPart->empty()) continue; // a trailing separator
        if (part == path.end() || *part != *rootPart) return false;
    }
    return true;
}

} // namespace

std::shared_ptr<WebFetch> WebFetch::Start(HttpService& http, const std::string& address,
                                          const std::string& assetsFolder, const std::string& bodyFile) {
    // The constructor is private, which std::make_shared could not reach, so the object is created
    // with new here.
    auto fetch = std::shared_ptr<WebFetch>(new WebFetch(address));
    if (IsHttp(address)) {
        HttpRequestOptions options;
        options.bodyFile = bodyFile;
        fetch->_request = http.Get(address, options);
        fetch->_request->Send();
    } else {
        fetch->ReadAsset(assetsFolder, bodyFile);
    }
    return fetch;
}

std::shared_ptr<WebFetch> WebFetch::Start(Engine& engine, const std::string& address,
                                          const std::string& bodyFile) {
    return Start(engine.GetService<HttpService>(), address, engine.GetService<Storage>().assetsFolder(),
                 bodyFile);
}

void WebFetch::ReadAsset(const std::string& assetsFolder, const std::string& bodyFile) {
    std::string path = _address.starts_with("file://") ? _address.substr(7) : _address;
    // Must come before the check below: IsInside accepts every path when the root has no parts.
    if (assetsFolder.empty()) {
        _error = "Cannot fetch '" + _address + "': no assets folder has been chosen";
        return;
    }
    std::error_code failed;
    const fs::path root = fs::weakly_canonical(assetsFolder, failed);
    const fs::path target =
        fs::weakly_canonical(fs::path(path).is_absolute() ? fs::path(path) : root / path, failed);
    if (failed || !IsInside(target, root)) {
        _error = "Cannot fetch '" + _address + "': the path is outside the assets folder";
        return;
    }
    // The file is copied straight to the body file, replacing one already there, and _bytes is
    // left untouched.
    if (!bodyFile.empty()) {
        if (!FileSystem::FileExists(target.string()))
            _error = "Cannot read the file '" + target.string() + "': No such file or directory";
        else if (!fs::copy_file(target, bodyFile, fs::copy_options::overwrite_existing, failed))
            _error = "Cannot write the file '" + bodyFile + "': " + failed.message();
        return;
    }
    try {
        _bytes = FileSystem::ReadAllBytes(target.string());
    } catch (const IOException& error) {
        _error = error.what();
    }
}

bool WebFetch::IsDone() const { return !_request || _request->IsDone(); }

float WebFetch::Progress() const { return _request ? _request->Progress() : 1.0f; }

const std::string& WebFetch::Error() const { return _request ? _request->Error() : _error; }

const std::vector<std::uint8_t>& WebFetch::Bytes() const { return _request ? _request->Data() : _bytes; }

// For a file the exception is built anew from the text on each call; an empty text means there was
// no failure and gives null.
std::exception_ptr WebFetch::Failure() const {
    if (_request) return _request->Failure();
    return _error.empty() ? nullptr : std::make_exception_ptr(IOException(_error));
}

void WebFetch::Dispose() {
    if (_request) _request->Dispose();
}

} // namespace Zelvane::Platform
