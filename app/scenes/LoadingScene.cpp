/*
 * Assembles the start-up scene in code, creating each part before the component that points to it.
 * The scene has three roots, all created inactive and switched on only after the wiring is
 * finished. At run time the loader holds the progress component to report to, while the logo
 * tween, on completing, calls SetComplete on the loader. The two therefore meet only through the
 * callback added near the end.
 */
#include "app/scenes/LoadingScene.h"

#include "Scripts/AsyncSceneLoader.h"
#include "Scripts/ProgressBar/RadialProgress.h"
#include "Scripts/Scenecontroller.h"
#include "Scripts/TweenFill.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/UiBuilder.h"
#include "platform/ui/RoundedImage.h"

namespace Zelvane::App {

namespace {

// The result is a circle only under a square parent. Progress is 400 by 400, so an inset of {20,
// 20} leaves a disc 360 across.
Platform::UI::RoundedImage& Disc(UiBuilder& ui, Platform::SceneObject* parent, const std::string& name,
                                 Platform::Vector2 inset, Platform::Color colour) {
    auto& disc =
        ui.Rect(parent, name, Stretch(inset)).gameObject().AddComponent<Platform::UI::RoundedImage>();
    disc.setColor(colour);
    disc.cornerRadius = 1e6f; // as round as the square allows: a circle
    return disc;
}

} // namespace

void BuildLoadingScene(Platform::Scene& scene) {
    UiBuilder ui(scene);
    Platform::SceneObject& controller = scene.CreateObject("Scene Controller", nullptr, false);
    controller.AddComponent<Calendar::Scenecontroller>();

    // Only the root is inactive. The children below are created active, yet stay dormant until the
    // canvas is switched on, by which time their fields are set.
    auto& canvas = ui.Rect(nullptr, "Canvas", Stretch(), false);
    Platform::SceneObject* screen = &ui.Rect(&canvas.gameObject(), "Loading Screen", Stretch()).gameObject();

    auto& progressRect = ui.Rect(screen, "Progress", At({0, -200}, {400, 400}));
    Platform::SceneObject* progressObject = &progressRect.gameObject();
    // A dark disc, a lighter one inside it, and the ring that fills clockwise over them.
    auto& background = Disc(ui, progressObject, "Background", {}, {0.1f, 0.1f, 0.15f, 1});
    auto& circle = Disc(ui, progressObject, "Circle", {20, 20}, {0.25f, 0.25f, 0.3f, 1});
    // It has the same inset as the circle and is created after it, so it lies along the circle's
    // rim.
    auto& ring = Disc(ui, progressObject, "Ring", {20, 20}, {0.16f, 0.45f, 0.85f, 1});
    ring.borderWidth = 26;
    ring.fillMethod = Platform::UI::FillMethod::Radial360;
    // The ring starts empty, so no progress shows before some is reported.
    ring.setFillAmount(0);
    auto& percent = ui.Label(progressObject, "Percent", At({0, 0}, {300, 80}), 60);
    percent.setColor({1, 1, 1, 1});
    percent.alignment = {Platform::UI::HorizontalAlignment::Center, Platform::UI::VerticalAlignment::Middle};
    auto& loadingText = ui.Label(progressObject, "Loading Text", At({0, -260}, {600, 60}), 36);
    loadingText.setColor({0.85f, 0.87f, 0.92f, 1});
    // Copied from the percent label, so it has to come after that alignment is set.
    loadingText.alignment = percent.alignment;
    loadingText.setText("Загрузка календаря…");
    auto& progress = progressObject->AddComponent<Calendar::RadialProgress>();
    progress.fillImage = &ring;
    progress.displayText = &percent;
    progress.background = &background;
    progress.circle = &circle;
    progress.loadingText = &loadingText;
    progress.textTweenDuration = 0.25f;
    progress.textEaseType = Platform::Tweening::Ease::OutQuad;
    progress.lerpTime = 0.1f;

    Platform::SceneObject* logoObject = &ui.Rect(screen, "Logo", At({0, 400}, {500, 300})).gameObject();
    // The anchors take the upper half of the logo, and the size then trims 16 from its height.
    // With a 300-high logo each half is 150 - 16 = 134 high and centred, which leaves a 16 gap
    // between the two.
    auto& logoTop = ui.Image(logoObject, "Logo Top", {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {}, {0, -16}},
                             {0.96f, 0.62f, 0.26f, 1});
    auto& logoBottom = ui.Image(logoObject, "Logo Bottom", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {}, {0, -16}},
                                {0.2f, 0.62f, 0.66f, 1});
    logoTop.setFillAmount(0);
    logoBottom.setFillAmount(0);
    auto& logo = logoObject->AddComponent<Calendar::TweenFill>();
    logo.logoImage = &logoTop;
    logo.logoImage2 = &logoBottom;
    logo.easeType = Platform::Tweening::Ease::InOutSine;

    Platform::SceneObject& loaderObject = scene.CreateObject("Loader", nullptr, false);
    auto& loader = loaderObject.AddComponent<Calendar::AsyncSceneLoader>();
    loader.mainSceneIndex = kMainSceneBuildIndex;
    loader.progressBar = &progress;
    // The logo finishing its fill is what ends the loading screen.
    logo.OnCompleteEvent.AddAuthoredCallback([ref = Platform::Ref(loader)] {
        if (ref) ref->SetComplete();
    });

    // The loader goes last, when the progress bar it points to is already active.
    controller.SetActive(true);
    canvas.gameObject().SetActive(true);
    loaderObject.SetActive(true);
}

} // namespace Zelvane::App
