/*
 * Hands the url as it stands at the moment of the press to the browser service.
 */
#include "Scripts/SocialButton.h"

#include "platform/browser/Browser.h"
#include "platform/core/Engine.h"

namespace Zelvane::Calendar {

void SocialButton::UpenUrl() {
    if (url.empty()) return;
    engine().GetService<Platform::Browser>().OpenUrl(url);
}

} // namespace Zelvane::Calendar
