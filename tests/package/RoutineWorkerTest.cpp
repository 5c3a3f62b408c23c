/*
 * Checks the component that owns three lists of routines and advances them as the engine ticks:
 * per frame, late in the frame and per physics step. Each test builds a scene with one worker,
 * adds routines whose bodies write to a shared journal, ticks frames and compares the journal with
 * what is left in the lists. Ended or failed routines are removed, except in a pass that an error
 * cuts short.
 */
#include "package/Routines/RoutineWorker.h"

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "package/ListPool.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane;
using Platform::ResumableTask;
using Routines::ExecutionOrder;
using Routines::Routine;
using Routines::RoutineWorker;
using Testing::ScriptedRoutine;
using Journal = std::vector<std::string>;

namespace {

// Notes the same label on each suspension, so the journal reads as the order in which routines
// were advanced. With 0 steps it ends at once and leaves only the ".end" entry.
ResumableTask Note(int steps, Journal* journal, std::string label) {
    for (int i = 0; i < steps; ++i) {
        journal->push_back(label);
        co_yield nullptr;
    }
    journal->push_back(label + ".end");
}

// Adds the other routine from inside a running pass, on its first step only. It suspends twice, so
// it is still listed after two frames.
ResumableTask AddDuringStep(RoutineWorker* worker, std::shared_ptr<Routine> added, Journal* journal) {
    journal->push_back("adder");
    worker->Add(added, ExecutionOrder::PerFrame);
    co_yield nullptr;
    journal->push_back("adder");
    co_yield nullptr;
}

// The worker is created from the engine in its own initialiser, so the world must be declared
// before it. Routines made here refer to the journal and to this object, which must therefore stay
// in place while they run.
struct WorkerScene {
    Testing::EngineWithLog world;
    RoutineWorker& worker = world.engine.scene().CreateObject("worker").AddComponent<RoutineWorker>();
    Journal journal;

    std::shared_ptr<ScriptedRoutine> Make(int steps, const std::string& label) {
        return std::make_shared<ScriptedRoutine>(
            journal, Testing::Bodies([this, steps, label] { return Note(steps, &journal, label); }), label);
    }
    void Frame(float seconds = 0.01f) { world.engine.Tick(seconds); }
    // Gives a reference to the live list, so each call sees its current content.
    const Routines::RoutineWorkerContainer::Routines& PerFrame() const {
        return worker.container().PerFrameRoutines;
    }
};

} // namespace

TEST(RoutineWorker, AdvancesEveryRoutineAndRemovesOnlyThoseThatEnded) {
    WorkerScene scene;
    // The one that ends sits between two that go on. Removing it must neither skip its neighbour
    // nor change the order of the rest.
    auto a = scene.Make(3, "a");
    auto b = scene.Make(0, "b");
    auto c = scene.Make(3, "c");
    for (const auto& routine : {a, b, c}) scene.worker.Add(routine, ExecutionOrder::PerFrame);
    EXPECT_TRUE(scene.journal.empty()); // nothing runs at Add

    scene.Frame();
    EXPECT_EQ(scene.journal, (Journal{"a", "b.end", "c"}));
    EXPECT_EQ(scene.PerFrame(), (Routines::RoutineWorkerContainer::Routines{a, c}));
    EXPECT_TRUE(b->IsComplete());
}

TEST(RoutineWorker, RunsARoutineAddedDuringAPassInThatPass) {
    WorkerScene scene;
    auto added = scene.Make(1, "added");
    auto adder = std::make_shared<ScriptedRoutine>(
        scene.journal,
        Testing::Bodies([&scene, added] { return AddDuringStep(&scene.worker, added, &scene.journal); }));
    scene.worker.Add(adder, ExecutionOrder::PerFrame);

    scene.Frame();
    // The new routine lands behind the running one, and the pass goes on until it has reached it.
    EXPECT_EQ(scene.journal, (Journal{"adder", "added"}));
    scene.Frame();
    EXPECT_EQ(scene.journal, (Journal{"adder", "added", "adder", "added.end"}));
    // In the second frame the added routine ended and was removed, while the adder suspended
    // again.
    EXPECT_EQ(scene.PerFrame(), (Routines::RoutineWorkerContainer::Routines{adder}));
}

TEST(RoutineWorker, IgnoresAnOrderOutsideTheThree) {
    WorkerScene scene;
    const auto outside = static_cast<ExecutionOrder>(3);
    auto routine = scene.Make(1, "r");
    scene.worker.Add(routine, outside);
    scene.worker.Add(routine, ExecutionOrder::PerFrame);
    // The routine is listed per frame by now; a stop with an unknown order must not fall back to
    // that list.
    scene.worker.Stop(routine, outside);

    const auto& lists = scene.worker.container();
    EXPECT_TRUE(lists.PerFrameLateRoutines.empty());
    EXPECT_TRUE(lists.PerPhysicsStepRoutines.empty());
    EXPECT_EQ(lists.PerFrameRoutines.size(), 1u);
    scene.Frame();
    EXPECT_EQ(scene.journal, (Journal{"r"}));
}

TEST(RoutineWorker, StopRemovesOnlyTheFirstEntryAndLeavesTheStatusAlone) {
    WorkerScene scene;
    auto twice = scene.Make(5, "t");
    auto other = scene.Make(5, "o");
    scene.worker.Stop(other, ExecutionOrder::PerFrame); // not listed: nothing happens
    // The same routine may be listed twice. The list becomes t, o, t, and the stop takes the entry
    // at index 0, leaving o, t.
    scene.worker.Add(twice, ExecutionOrder::PerFrame);
    scene.worker.Add(other, ExecutionOrder::PerFrame);
    scene.worker.Add(twice, ExecutionOrder::PerFrame);
    scene.Frame();

    scene.worker.Stop(twice, ExecutionOrder::PerFrame);
    EXPECT_EQ(scene.PerFrame(), (Routines::RoutineWorkerContainer::Routines{other, twice}));
    // Stopping only takes the routine off the list: it is neither completed nor reset.
    EXPECT_EQ(twice->Status(), Routine::RoutineStatus::Processing);
}

TEST(RoutineWorker, DrivesEachListAtItsOwnMoment) {
    WorkerScene scene;
    scene.world.engine.time().fixedDeltaTime = 0.02f;
    scene.Frame(0.0f); // physics steps reach components that have started
    auto both = scene.Make(10, "both");
    auto physics = scene.Make(10, "physics");
    scene.worker.Add(both, ExecutionOrder::PerFrame);
    scene.worker.Add(both, ExecutionOrder::PerFrameLate);
    scene.worker.Add(physics, ExecutionOrder::PerPhysicsStep);

    scene.Frame(0.05f); // two physics steps, one frame
    // 0.05 seconds hold two whole physics steps of 0.02, and these run before the frame. The other
    // routine stands in two lists, so one frame advances it twice.
    EXPECT_EQ(scene.journal, (Journal{"physics", "physics", "both", "both"}));
}

TEST(RoutineWorker, AnErrorReachingItEndsThePassAndTheListStillGoesBackToThePool) {
    WorkerScene scene;
    auto ended = scene.Make(0, "ended");
    auto failing = scene.Make(1, "failing");
    // Thrown from the update hook and not from the body, so it leaves the routine as an exception
    // instead of taking the route of a body error. The log then holds the bare message without the
    // routine title.
    failing->SetUpdate([] { throw std::runtime_error("hook failed"); });
    auto after = scene.Make(1, "after");
    for (const auto& routine : {ended, failing, after}) scene.worker.Add(routine, ExecutionOrder::PerFrame);

    // Puts a known list into the pool. After the failed pass the next rent must give this one
    // again, which it would not if the worker had borrowed and kept it.
    const Package::PooledList<int> pooled = Package::ListPool<int>::Rent();
    Package::ListPool<int>::ReturnInternal(pooled);
    scene.Frame();

    // The routine behind the failing one was not reached, and the one that had already ended stays
    // listed.
    EXPECT_EQ(scene.journal, (Journal{"ended.end"}));
    EXPECT_EQ(scene.PerFrame().size(), 3u); // no removal in a pass that failed
    EXPECT_EQ(Package::ListPool<int>::Rent(), pooled);
    ASSERT_EQ(scene.world.log.entries.size(), 1u);
    EXPECT_EQ(scene.world.log.entries[0].message, "hook failed");
}

TEST(RoutineWorker, ReportsRoutineErrorsToItsEnginesLog) {
    WorkerScene scene;
    Testing::EngineWithLog elsewhere; // bound last, yet the worker's own engine gets the report
    // The body fails only when resumed, so two frames are needed: one to reach the yield and one
    // to throw.
    auto failing = std::make_shared<ScriptedRoutine>(scene.journal, Testing::Bodies([]() -> ResumableTask {
                                                         co_yield nullptr;
                                                         throw std::runtime_error("body failed");
                                                     }));
    scene.worker.Add(failing, ExecutionOrder::PerFrame);
    scene.Frame();
    scene.Frame();

    EXPECT_TRUE(elsewhere.log.entries.empty());
    ASSERT_EQ(scene.world.log.entries.size(), 1u);
    EXPECT_TRUE(scene.world.log.entries[0].message.starts_with("<b><color=#FFA500FF>ROUTINE▶</color></b>"));
    // A reported body error ends the routine normally from the worker's view, so the pass finishes
    // and removes it.
    EXPECT_TRUE(scene.PerFrame().empty());
}
