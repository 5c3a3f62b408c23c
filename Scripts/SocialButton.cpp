/*
 * Passes a non-empty url to the engine's browser service, and publishes the url as a field and
 * UpenUrl as an operation that a button can be bound to.
 */
#include "Scripts/SocialButton.h"

#include "platform/browser/Browser.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace Zelvane::Calendar {

void SocialButton::UpenUrl() {
    if (url.empty()) return;
    engine().GetService<Platform::Browser>().OpenUrl(url);
}

Platform::ComponentType SocialButton::Describe() {
    return Platform::ComponentTable<SocialButton>("SocialButton", "opens its link in the browser")
        .Add("url", &SocialButton::url)
        .Operation("UpenUrl", &SocialButton::UpenUrl);
}

} // namespace Zelvane::Calendar
