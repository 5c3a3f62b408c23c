// The whole frame, as Engine.h writes it down, with every pass the engine's own
// services add. Each pass is set up in an order opposite to the frame's, so the
// test fails if a pass runs where it was registered rather than where it belongs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../tasks/ManualOperation.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/ar/TrackingBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tasks/AsyncTask.h"
#include "platform/tasks/TaskRunner.h"
#include "platform/tween/Tweens.h"

using namespace Zelvane;
using namespace Zelvane::Platform;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

class JournalingBackend : public AR::TrackingBackend {
public:
    explicit JournalingBackend(Journal& journal) : _journal(journal) {}
    std::vector<AR::TrackingObservation> Poll() override {
        _journal.push_back("tracking");
        return {};
    }

private:
    Journal& _journal;
};

// Its memory going is the last thing a frame does.
class Doomed : public Component {
public:
    explicit Doomed(Journal& journal) : _journal(journal) {}
    ~Doomed() override { _journal.push_back("released"); }

private:
    Journal& _journal;
};

class Probe : public Component {
public:
    Probe(Journal& journal, Testing::ManualOperation& operation, Doomed& doomed)
        : _journal(journal), _operation(operation), _doomed(doomed) {}

protected:
    void Awake() override {
        Note("Awake");
        // The continuation and tween services are made here, before the task runner.
        _waiting = AwaitOperation();
        Tweening::To<float>(
            engine(), [] { return 0.0f; }, [this](float) { Note("tween"); }, 1.0f, 1.0f)
            ->Play();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        engine().GetService<TaskRunner>().Start(*this, EachFrame());
        Invoke([this] { Note("delayed call"); }, 0);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override {
        Note("LateUpdate");
        if (_doomed) scene().Destroy(_doomed->gameObject());
    }

private:
    void Note(const char* what) { _journal.push_back(what); }

    AsyncTask<> AwaitOperation() {
        co_await _operation;
        Note("continuation");
    }
    ResumableTask EachFrame() {
        for (;;) {
            co_yield nullptr;
            Note("task");
        }
    }

    Journal& _journal;
    Testing::ManualOperation& _operation;
    Ref<Doomed> _doomed; // its memory goes at the first frame's end
    std::optional<AsyncTask<>> _waiting;
};

TEST(FrameOrderTest, EveryPassRunsWhereTheEngineDocumentsItWhateverWasMadeFirst) {
    Journal journal;
    Engine engine;
    engine.time().fixedDeltaTime = 0.016f; // one physics step a frame, once the probe has started
    engine.AddFrameHook(FramePhase::EndOfFrame, [&] { journal.push_back("end of frame"); });
    engine.AddFrameHook(FramePhase::Render, [&] { journal.push_back("render"); });

    Testing::ManualOperation operation;
    auto& doomed = engine.scene().CreateObject("Doomed").AddComponent<Doomed>(journal);
    engine.scene().CreateObject("Probe").AddComponent<Probe>(journal, operation, doomed);
    engine.scene().CreateObject("AR").AddComponent<AR::TrackedImageManager>().setBackend(
        std::make_shared<JournalingBackend>(journal));
    engine.AddFrameHook(FramePhase::EarlyUpdate, [&] { journal.push_back("input"); });

    engine.Tick(0.016f);
    journal.push_back("next frame");
    operation.Finish();
    engine.Tick(0.016f);
    EXPECT_THAT(journal, ElementsAre("Awake", "OnEnable", // at once, when the component is added
                                     "input", "tracking", "Start", "Update", "delayed call", "tween",
                                     "LateUpdate", "render", "end of frame", "released", //
                                     "next frame",                                       //
                                     "input", "tracking", "FixedUpdate", "Update", "task", "continuation",
                                     "tween", "LateUpdate", "render", "end of frame"));
}

TEST(FrameOrderTest, ATrackingServiceSwitchedOffIsNotReadAndOneSwitchedOnAgainIs) {
    Journal journal;
    Engine engine;
    SceneObject& origin = engine.scene().CreateObject("AR");
    auto& manager = origin.AddComponent<AR::TrackedImageManager>();
    manager.setBackend(std::make_shared<JournalingBackend>(journal));

    origin.SetActive(false);
    engine.Tick(0.016f);
    EXPECT_TRUE(journal.empty());
    origin.SetActive(true);
    engine.Tick(0.016f);
    EXPECT_THAT(journal, ElementsAre("tracking"));
    engine.scene().Destroy(origin);
    engine.Tick(0.016f);
    EXPECT_THAT(journal, ElementsAre("tracking"));
}

} // namespace
