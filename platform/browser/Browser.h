#pragma once
// The system browser as the app's components reach it (an engine service):
// every URL goes to the backend the runnable chose (headless by default) and is
// announced to observers such as the runner's timeline.

#include <memory>
#include <string>

#include "platform/browser/BrowserBackend.h"
#include "platform/browser/HeadlessBrowserBackend.h"
#include "platform/core/Event.h"
#include "platform/core/Service.h"

namespace Zelvane::Platform {

class Browser : public Service {
public:
    explicit Browser(Engine&) : _backend(std::make_unique<HeadlessBrowserBackend>()) {}

    // Hands the URL on unchanged.
    void OpenUrl(const std::string& url);

    // No backend means the headless one.
    void SetBackend(std::unique_ptr<BrowserBackend> backend) {
        _backend = backend ? std::move(backend) : std::make_unique<HeadlessBrowserBackend>();
    }
    BrowserBackend& backend() const { return *_backend; }

    Event<const std::string&> urlOpened;

private:
    std::unique_ptr<BrowserBackend> _backend;
};

} // namespace Zelvane::Platform
