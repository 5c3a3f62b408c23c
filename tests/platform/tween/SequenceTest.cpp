/*
 * Checks sequences, which play tweens, pauses and callbacks one after another as if they were a
 * single tween. MakeSequence returns a handle whose Append calls can be chained, and nothing moves
 * until Play. Each tick then spends its time on the current member and passes what is left to the
 * next, so the tests choose tick lengths that end inside a member and compare a and b with the
 * values worked out by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/tween/Tweens.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::Tweening;
using ::testing::ElementsAre;

namespace {

struct SequenceTest : ::testing::Test {
    SequenceTest() { engine.log().setEchoToStderr(false); }

    // Reads and writes the float through a reference, so the target has to live as long as the
    // tween can still step. The tween comes back idle, as Append requires.
    TweenHandle Linear(float& target, float end, float duration) {
        return To<float>(
                   engine, [&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            ->SetEase(Ease::Linear);
    }

    Engine engine;
    float a = 0, b = 0;
};

TEST_F(SequenceTest, MembersRunInTurnWithTheTimeTheOneBeforeLeftOver) {
    std::vector<std::string> calls;
    auto sequence = MakeSequence(engine)
                        ->Append(Linear(a, 1, 0.3f))
                        ->AppendInterval(0.2f)
                        ->AppendCallback([&] { calls.push_back("callback b=" + std::to_string(int(b))); })
                        ->Append(Linear(b, 10, 0.5f));
    sequence->OnComplete([&] { calls.push_back("complete"); });
    // 0.3 + 0.2 + 0.5; the callback takes no time.
    EXPECT_FLOAT_EQ(sequence->duration(), 1.0f);
    sequence->Play();

    engine.Tick(0.4f); // a done, 0.1 s into the interval
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    engine.Tick(0.2f); // interval done, callback, 0.1 s into b
    // Of these 0.2 s the interval uses its last 0.1, and the other 0.1 of b's 0.5 s moves it a
    // fifth of the way to 10. The callback ran in between, when b was still 0.
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_THAT(calls, ElementsAre("callback b=0"));
    engine.Tick(0.35f);
    EXPECT_FLOAT_EQ(b, 9);
    engine.Tick(0.05f);
    EXPECT_EQ(b, 10);
    EXPECT_THAT(calls, ElementsAre("callback b=0", "complete"));
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceTest, OneLongFrameRunsTheWholeSequence) {
    bool completed = false;
    MakeSequence(engine)
        ->AppendInterval(1)
        ->Append(Linear(a, 1, 1))
        ->Append(Linear(b, 1, 1))
        ->OnComplete([&] { completed = true; })
        ->Play();
    // 5 s exceed the total of 3 s, so each member reaches its end within one tick and the
    // completion follows.
    engine.Tick(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(completed);
}

TEST_F(SequenceTest, MemberReadsItsStartValueWhenItsTurnComes) {
    MakeSequence(engine)->AppendInterval(0.5f)->Append(Linear(a, 10, 1))->Play();
    engine.Tick(0.25f);
    a = 4;
    engine.Tick(0.25f);
    engine.Tick(0.5f);
    // Halfway from 4 to 10. A start value read at Play would have been 0 and given 5.
    EXPECT_FLOAT_EQ(a, 7);
}

TEST_F(SequenceTest, KillStopsTheRunningMemberWithoutCompletingAnything) {
    bool memberCompleted = false, sequenceCompleted = false;
    auto sequence = MakeSequence(engine)->AppendInterval(0.5f)->Append(
        Linear(a, 1, 1)->OnComplete([&] { memberCompleted = true; }));
    sequence->OnComplete([&] { sequenceCompleted = true; })->Play();
    // The interval takes 0.5 s and leaves 0.5 s for the member, which stops at half its way.
    engine.Tick(1);
    sequence->Kill();
    engine.Tick(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FALSE(memberCompleted);
    EXPECT_FALSE(sequenceCompleted);
}

TEST_F(SequenceTest, MemberKilledFromOutsideIsSkipped) {
    TweenHandle skipped = Linear(a, 1, 1);
    MakeSequence(engine)->Append(skipped)->Append(Linear(b, 1, 1))->Play();
    skipped->Kill();
    engine.Tick(0.5f);
    EXPECT_EQ(a, 0);
    // The killed member takes up no time: b gets the full 0.5 s at once.
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, OnlyAnIdleTweenOutsideAnySequenceCanBeAppended) {
    TweenHandle played = Linear(a, 1, 1)->Play();
    EXPECT_THROW(MakeSequence(engine)->Append(played), InvalidOperationException);

    TweenHandle member = Linear(b, 1, 1);
    // Joining a sequence binds the tween even though this one is never played, so a second
    // sequence refuses it.
    MakeSequence(engine)->Append(member);
    EXPECT_THROW(MakeSequence(engine)->Append(member), InvalidOperationException);
    member->Play(); // its sequence runs it, not the runner
    engine.Tick(0.5f);
    EXPECT_EQ(b, 0);
}

} // namespace
