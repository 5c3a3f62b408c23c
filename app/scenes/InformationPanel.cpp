/*
 * Builds the bottom panel's widgets first and then the objects that drive them, joined by plain
 * pointers. Button taps go to the tweener, which holds the moving rectangles and tab images, while
 * the presenter holds the labels and images that show content from the pack. The UI controller is
 * wired last because it links the recognition object to both. The top-level objects start inactive
 * and are returned in roots, so the caller can finish its own wiring before activating them. The
 * pack's calendar and the recognition object are kept by address and must outlive the panel.
 */
#include "app/scenes/InformationPanel.h"

#include "Scripts/AR/UIController.h"
#include "Scripts/DeviceOrientationTrigger.h"
#include "Scripts/LinkHandler.h"
#include "Scripts/SocialButton.h"
#include "app/scenes/UiBuilder.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectMask.h"

namespace Zelvane::App {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Tweening::Ease;

namespace {
// Authored values of the panel.
constexpr float kClosedHeight = 560;
// Both heights are passed to the tweener. The closed one also sizes the panel when it is built, so
// the two must agree for the first movement to start from the right place.
constexpr float kOpenHeight = 1400;
// These four colours paint the tabs at build time and are also given to the tweener. Using the
// same constants keeps the starting look equal to the tweener's own active and inactive states.
constexpr Color kActiveFill{0.16f, 0.45f, 0.85f, 1};
constexpr Color kInactiveFill{0.9f, 0.9f, 0.92f, 1};
constexpr Color kActiveIcon{1, 1, 1, 1};
constexpr Color kInactiveIcon{0.35f, 0.35f, 0.4f, 1};
constexpr Color kPanelColor{1, 1, 1, 0.96f};
constexpr float kMargin = 40;

Platform::SpriteRef IconSprite(const char* name) {
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, "", 64, 64});
}
} // namespace

InformationPanel BuildInformationPanel(Platform::Scene& scene, const ContentPack& pack,
                                       Calendar::AR::TrackedImageContent& recognition) {
    UiBuilder ui(scene);
    // Read once. The offsets computed from it below do not follow a later change of screen size.
    const float width = static_cast<float>(scene.engine().screen().width);

    auto& canvas = ui.Rect(nullptr, "Canvas", Stretch(), false);
    SceneObject* c = &canvas.gameObject();
    // The fader sits on the canvas, above every widget built here, so the panel can be faded as
    // one group.
    auto& fader = c->AddComponent<Platform::UI::GroupFader>();
    auto& mainPanel = ui.Image(
        c, "Bottom Panel", BottomStretch(kClosedHeight, Calendar::UITweener::kHiddenPositionY), kPanelColor);
    SceneObject* panel = &mainPanel.gameObject();

    // The anchor is the panel's top centre and the pivot is the button's own centre, so half of
    // its height of 80 stands above the panel's edge.
    auto& mainButton =
        ui.Button(panel, "Main Button", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {160, 80}});
    auto& arrow = ui.Image(&mainButton.gameObject(), "Arrow", At({0, 0}, {48, 48}), kInactiveIcon);
    // The arrow lets taps through to the button it lies on.
    arrow.raycastTarget = false;

    // The anchors give each tab half of the panel's width, whatever that width is. Both start 60
    // below the top and are 96 high, so they end at 156, above the titles that start at 170.
    auto& artistTab = ui.Button(panel, "Artist Tab", {{0, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {0, 96}});
    auto& artistFill = ui.Image(&artistTab.gameObject(), "Fill", Stretch(), kActiveFill);
    auto& artistIcon = ui.Image(&artistTab.gameObject(), "Icon", At({0, 0}, {64, 64}), kActiveIcon);
    auto& pictureTab = ui.Button(panel, "Picture Tab", {{0.5f, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {0, 96}});
    auto& pictureFill = ui.Image(&pictureTab.gameObject(), "Fill", Stretch(), kInactiveFill);
    auto& pictureIcon = ui.Image(&pictureTab.gameObject(), "Icon", At({0, 0}, {64, 64}), kInactiveIcon);
    for (Platform::UI::Image* image : {&artistFill, &artistIcon, &pictureFill, &pictureIcon})
        image->raycastTarget = false;

    // Titles keep the same margin as the descriptions below them.
    const RectLayout titleLayout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-2 * kMargin, 140}};
    auto& artistTitle = ui.Rect(panel, "Artist Title", titleLayout);
    auto& artistName = ui.Label(&artistTitle.gameObject(), "Artist Name", TopStretch(70, 0), 48);
    auto& artistCity = ui.Label(&artistTitle.gameObject(), "Artist City", TopStretch(60, 75), 34);
    auto& pictureTitle = ui.Rect(panel, "Picture Title", titleLayout);
    // Parks the picture title three screen widths to the right, 3240 on a screen 1080 wide, and
    // keeps its height. The picture page gets the same offset, so the artist's pair is in view
    // first, matching the tab painted as active.
    pictureTitle.setAnchoredPosition({3 * width, pictureTitle.anchoredPosition().y});
    auto& pictureName = ui.Label(&pictureTitle.gameObject(), "Picture Name", TopStretch(70, 0), 48);
    auto& picturePlace = ui.Label(&pictureTitle.gameObject(), "Picture Place", TopStretch(60, 75), 34);

    // The page fills the panel except for the top 340. With the panel at 1400 it is 1400 - 340 =
    // 1060 high, and moving its centre down by 170 puts its bottom on the panel's bottom edge.
    auto& artistPage = ui.Rect(panel, "Artist Page", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -170}, {0, -340}});
    // A page runs on below the panel while it is only half up: what lies below stays hidden.
    artistPage.gameObject().AddComponent<Platform::UI::RectMask>();
    auto& photoFrame =
        ui.Rect(&artistPage.gameObject(), "Photo Frame", {{0, 1}, {0, 1}, {0, 1}, {40, 0}, {260, 260}});
    auto& photo = ui.Image(&photoFrame.gameObject(), "Photo", Stretch({8, 8}));
    // Starts at 330, which is 30 past the photo frame (40 + 260). The width is the page's less
    // 370, which leaves a right margin of 40.
    auto& artistDescription = ui.Label(&artistPage.gameObject(), "Artist Description",
                                       {{0, 0}, {1, 1}, {0, 1}, {330, 0}, {-370, 0}}, 32);
    artistDescription.gameObject().AddComponent<LinkHandler>();
    // The label itself must take taps, or its link handler would get none.
    artistDescription.raycastTarget = true;
    auto& instagram = ui.Button(&artistPage.gameObject(), "Instagram Button",
                                {{0, 1}, {0, 1}, {0, 1}, {40, -290}, {260, 72}}, kActiveFill);
    auto& instagramLabel = ui.Label(&instagram.gameObject(), "Label", Stretch(), 32);
    instagramLabel.setColor(kActiveIcon);
    instagramLabel.alignment = {Platform::UI::HorizontalAlignment::Center,
                                Platform::UI::VerticalAlignment::Middle};
    instagramLabel.setText("Instagram");
    auto& socialButton = instagram.gameObject().AddComponent<Calendar::SocialButton>();
    // The callback outlives this function, so it captures a Ref and tests it before use instead of
    // holding the local reference.
    instagram.onClick.AddAuthoredCallback([button = Platform::Ref(socialButton)] {
        if (button) button->UpenUrl();
    });

    auto& picturePage =
        ui.Rect(panel, "Picture Page", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {3 * width, -170}, {0, -340}});
    picturePage.gameObject().AddComponent<Platform::UI::RectMask>();
    auto& pictureDescription =
        ui.Label(&picturePage.gameObject(), "Picture Description", Stretch({kMargin, 0}), 32);
    pictureDescription.gameObject().AddComponent<LinkHandler>();
    pictureDescription.raycastTarget = true;

    SceneObject& orientationObject = scene.CreateObject("Orientation", nullptr, false);
    auto& orientation = orientationObject.AddComponent<Calendar::DeviceOrientationTrigger>();

    SceneObject& panelObject = scene.CreateObject("Information Panel", nullptr, false);
    auto& tweener = panelObject.AddComponent<Calendar::UITweener>();
    tweener.orientationTrigger = &orientation;
    // ui.Image and ui.Button do not return the rectangle, so it is fetched from their object. The
    // pages and titles come from ui.Rect and can be passed by address.
    tweener.mainPanel = mainPanel.gameObject().GetComponent<Platform::UI::RectTransform>();
    tweener.artistInfoPanel = &artistPage;
    tweener.pictureInfoPanel = &picturePage;
    tweener.artistTitlePanel = &artistTitle;
    tweener.pictureTitlePanel = &pictureTitle;
    tweener.mainButtonTransform = mainButton.gameObject().GetComponent<Platform::UI::RectTransform>();
    tweener.mainButtonIconTransform = arrow.gameObject().GetComponent<Platform::UI::RectTransform>();
    // Equal to the y the button was laid out with, so it starts in its down position.
    tweener.mainButtonDownPositionY = 0;
    tweener.mainButtonUpPositionY = 24;
    tweener.mainButtonDownEase = Ease::OutQuad;
    tweener.mainButtoUpEase = Ease::OutBack;
    tweener.iconRotationTweenDuration = 0.25f;
    tweener.artistButtonFill = &artistFill;
    tweener.pictureButtonFill = &pictureFill;
    tweener.artistButtonIcon = &artistIcon;
    tweener.pictureButtonIcon = &pictureIcon;
    tweener.buttonTweenDuration = 0.2f;
    tweener.activeButtonFillColor = kActiveFill;
    tweener.inactiveButtonFillColor = kInactiveFill;
    tweener.activeButtonIconColor = kActiveIcon;
    tweener.inactiveButtonIconColor = kInactiveIcon;
    tweener.buttonTweenEaseType = Ease::Linear;
    tweener.instagramButton = instagram.gameObject().GetComponent<Platform::UI::Image>();
    tweener.openStateHeight = kOpenHeight;
    tweener.closedStateHeight = kClosedHeight;
    tweener.duration = 0.35f;
    tweener.easeType = Ease::OutCubic;
    tweener.infoPanelTweenDuration = 0.3f;
    tweener.infoPanelEaseType = Ease::InOutSine;
    tweener.bottomPanelMoveDuration = 0.5f;
    tweener.bottomPanelEaseType = Ease::OutCubic;

    mainButton.onClick.AddAuthoredCallback([ref = Platform::Ref(tweener)] {
        if (ref) ref->TurnPanelState(0);
    });
    artistTab.onClick.AddAuthoredCallback([ref = Platform::Ref(tweener)] {
        if (ref) ref->ShowArtistInfo();
    });
    pictureTab.onClick.AddAuthoredCallback([ref = Platform::Ref(tweener)] {
        if (ref) ref->ShowPictureInfo();
    });

    auto& presenter = panelObject.AddComponent<Calendar::ContentManager>();
    presenter.data = &pack.calendar;
    presenter.gui = &tweener;
    presenter.artistPhoto = &photo;
    presenter.artistName = &artistName;
    presenter.artistCity = &artistCity;
    presenter.artistDescription = &artistDescription;
    // The same component that the Instagram button's callback calls, so the presenter and the tap
    // work on one object.
    presenter.socialButton = &socialButton;
    presenter.maleSprite = IconSprite("male-icon");
    presenter.femaleSprite = IconSprite("female-icon");
    presenter.pictureName = &pictureName;
    presenter.picturePlace = &picturePlace;
    presenter.pictureDescription = &pictureDescription;

    SceneObject& glueObject = scene.CreateObject("UI Controller", nullptr, false);
    auto& glue = glueObject.AddComponent<Calendar::AR::UIController>();
    glue.content = &recognition;
    glue.ui = &tweener;
    glue.context = &presenter;

    // Only the four objects without a parent are listed; the widgets are all below the canvas.
    return {&tweener, &presenter, &fader, {c, &orientationObject, &panelObject, &glueObject}};
}

} // namespace Zelvane::App
