#pragma once
// The preview window's controls, as its help overlay and `zelvane preview --help`
// list them; PreviewWindow binds them.

#include <array>
#include <string_view>

namespace Zelvane::App {

struct PreviewKey {
    std::string_view keys;
    std::string_view meaning;
};

inline constexpr std::array<PreviewKey, 12> kPreviewKeys{{
    {"mouse button", "a finger: press, drag, release"},
    {"second button", "a second finger, while held"},
    {"touch screen", "the fingers, several at once"},
    {"1 to 9", "page N in front of the camera, or away"},
    {"arrow keys", "move that page on the table"},
    {"P L R F", "portrait, landscape left, right, face up"},
    {"Space", "pause, or go on"},
    {"N", "one frame, while paused"},
    {"S", "screenshot (PNG)"},
    {"H", "this help"},
    {"Esc", "quit"},
    {"window size", "the phone's screen size"},
}};

} // namespace Zelvane::App
