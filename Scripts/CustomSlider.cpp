/*
 * Turns pointer movement and page commands into one fractional position, pageIndex, and places the
 * pages and dots from it. ApplyPointer writes the position and a direction; once the pointer is
 * up, applySprings or applyMagnit eases the position, and updateLayout records what it laid out in
 * _pageIndex so that Update can tell when it has moved. Show and hide only set a fade target,
 * which applyShowEffect approaches frame by frame. A fade that ends at 0, or a spring that carries
 * the pager onto an exit page, ends in CloseSequence, whose deactivation resets the state through
 * OnDisable.
 */
#include "Scripts/CustomSlider.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "Scripts/Experimental/RemoteConfig.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EditorEnvironment.h"
#include "platform/input/LegacyInput.h"
#include "platform/input/Mouse.h"
#include "platform/input/TouchService.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiFields.h"

namespace Zelvane::Calendar {

using Platform::Clamp01;
using Platform::Vector2;
using Direction = CustomSlider::OVERSWIPE_DIRECTION;

namespace {

// Seconds. At exactly this frame time getLerpFPSDelta returns 0 and the authored forces apply
// unchanged.
constexpr float kFixedDeltaTime = 0.016f;
// Frames longer than this many fixed steps are counted as this many: the
// correction has long converged, and a float count this large would stop
// going down by 1.
constexpr float kMostFixedSteps = 1 << 20;

// "true" or "false" in any letter case, white space around it ignored.
std::optional<bool> ParseBoolean(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    // The second search cannot fail, because the first has already found a character that is not
    // white space.
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    const auto equalsIgnoringCase = [text](std::string_view word) {
        // The form of std::equal with both ends also compares lengths, so "tru" and "trues" do not
        // match. Only the text is lowered, so the word passed in must be in lower case.
        return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

} // namespace

// ---- Interpolation and rounding ----

float CustomSlider::getLerpFPSDelta(float power, float fixedDeltaTime, float deltaTime) {
    // Adds up the steps of the fixed frames that fit in this one, then takes off the first, which
    // the caller applies itself. Power 0.9 over 0.032 s is two steps, 0.9 and 0.1 * 0.9 = 0.09, so
    // the result is 0.09. Each step is reckoned from the step before it, not from the sum, so a
    // long frame can total more than 1 and callers must clamp.
    float d = std::min(deltaTime / fixedDeltaTime, kMostFixedSteps);
    float sum = 0;
    float a = 0;
    while (d > 0) {
        const float b = (1 - a) * power;
        // The last, partial step counts by its fraction: over 1.5 fixed steps at power 0.9 the
        // second adds 0.045 instead of 0.09.
        a = d < 1 ? d * b : b;
        d -= 1;
        sum += a;
    }
    // A frame shorter than the fixed step sums to less than power; the floor of 0 means such
    // frames get no correction, not a negative one.
    return std::max(sum - power, 0.0f);
}

float CustomSlider::RoundToEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;
    if (fraction > 0.5f) return below + 1;
    if (fraction < 0.5f) return below;
    // On a tie the even neighbour wins: 0.5 gives 0, 1.5 and 2.5 both give 2. Since floor goes
    // downwards, this holds below zero too: -0.5 has below -1, which is odd, and gives 0.
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

float CustomSlider::ClampedForceFactor(float power) const {
    // The outer clamp keeps the factor within 0 to 1, so an easing step can reach its target but
    // not pass it.
    return Clamp01(Clamp01(power) + getLerpFPSDelta(power, kFixedDeltaTime, engine().time().deltaTime));
}

float CustomSlider::RawForceFactor(float power) const {
    return Clamp01(power + getLerpFPSDelta(power, kFixedDeltaTime, engine().time().deltaTime));
}

// ---- The frame ----

void CustomSlider::Update() {
    // Comparing the amplifier as well lets a change of alphaAmplifier reach the screen while the
    // fade is at rest.
    if (showEffectValue != showEffectValueTarget || _alphaAmplifier != alphaAmplifier) applyShowEffect();

    if (ignoreInput) {
        // Locking input ends a drag in progress, so the spring or magnet takes over in this same
        // frame.
        inputWasDetected = false;
    } else {
        UpdateInput();
        if (inputWasDetected) {
            if (pageIndex != _pageIndex) updateLayout();
            // While the pointer holds the pager, neither spring nor magnet may pull against it.
            return;
        }
    }

    if (useMagnit)
        applyMagnit();
    else
        applySprings();

    if (pageIndex != _pageIndex) updateLayout();
}

void CustomSlider::UpdateInput() {
    Platform::Engine& engine = this->engine();
    const bool inEditor = engine.GetService<Platform::EditorEnvironment>().isEditor();
    if (inEditor) {
        const Platform::Mouse& mouse = engine.GetService<Platform::Mouse>();
        ApplyPointer(mouse.leftButtonPressed(), mouse.position(), true);
        return;
    }
    const std::span<const Platform::Touch> touches =
        engine.GetService<Platform::TouchService>().activeTouches();
    // Exactly one touch counts as a press. A second finger ends the drag, and going back to one
    // starts a new drag from where that finger then is.
    const bool pressed = touches.size() == 1;
    ApplyPointer(pressed, pressed ? touches[0].screenPosition : Vector2{}, false);
}

// Reads the same press and position as UpdateInput from the older input interface, under the same
// one-touch rule.
void CustomSlider::UpdateInputLegacy() {
    Platform::Engine& engine = this->engine();
    const Platform::LegacyInput& input = engine.GetService<Platform::LegacyInput>();
    if (engine.GetService<Platform::EditorEnvironment>().isEditor()) {
        ApplyPointer(input.GetMouseButton(0), input.mousePosition(), true);
        return;
    }
    const bool pressed = input.touchCount() == 1;
    ApplyPointer(pressed, pressed ? input.GetTouch(0).screenPosition : Vector2{}, false);
}

void CustomSlider::ApplyPointer(bool pressed, Vector2 position, bool inEditor) {
    if (!pressed) {
        inputWasDetected = false;
    } else {
        if (!inputWasDetected) {
            // Tested on each pressed frame until a drag begins, so a pointer that went down
            // outside and slides in starts the drag where it enters. Without a hitTestObject no
            // drag can begin.
            if (!hitTestObject || !hitTestObject->ContainsScreenPoint(position)) return;
            inputWasDetectedPosition = position;
            previewPosition = position;
            previewRightSpeed = 0;
            inputWasDetectedPage = pageIndex;
        }
        inputWasDetected = true;
        // In the editor any drag cancels a pending page command. With touch only a fast frame
        // does, further down, so after a slow drag the magnet carries on.
        if (inEditor) useMagnit = false;

        const auto screenWidth = static_cast<float>(engine().screen().width);
        const float dx = inputWasDetectedPosition.x - position.x;
        // Measured from the start of the drag, so rounding errors do not add up over frames. One
        // screen width is one page: from page 1, moving 500 pixels left on a 1000 pixel screen
        // gives 1.5.
        pageIndex = inputWasDetectedPage + dx / screenWidth;

        // The frame time does not enter: 20 pixels in one frame on a 1000 pixel screen count as
        // 1.2 pages per second.
        float speed = (position.x - previewPosition.x) * 60 / screenWidth;
        // A speed-up in the same direction is taken at once; a slowdown or reversal is blended in.
        // With current speed 1, sample 0.5 and factor 0.9 the result is 0.55. The factor comes
        // from showSpeed, so tuning the fade also changes how flicks feel.
        const bool faster = std::fabs(speed) > std::fabs(previewRightSpeed) && speed * previewRightSpeed > 0;
        if (!faster) speed = currentRightSpeed + (speed - currentRightSpeed) * RawForceFactor(showSpeed);
        currentRightSpeed = speed;
        previewRightSpeed = speed;
        if (std::fabs(speed) > wantSpeedThreshold) {
            // The side comes from the whole drag, not from the last movement: a pointer now left
            // of its start asks for higher pages even if it is moving back.
            direction = dx < 0 ? Direction::WANTS_LEFT : Direction::WANTS_RIGHT;
            if (!inEditor) useMagnit = false;
        } else {
            direction = Direction::WANTS_HOLD;
        }
        previewPosition = position;
    }

    const auto n = static_cast<float>(PageCount());
    // Past the last page the fade follows the position: with 3 pages, 2.25 gives 0.75. It has to
    // be set again each frame, because the next fade step draws it and then moves it back towards
    // the target.
    if (useExitPage && pageIndex > n - 1) showEffectValue = Clamp01(n - pageIndex);
    if (useStartExitPage && pageIndex < 0) showEffectValue = 1 - std::min(std::fabs(pageIndex), 1.0f);
}

void CustomSlider::applySprings() {
    float target;
    switch (direction) {
    case Direction::WANTS_LEFT:
        // The target is worked out afresh each frame. From 1.1 with 0.49, a flick right rounds
        // 1.59 to 2, and on arrival 2.49 still rounds to 2. An overSwipeValue above 0.5 would keep
        // finding a further page.
        target = RoundToEven(pageIndex - overSwipeValue);
        break;
    case Direction::WANTS_RIGHT:
        target = RoundToEven(pageIndex + overSwipeValue);
        break;
    default:
        target = RoundToEven(pageIndex);
    }
    const int n = PageCount();
    const auto minIndex = static_cast<float>(useStartExitPage ? -1 : 0);
    // Index n is the exit page and -1 the one before the first. The floor of 0 keeps the upper
    // bound from falling below the lower one when there are no pages, which std::clamp does not
    // allow.
    const auto maxIndex = static_cast<float>(useExitPage ? n : std::max(n - 1, 0));
    target = std::clamp(target, minIndex, maxIndex);

    pageIndex = pageIndex + (target - pageIndex) * ClampedForceFactor(springForce);
    // Easing alone only approaches the page; landing on it exactly makes pageIndex equal
    // _pageIndex after the next layout, which stops the layouts.
    if (std::fabs(std::fabs(pageIndex) - std::fabs(target)) < 0.001f) {
        pageIndex = target;
        direction = Direction::WANTS_UNDEFINED;
    }

    // Drives the fade from the position while the spring moves towards the exit page. At n the
    // value is 0, which closes the pager and resets pageIndex, so the test after this one sees the
    // reset position.
    if (useExitPage && pageIndex > static_cast<float>(std::max(n - 1, 0)))
        applyShowEffect(Clamp01(static_cast<float>(n) - pageIndex));
    if (useStartExitPage && pageIndex < 0) applyShowEffect(1 - std::min(std::fabs(pageIndex), 1.0f));
}

void CustomSlider::applyMagnit() {
    const int n = PageCount();
    // The locks bound only the magnet's target; drags and springs do not consult them. The maximum
    // is applied second, so it wins if the two cross.
    if (lockPageMinIndex >= 0 && lockPageMinIndex <= n && magnitPage < static_cast<float>(lockPageMinIndex))
        magnitPage = static_cast<float>(lockPageMinIndex);
    if (lockPageMaxIndex >= 0 && lockPageMaxIndex <= n && magnitPage > static_cast<float>(lockPageMaxIndex))
        magnitPage = static_cast<float>(lockPageMaxIndex);

    pageIndex = pageIndex + (magnitPage - pageIndex) * ClampedForceFactor(magnitForce);
    // The magnet lets go without snapping; from the next frame applySprings covers the rest, for
    // example from 1.995 to 2.
    if (std::fabs(std::fabs(pageIndex) - std::fabs(magnitPage)) < 0.01f) useMagnit = false;
}

void CustomSlider::updateLayout() {
    // Recorded before OnUpdate runs, so a listener that moves pageIndex leaves a difference that a
    // later Update lays out.
    _pageIndex = pageIndex;

    if (!dots.empty()) {
        const int last = static_cast<int>(dots.size()) - 1;
        // The clamp keeps the first or last dot lit while the position is on an exit page.
        const int lit = std::clamp(static_cast<int>(RoundToEven(pageIndex)), 0, last);
        if (dots[static_cast<std::size_t>(lit)]) dots[static_cast<std::size_t>(lit)]->setIsOn(true);
        for (int i = 0; i <= last; ++i)
            if (dots[static_cast<std::size_t>(i)]) dots[static_cast<std::size_t>(i)]->setIsOn(i == lit);
    }

    if (!widthPageObject) widthPageObject = gameObject().GetComponent<Platform::UI::RectTransform>();
    const float pitch = widthPageObject ? widthPageObject->width() : 0;

    // The two pages that can be in view: at 1.3 the bounds round to 1 and 2, at 1.0 both round to
    // 1 and the neighbours are switched off.
    const int lo = static_cast<int>(RoundToEven(pageIndex - 0.49f));
    const int hi = static_cast<int>(RoundToEven(pageIndex + 0.49f));
    for (int i = 0; i < PageCount(); ++i) {
        Platform::UI::RectTransform* page = pages[static_cast<std::size_t>(i)].get();
        if (!page) continue;
        // With a pitch of 1000 and position 1.3, page 2 stands at x = 700. Without any rectangle
        // to measure, the pitch is 0 and all pages share one place.
        page->setAnchoredPosition3D({pitch * static_cast<float>(i) - pitch * pageIndex, 0, 0});
        Platform::SceneObject& object = page->gameObject();
        if (i == lo || i == hi) {
            if (!object.activeSelf()) object.SetActive(true);
        } else if (object.activeSelf()) {
            object.SetActive(false);
        }
    }

    OnUpdate.Invoke();
}

// ---- Lifecycle ----

void CustomSlider::OnEnable() {
    engine().GetService<Platform::TouchService>().EnableTracking();
    // Activating the object is therefore enough to show the pager.
    Show();
}

void CustomSlider::Start() {
    // Without showOnStartup the configuration is not asked for either, and the links page stays.
    if (!showOnStartup) return;
    if (_remoteConfig) {
        if (const std::optional<std::string> text = ReadLinksPageProperty()) {
            const std::optional<bool> wanted = ParseBoolean(*text);
            if (!wanted)
                throw Platform::FormatException("\"enable_links_page\" is neither true nor false: \"" +
                                                *text + "\"");
            if (!*wanted) RemoveLinksPage();
        }
    }
    Show();
}

std::optional<std::string> CustomSlider::ReadLinksPageProperty() {
    // Blocks until the reply has come or the component's time-out has passed.
    const auto configuration = _remoteConfig->GetConfig();
    if (!configuration) return std::nullopt;
    // A configuration without the key counts as "true", so the page is removed only on an explicit
    // "false".
    return configuration->GetOrDefault("enable_links_page", "true");
}

void CustomSlider::RemoveLinksPage() {
    // An unset links page matches no page: empty entries stay where they are.
    if (!_linksPage) return;
    std::vector<RectRef> kept;
    kept.reserve(pages.size());
    bool removed = false;
    for (const RectRef& page : pages) {
        // Only the first match is dropped; the others keep their order and close the gap, so page
        // numbers after it go down by one.
        if (!removed && page == _linksPage) {
            removed = true;
            continue;
        }
        kept.push_back(page);
    }
    pages = std::move(kept);
    // One dot a page shown: the dots are alike, so the last one goes and the rest keep their row.
    if (removed && dots.size() > pages.size()) {
        if (dots.back()) dots.back()->gameObject().SetActive(false);
        dots.pop_back();
    }
}

void CustomSlider::OnDisable() {
    // Leaves the pager hidden on its start page for the next activation. The wantsShow and
    // wantsHide flags are not touched here; CloseSequence clears them.
    showEffectValue = 0;
    currentRightSpeed = 0;
    direction = Direction::WANTS_UNDEFINED;
    pageIndex = static_cast<float>(onEnablePageIndex);
    _pageIndex = pageIndex;
    updateLayout();
}

// ---- Show and hide ----

void CustomSlider::Show() {
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<Platform::UI::GroupFader>();
    if (!gameObject().activeSelf()) {
        // Activation runs OnEnable, which shows the now active pager.
        gameObject().SetActive(true);
        return;
    }
    // Every call on an active pager lifts the page locks, even one that returns just below, so a
    // lock has to be set after Show.
    lockPageMinIndex = lockPageMaxIndex = -10;
    useRealtimeInShowing = useRealtimeShow;
    // Repeating Show during a show does nothing. Once the show has ended both flags are clear, and
    // another call starts over from the start page.
    if (wantsShow && !wantsHide) return;

    wantsHide = false;
    wantsShow = true;
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<Platform::UI::GroupFader>();
    pageIndex = static_cast<float>(onEnablePageIndex);
    updateLayout();

    showEffectValueTarget = 1;
    OnStartShow.Invoke();
    applyShowEffect();
}

void CustomSlider::hide() {
    // Only sets the target and the flags; the fade and the closing happen in later frames of
    // Update, or at once through completeShowOrHide.
    if (wantsHide && !wantsShow) return;
    wantsHide = true;
    wantsShow = false;
    useRealtimeInShowing = useRealtimeHide;
    showEffectValueTarget = 0;
    OnStartHide.Invoke();
}

void CustomSlider::EnsureCanvasGroup() {
    // ShowFadeValue uses canvasGroup without a test, so this has to run before it.
    if (!canvasGroup) canvasGroup = &gameObject().AddComponent<Platform::UI::GroupFader>();
}

void CustomSlider::ShowFadeValue(float value) {
    canvasGroup->alpha = value * alphaAmplifier;
    // The other groups fade against the pager: value 0.5 with amplifier 1 gives both sides 0.5,
    // and the scale is then 1.05 on its way from 1.1 to 1.
    const float others = 1 - canvasGroup->alpha;
    for (const auto& group : otherGroups)
        if (group) group->alpha = others;
    if (useShowScaling) {
        const float scale = 1.1f - 0.1f * value;
        transform().setLocalScale({scale, scale, scale});
    }
}

void CustomSlider::applyShowEffect() {
    // Marks the amplifier as drawn; otherwise Update would run this step every frame.
    _alphaAmplifier = alphaAmplifier;
    EnsureCanvasGroup();
    // The display trails the value by one frame: it shows the value before this step.
    ShowFadeValue(Clamp01(showEffectValue));

    const float power = Clamp01(showSpeed);
    // Without the real-time option each frame covers the same fraction, however long it took.
    const float correction =
        useRealtimeInShowing ? getLerpFPSDelta(power, kFixedDeltaTime, engine().time().deltaTime) : 0;
    showEffectValue =
        showEffectValue + (showEffectValueTarget - showEffectValue) * Clamp01(power + correction);
    // The comparison is strict, so with a showThreshold of 0 this step does not get past here, and
    // neither the end of a show nor the closing follows.
    if (!(std::fabs(std::fabs(showEffectValue) - std::fabs(showEffectValueTarget)) < showThreshold)) return;

    showEffectValue = showEffectValueTarget;
    // Draws the final value now: value and target are equal from here on, so Update makes no
    // further step that could show it.
    ShowFadeValue(RoundToEven(Clamp01(showEffectValue)));

    if (showEffectValueTarget != 0) {
        // Resting on the last page of a pager with an exit page, the show stays under way.
        const int n = PageCount();
        // Both flags stay as they are and OnEndShow is not invoked, so another Show returns early.
        if (useExitPage && n >= 2 && static_cast<int>(std::trunc(pageIndex)) == n - 1) return;
        wantsHide = false;
        wantsShow = false;
        OnEndShow.Invoke();
    } else if (gameObject().activeSelf()) {
        CloseSequence();
    }
}

// Draws a given value at once, without easing and without changing showEffectValue, and closes the
// pager when the value is near 0.
void CustomSlider::applyShowEffect(float value) {
    _alphaAmplifier = alphaAmplifier;
    EnsureCanvasGroup();
    ShowFadeValue(Clamp01(value));
    if (!(std::fabs(value) < showThreshold)) return;
    ShowFadeValue(RoundToEven(Clamp01(value)));
    if (gameObject().activeSelf()) CloseSequence();
}

void CustomSlider::completeShowOrHide() {
    if (wantsHide) {
        showEffectValue = 0;
        applyShowEffect(0.0f);
        wantsHide = false;
        wantsShow = false;
        // With a positive showThreshold the call above has already closed the pager and this test
        // is false; with 0 the closing happens here.
        if (gameObject().activeSelf()) CloseSequence();
    } else if (wantsShow) {
        wantsHide = false;
        wantsShow = false;
        showEffectValue = 1;
        // Ends at full display without invoking OnEndShow, since the value now equals the target
        // and the fade step has nothing left to do.
        applyShowEffect(1.0f);
    }
}

void CustomSlider::CloseSequence() {
    // Deactivation runs OnDisable at once, which puts the position back.
    gameObject().SetActive(false);
    // Cleared before the listeners run, because Show returns early while wantsShow is set and a
    // listener may want to open the pager again.
    wantsHide = false;
    wantsShow = false;
    OnEndHide.Invoke();
    if (mainSlider) engine().GetService<Platform::SettingsStore>().SetInt("not_first_launch", 1);
    if (nextSlider) nextSlider->Show();
}

// ---- Page commands ----

void CustomSlider::gotoPage(int i) {
    // The number is not checked against the pages here; applyMagnit bounds it only by the locks.
    magnitPage = static_cast<float>(i);
    useMagnit = true;
}

void CustomSlider::gotoPageImmediately(int i) {
    // Leaves useMagnit as it is: a magnet still on pulls on from the new position.
    pageIndex = static_cast<float>(i);
    updateLayout();
}

void CustomSlider::gotoNextPage() {
    const auto last = static_cast<float>(std::max(PageCount() - 1, 0));
    // From 1.3 this gives 2, from 1.6 it gives 3. The clamp stops at the last real page, so the
    // command cannot lead onto the exit page.
    magnitPage = std::clamp(RoundToEven(pageIndex + 1), 0.0f, last);
    useMagnit = true;
}

void CustomSlider::gotoPreviewPage() {
    const auto last = static_cast<float>(std::max(PageCount() - 1, 0));
    magnitPage = std::clamp(RoundToEven(pageIndex - 1), 0.0f, last);
    useMagnit = true;
}

void CustomSlider::previewPageOrExit() {
    // At 0.5 and below the position rounds to page 0 and the application quits; at 0.6 it rounds
    // to 1 and the pager goes back to page 0.
    if (RoundToEven(pageIndex) < 1)
        applicationQuit();
    else
        gotoPreviewPage();
}

void CustomSlider::applicationQuit() { engine().Quit(); }

void CustomSlider::lockMinPage(int i) { lockPageMinIndex = i; }
void CustomSlider::lockMaxPage(int i) { lockPageMaxIndex = i; }

void CustomSlider::lockPage(int i) {
    // Equal bounds send the magnet to page i whatever was commanded. Locking does not switch the
    // magnet on, so a resting pager stays where it is.
    lockPageMinIndex = i;
    lockPageMaxIndex = i;
}

void CustomSlider::unlockAllPages() {
    lockPageMinIndex = -10;
    lockPageMaxIndex = -10;
}

void CustomSlider::setLockInput(bool value) { ignoreInput = value; }
void CustomSlider::setNextSlider(CustomSlider* slider) { nextSlider = slider; }
void CustomSlider::discardNextSlider() { nextSlider = nullptr; }

void CustomSlider::showNextSlider() {
    if (nextSlider) nextSlider->Show();
}

// Takes effect at the next show or deactivation; the current position does not move.
void CustomSlider::setOnEnablePageIndex(int value) { onEnablePageIndex = value; }

Platform::ComponentType CustomSlider::Describe() {
    using Platform::FieldRange;
    // The texts are the names by which authored scenes refer to the fields and operations, so
    // renaming one breaks scenes that use it. Running state such as pageIndex, direction and
    // wantsShow is left out.
    return Platform::ComponentTable<CustomSlider>("CustomSlider",
                                                  "the swipe pager: pages, dots, springs, fades")
        .Add("_remoteConfig", &CustomSlider::_remoteConfig)
        .Add("_linksPage", &CustomSlider::_linksPage)
        .Add("showThreshold", &CustomSlider::showThreshold, FieldRange::AtLeast(0))
        .Add("nextSlider", &CustomSlider::nextSlider)
        .Add("ignoreInput", &CustomSlider::ignoreInput)
        .Add("showOnStartup", &CustomSlider::showOnStartup)
        .Add("canvasGroup", &CustomSlider::canvasGroup)
        .Add("alphaAmplifier", &CustomSlider::alphaAmplifier)
        .Add("widthPageObject", &CustomSlider::widthPageObject)
        .Add("hitTestObject", &CustomSlider::hitTestObject)
        .Add("pages", &CustomSlider::pages)
        .Add("dots", &CustomSlider::dots)
        .Add("mainSlider", &CustomSlider::mainSlider)
        .Add("wantSpeedThreshold", &CustomSlider::wantSpeedThreshold, FieldRange::AtLeast(0))
        .Add("useExitPage", &CustomSlider::useExitPage)
        .Add("useStartExitPage", &CustomSlider::useStartExitPage)
        .Add("springForce", &CustomSlider::springForce)
        .Add("overSwipeValue", &CustomSlider::overSwipeValue)
        .Add("magnitForce", &CustomSlider::magnitForce)
        .Add("useMagnit", &CustomSlider::useMagnit)
        .Add("magnitPage", &CustomSlider::magnitPage)
        .Add("onEnablePageIndex", &CustomSlider::onEnablePageIndex)
        .Add("useRealtimeInShowing", &CustomSlider::useRealtimeInShowing)
        .Add("useRealtimeShow", &CustomSlider::useRealtimeShow)
        .Add("useRealtimeHide", &CustomSlider::useRealtimeHide)
        .Add("showSpeed", &CustomSlider::showSpeed)
        .Add("useShowScaling", &CustomSlider::useShowScaling)
        .Add("otherGroups", &CustomSlider::otherGroups)
        .Add("lockPageMinIndex", &CustomSlider::lockPageMinIndex)
        .Add("lockPageMaxIndex", &CustomSlider::lockPageMaxIndex)
        .Add("OnUpdate", &CustomSlider::OnUpdate)
        .Add("OnStartShow", &CustomSlider::OnStartShow)
        .Add("OnStartHide", &CustomSlider::OnStartHide)
        .Add("OnEndShow", &CustomSlider::OnEndShow)
        .Add("OnEndHide", &CustomSlider::OnEndHide)
        .Operation("Show", &CustomSlider::Show)
        .Operation("hide", &CustomSlider::hide)
        .Operation("completeShowOrHide", &CustomSlider::completeShowOrHide)
        .Operation("gotoNextPage", &CustomSlider::gotoNextPage)
        .Operation("gotoPreviewPage", &CustomSlider::gotoPreviewPage)
        .Operation("previewPageOrExit", &CustomSlider::previewPageOrExit)
        .Operation<int>("gotoPage", "PAGE", &CustomSlider::gotoPage);
}

} // namespace Zelvane::Calendar
