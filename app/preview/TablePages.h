#pragma once
// The pages in front of the virtual camera, put there by hand, so the whole road
// from recognition to content can be tried without a camera: page N of the pack
// comes into view (`added`, Tracking, flat on the table half a metre ahead, where
// the virtual camera looks), moves about the table, and is taken away (`removed`).
// One page at a time, as one hand holds one: showing another takes the first away.

#include <optional>
#include <string>
#include <vector>

#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/core/Math.h"

namespace Zelvane::App {

class TablePages {
public:
    static constexpr Platform::Vector3 kInFront{0, 0, 0.5f};
    static constexpr float kStep = 0.01f; // metres one arrow key moves the page

    // `names`: the pack's reference image names, page 1 first.
    TablePages(Platform::AR::ScriptedTrackingBackend& tracking, std::vector<std::string> names);

    // Page `number` (from 1) in front of the camera, or away when it is the one there.
    // False, and nothing changes, when the pack has no such page.
    bool Toggle(int number);
    // Slides the page shown along the table (x to the right, z away from the camera).
    void Move(float dx, float dz);
    // What the window says for a number the pack has no page for: which numbers it has.
    std::string NoSuchPage(int number) const;
    // The page shown comes into view again where it is (`added`): for a scene opened anew.
    void ShowAgain();

    const std::optional<std::string>& shown() const { return _shown; }
    Platform::Vector3 position() const { return _position; }

private:
    Platform::AR::ScriptedTrackingBackend& _tracking;
    std::vector<std::string> _names;
    std::optional<std::string> _shown;
    Platform::Vector3 _position = kInFront;
};

} // namespace Zelvane::App
