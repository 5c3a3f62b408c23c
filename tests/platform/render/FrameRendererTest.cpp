// What the renderer draws of small scenes: UI shapes, fills and fades where the
// layout puts them, and the full-screen movie over everything while it lasts.
#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "DrawnCanvas.h"
#include "platform/ar/TrackedImage.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/media/Renderer.h"
#include "platform/media/ScreenOrientationControl.h"
#include "platform/render/FrameReadback.h"
#include "platform/render/HeadlessContext.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RoundedImage.h"
#include "platform/ui/Toggle.h"
#include "support/RenderTesting.h"

using namespace Zelvane::Platform;

namespace {

// Holds the colour channels as int, so that a failure message prints them as numbers and not as
// characters. Alpha is left out, since the tests compare the final colour alone.
struct Pixel {
    int r, g, b;
};

struct FrameRendererTest : Zelvane::Testing::DrawnCanvas {
    FrameRendererTest() : DrawnCanvas(200, 200) {}
    // An image of `size` whose lower-left corner is at `corner` (screen pixels, y up).
    template <class T = UI::Image>
    T& Widget(Vector2 corner, Vector2 size, Color colour, SceneObject* parent = nullptr) {
        SceneObject& object = engine.scene().CreateObject("Widget", parent ? parent : canvas);
        auto& rect = object.AddComponent<UI::RectTransform>();
        rect.setAnchors({0, 0}, {0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(corner);
        rect.setSizeDelta(size);
        auto& image = object.AddComponent<T>();
        image.setColor(colour);
        return image;
    }
    // The pixel at (x, y), screen pixels with y up, as the image rows run down.
    static Pixel At(const Render::Image& frame, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(frame.height - 1 - y) * frame.width + x) * 4;
        return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
    }
    // A 4 x 4 picture of one colour written to the temporary folder; its path.
    static std::string SolidPng(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        Render::Image image{4, 4, {}};
        for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        Render::SavePng(image, path);
        return path;
    }
    // On the table, about x 67 to 133 and y 80 to 120 of the frame: a quad whose material reads a pattern,
    // a ramp of red from 0 at its left edge to 1 at its right; the renderer made anew to know the pattern.
    SceneObject& RampOnTheTable() {
        engine.scene().CreateObject("AR Session Origin").AddComponent<AR::TrackedImageManager>();
        Render::ShaderLibrary shaders;
        shaders.AddPattern("_Ramp", "float pattern(vec2 uv) { return uv.x; }", 64, 8);
        shaders.Add("Test/Ramp", R"glsl(#version 300 es
precision highp float;
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D _Ramp;
void main() { fragColour = vec4(texture(_Ramp, vUv).r, 0.0, 0.0, 1.0); }
)glsl");
        renderer =
            std::make_unique<Render::FrameRenderer>(engine, *context, Render::RenderSettings{}, shaders);
        SceneObject& object = engine.scene().CreateObject("Ramp");
        object.transform().setLocalPosition({0, 0, 0.5f});
        object.transform().setLocalEulerAngles({90, 0, 0}); // flat on the table
        object.transform().setLocalScale({0.16f, 0.08f, 1});
        auto material = std::make_shared<Material>("Ramp");
        material->setShader("Test/Ramp");
        object.AddComponent<Renderer>().setSharedMaterial(material);
        return object;
    }
    static bool Near(Pixel p, Pixel q) {
        return std::abs(p.r - q.r) <= 3 && std::abs(p.g - q.g) <= 3 && std::abs(p.b - q.b) <= 3;
    }
};

constexpr Pixel kBackground{18, 20, 31}; // a scene without image tracking
constexpr Pixel kRed{255, 0, 0};

// Draws five shapes in separate parts of one frame and then samples points in and around them.
// Each point lies well away from an edge, so that smoothing along the edges cannot change the
// result.
TEST_F(FrameRendererTest, ShapesFillsAndFadesLandWhereTheLayoutPutsThem) {
    Widget({10, 10}, {80, 80}, {1, 0, 0, 1}); // a plain square
    auto& disc = Widget<UI::RoundedImage>({110, 10}, {80, 80}, {1, 0, 0, 1});
    // The radius is half of the 80 pixel side, which turns the square into a circle around (150,
    // 50). The sample at (113, 13) is about 52 pixels from that centre, so it lies inside the
    // square but outside the circle.
    disc.cornerRadius = 40;
    auto& ring = Widget<UI::Image>({10, 110}, {80, 80}, {1, 0, 0, 1});
    ring.fillMethod = UI::FillMethod::Radial360;
    ring.setFillAmount(0.25f); // clockwise from the top: the top-right quarter
    SceneObject& faded = engine.scene().CreateObject("Faded", canvas);
    // Stretched over the canvas like the canvas over the screen, so the child's corner can still
    // be given in screen pixels.
    faded.AddComponent<UI::RectTransform>().setAnchors({0, 0}, {1, 1});
    faded.GetComponent<UI::RectTransform>()->setSizeDelta({0, 0});
    faded.AddComponent<UI::GroupFader>().alpha = 0.5f;
    Widget({110, 150}, {80, 40}, {1, 0, 0, 1}, &faded);
    auto& off = Widget({110, 110}, {80, 30}, {1, 0, 0, 1});
    off.gameObject().AddComponent<UI::Toggle>(); // a switch that is off shows dimmed

    const Render::Image frame = renderer->Render();
    // Stops the test on a mismatch, because At uses the width to find a pixel and the samples
    // below would come from the wrong places.
    ASSERT_EQ(frame.width, 200);
    struct Case {
        const char* what;
        int x, y;
        Pixel expected;
    };
    // Blends pure red over the background by the given share, as alpha blending does. For 0.5 the
    // red channel is 18 + 237 * 0.5 = 136.5, rounded to 137, and the result is (137, 10, 16); for
    // 0.35 it is (101, 13, 20).
    const auto half = [](float share) {
        return Pixel{int(std::lround(kBackground.r + (255 - kBackground.r) * share)),
                     int(std::lround(kBackground.g * (1 - share))),
                     int(std::lround(kBackground.b * (1 - share)))};
    };
    for (const Case& c : std::vector<Case>{{"inside the square", 50, 50, kRed},
                                           {"just outside the square", 95, 50, kBackground},
                                           {"the disc's centre", 150, 50, kRed},
                                           {"the disc's corner, cut away", 113, 13, kBackground},
                                           {"the ring's top-right quarter", 70, 170, kRed},
                                           {"the ring's top-left quarter, not filled", 30, 170, kBackground},
                                           {"the ring's lower half, not filled", 70, 130, kBackground},
                                           {"under a group at half alpha", 150, 170, half(0.5f)},
                                           {"a switch that is off", 150, 125, half(0.35f)}})
        EXPECT_TRUE(Near(At(frame, c.x, c.y), c.expected))
            << c.what << ": " << At(frame, c.x, c.y).r << "," << At(frame, c.x, c.y).g << ","
            << At(frame, c.x, c.y).b;
}

TEST_F(FrameRendererTest, AMaskShowsWhatLiesInsideItOnly) {
    // With alpha 0 the page adds no blue of its own, so the samples show either the child or the
    // bare background.
    auto& page = Widget({50, 50}, {100, 100}, {0, 0, 1, 0}); // an invisible page
    page.gameObject().AddComponent<UI::RectMask>();
    // The corner counts from the page, so on screen the child spans x from 10 to 90 and y from 70
    // to 110. Both samples lie inside it, but the page begins at x = 50: the one at 60 stays
    // visible and the one at 40 is clipped.
    Widget({-40, 20}, {80, 40}, {1, 0, 0, 1}, &page.gameObject()); // runs out past its left edge

    const Render::Image frame = renderer->Render();
    EXPECT_TRUE(Near(At(frame, 60, 80), kRed));
    EXPECT_TRUE(Near(At(frame, 40, 80), kBackground)); // past the page's edge: hidden
}

TEST_F(FrameRendererTest, TheFullScreenMovieCoversEverythingWhileItPlays) {
    Widget({0, 0}, {200, 200}, {0, 0, 1, 1});
    auto& movie = engine.GetService<FullScreenMoviePlayer>();
    // colours.mp4 is 64 × 48, red for its first second: fitted, with bars of the background colour above and
    // below.
    movie.Play({"file://" + Zelvane::Testing::Fixture("media/colours.mp4"),
                {0, 1, 0, 1},
                MovieControlMode::FullControls,
                MovieScalingMode::AspectFit});
    // Drawn before any tick, while the movie is still in its red first second. Fitting 64 by 48
    // into 200 by 200 scales by 3.125 to 200 by 150, which leaves bars 25 pixels high, so y = 10
    // falls in the lower bar.
    const Render::Image playing = renderer->Render();
    EXPECT_TRUE(Near(At(playing, 100, 100), kRed));
    EXPECT_TRUE(Near(At(playing, 100, 10), (Pixel{0, 255, 0})));
    for (int i = 0; i < 35; ++i) engine.Tick(0.1f); // 3.5 s: the 3 s movie is over
    // With the movie finished, the blue widget that it covered has to show again.
    const Render::Image over = renderer->Render();
    EXPECT_TRUE(Near(At(over, 100, 100), (Pixel{0, 0, 255})));
}

// Frames drawn one after another: the screen fades from the last frame before the film to the
// film as it starts, and from its last frame back as it ends, instead of cutting.
TEST_F(FrameRendererTest, TheFilmFadesInAndOut) {
    constexpr Pixel kWhite{255, 255, 255};
    Widget({0, 0}, {200, 200}, {1, 1, 1, 1});
    const auto step = [&] {
        engine.Tick(0.1f);
        return At(renderer->Render(), 100, 100);
    };
    const auto between = [](int value) { return value > 30 && value < 225; };
    EXPECT_TRUE(Near(step(), kWhite));
    // colours.mp4 is red, green, then blue, a second each.
    engine.GetService<FullScreenMoviePlayer>().Play(
        {"file://" + Zelvane::Testing::Fixture("media/colours.mp4"),
         {0, 1, 0, 1},
         MovieControlMode::FullControls,
         MovieScalingMode::AspectFit});
    // Part of the way into the 0.4 s fade: the white before over the film's red.
    const Pixel starting = step();
    EXPECT_GT(starting.r, 225);
    EXPECT_TRUE(between(starting.g) && between(starting.b)) << starting.g << " " << starting.b;
    for (int i = 0; i < 4; ++i) step();
    EXPECT_TRUE(Near(step(), kRed));
    // Past its end, the film's last, blue, frame fades out over the white.
    Pixel ending{};
    for (int i = 0; i < 40 && !between(ending.r); ++i) ending = step();
    EXPECT_TRUE(between(ending.r)) << ending.r;
    EXPECT_GT(ending.b, 225);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(Near(step(), kWhite));
}

// halves.mp4 is 16:9, red above and blue below. On a phone turned sideways the film
// fills the screen's long side, its top towards where the phone's top went.
TEST_F(FrameRendererTest, TheMovieTurnsWithAScreenHeldSideways) {
    auto& orientation = engine.GetService<ScreenOrientationControl>();
    auto& movie = engine.GetService<FullScreenMoviePlayer>();
    movie.Play({"file://" + Zelvane::Testing::Fixture("media/halves.mp4"),
                {0, 1, 0, 1},
                MovieControlMode::FullControls,
                MovieScalingMode::AspectFit});
    constexpr Pixel kBlue{0, 0, 255}, kGreen{0, 255, 0};
    struct Case {
        ScreenOrientation orientation;
        Vector2 red, blue, bar; // screen points, y up
    };
    for (const Case& c : {Case{ScreenOrientation::Portrait, {100, 120}, {100, 80}, {100, 190}},
                          Case{ScreenOrientation::LandscapeLeft, {130, 100}, {70, 100}, {190, 100}},
                          Case{ScreenOrientation::LandscapeRight, {70, 100}, {130, 100}, {10, 100}}}) {
        orientation.setOrientation(c.orientation);
        const Render::Image frame = renderer->Render();
        const auto at = [&](Vector2 point) { return At(frame, int(point.x), int(point.y)); };
        EXPECT_TRUE(Near(at(c.red), kRed)) << ToString(c.orientation);
        EXPECT_TRUE(Near(at(c.blue), kBlue)) << ToString(c.orientation);
        EXPECT_TRUE(Near(at(c.bar), kGreen)) << ToString(c.orientation); // the bars beside the long side
    }
    // Sideways the 16:9 picture runs the screen's whole height: 200 px, where upright it is 200 wide.
    orientation.setOrientation(ScreenOrientation::LandscapeLeft);
    const Render::Image turned = renderer->Render();
    EXPECT_TRUE(Near(At(turned, 130, 2), kRed));
    EXPECT_TRUE(Near(At(turned, 130, 197), kRed));
}

TEST_F(FrameRendererTest, MaterialsShowTheirTexturesAndAnObjectsOwnCopyChangesOnlyIt) {
    engine.scene().CreateObject("AR Session Origin").AddComponent<AR::TrackedImageManager>();
    const auto solid = [](const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return std::make_shared<Texture>(Texture{name, SolidPng(name, r, g, b), 4, 4});
    };
    const int mainTex = Material::PropertyId("_MainTex");
    auto shared = std::make_shared<Material>("Preview");
    shared->SetTexture(mainTex, solid("zelvane-red.png", 255, 0, 0));
    const auto quad = [&](float x) -> Renderer& {
        SceneObject& object = engine.scene().CreateObject("Preview");
        object.transform().setLocalPosition({x, 0, 0.5f});
        object.transform().setLocalEulerAngles({90, 0, 0}); // flat on the table
        object.transform().setLocalScale({0.08f, 0.08f, 1});
        auto& renderer = object.AddComponent<Renderer>();
        renderer.setSharedMaterial(shared);
        return renderer;
    };
    quad(-0.06f);
    Renderer& right = quad(0.06f);
    right.material()->SetTexture(mainTex, solid("zelvane-green.png", 0, 255, 0));

    const Render::Image frame = renderer->Render();
    // The virtual camera looks at (0, 0, 0.5) from straight above it, almost: the quads lie left and right of
    // the middle.
    EXPECT_TRUE(Near(At(frame, 75, 100), kRed));
    EXPECT_TRUE(Near(At(frame, 125, 100), (Pixel{0, 255, 0})));
    EXPECT_EQ(shared->GetTexture(mainTex)->name, "zelvane-red.png"); // drawing changed no material
    for (const char* name : {"zelvane-red.png", "zelvane-green.png"})
        std::filesystem::remove(std::filesystem::temp_directory_path() / name);
}

// The table and a material's pattern under a UI whose panels cover some of it. The view is drawn only in
// the rows no plain opaque panel paints from edge to edge; what shows anywhere else is as if it were drawn
// whole: beside a panel's fractional edges, through translucent, rounded, masked, faded, dimmed and turned
// panels, and in rows a panel covered while the table and the pattern were first drawn.
TEST_F(FrameRendererTest, TheViewUnderPanelsShowsWhereverTheyDoNotPaintItOver) {
    RampOnTheTable();
    const auto same = [](const Render::Image& a, const Render::Image& b, int x, int y) {
        const Pixel p = At(a, x, y), q = At(b, x, y);
        return p.r == q.r && p.g == q.g && p.b == q.b;
    };

    // The first frame: a panel over the lowest 90.4 rows, so the table's picture and the pattern are made
    // while only the rows above it are drawn.
    UI::Image& low = Widget({0, 0}, {200, 90.4f}, {0, 0, 1, 1});
    const Render::Image covered = renderer->Render();
    low.gameObject().SetActive(false);
    const Render::Image whole = renderer->Render();
    EXPECT_TRUE(Near(At(covered, 100, 89), (Pixel{0, 0, 255})));
    EXPECT_GT(At(whole, 100, 40).g, 60) << "the table where the panel was";
    EXPECT_NEAR(At(whole, 100, 100).r, 128, 12) << "the pattern";
    for (int y = 90; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_TRUE(same(covered, whole, x, y)) << "above the panel, at " << x << "," << y;

    struct Case {
        const char* what;
        std::function<UI::Image&()> make; // a panel over rows 60.5 to 140.5, or part of them
        int x, y;                         // a point the view shows through
        float share;                      // of the panel's blue there
    };
    const Color blue{0, 0, 1, 1};
    const std::vector<Case> cases{
        {"half transparent",
         [&]() -> UI::Image& {
             return Widget({0, 60.5f}, {200, 80}, {0, 0, 1, 0.5f});
         },
         100, 100, 0.5f},
        {"rounded, at its corner",
         [&]() -> UI::Image& {
             auto& panel = Widget<UI::RoundedImage>({0, 60.5f}, {200, 80}, blue);
             panel.cornerRadius = 30;
             return panel;
         },
         1, 62, 0},
        {"masked to the left half, on the right",
         [&]() -> UI::Image& {
             auto& mask = Widget({0, 0}, {100, 200}, {0, 0, 0, 0});
             mask.gameObject().AddComponent<UI::RectMask>();
             Widget({0, 60.5f}, {200, 80}, blue, &mask.gameObject());
             return mask;
         },
         150, 100, 0},
        {"under a group at half alpha",
         [&]() -> UI::Image& {
             auto& group = Widget({0, 0}, {200, 200}, {0, 0, 0, 0});
             group.gameObject().AddComponent<UI::GroupFader>().alpha = 0.5f;
             Widget({0, 60.5f}, {200, 80}, blue, &group.gameObject());
             return group;
         },
         100, 100, 0.5f},
        {"a switch that is off",
         [&]() -> UI::Image& {
             auto& panel = Widget({0, 60.5f}, {200, 80}, blue);
             panel.gameObject().AddComponent<UI::Toggle>();
             return panel;
         },
         100, 100, 0.35f},
        {"turned a degree about its lower left corner, under its lower right end",
         [&]() -> UI::Image& {
             auto& panel = Widget({0, 60.5f}, {200, 80}, blue);
             panel.gameObject().GetComponent<UI::RectTransform>()->setLocalRotation(
                 Quaternion::Euler({0, 0, 1}));
             return panel;
         },
         198, 61, 0},
        {"narrower than the screen, beside it",
         [&]() -> UI::Image& {
             return Widget({0, 60.5f}, {150, 80}, blue);
         },
         190, 100, 0},
    };
    for (const Case& c : cases) {
        UI::Image& panel = c.make();
        const Render::Image frame = renderer->Render();
        const Pixel under = At(whole, c.x, c.y);
        const auto mixed = [&](int from, int to) {
            return static_cast<int>(std::lround(static_cast<float>(from) * (1 - c.share) + to * c.share));
        };
        const Pixel expected{mixed(under.r, 0), mixed(under.g, 0), mixed(under.b, 255)};
        EXPECT_TRUE(Near(At(frame, c.x, c.y), expected))
            << c.what << ": " << At(frame, c.x, c.y).r << "," << At(frame, c.x, c.y).g << ","
            << At(frame, c.x, c.y).b << " for " << expected.r << "," << expected.g << "," << expected.b;
        for (const int y : {59, 143}) // beside its edges
            EXPECT_TRUE(same(frame, whole, 100, y)) << c.what << ", row " << y;
        panel.gameObject().SetActive(false);
    }
}

// The pages on the table are drawn with it, once for where they lie: a page that moves, shows another
// picture or is lost shows so in the next frame.
TEST_F(FrameRendererTest, APageOnTheTableShowsWhereItLiesNowAndGoesWhenLost) {
    engine.scene().CreateObject("AR Session Origin").AddComponent<AR::TrackedImageManager>();
    const std::map<std::string, Render::PageArt> art{
        {"red", {SolidPng("zelvane-page-red.png", 255, 0, 0), 0.1f}},
        {"green", {SolidPng("zelvane-page-green.png", 0, 255, 0), 0.1f}}};
    Render::RenderSettings settings;
    settings.pageArt = [&art](const std::string& name) { return &art.at(name); };
    renderer = std::make_unique<Render::FrameRenderer>(engine, *context, settings, Render::ShaderLibrary{});
    SceneObject& object = engine.scene().CreateObject("Page");
    object.transform().setLocalPosition({0, 0, 0.5f});
    auto& page = object.AddComponent<AR::TrackedImage>();
    page.setReferenceImage({"red"});
    page.setTrackingState(AR::TrackingState::Tracking);
    constexpr Pixel kGreen{0, 255, 0};

    // The columns of row 100 the red page covers.
    const auto reds = [](const Render::Image& frame) {
        std::vector<int> columns;
        for (int x = 0; x < frame.width; ++x)
            if (Near(At(frame, x, 100), kRed)) columns.push_back(x);
        return columns;
    };

    const std::vector<int> first = reds(renderer->Render());
    ASSERT_FALSE(first.empty());
    EXPECT_LT(first.front(), 100);
    EXPECT_GT(first.back(), 100);
    EXPECT_EQ(reds(renderer->Render()), first) << "the same page, the same frame";
    object.transform().setLocalPosition({-0.1f, 0, 0.5f});
    const std::vector<int> moved = reds(renderer->Render());
    ASSERT_FALSE(moved.empty()) << "moved out of view";
    EXPECT_LT(moved.back(), first.front()) << "moved to the left of where it was";
    object.transform().setLocalPosition({0, 0, 0.5f});
    page.setReferenceImage({"green"});
    const Render::Image other = renderer->Render();
    EXPECT_TRUE(reds(other).empty());
    EXPECT_TRUE(Near(At(other, 100, 100), kGreen)) << "another picture";
    page.setTrackingState(AR::TrackingState::None);
    const Pixel lost = At(renderer->Render(), 100, 100);
    EXPECT_TRUE(lost.g > 60 && lost.g < 220 && lost.r > 60)
        << "the table: " << lost.r << "," << lost.g << "," << lost.b;
    for (const char* name : {"zelvane-page-red.png", "zelvane-page-green.png"})
        std::filesystem::remove(std::filesystem::temp_directory_path() / name);
}

// A pattern drawn once and read by a material: its value at each point of the surface, the first frame
// too, and the surface where its quad is.
TEST_F(FrameRendererTest, AMaterialReadsItsPatternDrawnOnceOverItsSurface) {
    RampOnTheTable();

    const Render::Image frame = renderer->Render();
    // The quad spans about x 67 to 133 of the frame.
    const Pixel left = At(frame, 75, 100), middle = At(frame, 100, 100), right = At(frame, 125, 100);
    EXPECT_LT(left.r, 60);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_GT(right.r, 196);
    EXPECT_EQ(middle.g, 0);
    // Beyond the quad, the table: neither red ramp nor black.
    for (const Pixel outside : {At(frame, 100, 160), At(frame, 10, 100), At(frame, 190, 100)})
        EXPECT_GT(outside.g, 60) << outside.r << "," << outside.g << "," << outside.b;
}

// RGB of a read-back picture's pixel (BT.601, limited range), rounded.
Pixel FromYuv(const YuvPicture& picture, int x, int y) {
    const double luma = 1.164 * (picture.luma[y * picture.lumaStride + x] - 16);
    const std::uint8_t* pair = picture.chroma + (y / 2) * picture.chromaStride + (x / 2) * 2;
    const double u = pair[0] - 128, v = pair[1] - 128;
    const auto clamped = [](double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); };
    return {clamped(luma + 1.596 * v), clamped(luma - 0.392 * u - 0.813 * v), clamped(luma + 2.017 * u)};
}

class FrameReadbackTest : public FrameRendererTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

// Sizes whose rows are not whole texels, whose height or width is odd, whose chroma has an odd row count.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameReadbackTest,
                         ::testing::Values(std::pair{200, 200}, std::pair{203, 117}, std::pair{66, 34},
                                           std::pair{90, 62}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_P(FrameReadbackTest, RecordedFramesComeBackInOrderAsTheScreenInYuv) {
    const int width = GetParam().first, height = GetParam().second;
    engine.screen().width = width;
    engine.screen().height = height;
    // Blocks on even rows and columns of the picture (counted from its top), so every chroma sample has one
    // colour under it.
    Widget({0, 0}, {float(width), float(height)}, {0.2f, 0.6f, 0.9f, 1});
    Widget({2, float(height) - 24}, {40, 20}, {1, 0, 0, 1});
    Widget({float(width & ~1) - 24, float(height) - 24}, {24, 16}, {0.1f, 0.9f, 0.2f, 1});

    std::vector<double> stamps;
    const auto keep = [&](const Render::ReadPicture* read) {
        if (!read) return false;
        stamps.push_back(read->stamp);
        EXPECT_EQ(read->picture.width, width & ~1);
        EXPECT_EQ(read->picture.height, height & ~1);
        const Render::Image screen = renderer->Read(); // the same picture every frame
        int checked = 0, wrong = 0;
        for (int y = 0; y < read->picture.height; ++y)
            for (int x = 0; x < read->picture.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * screen.width + x) * 4;
                if (!Near(FromYuv(read->picture, x, y),
                          {screen.rgba[at], screen.rgba[at + 1], screen.rgba[at + 2]}))
                    ++wrong;
                ++checked;
            }
        EXPECT_EQ(wrong, 0) << "of " << checked << " pixels";
        return true;
    };
    for (int frame = 0; frame < 5; ++frame) keep(renderer->DrawAndRead(frame * 0.25));
    while (keep(renderer->DrainPictures())) {
    }
    EXPECT_EQ(stamps, (std::vector<double>{0, 0.25, 0.5, 0.75, 1.0}));
}

TEST_F(FrameRendererTest, TheCameraFrameFillsTheScreenUprightInItsColoursAndIsUploadedOncePerFrame) {
    engine.screen().width = 64;
    engine.screen().height = 48;
    struct Case {
        const char* layout;
        Render::PixelRows::Layout rows;
        int channels;
        Pixel top, bottom; // of the picture as a camera leaves it, top row first
    };
    for (const Case& c : {Case{"blue-first", Render::PixelRows::Layout::Bgr, 3, kRed, {0, 0, 255}},
                          Case{"grey", Render::PixelRows::Layout::Grey, 1, {200, 200, 200}, {40, 40, 40}}}) {
        SCOPED_TRACE(c.layout);
        // 64 x 48 with two pixels of padding a row: the top half one colour, the bottom the other.
        const int stride = (64 + 2) * c.channels;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * 48, 0);
        const auto paint = [&](Pixel top, Pixel bottom) {
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const Pixel p = y < 24 ? top : bottom;
                    std::uint8_t* at =
                        &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                                static_cast<std::size_t>(x * c.channels)];
                    if (c.channels == 3)
                        at[0] = std::uint8_t(p.b), at[1] = std::uint8_t(p.g), at[2] = std::uint8_t(p.r);
                    else
                        at[0] = std::uint8_t(p.r);
                }
        };
        paint(c.top, c.bottom);
        Render::CameraFrame camera{{64, 48, stride, c.rows, pixels.data()}, 1};
        Render::RenderSettings settings;
        settings.cameraFrame = [&camera] { return &camera; };
        Render::FrameRenderer cameraRenderer(engine, *context, settings, {});

        Render::Image frame = cameraRenderer.Render();
        EXPECT_TRUE(Near(At(frame, 32, 40), c.top)) << At(frame, 32, 40).r << "," << At(frame, 32, 40).g;
        EXPECT_TRUE(Near(At(frame, 32, 8), c.bottom)) << At(frame, 32, 8).r << "," << At(frame, 32, 8).g;
        // The same frame number is the same picture: drawn again, it is not read anew.
        paint(c.bottom, c.top);
        frame = cameraRenderer.Render();
        EXPECT_TRUE(Near(At(frame, 32, 40), c.top));
        ++camera.serial;
        frame = cameraRenderer.Render();
        EXPECT_TRUE(Near(At(frame, 32, 40), c.bottom));
        EXPECT_TRUE(Near(At(frame, 32, 8), c.top));
    }
}

TEST_F(FrameRendererTest, ACameraRunsOutlinesAreSolidWhileTrackingDashedWhileLimitedAndLabelled) {
    // A grey camera frame as large as the screen, so its pixels are the screen's.
    const std::vector<std::uint8_t> pixels(200 * 200, 90);
    const Render::CameraFrame grey{{200, 200, 200, Render::PixelRows::Layout::Grey, pixels.data()}, 1};
    std::vector<Render::PageOutline> outlines{
        {"tracked", AR::TrackingState::Tracking, {Vector2{20, 60}, {90, 60}, {90, 110}, {20, 110}}},
        {"followed", AR::TrackingState::Limited, {Vector2{110, 140}, {190, 140}, {190, 190}, {110, 190}}},
    };
    Render::RenderSettings settings;
    settings.cameraFrame = [&grey] { return &grey; };
    settings.outlines = [&outlines]() -> const std::vector<Render::PageOutline>& { return outlines; };
    renderer.reset();
    renderer = std::make_unique<Render::FrameRenderer>(engine, *context, std::move(settings),
                                                       Render::ShaderLibrary{});
    const Render::Image frame = renderer->Render();
    // Frame pixels count rows down, as the outlines' corners do.
    const auto pixel = [&](int x, int row) { return At(frame, x, frame.height - 1 - row); };
    const auto green = [](Pixel p) { return p.g > 180 && p.r < 120 && p.b < 140; };
    const auto amber = [](Pixel p) { return p.r > 200 && p.g > 120 && p.b < 80; };
    int solid = 0, dashes = 0, gaps = 0;
    for (int x = 25; x <= 85; ++x) solid += green(pixel(x, 60));
    for (int x = 115; x <= 185; ++x) (amber(pixel(x, 140)) ? dashes : gaps) += 1;
    EXPECT_EQ(solid, 61);
    EXPECT_GT(dashes, 20);
    EXPECT_GT(gaps, 15);
    EXPECT_TRUE(Near(pixel(55, 85), {90, 90, 90})); // inside an outline, the camera's frame as it was
    // Each label stands above its outline's top-left corner: the tracked one in green on a dark band.
    int lettering = 0;
    for (int row = 40; row < 60; ++row)
        for (int x = 20; x < 90; ++x) lettering += green(pixel(x, row));
    EXPECT_GT(lettering, 10);
}

} // namespace
