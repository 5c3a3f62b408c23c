#include "platform/browser/web/PageBrowserBackend.h"

#include <emscripten.h>

#include "platform/core/EngineLog.h"

namespace Zelvane::Platform {

namespace {

// clang-format off
// The page hears of each link it opens (zelvane-open-url), as a test of it does.
EM_JS(void, ZelvaneOpenTab, (const char* url), {
    const address = UTF8ToString(url);
    window.dispatchEvent(new CustomEvent('zelvane-open-url', {detail: address}));
    window.open(address, '_blank', 'noopener,noreferrer');
});
// clang-format on

} // namespace

void PageBrowserBackend::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        _log.Warning("Not opening \"" + url + "\": only http, https and mailto links are opened");
        return;
    }
    ZelvaneOpenTab(url.c_str());
}

} // namespace Zelvane::Platform
