#pragma once
// The icon font's icons by the names it gives its glyphs (Fork Awesome, Debian's
// fonts-fork-awesome: "instagram", "mars", "volume-up"), read with FreeType alone,
// so that the names a content pack writes can be checked where nothing is drawn.

#include <string>
#include <unordered_map>
#include <vector>

namespace Zelvane::Platform::Render {

class IconFont {
public:
    // Throws RenderException when the font cannot be read.
    IconFont();

    static const char* Path();
    // The icon's code point as UTF-8, or null for a name the font lacks.
    const std::string* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::unordered_map<std::string, std::string> _icons;
};

} // namespace Zelvane::Platform::Render
