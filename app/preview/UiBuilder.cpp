/*
 * Builds interface objects in a scene from a parent, a name and a layout. The free functions work
 * out layouts; Rect creates the object and applies one, Image and Label add their component to
 * what Rect made, and Button adds its own to an Image.
 */
#include "app/preview/UiBuilder.h"

namespace Zelvane::App {

using Platform::Vector2;

// The size is relative to the span of the anchors, so an inset of 10 gives -20: 10 off each side.
RectLayout Stretch(Vector2 inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset.x, -2 * inset.y}}; }
// The pivot is on the top edge and y points up, so a fromTop of 20 becomes -20 and the top edge
// sits 20 below the parent's.
RectLayout TopStretch(float height, float fromTop) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {0, height}};
}
RectLayout BottomStretch(float height, float y) { return {{0, 0}, {1, 0}, {0.5f, 0}, {0, y}, {0, height}}; }
RectLayout At(Vector2 position, Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

Platform::UI::RectTransform& UiBuilder::Rect(Platform::SceneObject* parent, const std::string& name,
                                             const RectLayout& layout, bool active) {
    Platform::SceneObject& object = _scene.CreateObject(name, parent, active);
    auto& rect = object.AddComponent<Platform::UI::RectTransform>();
    rect.setAnchors(layout.anchorMin, layout.anchorMax);
    rect.setPivot(layout.pivot);
    rect.setAnchoredPosition(layout.position);
    rect.setSizeDelta(layout.size);
    return rect;
}

Platform::UI::Image& UiBuilder::Image(Platform::SceneObject* parent, const std::string& name,
                                      const RectLayout& layout, Platform::Color color) {
    auto& image = Rect(parent, name, layout).gameObject().AddComponent<Platform::UI::Image>();
    image.setColor(color);
    return image;
}

Platform::UI::RichTextLabel& UiBuilder::Label(Platform::SceneObject* parent, const std::string& name,
                                              const RectLayout& layout, float fontSize) {
    auto& label = Rect(parent, name, layout).gameObject().AddComponent<Platform::UI::RichTextLabel>();
    label.fontSize = fontSize;
    label.setColor(kTextColour);
    // Text takes no pointer hits, so a label over a button does not catch its presses.
    label.raycastTarget = false;
    return label;
}

Platform::UI::Button& UiBuilder::Button(Platform::SceneObject* parent, const std::string& name,
                                        const RectLayout& layout, Platform::Color color) {
    Platform::UI::Image& image = Image(parent, name, layout, color);
    return image.gameObject().AddComponent<Platform::UI::Button>();
}

} // namespace Zelvane::App
