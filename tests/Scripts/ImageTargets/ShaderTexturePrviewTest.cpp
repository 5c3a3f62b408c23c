/*
 * Checks that ShaderTexturePrview shows a separate texture on each surface, even when several
 * share one material. Surface builds an object with a renderer and the preview component, one
 * engine Tick lets the component apply its texture, and the tests read the result from the
 * renderer's material. Log lines are gathered during the frame, so an incomplete surface is
 * recognised by its messages.
 */
#include "Scripts/ShaderTexturePrview.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Material.h"

using namespace Zelvane::Platform;
using Zelvane::Calendar::ShaderTexturePrview;

namespace {

struct Surfaces : ::testing::Test {
    // Some tests provoke error reports, so these are kept off stderr and collected in log instead.
    Surfaces() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
    }
    // The renderer is added first because Reset looks for it on the same object. The texture is
    // set after Reset and before the first Tick, which applies it.
    ShaderTexturePrview& Surface(const std::string& name, const MaterialRef& material, TextureRef texture) {
        SceneObject& object = engine.scene().CreateObject(name);
        object.AddComponent<Renderer>().setSharedMaterial(material);
        auto& preview = object.AddComponent<ShaderTexturePrview>();
        preview.Reset();
        preview.texture = std::move(texture);
        return preview;
    }
    static TextureRef Picture(const std::string& name) {
        return std::make_shared<Texture>(Texture{name, "", 256, 256});
    }

    Engine engine;
    std::vector<LogEntry> log;
};

TEST_F(Surfaces, TwoSurfacesSharingAMaterialEachShowTheirOwnTexture) {
    const MaterialRef shared = std::make_shared<Material>("Preview");
    const TextureRef authored = Picture("authored");
    // Gives the shared material a texture of its own, so that a write to it by either surface can
    // be noticed.
    shared->SetTexture(Material::PropertyId("_MainTex"), authored);
    const TextureRef bridge = Picture("bridge"), tower = Picture("tower");
    ShaderTexturePrview& first = Surface("First", shared, bridge);
    ShaderTexturePrview& second = Surface("Second", shared, tower);

    engine.Tick(1.0f / 60);
    // If the component wrote to the shared material, the later surface would win and both would
    // show "tower". Instead material() gives each renderer its own instance, and shared keeps
    // "authored".
    EXPECT_EQ(first._meshRenderer->material()->GetTexture(ShaderTexturePrview::MainTex()), bridge);
    EXPECT_EQ(second._meshRenderer->material()->GetTexture(ShaderTexturePrview::MainTex()), tower);
    EXPECT_EQ(shared->GetTexture(ShaderTexturePrview::MainTex()), authored);
    EXPECT_TRUE(log.empty());
}

TEST_F(Surfaces, ASurfaceWithoutARendererOrMaterialReportsItAndTheOthersGoOn) {
    SceneObject& bare = engine.scene().CreateObject("Bare");
    // With no Renderer on the object, Reset finds nothing and _meshRenderer stays unset.
    bare.AddComponent<ShaderTexturePrview>().Reset();
    Surface("NoMaterial", nullptr, Picture("lost"));
    // Created last, after both incomplete surfaces, so its texture proves that their errors did
    // not end the frame early.
    ShaderTexturePrview& fine = Surface("Fine", std::make_shared<Material>("Preview"), Picture("bridge"));

    engine.Tick(1.0f / 60);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, "ShaderTexturePrview._meshRenderer is not set");
    EXPECT_EQ(log[0].context, "Bare");
    EXPECT_EQ(log[1].message, "ShaderTexturePrview._meshRenderer has no material");
    EXPECT_EQ(fine._meshRenderer->material()->GetTexture(ShaderTexturePrview::MainTex())->name, "bridge");
}

} // namespace
