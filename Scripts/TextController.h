#pragma once
// Shows a short poem next to a calendar picture: when its object is enabled it
// opens the legacy menu's bottom panel for its picture and types the poem of
// the same number out, one character at a time, while the label fades in.

#include <string>
#include <vector>

#include "Scripts/MenuManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/ui/RichTextLabel.h"

namespace Zelvane::Calendar {

class TextController : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    Platform::Ref<MenuManager> AuthorID;                 // the menu whose bottom panel opens
    Platform::Ref<Platform::UI::RichTextLabel> thistext; // the label on this object, found when created
    std::string textstr;                                 // the full text the typewriter writes
    float seconds = 0;      // pause after each character, scaled seconds (authored 0.1..1)
    float Fade_seconds = 0; // the label's fade-in, seconds (authored 0.1..10)
    int text_number = 0;    // picture and poem number used when enabled
    // The poem table: poem k at element k − 1, numbers 1 to 24. Authored content.
    std::vector<std::string> poems;

    // Types poem i out; for a number without a poem, types the label's present text again.
    void Stihi(int i);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Appends one character per step to what the label shows at that step, so
    // text written by others meanwhile stays in front. A character is one UTF-16
    // unit: a code point outside the basic plane is appended whole and takes two steps.
    Platform::ResumableTask TypewriterTask();
    Platform::UI::RichTextLabel& Label() const;
};

} // namespace Zelvane::Calendar
