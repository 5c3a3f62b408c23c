#pragma once
// What the passes of one FrameRenderer share: the vertex stream, the programs,
// the textures of files and players, the text renderer.

#include <array>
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

// What a UI drawing paints with: its colour, a texture times its colour, or glyph masks in its colour.
enum class UiPaint { Colour, Texture, Glyphs };

struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// The lists the passes fill anew every frame, kept between frames so that a
// frame in steady state allocates nothing.
// A page the camera sees, as it is laid on the table: its picture, where it lies, its printed size.
struct PageOnTable {
    const GlTexture* picture;
    Matrix4 placement;
    float width, height; // metres
    friend bool operator==(const PageOnTable& a, const PageOnTable& b) {
        return a.picture == b.picture && a.placement.m == b.placement.m && a.width == b.width &&
               a.height == b.height;
    }
};

// The table under the pages, with the pages on it, as the virtual camera sees them: drawn once for a view,
// a size and the pages where they lie.
struct BakedTable {
    std::unique_ptr<RenderTarget> image;
    Matrix4 viewProjection;
    std::vector<PageOnTable> pages;
};

// Rows [bottom, top) of the frame, in render pixels from its bottom.
struct RowSpan {
    int bottom, top;
};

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
    std::vector<PageOnTable> pagesOnTable;
    UI::RichTextContent plainText;
    std::vector<RowSpan> coveredRows, openRows;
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
    // The UI program for drawing of one kind: `shaped` for a rounded or bordered rectangle, `fillMethod`
    // (UI::FillMethod) for a partial fill, -1 for none. Built on first use.
    const ShaderProgram& UiProgram(UiPaint paint, bool shaped = false, int fillMethod = -1);
    const ShaderProgram& TableProgram() const { return *_table; }
    BakedTable& bakedTable() { return _bakedTable; }

    // Null when the file cannot be read (written to the log once).
    const GlTexture* FileTexture(const std::string& path, const Object* context = nullptr);
    // Every file's picture is read again when next asked for.
    void ForgetFiles() {
        _files.clear();
        _unreadable.clear();
        _bakedTable.image.reset(); // its pages' pictures may be among them
    }

    // The player's current picture, uploaded only when it changed; null when it shows nothing.
    const GlTexture* PlayerTexture(const VideoPlayer& player);
    const GlTexture* MovieTexture(const std::string& path, double seconds);
    const GlTexture& White() const { return _white; }
    // The camera's newest frame (rows top first), uploaded when it is new; null without one.
    const GlTexture* CameraTexture();

    // A pattern of the shader library, drawn on first use; null when there is none of that name.
    const GlTexture* PatternTexture(const std::string& name);
    // Binds a material's properties (and `mainTexture` over its _MainTex when given), and the library's
    // patterns the program reads, to `program`.
    void BindMaterial(const ShaderProgram& program, const Material* material, const GlTexture* mainTexture,
                      Color tint);

private:
    Engine& _engine;
    RenderSettings _settings;
    ShaderLibrary _shaders;
    GLuint _vertexArray = 0, _buffer = 0;
    std::array<std::array<std::array<std::unique_ptr<ShaderProgram>, 4>, 2>, 3> _ui; // paint, shaped, fill
    std::unique_ptr<ShaderProgram> _table;
    BakedTable _bakedTable;
    std::map<std::string, std::unique_ptr<ShaderProgram>> _materials;
    std::map<std::string, GlTexture> _files;
    std::map<std::string, GlTexture> _patterns;
    std::set<std::string> _unreadable;
    // A picture that changes while frames are drawn, uploaded into two textures in turn: a software
    // renderer still drawing the last frame with one need not be waited for before the other is written.
    struct ChangingPicture {
        std::array<GlTexture, 2> textures;
        std::size_t shown = 0;
        std::uint64_t serial = 0;
        // The texture with the picture of `serial`, after `upload` puts it into the other one when it is new.
        template <class Upload> const GlTexture& Show(std::uint64_t next, Upload upload) {
            if (next != serial || !textures[shown]) {
                shown = 1 - shown;
                upload(textures[shown]);
                serial = next;
            }
            return textures[shown];
        }
    };
    struct PlayerPicture {
        Ref<const VideoPlayer> player;
        ChangingPicture picture;
    };
    std::vector<PlayerPicture> _players;
    ChangingPicture _movie;
    GlTexture _white;
    ChangingPicture _camera;
    TextRenderer _text;
    FrameLists _lists;
};

// Two triangles over the NDC box, textured over the whole texture (upside down when `flipped`).
void AddScreenQuad(std::vector<Vertex>& out, float left, float bottom, float right, float top, Color colour,
                   bool flipped = false);
// Where a picture of `imageWidth × imageHeight` goes on a `width × height` target: fitted inside, or filling
// it.
void FitBox(int imageWidth, int imageHeight, int width, int height, bool fill, float& left, float& bottom,
            float& right, float& top);
// Sets the mvp and model matrices of a program that runs ShaderLibrary::VertexSource.
void SetMatrices(const ShaderProgram& program, const Matrix4& viewProjection, const Matrix4& model);
// Draws a texture (or a colour) over the NDC box with the UI program.
void DrawScreenImage(RenderResources& resources, const GlTexture* texture, float left, float bottom,
                     float right, float top, Color colour, bool flipped = false);
// The same for a texture by its GL name (0: the colour alone).
void DrawScreenTexture(RenderResources& resources, GLuint texture, float left, float bottom, float right,
                       float top, Color colour, bool flipped = false);

// A plain text, one character per code point, with no markup, into `content`.
const UI::RichTextContent& PlainContent(const std::string& text, UI::RichTextContent& content);
// One icon of the icon font, by its name, laid out as a text of its own, in `content`.
const UI::RichTextContent& IconContent(const std::string& icon, UI::RichTextContent& content);

// The passes, in drawing order. The camera's view covers the whole frame, colour and depth, so it starts it;
// it and the content are drawn only in the `rows` the UI leaves uncovered, under a scissor of them.
void DrawCameraView(RenderResources& resources, const Matrix4& viewProjection, bool cameraRun, int width,
                    int height, RowSpan rows);
void DrawContent(RenderResources& resources, const Matrix4& viewProjection, Vector3 eye);
// Over a camera run's frame: the pages' outlines, names and states (RenderSettings::outlines).
void DrawOutlines(RenderResources& resources, int width, int height);
// The rows of the frame, bottom to top, that no plain opaque rectangle of `scene`'s UI paints from edge to
// edge: what the passes before the UI draw anywhere else is painted over.
void UncoveredRows(RenderResources& resources, const Scene& scene, int width, int height,
                   std::vector<RowSpan>& open);
// The canvases of `scene`, laid out on its engine's screen.
void DrawUi(RenderResources& resources, const Scene& scene, int width, int height);
// True when a film was drawn.
bool DrawMovie(RenderResources& resources, int width, int height);

} // namespace Zelvane::Platform::Render
