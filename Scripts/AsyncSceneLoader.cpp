/*
 * Start launches a task that waits, begins the background load and then polls it until it is done.
 * The complete flag is the only link to the outside: it may be set at any time, even before the
 * load begins, because the loop reads it afresh on each pass.
 */
#include "Scripts/AsyncSceneLoader.h"

#include <charconv>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoadOperation.h"
#include "platform/tasks/TaskRunner.h"

namespace Zelvane::Calendar {

namespace {

// The shortest decimal text that reads back as the same float ("0", "0.9").
std::string DecimalText(float value) {
    // The shortest form of any float fits well within 32 characters, so the conversion's error
    // code is not tested.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

void AsyncSceneLoader::Start() { Platform::StartTask(*this, LoadScene()); }

Platform::ResumableTask AsyncSceneLoader::LoadScene() {
    co_yield Platform::WaitForSeconds{kStartDelay};

    const auto operation = engine().LoadSceneAsync(mainSceneIndex);
    // Set before the task yields again, so the new scene cannot take over until the loop allows
    // it.
    operation->allowSceneActivation = false;
    engine().log().Info("Pro :" + DecimalText(operation->progress()), this);

    while (!operation->isDone()) {
        // The bar runs from 0 to 100: a load held at 0.9 shows 90.
        if (progressBar) progressBar->setCurrentValue(operation->progress() * 100);
        if (operation->progress() >= kHoldProgress && complete) operation->allowSceneActivation = true;
        co_yield nullptr;
    }
}

Platform::ComponentType AsyncSceneLoader::Describe() {
    return Platform::ComponentTable<AsyncSceneLoader>("AsyncSceneLoader",
                                                      "loads the next scene behind a progress widget")
        .Add("mainSceneIndex", &AsyncSceneLoader::mainSceneIndex, Platform::FieldRange::AtLeast(0))
        .Add("progressBar", &AsyncSceneLoader::progressBar)
        .Operation("SetComplete", &AsyncSceneLoader::SetComplete);
}

} // namespace Zelvane::Calendar
