/*
 * Observers hear of a URL before the backend receives it.
 */
#include "platform/browser/Browser.h"

namespace Zelvane::Platform {

void Browser::OpenUrl(const std::string& url) {
    urlOpened.Raise(url);
    _backend->Open(url);
}

} // namespace Zelvane::Platform
