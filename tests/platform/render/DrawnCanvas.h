#pragma once
// The render tests' stage: an engine on a screen of the size given whose scene
// holds one full-screen canvas, and a headless renderer drawing it. Skipped,
// saying why, where no OpenGL ES context can be made.

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessContext.h"
#include "platform/ui/RectTransform.h"
#include "support/RenderTesting.h"

namespace Zelvane::Testing {

class DrawnCanvas : public ::testing::Test {
protected:
    DrawnCanvas(int width, int height) {
        engine.screen().width = width;
        engine.screen().height = height;
    }
    void SetUp() override {
        ZELVANE_SKIP_WITHOUT_RENDERING();
        engine.log().setEchoToStderr(false);
        context = std::make_unique<Platform::Render::HeadlessContext>();
        renderer = std::make_unique<Platform::Render::FrameRenderer>(
            engine, *context, Platform::Render::RenderSettings{}, Platform::Render::ShaderLibrary{});
        canvas = &engine.scene().CreateObject("Canvas");
        auto& rect = canvas->AddComponent<Platform::UI::RectTransform>();
        rect.setAnchors({0, 0}, {1, 1});
        rect.setSizeDelta({0, 0});
    }

    Platform::Engine engine;
    std::unique_ptr<Platform::Render::HeadlessContext> context;
    std::unique_ptr<Platform::Render::FrameRenderer> renderer;
    Platform::SceneObject* canvas = nullptr;
};

} // namespace Zelvane::Testing
