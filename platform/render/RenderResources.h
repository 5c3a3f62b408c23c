#pragma once
// What the passes of one FrameRenderer share: the vertex stream, the programs,
// the textures of files and players, the text renderer.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Material.h"
#include "platform/media/VideoFrames.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlObjects.h"
#include "platform/render/Matrix4.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RichTextMarkup.h"

namespace Zelvane::Platform {
class Renderer;
}
namespace Zelvane::Platform::AR {
class TrackedImage;
class TrackedImageManager;
} // namespace Zelvane::Platform::AR

namespace Zelvane::Platform::Render {

struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// The lists the passes fill anew every frame, kept between frames so that a
// frame in steady state allocates nothing.
struct FrameLists {
    struct Item {
        const Renderer* renderer;
        float distance;
        std::size_t order; // in the scene, for ties
    };
    std::vector<SceneObject*> roots;
    std::vector<Vertex> vertices;
    std::vector<Renderer*> renderers;
    std::vector<Item> items;
    std::vector<AR::TrackedImageManager*> trackers;
    std::vector<AR::TrackedImage*> pages;
    UI::RichTextContent plainText;
};

class RenderResources {
public:
    RenderResources(Engine& engine, RenderSettings settings, ShaderLibrary shaders);
    ~RenderResources();

    Engine& engine() { return _engine; }
    const RenderSettings& settings() const { return _settings; }
    TextRenderer& text() { return _text; }
    FrameLists& lists() { return _lists; }
    // Every active component of type T in the engine's scene, into `into` (cleared first).
    template <class T> std::vector<T*>& Collect(std::vector<T*>& into) {
        into.clear();
        _engine.scene().RootObjects(_lists.roots);
        for (SceneObject* root : _lists.roots) root->GetComponentsInChildren(into);
        return into;
    }

    void DrawTriangles(const std::vector<Vertex>& vertices);

    // The program of a material shader (falling back to Unlit/Texture), built on first use.
    const ShaderProgram& MaterialProgram(const std::string& shaderName);
    const ShaderProgram& UiProgram() const { return *_ui; }
    const ShaderProgram& TableProgram() const { return *_table; }

    // Null when the file cannot be read (written to the log once).
    const GlTexture* FileTexture(const std::string& path, const Object* context = nullptr);
    // Every file's picture is read again when next asked for.
    void ForgetFiles() {
        _files.clear();
        _unreadable.clear();
    }

    // The player's current picture, uploaded only when it changed; null when it shows nothing.
    const GlTexture* PlayerTexture(const VideoPlayer& player);
    const GlTexture* MovieTexture(const std::string& path, double seconds);
    const GlTexture& White() const { return _white; }
    // The texture the camera frame of a camera run is uploaded to.
    GlTexture& CameraTexture() { return _camera; }
    const GlTexture& Uploaded(GlTexture& texture, const Image& image);

    // Binds a material's properties (and `mainTexture` over its _MainTex when given) to `program`.
    void BindMaterial(const ShaderProgram& program, const Material* material, const GlTexture* mainTexture,
                      Color tint);

private:
    Engine& _engine;
    RenderSettings _settings;
    ShaderLibrary _shaders;
    GLuint _vertexArray = 0, _buffer = 0;
    std::unique_ptr<ShaderProgram> _ui, _table;
    std::map<std::string, std::unique_ptr<ShaderProgram>> _materials;
    std::map<std::string, GlTexture> _files;
    std::set<std::string> _unreadable;
    struct PlayerPicture {
        Ref<const VideoPlayer> player;
        std::uint64_t serial = 0;
        GlTexture texture;
    };
    std::vector<PlayerPicture> _players;
    GlTexture _movie;
    std::uint64_t _movieSerial = 0;
    GlTexture _white;
    GlTexture _camera;
    TextRenderer _text;
    FrameLists _lists;
};

// Two triangles over the NDC box, textured over the whole texture.
void AddScreenQuad(std::vector<Vertex>& out, float left, float bottom, float right, float top, Color colour);
// Where a picture of `imageWidth × imageHeight` goes on a `width × height` target: fitted inside, or filling
// it.
void FitBox(int imageWidth, int imageHeight, int width, int height, bool fill, float& left, float& bottom,
            float& right, float& top);
// Sets the mvp and model matrices of a program that runs ShaderLibrary::VertexSource.
void SetMatrices(const ShaderProgram& program, const Matrix4& viewProjection, const Matrix4& model);
// Draws a texture (or a colour) over the NDC box with the UI program.
void DrawScreenImage(RenderResources& resources, const GlTexture* texture, float left, float bottom,
                     float right, float top, Color colour);

// A plain text, one character per code point, with no markup, into `content`.
const UI::RichTextContent& PlainContent(const std::string& text, UI::RichTextContent& content);

// The passes, in drawing order.
void DrawCameraView(RenderResources& resources, const Matrix4& viewProjection, bool cameraRun, int width,
                    int height);
void DrawContent(RenderResources& resources, const Matrix4& viewProjection, Vector3 eye);
// Over a camera run's frame: the pages' outlines, names and states (RenderSettings::outlines).
void DrawOutlines(RenderResources& resources, int width, int height);
// The canvases of `scene`, laid out on its engine's screen.
void DrawUi(RenderResources& resources, const Scene& scene, int width, int height);
void DrawMovie(RenderResources& resources, int width, int height);

} // namespace Zelvane::Platform::Render
