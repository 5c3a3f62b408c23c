#pragma once
// Opens nothing: keeps every URL it was given, in order.

#include <string>
#include <vector>

#include "platform/browser/BrowserBackend.h"

namespace Zelvane::Platform {

class HeadlessBrowserBackend : public BrowserBackend {
public:
    void Open(const std::string& url) override { _opened.push_back(url); }
    const std::vector<std::string>& opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

} // namespace Zelvane::Platform
