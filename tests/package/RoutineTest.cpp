/*
 * Checks the life of a routine: a body made on demand is advanced by MoveNext, which returns true
 * while there is more to do and false once the routine has completed or failed. Small coroutines
 * serve as bodies and note their progress in a journal, so most tests compare one exact order of
 * body steps and hooks. Covered are waiting for child routines and operations, error reporting,
 * reset and forced completion. The journal must outlive the routines, which hold it by reference
 * or pointer.
 */
#include "package/Routines/Routine.h"

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "package/Routines/AsyncOperationExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"
#include "platform/stack/StackRecord.h"

using namespace Zelvane;
using Platform::ResumableTask;
using Routines::Routine;
using Status = Routine::RoutineStatus;
using Testing::ManualOperation;
using Testing::ScriptedRoutine;
using Journal = std::vector<std::string>;

namespace {

// Needs one resume more than its count: with 3 it notes step0, step1 and step2, suspending after
// each, and notes the end on the fourth. The label is taken by value because the coroutine reads
// it after the caller's argument is gone.
ResumableTask Suspend(int times, Journal* journal, std::string label) {
    for (int i = 0; i < times; ++i) {
        journal->push_back(label + ".step" + std::to_string(i));
        co_yield nullptr;
    }
    journal->push_back(label + ".end");
}

// The entries before and after the yield show in which step the wait began and in which it was
// over.
ResumableTask WaitFor(std::shared_ptr<Platform::StepSequence> awaited, Journal* journal) {
    journal->push_back("p.before");
    co_yield awaited;
    journal->push_back("p.after");
}

// Keeps the concrete operation type up to the yield, so one body serves both the HTTP request and
// the hand-finished operation.
template <class Operation>
ResumableTask WaitForOperation(std::shared_ptr<Operation> operation, Journal* journal) {
    co_yield operation;
    journal->push_back("p.after");
}

// Yields a bare task and not a routine. Entries labelled "nested" would show that somebody ran it.
ResumableTask WaitForTask(Journal* journal) {
    co_yield Suspend(1, journal, "nested");
    journal->push_back("p.after");
}

// Set by the failing body just before it raises, and compared with the line number in the logged
// stack.
int failingLine = 0;

ResumableTask FailOnSecondStep(Journal* journal) {
    journal->push_back("s0");
    co_yield nullptr;
    // The raise must stay on the very next line, or the expected number no longer matches.
    failingLine = __LINE__ + 1;
    Platform::Raise(Platform::InvalidOperationException("broken"));
    journal->push_back("unreachable");
}

// Collects the result of each step, including the final false. The limit keeps a routine that
// never ends from hanging the test run.
std::vector<bool> StepUntilEnded(Routine& routine, int limit = 10) {
    std::vector<bool> results;
    while (static_cast<int>(results.size()) < limit) {
        results.push_back(routine.MoveNext());
        if (!results.back()) break;
    }
    return results;
}

// Rethrowing is the standard way to look inside an exception_ptr. It must not be null, and
// something not derived from std::exception would pass through to the caller.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace

TEST(Routine, WithoutABodyCompletesOnItsFirstStepUpdateBeforeCallback) {
    Journal journal;
    ScriptedRoutine routine(journal, nullptr);
    Testing::NoteHooks(routine, journal, "r");
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_TRUE(routine.IsComplete());
    EXPECT_EQ(journal, (Journal{"r.update", "r.callback"}));
    // A further step on a completed routine returns false again, runs no hook and makes no second
    // body.
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(routine.bodiesMade, 1);
}

TEST(Routine, GoesOnOncePerSuspensionAndCompletesWhenTheBodyEnds) {
    Journal journal;
    ScriptedRoutine routine(journal, Testing::Bodies([&journal] { return Suspend(3, &journal, "b"); }));
    Testing::NoteHooks(routine, journal, "r");

    // Taken separately so that the status can be seen midway. Three suspensions need four steps:
    // this one and the three below.
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_EQ(routine.Status(), Status::Processing);
    EXPECT_EQ(StepUntilEnded(routine), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(routine.IsComplete());
    // Five updates surround four pieces of body: one before the first, one between neighbours and
    // one after the last. The callback follows the final update.
    EXPECT_EQ(journal, (Journal{"r.update", "b.step0", "r.update", "b.step1", "r.update", "b.step2",
                                "r.update", "b.end", "r.update", "r.callback"}));
    // Once the body has ended, no yielded value is held any more.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(routine.Current()));
}

TEST(Routine, WaitsForAChildRoutineAndResumesInTheStepWhereTheChildEnds) {
    Journal journal;
    auto child = std::make_shared<ScriptedRoutine>(
        journal, Testing::Bodies([&journal] { return Suspend(2, &journal, "c"); }));
    ScriptedRoutine parent(journal, Testing::Bodies([&journal, child] { return WaitFor(child, &journal); }));

    // The first step runs the parent up to its yield. The next two advance the child through its
    // suspensions, and the fourth ends the child and resumes the parent at once, so waiting costs
    // no extra step.
    EXPECT_EQ(StepUntilEnded(parent), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(journal, (Journal{"p.before", "c.step0", "c.step1", "c.end", "p.after"}));
    EXPECT_TRUE(child->IsComplete());
    EXPECT_TRUE(parent.IsComplete());
}

TEST(Routine, DoesNotRunAPlainStepSequenceItProduces) {
    Journal journal;
    ScriptedRoutine routine(journal, Testing::Bodies([&journal] { return WaitForTask(&journal); }));
    // The yielded task counts as a plain suspension: the second step goes straight on, and no
    // "nested" entry appears.
    EXPECT_EQ(StepUntilEnded(routine), (std::vector<bool>{true, false}));
    EXPECT_EQ(journal, (Journal{"p.after"}));
}

TEST(Routine, WaitsUntilAnHttpRequestIsDoneAlsoWhenForced) {
    for (const bool forced : {false, true}) {
        Journal journal;
        // Never sent, so it stays unfinished until released: no traffic at all.
        Platform::Engine engine;
        const std::shared_ptr<Platform::HttpRequest> request =
            engine.GetService<Platform::HttpService>().Get("http://127.0.0.1:9/");
        ScriptedRoutine routine(
            journal, Testing::Bodies([&journal, request] { return WaitForOperation(request, &journal); }));
        // Forcing happens before the first step and notes its own hook. Clearing the journal lets
        // both variants share the expectations below.
        if (forced) {
            routine.OnForcedCompleteInternal();
            journal.clear();
        }
        // One true would also fit a bare suspension. The repeated ones show that the routine is
        // held by the unfinished request.
        EXPECT_TRUE(routine.MoveNext());
        EXPECT_TRUE(routine.MoveNext());
        EXPECT_TRUE(routine.MoveNext());
        EXPECT_TRUE(journal.empty());
        // Disposing ends the wait without any network traffic, and the very next step resumes the
        // body.
        request->Dispose();
        EXPECT_FALSE(routine.MoveNext());
        EXPECT_EQ(journal, (Journal{"p.after"}));
        EXPECT_TRUE(routine.IsComplete()) << "forced: " << forced;
    }
}

TEST(Routine, ABodyErrorIsReportedOnceAtErrorLevelAndEndsTheRoutine) {
    Testing::EngineWithLog world;
    Journal journal;
    // No handler is set, so the error takes the default path into the log.
    ScriptedRoutine routine(journal, Testing::Bodies([&journal] { return FailOnSecondStep(&journal); }));

    EXPECT_TRUE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_TRUE(routine.IsError());
    EXPECT_EQ(MessageOf(routine.Exception()), "broken");
    // Stepping a failed routine neither resumes the body nor reports again; the single log entry
    // below confirms it.
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(journal, (Journal{"s0"}));

    ASSERT_EQ(world.log.entries.size(), 1u);
    const Platform::LogEntry& entry = world.log.entries[0];
    EXPECT_EQ(entry.level, Platform::LogLevel::Error);
    EXPECT_TRUE(
        entry.message.starts_with("<b><color=#FFA500FF>ROUTINE▶</color></b>Exception thrown inside routine ▸ "
                                  "<b>Zelvane::Platform::InvalidOperationException</b>\n"
                                  "<i>ROUTINE TYPE ▸ </i>Zelvane::Testing.<b>ScriptedRoutine</b>\n"))
        << entry.message;
    // The cleaned stack names the line of the body that raised.
    EXPECT_NE(entry.message.find("tests/package/RoutineTest.cpp:" + std::to_string(failingLine) + " "),
              std::string::npos)
        << entry.message;
}

TEST(Routine, RunsItsHandlerThenTheUpdateAndLetsAHandlerErrorReachTheCaller) {
    Journal journal;
    ScriptedRoutine routine(journal, Testing::Bodies([&journal] { return FailOnSecondStep(&journal); }));
    Testing::NoteHooks(routine, journal, "r");
    // Takes the place of the default report and receives both the error and the routine that
    // failed.
    routine.SetExceptionHandler([&journal, &routine](std::exception_ptr error, Routine& failed) {
        journal.push_back("handler:" + MessageOf(error));
        EXPECT_EQ(&failed, &routine);
    });
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    // The handler runs between two updates, and the completion callback is absent because the
    // routine failed.
    EXPECT_EQ(journal, (Journal{"r.update", "s0", "r.update", "handler:broken", "r.update"}));

    ScriptedRoutine strict(journal, Testing::Bodies([&journal] { return FailOnSecondStep(&journal); }));
    strict.SetExceptionHandler(
        [](std::exception_ptr, Routine&) { throw std::runtime_error("handler failed"); });
    strict.MoveNext();
    // An error thrown by the handler is not caught by the routine. The status still ends as an
    // error, so the caller finds it in a settled state.
    EXPECT_THROW(strict.MoveNext(), std::runtime_error);
    EXPECT_TRUE(strict.IsError());
}

TEST(Routine, AFailingChildEndsInErrorWhileItsParentGoesOn) {
    Testing::EngineWithLog world;
    Journal journal;
    auto child = std::make_shared<ScriptedRoutine>(
        journal, Testing::Bodies([&journal] { return FailOnSecondStep(&journal); }));
    ScriptedRoutine parent(journal, Testing::Bodies([&journal, child] { return WaitFor(child, &journal); }));

    // Step one reaches the yield, step two runs "s0", and step three fails the child and resumes
    // the parent. A failed child counts as finished, and its error does not travel upwards.
    EXPECT_EQ(StepUntilEnded(parent), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(journal, (Journal{"p.before", "s0", "p.after"}));
    EXPECT_TRUE(child->IsError());
    EXPECT_TRUE(parent.IsComplete());
    EXPECT_EQ(world.log.entries.size(), 1u);
}

TEST(Routine, ResetRunsANewBodyAndForgetsCallbackAndHandler) {
    Testing::EngineWithLog world;
    Journal journal;
    bool fail = false;
    // The flag is read each time a body is made, so changing it between runs switches the routine
    // to a failing body.
    ScriptedRoutine routine(journal, [&journal, &fail]() -> std::shared_ptr<Platform::StepSequence> {
        if (fail) return std::make_shared<ResumableTask>(FailOnSecondStep(&journal));
        return std::make_shared<ResumableTask>(Suspend(1, &journal, "b"));
    });
    Testing::NoteHooks(routine, journal, "r");
    EXPECT_EQ(StepUntilEnded(routine), (std::vector<bool>{true, false}));

    // Makes a finished routine runnable again. Nothing runs yet; the second body is made when it
    // is next stepped.
    routine.Reset();
    EXPECT_EQ(routine.Status(), Status::NotStarted);
    journal.clear();
    EXPECT_EQ(StepUntilEnded(routine), (std::vector<bool>{true, false}));
    EXPECT_EQ(routine.bodiesMade, 2);
    // The update hook stays; the callback went with the reset.
    EXPECT_EQ(journal, (Journal{"r.update", "b.step0", "r.update", "b.end", "r.update"}));

    // This empty handler would hide the error. The log entry at the end can therefore appear only
    // if the reset removed it.
    routine.SetExceptionHandler([](std::exception_ptr, Routine&) {});
    routine.Reset();
    fail = true;
    StepUntilEnded(routine);
    EXPECT_TRUE(routine.IsError());
    EXPECT_EQ(world.log.entries.size(), 1u); // the default handler is back
}

TEST(Routine, ForcingFailsInErrorAndDoesNothingWhenCompleted) {
    Journal journal;
    ScriptedRoutine broken(journal, Testing::Bodies([&journal] { return FailOnSecondStep(&journal); }));
    // Keeps the expected failure out of the default report.
    broken.SetExceptionHandler([](std::exception_ptr, Routine&) {});
    StepUntilEnded(broken);
    try {
        broken.OnForcedCompleteInternal();
        ADD_FAILURE() << "forced a routine in error";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Impossible to force complete a routine in which there is an error");
    }
    EXPECT_TRUE(broken.IsError());

    ScriptedRoutine done(journal, nullptr, "done");
    // Without a body a single step completes it, giving a finished routine on which forcing must
    // not even run the forced hook.
    done.MoveNext();
    journal.clear();
    done.OnForcedCompleteInternal();
    EXPECT_TRUE(done.IsComplete());
    EXPECT_TRUE(journal.empty());
}

TEST(Routine, AForcedRoutineKeepsItsStateAndForcesTheChildrenItWaitsFor) {
    Journal journal;
    auto child = std::make_shared<ScriptedRoutine>(
        journal, Testing::Bodies([&journal] { return Suspend(1, &journal, "c"); }), "c");
    ScriptedRoutine parent(journal, Testing::Bodies([&journal, child] { return WaitFor(child, &journal); }),
                           "p");
    Testing::NoteHooks(parent, journal, "p");

    // Forcing changes the status and runs the hooks but does not advance the body: "p.before"
    // appears only with the first step.
    parent.OnForcedCompleteInternal();
    EXPECT_EQ(parent.Status(), Status::ForcedProcessing);
    EXPECT_EQ(journal, (Journal{"p.forced", "p.update"}));
    journal.clear();

    EXPECT_TRUE(parent.MoveNext());
    EXPECT_EQ(parent.Status(), Status::ForcedProcessing); // the first step does not switch to Processing
    // Here the parent first advances the child and passes the forcing on, which is why "c.forced"
    // comes before "c.step0".
    EXPECT_TRUE(parent.MoveNext());
    EXPECT_EQ(child->Status(), Status::ForcedProcessing);
    // The child suspends once, so this third step ends it, resumes the parent and completes it.
    EXPECT_EQ(StepUntilEnded(parent), (std::vector<bool>{false}));
    EXPECT_EQ(journal, (Journal{"p.before", "p.update", "c.forced", "c.step0", "p.update", "c.end", "p.after",
                                "p.update", "p.callback"}));
}

TEST(Routine, AForcedRoutineFailsOnAnOperationThatCannotBeForced) {
    Journal journal;
    auto operation = std::make_shared<ManualOperation>();
    ScriptedRoutine routine(
        journal, Testing::Bodies([&journal, operation] { return WaitForOperation(operation, &journal); }));
    std::string reported;
    routine.SetExceptionHandler(
        [&reported](std::exception_ptr error, Routine&) { reported = MessageOf(error); });
    routine.OnForcedCompleteInternal();
    // The first step only reaches the yield. The refusal comes when the second step deals with the
    // operation, and it goes through the exception handler like a body error.
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_TRUE(routine.IsError());
    EXPECT_EQ(reported, "You cant force complete that async-operation: Zelvane::Testing::ManualOperation");
}

TEST(AsyncOperationExtensions, OnlyTheHttpRequestCanBeForcedAndNullIsRefused) {
    Platform::Engine engine;
    EXPECT_TRUE(Routines::AsyncOperationExtensions::CanBeForceComplete(
        engine.GetService<Platform::HttpService>().Get("http://127.0.0.1:9/").get()));
    try {
        Routines::AsyncOperationExtensions::CanBeForceComplete(nullptr);
        ADD_FAILURE() << "null accepted";
    } catch (const Platform::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "self");
    }
    const ManualOperation operation;
    EXPECT_FALSE(Routines::AsyncOperationExtensions::CanBeForceComplete(&operation));
}
