// The content on the pages: every renderer of the scene, drawn in 3D under the camera.
//
// A plain renderer draws a quad of 1 × 1 in its object's x–y plane (facing −z,
// as a quad mesh is authored); on an object with a video player it shows the
// player's picture as _MainTex. A skinned mesh draws a small glowing disc whose
// single blend shape swells it into a star: weight 100 is the full shape.
// Surfaces are drawn far to near, so translucent ones blend over what is behind.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Renderer.h"
#include "platform/media/SkinnedMesh.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/RenderResources.h"

namespace Zelvane::Platform::Render {

namespace {

constexpr int kDiscPoints = 24;
constexpr float kDiscRadius = 0.02f; // metres
constexpr float kStarSwell = 0.9f;   // of the radius, on every other rim point at weight 100
constexpr Color kGlow{1, 0.86f, 0.45f, 0.85f};

void AddQuad(std::vector<Vertex>& out) {
    const Vertex corners[4] = {{-0.5f, -0.5f, 0, 0, 0, 1, 1, 1, 1},
                               {0.5f, -0.5f, 0, 1, 0, 1, 1, 1, 1},
                               {0.5f, 0.5f, 0, 1, 1, 1, 1, 1, 1},
                               {-0.5f, 0.5f, 0, 0, 1, 1, 1, 1, 1}};
    for (const int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

void AddBlendShapeDisc(std::vector<Vertex>& out, float weight) {
    const float swell = std::clamp(weight, 0.0f, 100.0f) / 100 * kStarSwell;
    const Vertex centre{0, 0, 0, 0.5f, 0.5f, kGlow.r, kGlow.g, kGlow.b, kGlow.a};
    const auto rim = [&](int k) {
        const float angle = static_cast<float>(k) * 6.2831853f / kDiscPoints;
        const float radius = kDiscRadius * (1 + (k % 2 == 0 ? swell : swell * 0.25f));
        const float x = std::cos(angle) * radius, y = std::sin(angle) * radius;
        return Vertex{
            x,       y,       0, 0.5f + x / (4 * kDiscRadius), 0.5f + y / (4 * kDiscRadius), kGlow.r,
            kGlow.g, kGlow.b, 0};
    };
    for (int k = 0; k < kDiscPoints; ++k) {
        out.push_back(centre);
        out.push_back(rim(k));
        out.push_back(rim(k + 1));
    }
}

// The material's program, or the fallback's without one: a conditional between the two
// names would copy the material's every frame.
const ShaderProgram& ShaderOf(RenderResources& resources, const Material* material, const char* fallback) {
    return material ? resources.MaterialProgram(material->shader()) : resources.MaterialProgram(fallback);
}

} // namespace

void DrawContent(RenderResources& resources, const Matrix4& viewProjection, Vector3 eye) {
    FrameLists& lists = resources.lists();
    std::vector<FrameLists::Item>& items = lists.items;
    items.clear();
    for (const Renderer* renderer : resources.Collect(lists.renderers)) {
        if (!renderer->isActiveAndEnabled()) continue;
        const Vector3 offset = renderer->transform().position() - eye;
        items.push_back({renderer, offset.Magnitude(), items.size()});
    }
    // Far to near, ties in scene order (a stable sort would take a buffer every frame).
    std::sort(items.begin(), items.end(), [](const FrameLists::Item& a, const FrameLists::Item& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    std::vector<Vertex>& vertices = lists.vertices;
    for (const FrameLists::Item& item : items) {
        const Renderer& renderer = *item.renderer;
        const Material* material = renderer.sharedMaterial().get();
        vertices.clear();
        const GlTexture* picture = nullptr;
        const ShaderProgram* program = nullptr;
        if (const auto* mesh = dynamic_cast<const SkinnedMesh*>(&renderer)) {
            AddBlendShapeDisc(vertices, mesh->blendShapeCount > 0 ? mesh->GetBlendShapeWeight(0) : 0);
            program = &ShaderOf(resources, material, ShaderLibrary::kUnlitColour);
            glDepthMask(GL_FALSE); // a glow: what is drawn later still shows through it
        } else {
            const auto* player = renderer.gameObject().GetComponent<VideoPlayer>();
            if (player) {
                picture = resources.PlayerTexture(*player);
                if (!picture) continue; // a surface shows nothing until its player has a picture
            }
            AddQuad(vertices);
            program = &ShaderOf(resources, material, ShaderLibrary::kUnlitTexture);
            glDepthMask(GL_TRUE);
        }
        resources.BindMaterial(*program, material, picture, {1, 1, 1, 1});
        const Transform& transform = renderer.transform();
        SetMatrices(*program, viewProjection,
                    Matrix4::Placement(transform.position(), transform.rotation(), transform.lossyScale()));
        resources.DrawTriangles(vertices);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace Zelvane::Platform::Render
