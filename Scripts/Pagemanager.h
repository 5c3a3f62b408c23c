#pragma once
// Labels and drives a pager's next/start button: "Далее" moves to the next page,
// "Начать" on the last page closes the pager (the two texts are fields).

#include <string>

#include "Scripts/CustomSlider.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/HookList.h"
#include "platform/ui/RichTextLabel.h"

namespace Zelvane::Calendar {

class Pagemanager : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    Platform::Ref<CustomSlider> cstSLD;
    Platform::UI::HookList<> beforeCloseEvent;
    // The label on the way and on the last page; a scene gives them in the phone's language.
    std::string nextText = "Далее";
    std::string startText = "Начать";

    // The next page, or, on the last page, hide the pager and run beforeCloseEvent.
    void GoNextPage();

protected:
    void Start() override;
    void Update() override;

private:
    // The first active rich-text label on this object or below it, found at start.
    Platform::Ref<Platform::UI::RichTextLabel> _label;
};

} // namespace Zelvane::Calendar
