#pragma once
// Small helpers that lay out the preview's own overlay (its help and messages, drawn
// over the app and never part of it): rectangles with anchors, images, labels and
// buttons under a parent. The app's scenes are files of the pack.

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"

namespace Zelvane::App {

struct RectLayout {
    Platform::Vector2 anchorMin{0.5f, 0.5f};
    Platform::Vector2 anchorMax{0.5f, 0.5f};
    Platform::Vector2 pivot{0.5f, 0.5f};
    Platform::Vector2 position;
    Platform::Vector2 size{100, 100};
};

// Labels are written in this colour unless the scene says otherwise.
inline constexpr Platform::Color kTextColour{0.12f, 0.12f, 0.15f, 1};

// Common anchor setups.
RectLayout Stretch(Platform::Vector2 inset = {});
RectLayout TopStretch(float height, float fromTop);
RectLayout BottomStretch(float height, float y);
RectLayout At(Platform::Vector2 position, Platform::Vector2 size);

class UiBuilder {
public:
    explicit UiBuilder(Platform::Scene& scene) : _scene(scene) {}

    Platform::UI::RectTransform& Rect(Platform::SceneObject* parent, const std::string& name,
                                      const RectLayout& layout, bool active = true);
    Platform::UI::Image& Image(Platform::SceneObject* parent, const std::string& name,
                               const RectLayout& layout, Platform::Color color = {});
    Platform::UI::RichTextLabel& Label(Platform::SceneObject* parent, const std::string& name,
                                       const RectLayout& layout, float fontSize = 36);
    // An image with a button on it; the click hook list is the caller's to wire.
    Platform::UI::Button& Button(Platform::SceneObject* parent, const std::string& name,
                                 const RectLayout& layout, Platform::Color color = {});

private:
    Platform::Scene& _scene;
};

} // namespace Zelvane::App
