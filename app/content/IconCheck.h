#pragma once
// The icons a pack names, checked against the icon font's: an icon of a rich text
// (<icon=NAME>) or an image drawn as one ({icon: NAME}). The font is read when the
// first icon is met, so a pack that names none costs nothing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/IconFont.h"

namespace Zelvane::App {

class IconCheck {
public:
    // What is wrong with the icon name, or none: "no icon named 'flim' in the icon font
    // (Fork Awesome), did you mean 'film'?", or that the font cannot be read.
    std::optional<std::string> Problem(const std::string& name) const;
    // The same for the first faulty icon a rich text shows.
    std::optional<std::string> ProblemIn(std::string_view markup) const;

private:
    mutable std::unique_ptr<Platform::Render::IconFont> _font;
    mutable std::optional<std::string> _unreadable; // why the font could not be read
};

} // namespace Zelvane::App
