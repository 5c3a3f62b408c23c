/*
 * Builds the first-launch pager from the pack's onboarding pages, in one pass that creates the
 * objects and wires them together. The slider is the hub: pages and dots are added to it, while
 * the start button, the parallax and the swipe hint each hold a pointer to it. The two top-level
 * objects are created inactive and handed to the caller through roots, so nothing here activates
 * them.
 */
#include "app/scenes/Onboarding.h"

#include "Scripts/CustomSlider.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "Scripts/LinkHandler.h"
#include "Scripts/Pagemanager.h"
#include "Scripts/Paralax.h"
#include "Scripts/SliderWatcher.h"
#include "app/launch/FirstLaunchOnly.h"
#include "app/scenes/UiBuilder.h"
#include "platform/ui/RoundedImage.h"
#include "platform/ui/Toggle.h"

namespace Zelvane::App {

using Platform::SceneObject;

namespace {
constexpr Platform::Color kAccent{0.16f, 0.45f, 0.85f, 1};
// At a tenth of the width plus 40, an overhang of 240 covers the slide of a background up to 2000
// units wide.
constexpr float kParallaxOverhang = 240;
} // namespace

void BuildOnboarding(Platform::Scene& scene, const ContentPack& pack, Platform::UI::GroupFader* arView,
                     std::vector<SceneObject*>& roots) {
    // Leaves before anything is created, so an empty pack adds no configuration object and no
    // canvas, and roots stays as it was.
    if (pack.onboarding.empty()) return;
    UiBuilder ui(scene);

    SceneObject& configObject = scene.CreateObject("Remote Config", nullptr, false);
    auto& remoteConfig = configObject.AddComponent<Experimental::RemoteConfig>();

    auto& canvas = ui.Rect(nullptr, "Onboarding Canvas", Stretch(), false);
    canvas.gameObject().AddComponent<FirstLaunchOnly>();
    auto& pagerRect = ui.Rect(&canvas.gameObject(), "Onboarding", Stretch());
    SceneObject* pagerObject = &pagerRect.gameObject();
    pagerObject->AddComponent<Platform::UI::GroupFader>();

    // The parallax slides the backgrounds by up to a tenth of their width and 40 more, so they
    // overhang the screen on both sides and never show its edge.
    const Platform::Vector2 overhang{-kParallaxOverhang, 0};
    auto& background = ui.Image(pagerObject, "Background", Stretch(overhang), {0.96f, 0.94f, 0.9f, 1});
    auto& background2 = ui.Image(pagerObject, "Background 2", Stretch(overhang), {0.9f, 0.92f, 0.96f, 0.5f});
    // Keeps the backgrounds out of hit testing, so they do not take touches meant for the pager.
    background.raycastTarget = background2.raycastTarget = false;

    auto& slider = pagerObject->AddComponent<Calendar::CustomSlider>();
    slider.showOnStartup = true;
    slider.mainSlider = true;
    slider._remoteConfig = &remoteConfig;
    slider.hitTestObject = &pagerRect;
    slider.useExitPage = true;
    // arView may be null; the slider then has no other group to fade.
    if (arView) slider.otherGroups.emplace_back(arView);

    for (const OnboardingPage& page : pack.onboarding) {
        auto& pageRect = ui.Rect(pagerObject, "Page " + page.name, Stretch());
        auto& title = ui.Label(&pageRect.gameObject(), "Title", TopStretch(120, 300), 64);
        title.alignment = {Platform::UI::HorizontalAlignment::Center,
                           Platform::UI::VerticalAlignment::Middle};
        title.setText(page.title);
        auto& text = ui.Label(&pageRect.gameObject(), "Text", TopStretch(400, 460), 40);
        text.alignment.horizontal = Platform::UI::HorizontalAlignment::Center;
        text.setText(page.text);
        // The text must take part in hit testing for taps to reach the LinkHandler added next.
        text.raycastTarget = true;
        text.gameObject().AddComponent<LinkHandler>();
        slider.pages.emplace_back(&pageRect);
        // There is one links page: if several pages have the flag, the last one in the pack wins.
        if (page.links) slider._linksPage = &pageRect;
    }

    SceneObject* dots = &ui.Rect(pagerObject, "Dots", BottomStretch(40, 260)).gameObject();
    for (std::size_t i = 0; i < pack.onboarding.size(); ++i) {
        // Centres the row of dots on x = 0 with 50 units between centres. Three pages give -50, 0
        // and 50; two give -25 and 25. The size is converted to float before the subtraction, so
        // the halving keeps its fraction.
        const float x = (static_cast<float>(i) - (static_cast<float>(pack.onboarding.size()) - 1) / 2) * 50;
        auto& dot = ui.Rect(dots, "Dot " + std::to_string(i + 1), At({x, 0}, {30, 30})).gameObject();
        auto& dotImage = dot.AddComponent<Platform::UI::RoundedImage>();
        dotImage.setColor(kAccent);
        // Half of the 30-unit side, which turns the square into a circle.
        dotImage.cornerRadius = 15;
        // Added in the same order as the pages, so the dot and the page at one index belong
        // together.
        slider.dots.emplace_back(&dot.AddComponent<Platform::UI::Toggle>());
    }

    auto& startButton = ui.Button(pagerObject, "Start Button", BottomStretch(120, 100), kAccent);
    auto& startLabel = ui.Label(&startButton.gameObject(), "Label", Stretch(), 44);
    startLabel.setColor({1, 1, 1, 1});
    startLabel.alignment = {Platform::UI::HorizontalAlignment::Center,
                            Platform::UI::VerticalAlignment::Middle};
    auto& pages = startButton.gameObject().AddComponent<Calendar::Pagemanager>();
    pages.cstSLD = &slider;
    // The callback holds a Ref and tests it, so a click after the Pagemanager is gone does
    // nothing.
    startButton.onClick.AddAuthoredCallback([ref = Platform::Ref(pages)] {
        if (ref) ref->GoNextPage();
    });

    auto& parallax = pagerObject->AddComponent<Calendar::Paralax>();
    parallax.mainSlider = &slider;
    parallax.paralaxImage = background.gameObject().GetComponent<Platform::UI::RectTransform>();
    parallax.paralaxImage2 = background2.gameObject().GetComponent<Platform::UI::RectTransform>();

    auto& hint = ui.Label(pagerObject, "Swipe Hint", BottomStretch(60, 400), 32);
    hint.setText("Листайте влево →");
    hint.gameObject().AddComponent<Platform::UI::GroupFader>();
    auto& watcher = hint.gameObject().AddComponent<Calendar::SliderWatcher>();
    watcher.slider = &slider;
    // The range is centred on page index 0 and ends half a page to either side, short of the
    // second page at index 1. Both centre values are 0, so the middle of the range is a single
    // point.
    watcher.minPageIndex = -0.5f;
    watcher.centerPageIndex = 0;
    watcher.centerPageIndex2 = 0;
    watcher.maxPageIndex = 0.5f;

    // The configuration goes first because the main scene activates roots in list order, and the
    // slider under the canvas points to it.
    roots.push_back(&configObject);
    roots.push_back(&canvas.gameObject());
}

} // namespace Zelvane::App
