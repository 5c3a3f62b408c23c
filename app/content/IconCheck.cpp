/*
 * Looks icon names up in a font that is loaded once, on the first lookup, and kept for later ones.
 * ProblemIn extracts the names from markup and passes them to Problem, stopping at the first
 * fault.
 */
#include "app/content/IconCheck.h"

#include "app/support/ClosestNames.h"
#include "platform/render/RenderException.h"
#include "platform/ui/RichTextMarkup.h"

namespace Zelvane::App {

std::optional<std::string> IconCheck::Problem(const std::string& name) const {
    if (!_font && !_unreadable) {
        try {
            _font = std::make_unique<Platform::Render::IconFont>();
        } catch (const Platform::Render::RenderException& error) {
            // Keeping the reason stops later lookups from trying to load the font again.
            _unreadable = error.what();
        }
    }
    if (_unreadable) return "icon '" + name + "' cannot be checked: " + *_unreadable;
    if (_font->Find(name)) return std::nullopt;
    return "no icon named '" + name + "' in the icon font (Fork Awesome)" + DidYouMean(name, _font->Names());
}

std::optional<std::string> IconCheck::ProblemIn(std::string_view markup) const {
    if (markup.find("<icon") == std::string_view::npos) return std::nullopt;
    for (const std::string& icon : Platform::UI::ParseRichText(markup).icons)
        if (auto problem = Problem(icon)) return problem;
    return std::nullopt;
}

} // namespace Zelvane::App
