// The information panel's operations that controls wired in the editor call.
#include "Scripts/AsyncSceneLoader.h"
#include "Scripts/AudioManager.h"
#include "Scripts/CustomSlider.h"
#include "Scripts/Paralax.h"
#include "Scripts/Remastering/ContentManager.h"
#include "Scripts/Scenecontroller.h"
#include "Scripts/SocialButton.h"
#include "Scripts/UITweener.h"
#include "app/scenario/ControlOperations.h"
#include "app/scenario/ScenarioArgs.h"

namespace Zelvane::App {

using Calendar::ContentManager;
using Calendar::UITweener;

namespace {

// Describes an operation that takes one whole number, in three parts: the argument's name, a
// parser, and a test for whether an object carries a T. The parser reads the number once and
// returns an action with the value bound in, so running the action again does not read the
// arguments again.
template <class T> ControlOperation WithInteger(const char* what, std::function<void(T&, int)> call) {
    // The lambda below captures the name as a bare pointer, so it must outlive the operation. The
    // string literals passed in this file do.
    return {std::string(what),
            [call, what](ScenarioArgs& args) {
                const std::string text = args.Word(what);
                int value = 0;
                try {
                    std::size_t used = 0;
                    // On its own, stoi accepts leading digits and ignores the rest: "3x" gives 3
                    // with one character used. Comparing that count with the length of 2 rejects
                    // it.
                    value = std::stoi(text, &used);
                    // Thrown only to reach the handler just below, so trailing characters give the
                    // same message as text with no digits or a number too large for int.
                    if (used != text.size()) throw std::invalid_argument(text);
                } catch (const std::exception&) {
                    args.Fail(std::string(what) + " must be a whole number, not '" + text + "'");
                }
                // The action dereferences the component without a null test. It relies on the
                // object having passed the check that follows, which looks for the same T.
                return std::function<void(Platform::SceneObject&)>(
                    [call, value](Platform::SceneObject& object) { call(*object.GetComponent<T>(), value); });
            },
            [](const Platform::SceneObject& object) { return object.GetComponent<T>() != nullptr; }};
}

} // namespace

// Fills the table that maps a "Class.Method" string to a call on a component. Methods without
// arguments go through RegisterPlain, and those taking a number through WithInteger. The strings
// are not tied to the methods by the compiler, so renaming a method leaves its string as it was,
// and changing a string changes what callers must write.
void RegisterPanelControls(ControlOperations& operations) {
    // The text "2" becomes TurnPanelState(2). No range is applied here, so the method receives any
    // int that parses.
    operations.Register(
        "UITweener.TurnPanelState",
        WithInteger<UITweener>("TRIGGER", [](UITweener& ui, int trigger) { ui.TurnPanelState(trigger); }));
    operations.RegisterPlain<UITweener>("UITweener.ShowArtistInfo",
                                        [](UITweener& ui) { ui.ShowArtistInfo(); });
    operations.RegisterPlain<UITweener>("UITweener.ShowPictureInfo",
                                        [](UITweener& ui) { ui.ShowPictureInfo(); });
    operations.RegisterPlain<ContentManager>("ContentManager.HideCurrentTarget",
                                             [](ContentManager& panel) { panel.HideCurrentTarget(); });
    operations.RegisterPlain<ContentManager>("ContentManager.ShowPicturePanel",
                                             [](ContentManager& panel) { panel.ShowPicturePanel(); });
    operations.RegisterPlain<ContentManager>("ContentManager.NextTarget",
                                             [](ContentManager& panel) { panel.NextTarget(); });
    operations.RegisterPlain<ContentManager>("ContentManager.PreviousTarget",
                                             [](ContentManager& panel) { panel.PreviousTarget(); });
    // As with the trigger, the ID is checked only for being a whole number, not for belonging to a
    // known target.
    operations.Register(
        "ContentManager.SetTargetInfo",
        WithInteger<ContentManager>("ID", [](ContentManager& panel, int id) { panel.SetTargetInfo(id); }));
    using Calendar::CustomSlider;
    operations.RegisterPlain<CustomSlider>("CustomSlider.Show", [](CustomSlider& pager) { pager.Show(); });
    // The strings follow the methods' own spelling, including the lower-case first letter.
    operations.RegisterPlain<CustomSlider>("CustomSlider.hide", [](CustomSlider& pager) { pager.hide(); });
    operations.RegisterPlain<CustomSlider>("CustomSlider.completeShowOrHide",
                                           [](CustomSlider& pager) { pager.completeShowOrHide(); });
    operations.RegisterPlain<CustomSlider>("CustomSlider.gotoNextPage",
                                           [](CustomSlider& pager) { pager.gotoNextPage(); });
    operations.RegisterPlain<CustomSlider>("CustomSlider.gotoPreviewPage",
                                           [](CustomSlider& pager) { pager.gotoPreviewPage(); });
    operations.RegisterPlain<CustomSlider>("CustomSlider.previewPageOrExit",
                                           [](CustomSlider& pager) { pager.previewPageOrExit(); });
    // The page number reaches the pager as written, with no offset added.
    operations.Register(
        "CustomSlider.gotoPage",
        WithInteger<CustomSlider>("PAGE", [](CustomSlider& pager, int page) { pager.gotoPage(page); }));
    operations.RegisterPlain<Calendar::Paralax>(
        "Paralax.CloseOnBoarding", [](Calendar::Paralax& paralax) { paralax.CloseOnBoarding(); });
    // This is the same call the logo makes when its fill completes, so it can be made here without
    // waiting for that event.
    operations.RegisterPlain<Calendar::AsyncSceneLoader>(
        "AsyncSceneLoader.SetComplete", [](Calendar::AsyncSceneLoader& loader) { loader.SetComplete(); });
    operations.RegisterPlain<Calendar::Scenecontroller>(
        "Scenecontroller.Quit", [](Calendar::Scenecontroller& controller) { controller.Quit(); });
    // Tracks count from 1, matching the on-screen buttons, which pass i + 1; the number is
    // forwarded unchanged.
    operations.Register("AudioManager.StartTrack_audio",
                        WithInteger<AudioManager>(
                            "TRACK", [](AudioManager& sound, int track) { sound.StartTrack_audio(track); }));
    operations.RegisterPlain<AudioManager>("AudioManager.StopTrack_audio",
                                           [](AudioManager& sound) { sound.StopTrack_audio(); });
    operations.RegisterPlain<Calendar::SocialButton>(
        "SocialButton.UpenUrl", [](Calendar::SocialButton& button) { button.UpenUrl(); });
}

} // namespace Zelvane::App
