/*
 * Lists the widgets that can be seen in a scene right now. TakeSnapshot walks the tree from each
 * root, and Visit adds a line for an object before going on to its children, so parents precede
 * their descendants. Nothing is kept between calls.
 */
#include "app/timeline/Snapshot.h"

#include "platform/core/Engine.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"

namespace Zelvane::App {

namespace {

// Multiplies the faders on the object itself and on all its ancestors: 0.5 inside 0.5 gives 0.25,
// and no fader gives 1.
float GroupAlpha(const Platform::SceneObject& object) {
    float alpha = 1;
    for (const Platform::SceneObject* up = &object; up; up = up->parent())
        if (const auto* fader = up->GetComponent<Platform::UI::GroupFader>()) alpha *= fader->alpha;
    return alpha;
}

void Visit(Platform::SceneObject& object, const Platform::Screen& screen, std::vector<SnapshotLine>& lines) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.activeInHierarchy()) return;
    const auto* rect = object.GetComponent<Platform::UI::RectTransform>();
    const auto* graphic = object.GetComponent<Platform::UI::Graphic>();
    if (rect && graphic) {
        const Platform::UI::Rect box = rect->ScreenRect();
        const float alpha = Platform::Clamp01(graphic->alpha()) * GroupAlpha(object);
        // Touching an edge isn't enough: on a screen 1080 wide, a box starting at x 1080 is off. A
        // partly visible box counts and is listed with its full, unclipped rectangle.
        const bool onScreen = box.xMax() > 0 && box.yMax() > 0 &&
                              box.xMin() < static_cast<float>(screen.width) &&
                              box.yMin() < static_cast<float>(screen.height);
        std::string text;
        if (const auto* label = dynamic_cast<const Platform::UI::RichTextLabel*>(graphic))
            text = label->shownText();
        if (const auto* label = dynamic_cast<const Platform::UI::TextLabel*>(graphic)) text = label->text();
        // Nothing of it shows when the masks above it hide all of it.
        const std::optional<Platform::UI::Rect> visible = Platform::UI::RectMask::VisibleArea(object);
        // No value means that no mask limits the object.
        const bool unmasked = !visible || (box.xMax() > visible->xMin() && box.xMin() < visible->xMax() &&
                                           box.yMax() > visible->yMin() && box.yMin() < visible->yMax());
        if (onScreen && unmasked && alpha > 0)
            lines.push_back({object.Path(), box.x, box.y, box.width, box.height, alpha, text});
    }
    // Children are visited even if their parent got no line, since they may lie elsewhere or have
    // a graphic of their own.
    for (Platform::SceneObject* child : object.children()) Visit(*child, screen, lines);
}

} // namespace

std::vector<SnapshotLine> TakeSnapshot(Platform::Scene& scene) {
    std::vector<SnapshotLine> lines;
    for (Platform::SceneObject* root : scene.RootObjects()) Visit(*root, scene.engine().screen(), lines);
    return lines;
}

} // namespace Zelvane::App
