// The dissolve shader on a video surface lying on the table: at 0 the video's
// picture is whole, at 1 what lies behind shows as if there were no surface,
// and in between the picture is eaten away over noise with a glowing edge.
#include "Materials/OcclusionMaskShader/DissolveShader.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Renderer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessContext.h"
#include "support/RenderTesting.h"

using namespace Zelvane::Platform;

namespace {

struct DissolveTest : ::testing::Test {
    void SetUp() override {
        ZELVANE_SKIP_WITHOUT_RENDERING();
        engine.log().setEchoToStderr(false);
        engine.screen().width = 200;
        engine.screen().height = 300;
        // An image-tracking scene looks through the camera at the table.
        engine.scene().CreateObject("AR Session Origin").AddComponent<AR::TrackedImageManager>();
        context = std::make_unique<Render::HeadlessContext>();
        Render::ShaderLibrary shaders;
        OcclusionMask::AddDissolveShader(shaders);
        renderer =
            std::make_unique<Render::FrameRenderer>(engine, *context, Render::RenderSettings{}, shaders);
    }
    Renderer& Surface() {
        SceneObject& object = engine.scene().CreateObject("Surface");
        object.transform().setLocalPosition({0, 0, 0.5f});
        object.transform().setLocalEulerAngles({90, 0, 0}); // flat on the table
        object.transform().setLocalScale({0.2f, 0.15f, 1});
        object.AddComponent<VideoPlayer>().setUrl(
            Zelvane::Testing::Fixture("media/colours.mp4")); // red first
        auto& surface = object.AddComponent<Renderer>();
        auto material = std::make_shared<Material>("Dissolve");
        material->setShader(OcclusionMask::kDissolveShader);
        surface.setSharedMaterial(material);
        return surface;
    }
    // Shares of the 40 × 40 pixels around the centre (well inside the surface) that are red, table, or glow.
    struct Shares {
        double red = 0, behind = 0, glow = 0;
    };
    Shares Centre(const Render::Image& frame, const Render::Image& table) const {
        Shares shares;
        int count = 0;
        for (int y = frame.height / 2 - 20; y < frame.height / 2 + 20; ++y)
            for (int x = frame.width / 2 - 20; x < frame.width / 2 + 20; ++x, ++count) {
                const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
                const int r = frame.rgba[at], g = frame.rgba[at + 1], b = frame.rgba[at + 2];
                if (r > 200 && g < 60 && b < 60)
                    shares.red += 1;
                else if (r > 200 && g > 90 && b < 150)
                    shares.glow += 1;
                if (r == table.rgba[at] && g == table.rgba[at + 1] && b == table.rgba[at + 2])
                    shares.behind += 1;
            }
        shares.red /= count, shares.behind /= count, shares.glow /= count;
        return shares;
    }

    Engine engine;
    std::unique_ptr<Render::HeadlessContext> context;
    std::unique_ptr<Render::FrameRenderer> renderer;
};

TEST_F(DissolveTest, ZeroShowsThePictureWholeAndOneShowsWhatIsBehind) {
    const Render::Image table = renderer->Render();
    Renderer& surface = Surface();
    const int amount = Material::PropertyId("_DissolveAmount1");

    surface.sharedMaterial()->SetFloat(amount, 0);
    const Shares whole = Centre(renderer->Render(), table);
    EXPECT_EQ(whole.red, 1.0);
    EXPECT_EQ(whole.behind, 0.0);

    surface.sharedMaterial()->SetFloat(amount, 1);
    const Render::Image gone = renderer->Render();
    EXPECT_EQ(gone.rgba, table.rgba); // not a pixel of the surface, edge included

    surface.sharedMaterial()->SetFloat(amount, 0.5f);
    const Shares half = Centre(renderer->Render(), table);
    // About half gone: the amount is the share of the picture eaten away.
    EXPECT_GT(half.red + half.glow, 0.3);
    EXPECT_LT(half.red + half.glow, 0.7);
    EXPECT_GT(half.behind, 0.3);
    EXPECT_LT(half.behind, 0.7);
    EXPECT_GT(half.glow, 0.01); // the burning edge
}

} // namespace
