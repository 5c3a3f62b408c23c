#pragma once
// The loading screen's loader: after a second it loads the main scene in the
// background with activation held back, shows the progress, and lets the main
// scene take over once the load holds at 0.9 and SetComplete has been called.

#include "Scripts/ProgressBar/RadialProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace Zelvane::Calendar {

class AsyncSceneLoader : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    static constexpr float kStartDelay = 1; // seconds of scaled time
    static constexpr float kHoldProgress = 0.9f;

    int mainSceneIndex = 1;
    Platform::Ref<RadialProgress> progressBar;
    bool complete = false; // while false the loaded scene is held back

    // The loading screen may end: the entry point for whatever finishes it.
    void SetComplete() { complete = true; }

protected:
    void Start() override;

private:
    Platform::ResumableTask LoadScene();
};

} // namespace Zelvane::Calendar
