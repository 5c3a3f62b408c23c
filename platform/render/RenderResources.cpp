/*
 * Holds the GL objects that the drawing passes share and makes most of them on first request,
 * keeping them for later calls. A pass picks a program, binds its textures, by BindMaterial or by
 * hand, and hands its vertices to DrawTriangles, which sends them through one common buffer. File
 * and pattern textures are kept by name, while those of players, the movie and the camera follow
 * the serial of the current frame. Everything here needs the GL context current, from the
 * constructor to the destruction of the members.
 */
#include "platform/render/RenderResources.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderException.h"

namespace Zelvane::Platform::Render {

namespace {

// GLSL ES 3.00 wants #version on the very first line, so it follows the opening delimiter
// directly. The fragment source below has none, because UiProgram puts it in front together with
// the defines.
const char* const kUiVertex = R"glsl(#version 300 es
in vec3 position;
in vec2 uv;
in vec4 colour;
out vec2 vUv;
out vec4 vColour;
void main() {
    gl_Position = vec4(position.xy, 0.0, 1.0);
    vUv = uv;
    vColour = colour;
}
)glsl";

// One program per kind of UI drawing (UiPaint, a rounded shape or not, a fill or not), each compiled
// with only what its kind needs: a renderer without a GPU pays for every branch of a shader, taken or not.
// Shapes and fills are worked out in the rectangle's own pixels, so they hold when it turns.
const char* const kUiFragment = R"glsl(
precision highp float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D image;
uniform vec2 size;
uniform float radius;
uniform vec2 rounded; // whether the top and the bottom corners are rounded, 1 or 0
uniform float border;
uniform float fillAmount;
void main() {
    vec4 c = vColour;
#if PAINT == 1
    c *= texture(image, vUv);
#endif
#if PAINT == 2
    c.a *= texture(image, vUv).r;
#else
#if SHAPED
    vec2 half_ = size * 0.5;
    float r = radius * (vUv.y > 0.5 ? rounded.x : rounded.y);
    vec2 q = abs(vUv * size - half_) - (half_ - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (border > 0.0) coverage *= clamp(0.5 + d + border, 0.0, 1.0);
    c.a *= coverage;
#endif
#if FILL == 0
    if (vUv.x > fillAmount) discard;
#elif FILL == 1
    if (vUv.y > fillAmount) discard;
#elif FILL == 2
    vec2 p = vUv - 0.5;
    float turn = atan(p.x, p.y) / 6.2831853;
    if (turn < 0.0) turn += 1.0;
    if (turn > fillAmount) discard;
#endif
#endif
    if (c.a <= 0.0) discard;
    fragColour = c;
}
)glsl";

// Draws a pattern of the shader library: each texel the pattern at its centre.
const char* const kPatternHead = "#version 300 es\nprecision highp float;\n";
// gl_FragCoord lies at texel centres: in a pattern 4 wide, texel 1 is asked for at 1.5 / 4 =
// 0.375. The recipe's source must define pattern() and goes before this text.
const char* const kPatternMain = R"glsl(
uniform vec2 size;
out vec4 value;
void main() { value = vec4(pattern(gl_FragCoord.xy / size)); }
)glsl";

// The neutral table under the pages: a light wood grain in world metres.
const char* const kTableHead = R"glsl(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec3 vWorld;
out vec4 fragColour;
)glsl";
// The noise varies fifteen times as fast along world z as along x (90 against 6), which stretches
// it into streaks along x; the inner noise bends them. noise() comes from the source placed
// between the head and this text.
const char* const kTableMain = R"glsl(
void main() {
    vec2 p = vWorld.xz;
    float grain = noise(vec2(p.x * 6.0, p.y * 90.0 + noise(p * 8.0) * 6.0));
    vec3 light = vec3(0.62, 0.55, 0.47), dark = vec3(0.52, 0.45, 0.38);
    fragColour = vec4(mix(dark, light, 0.35 + 0.65 * grain), 1.0);
}
)glsl";

} // namespace

// The vertex array records the layout together with the buffer bound at that moment, so the buffer
// is bound before the pointers are set. Vertex must keep its position, uv and colour as unbroken
// runs of 3, 2 and 4 floats.
RenderResources::RenderResources(Engine& engine, RenderSettings settings, ShaderLibrary shaders)
    : _engine(engine), _settings(std::move(settings)), _shaders(std::move(shaders)) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    // These variants are compiled up front; the other shapes and fills wait until they are first
    // asked for.
    for (const UiPaint paint : {UiPaint::Colour, UiPaint::Texture, UiPaint::Glyphs}) UiProgram(paint);
    _table = std::make_unique<ShaderProgram>("table", ShaderLibrary::VertexSource(),
                                             std::string(kTableHead) + ShaderLibrary::ValueNoiseSource() +
                                                 kTableMain);
    // One white texel leaves a colour multiplied by it unchanged, so it can stand in wherever a
    // texture is absent.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white.Upload(1, 1, white);
    MaterialProgram(ShaderLibrary::kUnlitTexture); // a broken built-in fails here, not mid-run
}

// Only the raw names are deleted here. The textures and programs are members that delete their own
// objects after this body, so the context must stay current until they are gone.
RenderResources::~RenderResources() {
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

// Program, textures and blending are the caller's to set beforehand. The vertices are copied into
// the buffer, so the caller may clear and refill its list at once.
void RenderResources::DrawTriangles(const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return;
    glBindVertexArray(_vertexArray);
    // The array buffer binding is not part of the vertex array's state, so glBufferData needs it
    // bound again here.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// A fill method outside 0 to 2 means no fill and becomes -1. The methods -1 to 2 use slots 0 to 3
// of the table, hence the + 1. The number of `paint` goes into the source as PAINT and must agree
// with the tests in kUiFragment; for glyphs that source leaves out both shape and fill.
const ShaderProgram& RenderResources::UiProgram(UiPaint paint, bool shaped, int fillMethod) {
    if (fillMethod < -1 || fillMethod > 2) fillMethod = -1;
    std::unique_ptr<ShaderProgram>& program =
        _ui[static_cast<std::size_t>(paint)][shaped ? 1 : 0][static_cast<std::size_t>(fillMethod) + 1];
    if (!program) {
        const std::string kind = "#version 300 es\n#define PAINT " + std::to_string(static_cast<int>(paint)) +
                                 "\n#define SHAPED " + (shaped ? "1" : "0") + "\n#define FILL " +
                                 std::to_string(fillMethod) + "\n";
        program = std::make_unique<ShaderProgram>("ui", kUiVertex, kind + kUiFragment);
    }
    return *program;
}

// A name the library lacks gets the unlit texture program. Nothing is stored under the missing
// name, so the library is asked again each time.
const ShaderProgram& RenderResources::MaterialProgram(const std::string& shaderName) {
    if (const auto found = _materials.find(shaderName); found != _materials.end()) return *found->second;
    const std::string* source = _shaders.Find(shaderName);
    if (!source) return MaterialProgram(ShaderLibrary::kUnlitTexture);
    auto& program = _materials[shaderName];
    program = std::make_unique<ShaderProgram>(shaderName, ShaderLibrary::VertexSource(), *source);
    return *program;
}

// Gives null for an empty path or a file that cannot be read. A failed path is remembered, so its
// error is logged once and the file is not tried again on every frame.
const GlTexture* RenderResources::FileTexture(const std::string& path, const Object* context) {
    if (path.empty()) return nullptr;
    if (auto found = _files.find(path); found != _files.end()) return &found->second;
    if (_unreadable.contains(path)) return nullptr;
    try {
        // What no screen shows is not kept: a 100-megapixel file costs 16 MB, not 400.
        const Image image = LoadImageFile(path, Screen::kLargestPictureSide);
        GlTexture& texture = _files[path];
        texture.Upload(image.width, image.height, image.rgba.data());
        return &texture;
    } catch (const RenderException& error) {
        _unreadable.insert(path);
        _engine.log().Error(error.what(), context);
        return nullptr;
    }
}

const GlTexture* RenderResources::PlayerTexture(const VideoPlayer& player) {
    const VideoFrame* frame = _engine.GetService<VideoFrames>().CurrentFrame(player);
    if (!frame || frame->width == 0) return nullptr; // no picture yet
    // Entries whose player is gone are dropped before the search, since erasing afterwards would
    // invalidate the iterator found.
    std::erase_if(_players, [](const PlayerPicture& entry) { return !entry.player; });
    auto found = std::find_if(_players.begin(), _players.end(),
                              [&](const PlayerPicture& entry) { return entry.player.get() == &player; });
    if (found == _players.end()) {
        _players.push_back({Ref<const VideoPlayer>(player), {}});
        found = _players.end() - 1;
    }
    // The serial tells one frame from another, and the callback does the upload from the frame's
    // own bytes.
    return &found->picture.Show(frame->serial, [frame](GlTexture& texture) { texture.Upload(*frame); });
}

// One texture serves every movie, whatever its path.
const GlTexture* RenderResources::MovieTexture(const std::string& path, double seconds) {
    const VideoFrame* frame = _engine.GetService<VideoFrames>().MovieFrame(path, seconds);
    if (!frame || frame->width == 0) return nullptr; // no picture yet
    return &_movie.Show(frame->serial, [frame](GlTexture& texture) { texture.Upload(*frame); });
}

// Null when the settings carry no camera source or it has no picture. The rows keep their order in
// memory, so the top of this texture is at v = 0, unlike a file's.
const GlTexture* RenderResources::CameraTexture() {
    const CameraFrame* frame = _settings.cameraFrame ? _settings.cameraFrame() : nullptr;
    if (!frame || frame->rows.empty()) return nullptr;
    return &_camera.Show(static_cast<std::uint64_t>(frame->serial),
                         [frame](GlTexture& texture) { texture.UploadRows(frame->rows); });
}

// Draws the pattern into a texture once and returns that texture from then on; an unknown name
// gives null. It can be called in the middle of a pass, so it puts back the framebuffer, viewport,
// blending and scissor test. The program in use is not put back, so a caller must choose its own
// afterwards.
const GlTexture* RenderResources::PatternTexture(const std::string& name) {
    if (const auto found = _patterns.find(name); found != _patterns.end()) return &found->second;
    const auto pattern = _shaders.patterns().find(name);
    if (pattern == _shaders.patterns().end()) return nullptr;
    const ShaderLibrary::Pattern& recipe = pattern->second;
    GLint drawing = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GlTexture& texture = _patterns[name];
    // Half floats where the context draws into them; bytes, a coarser pattern, where it cannot.
    for (const GLenum format : {GL_R16F, GL_RGBA8}) {
        texture.Allocate(recipe.width, recipe.height, format);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
    }
    // Needed for this one drawing only: the texture is what is kept, and the program goes when the
    // call returns.
    const ShaderProgram program("pattern " + name, kUiVertex, kPatternHead + recipe.source + kPatternMain);
    program.Use();
    glUniform2f(program.Uniform("size"), static_cast<float>(recipe.width), static_cast<float>(recipe.height));
    glViewport(0, 0, recipe.width, recipe.height);
    const GLboolean blending = glIsEnabled(GL_BLEND), scissored = glIsEnabled(GL_SCISSOR_TEST);
    // Blending would mix the pattern's values with what the new texture happens to hold.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST); // the whole pattern, whatever part of the frame is being drawn
    // Its own vertices: a pass that asks for a pattern has its own in the frame's list.
    std::vector<Vertex> square;
    AddScreenQuad(square, -1, -1, 1, 1, {1, 1, 1, 1});
    DrawTriangles(square);
    if (blending) glEnable(GL_BLEND);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    // The earlier framebuffer is bound again before the temporary one is deleted; the texture
    // outlives it.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteFramebuffers(1, &framebuffer);
    return &texture;
}

// Uniforms the program lacks are skipped, so one material can serve different shaders.
// `mainTexture`, when given, takes the place of the material's own _MainTex.
void RenderResources::BindMaterial(const ShaderProgram& program, const Material* material,
                                   const GlTexture* mainTexture, Color tint) {
    // Drawing a pattern changes the program in use. After this loop the later PatternTexture calls
    // find their textures ready and draw nothing, which leaves the program and its texture units
    // alone.
    for (const auto& [name, pattern] : _shaders.patterns())
        if (program.Uniform(name) >= 0)
            PatternTexture(name); // drawn, on first use, before the program is in use
    program.Use();
    static const int mainTex = Material::PropertyId("_MainTex");
    int unit = 0;
    // Units are handed out from 0 upwards, and a sampler the program lacks uses none. A null
    // texture is replaced by the white texel.
    const auto bindTexture = [&](const std::string& name, const GlTexture* texture) {
        const GLint location = program.Uniform(name);
        if (location < 0) return;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : _white.id());
        glUniform1i(location, unit);
        ++unit;
    };
    bool mainBound = false;
    if (material) {
        for (const auto& [id, value] : material->floats())
            if (const GLint location = program.Uniform(Material::PropertyName(id)); location >= 0)
                glUniform1f(location, value);
        for (const auto& [id, texture] : material->textures()) {
            if (id == mainTex && mainTexture) continue;
            bindTexture(Material::PropertyName(id), texture ? FileTexture(texture->path) : nullptr);
            mainBound = mainBound || id == mainTex;
        }
    }
    // Covers two cases: the caller's texture, and a material with no _MainTex entry, where null
    // binds white. Without it the sampler would read whatever unit 0 holds.
    if (mainTexture || !mainBound) bindTexture("_MainTex", mainTexture);
    for (const auto& [name, pattern] : _shaders.patterns())
        if (program.Uniform(name) >= 0) bindTexture(name, PatternTexture(name));
    if (const GLint location = program.Uniform("_Color"); location >= 0)
        glUniform4f(location, tint.r, tint.g, tint.b, tint.a);
    if (const GLint location = program.Uniform("_Time"); location >= 0)
        glUniform1f(location, static_cast<float>(_engine.time().time));
    // Leaves unit 0 active, so that a later bind that selects no unit lands there.
    glActiveTexture(GL_TEXTURE0);
}

// Fills the caller's `content` with a single placeholder character whose style points at entry 0
// of the icon list, the given name. The result is that same object, so it changes with the next
// fill.
const UI::RichTextContent& IconContent(const std::string& icon, UI::RichTextContent& content) {
    content.characters.assign(1, std::string(UI::kIconCharacter));
    content.styles.assign(1, UI::RichTextStyle{});
    content.styles[0].icon = 0;
    content.icons.assign(1, icon);
    content.links.clear();
    return content;
}

// Cuts the text into UTF-8 characters, each with a default style at the same index. The lead byte
// gives the length: the bytes 61 E2 82 AC become one character of 1 byte and one of 3.
const UI::RichTextContent& PlainContent(const std::string& text, UI::RichTextContent& content) {
    content.characters.clear();
    content.styles.clear();
    content.icons.clear();
    content.links.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A stray continuation byte counts as one character, and a sequence cut off by the end of
        // the text takes only the bytes left, so the loop always moves on and never passes the
        // end.
        const std::size_t length = std::min<std::size_t>(lead >= 0xF0   ? 4
                                                         : lead >= 0xE0 ? 3
                                                         : lead >= 0xC0 ? 2
                                                                        : 1,
                                                         text.size() - i);
        content.characters.push_back(text.substr(i, length));
        content.styles.emplace_back();
        i += length;
    }
    return content;
}

} // namespace Zelvane::Platform::Render
