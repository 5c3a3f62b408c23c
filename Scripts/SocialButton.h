#pragma once
// The action of the artist page's link button: opens its link in the system browser.

#include <string>

#include "platform/core/Component.h"

namespace Zelvane::Calendar {

class SocialButton : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    // Authored, then overwritten with the artist's link when a picture is presented.
    std::string url;

    // Bound to the button's press; an empty url opens nothing.
    void UpenUrl();
};

} // namespace Zelvane::Calendar
