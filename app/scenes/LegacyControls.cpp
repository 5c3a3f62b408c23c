// The legacy scene's operations that controls wired in the editor call, and
// the editor's own activation switch of any object.
#include "Scripts/LanguageManager.h"
#include "Scripts/MenuManager.h"
#include "Scripts/TextController.h"
#include "app/scenario/ControlOperations.h"
#include "app/scenario/ScenarioArgs.h"

namespace Zelvane::App {

using Calendar::MenuManager;

namespace {

// Accepts a word only if std::stoi consumes all of it. Words that are not numbers and values
// outside the range of int make stoi throw; the empty handler lets these cases fall through to the
// same Fail as trailing characters. There is no return after Fail, so the function relies on it
// not returning.
int ReadInteger(ScenarioArgs& args, const char* what) {
    const std::string text = args.Word(what);
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // For "12abc" stoi gives 12 but uses only 2 of 5 characters, so the word is refused. "-3"
        // is used up completely and is accepted.
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    args.Fail(std::string(what) + " must be a whole number, not '" + text + "'");
}

// Wraps a MenuManager method taking one int as a control operation, so given &MenuManager::Open
// the argument 2 ends in Open(2). The number is parsed first, but the component is looked up only
// when the action runs, because the object is not known earlier. The action uses the lookup
// without a null test; the last lambda is the condition that must hold for the object beforehand.
ControlOperation MenuWithNumber(void (MenuManager::*operation)(int)) {
    return {
        "N",
        [operation](ScenarioArgs& args) {
            const int value = ReadInteger(args, "N");
            return std::function<void(Platform::SceneObject&)>(
                [operation, value](Platform::SceneObject& object) {
                    (object.GetComponent<MenuManager>()->*operation)(value);
                });
        },
        [](const Platform::SceneObject& object) { return object.GetComponent<MenuManager>() != nullptr; }};
}

} // namespace

void RegisterLegacyControls(ControlOperations& operations) {
    // This operation needs no particular component, so its object test accepts everything. Only
    // the exact lower-case words pass: "True" is an error.
    operations.Register("GameObject.SetActive",
                        {"true|false",
                         [](ScenarioArgs& args) {
                             const std::string text = args.Word("true or false");
                             if (text != "true" && text != "false")
                                 args.Fail("expected true or false, not '" + text + "'");
                             const bool active = text == "true";
                             return std::function<void(Platform::SceneObject&)>(
                                 [active](Platform::SceneObject& object) { object.SetActive(active); });
                         },
                         [](const Platform::SceneObject&) { return true; }});
    operations.Register("LanguageManager.ChangeLang",
                        {"KEY",
                         [](ScenarioArgs& args) {
                             // The key is not checked here. The buttons built in LegacyScene.cpp
                             // pass "ru" and "eng".
                             const std::string key = args.Word("KEY");
                             return std::function<void(Platform::SceneObject&)>(
                                 [key](Platform::SceneObject& object) {
                                     object.GetComponent<Calendar::LanguageManager>()->ChangeLang(key);
                                 });
                         },
                         [](const Platform::SceneObject& object) {
                             return object.GetComponent<Calendar::LanguageManager>() != nullptr;
                         }});
    operations.Register("MenuManager.Open", MenuWithNumber(&MenuManager::Open));
    operations.Register("MenuManager.Close", MenuWithNumber(&MenuManager::Close));
    operations.Register("MenuManager.Scaner_manager", MenuWithNumber(&MenuManager::Scaner_manager));
    operations.Register("MenuManager.Tracking_manager", MenuWithNumber(&MenuManager::Tracking_manager));
    operations.Register("MenuManager.OpenBottom", MenuWithNumber(&MenuManager::OpenBottom));
    // RegisterPlain suits methods without arguments: the lambda receives the component itself, so
    // no parser or lookup is written here.
    operations.RegisterPlain<MenuManager>("MenuManager.CloseBottom",
                                          [](MenuManager& menu) { menu.CloseBottom(); });
    operations.RegisterPlain<MenuManager>("MenuManager.Instagram",
                                          [](MenuManager& menu) { menu.Instagram(); });
    // Written out because MenuWithNumber is tied to MenuManager. Each poem object carries its own
    // TextController, so the object chosen decides which poem's controller receives N.
    operations.Register("TextController.Stihi",
                        {"N",
                         [](ScenarioArgs& args) {
                             const int value = ReadInteger(args, "N");
                             return std::function<void(Platform::SceneObject&)>(
                                 [value](Platform::SceneObject& object) {
                                     object.GetComponent<Calendar::TextController>()->Stihi(value);
                                 });
                         },
                         [](const Platform::SceneObject& object) {
                             return object.GetComponent<Calendar::TextController>() != nullptr;
                         }});
}

} // namespace Zelvane::App
