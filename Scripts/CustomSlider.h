#pragma once
// A horizontal swipe pager: an ordered list of page rectangles and a fractional
// page position, dragged by one pointer, sprung to whole pages or pulled to a
// commanded page by a magnet, faded in and out through its group fader, and
// closed through a virtual exit page after the last page (or before the first).
//
// Every frame, in this order: the fade step (while the fade value or the alpha
// amplifier has not reached its target), the pointer input (unless input is
// locked), then, unless a drag is in progress, the magnet or the spring, and a
// layout whenever the position moved. The frame step makes no allocation of its own.
//
// Every rounding of a position to a page is to nearest, ties to even.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/HookList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace Experimental {
class RemoteConfig;
}

namespace Zelvane::Calendar {

class CustomSlider : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    using RectRef = Platform::Ref<Platform::UI::RectTransform>;

    enum class OVERSWIPE_DIRECTION : std::int32_t {
        WANTS_UNDEFINED = 0, // no request; set when a spring settles and when the pager is disabled
        WANTS_HOLD = 1,      // the last frame of the drag was slow: settle on the nearest page
        WANTS_RIGHT = 2,     // flick towards higher page numbers
        WANTS_LEFT = 3,      // flick towards lower page numbers
    };

    // Editor-set, read once at start-up: whether the links page is wanted.
    // (Underscored as authored; the scene wires them like every other field.)
    Platform::Ref<Experimental::RemoteConfig> _remoteConfig;
    RectRef _linksPage;
    float showThreshold = 0.01f;
    Platform::Ref<CustomSlider> nextSlider;
    bool ignoreInput = false;
    bool showOnStartup = false;
    Platform::Ref<Platform::UI::GroupFader> canvasGroup;
    float alphaAmplifier = 1;
    RectRef widthPageObject; // its width is the page pitch; the pager's own rectangle when unset
    RectRef hitTestObject;   // a drag may begin only inside it
    std::vector<RectRef> pages;
    std::vector<Platform::Ref<Platform::UI::Toggle>> dots;
    float pageIndex = 0; // page i is exactly in view at i
    bool mainSlider = true;
    bool inputWasDetected = false;
    float wantSpeedThreshold = 1.0f; // pages per second
    float currentRightSpeed = 0;     // pages per second, positive when the pointer moves right
    OVERSWIPE_DIRECTION direction = OVERSWIPE_DIRECTION::WANTS_UNDEFINED;
    float inputWasDetectedPage = 0;
    Platform::Vector2 inputWasDetectedPosition;
    Platform::Vector2 previewPosition;
    float previewRightSpeed = 0;
    bool useExitPage = true;
    bool useStartExitPage = false;
    float springForce = 0.9f;
    float overSwipeValue = 0.49f;
    float magnitForce = 0.9f;
    bool useMagnit = false;
    float magnitPage = 0;
    int onEnablePageIndex = 0;
    bool useRealtimeInShowing = true;
    bool useRealtimeShow = true;
    bool useRealtimeHide = true;
    bool wantsHide = false;
    bool wantsShow = false;
    float showSpeed = 0.9f;
    bool useShowScaling = true;
    float showEffectValue = 0; // 0 hidden to 1 shown
    float showEffectValueTarget = 0;
    std::vector<Platform::Ref<Platform::UI::GroupFader>> otherGroups;
    int lockPageMinIndex = -10; // outside 0..n: no bound
    int lockPageMaxIndex = -10;
    Platform::UI::HookList<> OnUpdate;
    Platform::UI::HookList<> OnStartShow;
    Platform::UI::HookList<> OnStartHide;
    Platform::UI::HookList<> OnEndShow;
    Platform::UI::HookList<> OnEndHide;

    // Input and motion, one frame each.
    void UpdateInput();
    void UpdateInputLegacy();
    void applySprings();
    void applyMagnit();
    void updateLayout();

    // The extra fraction that a per-frame interpolation of `power` needs so that
    // a frame of `deltaTime` seconds moves as far as frames of `fixedDeltaTime`
    // would. The engine keeps no global clock, so the frame time is passed in.
    static float getLerpFPSDelta(float power, float fixedDeltaTime, float deltaTime);
    // Round to nearest, ties to even.
    static float RoundToEven(float value);

    // Show and hide.
    void Show();
    void hide();
    void completeShowOrHide();
    void applyShowEffect();
    void applyShowEffect(float value);

    // Page commands.
    void gotoPage(int i);
    void gotoPageImmediately(int i);
    void gotoNextPage();
    void gotoPreviewPage();
    void previewPageOrExit();
    void applicationQuit();
    void lockMinPage(int i);
    void lockMaxPage(int i);
    void lockPage(int i);
    void unlockAllPages();
    void setLockInput(bool value);
    void setNextSlider(CustomSlider* slider);
    void discardNextSlider();
    void showNextSlider();
    void setOnEnablePageIndex(int value);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Steps 2 to 9 of a frame of input, from a pointer read by either interface.
    void ApplyPointer(bool pressed, Platform::Vector2 position, bool inEditor);
    // F(p) of the spring and the magnet (p clamped) and of the pointer speed (p raw).
    float ClampedForceFactor(float power) const;
    float RawForceFactor(float power) const;
    // The pager's alpha, its scale and the other groups' alphas for a fade value.
    void ShowFadeValue(float value);
    void EnsureCanvasGroup();
    void CloseSequence();
    // The text of "enable_links_page", or nothing when no configuration came.
    std::optional<std::string> ReadLinksPageProperty();
    void RemoveLinksPage();
    int PageCount() const { return static_cast<int>(pages.size()); }

    float _alphaAmplifier = 1;
    float _pageIndex = 0;
};

} // namespace Zelvane::Calendar
