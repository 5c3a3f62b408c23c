#pragma once
// The phone's screen as the app sees it.

namespace Zelvane::Platform {

struct Screen {
    int width = 1080;
    int height = 1920;
};

} // namespace Zelvane::Platform
