/*
 * Checks the life of a single tween, from idle through delay and movement to completion, kill or
 * the loss of its target. Tests build one with Float or To, chain its settings and call Play,
 * which hands it to the TweenRunner; each Engine::Tick then moves it by scaled frame time. The
 * runner sets the value first, calls OnUpdate and, after the last step, OnComplete, and drops
 * tweens that have ended. The final test listens to the runner's started and ended events and not
 * to the tweens themselves.
 */
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::Tweening;
using ::testing::ElementsAre;

namespace {

struct TweenTest : ::testing::Test {
    TweenTest() {
        engine.log().setEchoToStderr(false);
        // The handler writes to log through this, which works until the engine is gone because log
        // is declared first and destroyed last.
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
    }

    // A plain float tween of `value`, linear unless set otherwise.
    TweenHandle Float(float end, float duration, const Object* target = nullptr) {
        return To<float>(
                   engine, [this] { return value; }, [this](float v) { value = v; }, end, duration, target)
            ->SetEase(Ease::Linear);
    }

    std::size_t Active() { return engine.GetService<TweenRunner>().ActiveCount(); }

    std::vector<LogEntry> log;
    Engine engine;
    float value = 0;
};

TEST_F(TweenTest, MovesWithScaledFrameTimeAndLandsExactlyOnItsEnd) {
    Float(10, 1)->Play();
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    engine.time().timeScale = 0.5f;
    engine.Tick(0.5f); // 0.25 s of scaled time
    EXPECT_FLOAT_EQ(value, 5);
    engine.time().timeScale = 1;
    // 2 s are far more than the 0.5 s left. The value stops at 10 without overshooting, and the
    // comparison is exact.
    engine.Tick(2);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, IdleTweenDoesNotMoveUntilPlayed) {
    TweenHandle tween = Float(10, 1);
    engine.Tick(0.5f);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tween->IsPlaying());
    // Active means not yet ended, so an idle tween counts as active without playing.
    EXPECT_TRUE(tween->IsActive());
}

TEST_F(TweenTest, UsesOutQuadWhenNoEaseIsSet) {
    // Built without Float, which would set a linear ease. OutQuad at the middle is 1 - 0.5 * 0.5 =
    // 0.75.
    To<float>(
        engine, [this] { return value; }, [this](float v) { value = v; }, 1, 1)
        ->Play();
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, ThreeFramesOfATenthFinishATweenOfThreeTenths) {
    int completions = 0;
    Float(3, 0.3f)->OnComplete([&] { ++completions; })->Play();
    // The rounding in three additions of 0.1f must neither leave the tween short of 0.3f nor make
    // it complete twice.
    for (int i = 0; i < 3; ++i) engine.Tick(0.1f);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ReadsItsStartValueWhenTheDelayIsOver) {
    Float(10, 1)->SetDelay(0.5f)->Play();
    engine.Tick(0.25f);
    EXPECT_EQ(value, 0);
    value = 6; // changed by someone else while the tween waits
    engine.Tick(0.25f);
    // The delay ends exactly here with no time left over, so the tween has taken 6 as its start
    // but not moved. Half a second later it is halfway from 6 to 10.
    EXPECT_EQ(value, 6);
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(TweenTest, TimeLeftOverByTheDelayMovesTheTweenInTheSameFrame) {
    Float(10, 1)->SetDelay(0.3f)->Play();
    engine.Tick(0.5f);
    // The delay uses 0.3 s, and the remaining 0.2 s of the 1 s move it to 2.
    EXPECT_FLOAT_EQ(value, 2);
}

TEST_F(TweenTest, ZeroDurationLandsOnItsFirstStepAfterItsDelay) {
    std::vector<std::string> calls;
    Float(7, 0)
        ->OnUpdate([&] { calls.push_back("update"); })
        ->OnComplete([&] { calls.push_back("complete"); })
        ->Play();
    // Even without a duration the value is set by a tick and not by Play, and that single step
    // still calls both callbacks in their usual order.
    engine.Tick(0.016f);
    EXPECT_EQ(value, 7);
    EXPECT_THAT(calls, ElementsAre("update", "complete"));

    value = 0;
    Float(5, 0)->SetDelay(0.1f)->Play();
    // Half of the delay: a zero duration does not let the tween jump ahead of it.
    engine.Tick(0.05f);
    EXPECT_EQ(value, 0);
    engine.Tick(0.05f);
    EXPECT_EQ(value, 5);
}

TEST_F(TweenTest, UpdateRunsAfterEveryStepAndCompletionOnceAfterTheLastValue) {
    std::vector<float> seen;
    bool completedAtEnd = false;
    TweenHandle tween = Float(4, 1)->OnUpdate([&] { seen.push_back(value); })->OnComplete([&] {
        completedAtEnd = value == 4;
    });
    tween->Play();
    EXPECT_TRUE(tween->IsPlaying());
    // Four ticks of 0.25 s finish the tween, and the two extra ones must add nothing to seen.
    // Quarters are exact in binary, so the list can be compared without a tolerance.
    for (int i = 0; i < 6; ++i) engine.Tick(0.25f);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(completedAtEnd);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play(); // an ended tween does not start again
    engine.Tick(0.25f);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayResumesFromIt) {
    TweenHandle tween = Float(10, 1);
    tween->Play();
    engine.Tick(0.25f);
    tween->Pause();
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(tween->IsActive());
    // Time passing during a pause is not made up later: after Play the next 0.25 s lead from 2.5
    // to 5.
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    tween->Play();
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    bool completed = false;
    TweenHandle tween = Float(10, 1)->OnComplete([&] { completed = true; });
    tween->Play();
    engine.Tick(0.5f);
    tween->Kill();
    // Enough time to finish, had the tween still been running.
    engine.Tick(1);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, DestroyedTargetOrLinkEndsTheTweenQuietly) {
    // Each pass destroys just one of the two objects, so either loss alone has to end the tween.
    for (const bool destroyLink : {false, true}) {
        SCOPED_TRACE(destroyLink ? "link" : "target");
        value = 0;
        SceneObject& target = engine.scene().CreateObject("Target");
        SceneObject& owner = engine.scene().CreateObject("Owner");
        bool called = false;
        TweenHandle tween = Float(10, 1, &target)->SetLink(owner)->OnUpdate([&] { called = true; });
        tween->Play();
        // Destroyed after Play but before the first tick, so neither the value nor the callback
        // may see a single step.
        engine.scene().Destroy(destroyLink ? owner : target);
        engine.Tick(0.5f);
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(called);
        EXPECT_FALSE(tween->IsActive());
        // The tween has ended without completing, which keeps this case apart from a normal
        // finish.
        EXPECT_FALSE(tween->IsComplete());
        EXPECT_EQ(Active(), 0u);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, FailingCallbackKillsOnlyItsTweenAndIsLogged) {
    float other = 0;
    TweenHandle failing = Float(10, 1)->OnUpdate([] { throw InvalidOperationException("broken callback"); });
    failing->Play();
    To<float>(
        engine, [&] { return other; }, [&](float v) { other = v; }, 1, 1)
        ->SetEase(Ease::Linear)
        ->Play();
    engine.Tick(0.5f);
    engine.Tick(0.25f);
    // The value was written before the callback threw, so it holds the 5 of that step and stays
    // there in the next tick, while the other tween goes on to 0.75.
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FLOAT_EQ(other, 0.75f);
    EXPECT_FALSE(failing->IsActive());
    // One entry after two ticks: a killed tween does not call its broken callback again.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, "broken callback");
    EXPECT_EQ(log[0].kind, "InvalidOperationException");
}

TEST_F(TweenTest, TweenPlayedFromACompletionTakesItsFirstStepNextFrame) {
    float second = 0;
    Float(1, 0.5f)
        ->OnComplete([&] {
            To<float>(
                engine, [&] { return second; }, [&](float v) { second = v; }, 1, 1)
                ->SetEase(Ease::Linear)
                ->Play();
        })
        ->Play();
    engine.Tick(0.5f);
    // The new tween does not share in the tick that started it; its time begins with the next one.
    EXPECT_EQ(second, 0);
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, HandleOutlivingTheEngineStaysSafe) {
    TweenHandle kept;
    {
        Engine other;
        float v = 0;
        kept = To<float>(
            other, [&] { return v; }, [&](float x) { v = x; }, 1, 1);
        kept->Play();
        other.Tick(0.5f);
    }
    // By now the engine and v are both gone, so these calls must not step the tween: its accessors
    // refer to v.
    kept->Kill();
    kept->Play();
    EXPECT_FALSE(kept->IsPlaying());
}

// What the runner tells its observers, read from the announcement alone.
struct Announced {
    // Null when the target was destroyed before the announcement.
    const SceneObject* target;
    std::string property;
    TweenValue end;
    float duration;
    float delay;
    TweenState state;
    // The frame of the announcement itself, which for a killed tween can be later than the frame
    // of the Kill.
    long frame;
};

TEST_F(TweenTest, RunnerAnnouncesWhatATweenMovesWhenItStartsAndHowItEnded) {
    std::vector<Announced> heard;
    const auto record = [&heard](const TweenEvent& event) {
        heard.push_back({event.facts.target.get(), event.facts.property, event.facts.end,
                         event.facts.duration, event.delay, event.state, event.when.frame});
    };
    TweenRunner& runner = engine.GetService<TweenRunner>();
    runner.started().Subscribe(record);
    // Both events feed one list, so it also shows the order between starts and ends.
    runner.ended().Subscribe(record);

    SceneObject& panel = engine.scene().CreateObject("Panel");
    auto& rect = panel.AddComponent<UI::RectTransform>();
    SceneObject& badge = engine.scene().CreateObject("Badge");
    auto& image = badge.AddComponent<UI::Image>();
    SceneObject& arrow = engine.scene().CreateObject("Arrow");

    AnchorPosY(rect, 102, 0.5f)->SetDelay(0.25f)->Play();
    TweenHandle fade = FadeTo(image, 0.5f, 2)->Play();
    LocalRotateTo(arrow.transform(), {0, 0, 180}, 1)->Play();
    Float(1, 1)->Play(); // no facts: machinery of its own, not announced
    // A sequence that waits, then moves: its wait is a lead-in, announced as its delay.
    auto sequence = MakeSequence(engine);
    // The facts name what the sequence as a whole stands for: target, property, end value, a
    // movement of 2 s and a lead-in of 1 s. The Float inside has no facts and stays unannounced.
    sequence->AppendInterval(1)->Append(Float(1, 2))->SetFacts({&badge, "_Glow", 1.0f, 2, 1});
    sequence->Play();
    engine.Tick(0.1f);
    // Called after frame 1, yet heard with frame 2: the runner reports the stop in its next pass.
    fade->Kill();
    engine.scene().Destroy(arrow);
    engine.Tick(1);
    engine.Tick(2);

    const Vector3 turned{0, 0, 180};
    // Starts are heard from Play itself, in frame 0 and before any delay has passed. The panel
    // needs 0.75 s and completes in frame 2 at 1.1 s; the sequence needs 3 s and completes in
    // frame 3 at 3.1 s. The ends within frame 2 keep the order of the Play calls.
    const std::vector<Announced> expected{
        {&panel, "anchoredPosition.y", 102.0f, 0.5f, 0.25f, TweenState::Started, 0},
        {&badge, "color.a", 0.5f, 2, 0, TweenState::Started, 0},
        {&arrow, "localEulerAngles", turned, 1, 0, TweenState::Started, 0},
        {&badge, "_Glow", 1.0f, 2, 1, TweenState::Started, 0},
        {&panel, "anchoredPosition.y", 102.0f, 0.5f, 0.25f, TweenState::Completed, 2},
        {&badge, "color.a", 0.5f, 2, 0, TweenState::Stopped, 2},
        {nullptr, "localEulerAngles", turned, 1, 0, TweenState::Stopped, 2}, // its target went first
        {&badge, "_Glow", 1.0f, 2, 1, TweenState::Completed, 3},
    };
    // Has to stop the test on a mismatch, since the loop indexes heard by the size of expected.
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("announcement " + std::to_string(i) + " of " + expected[i].property);
        EXPECT_EQ(heard[i].target, expected[i].target);
        EXPECT_EQ(heard[i].property, expected[i].property);
        // The end values are variants, so the held type is compared first and the matching branch
        // below then compares the value.
        EXPECT_EQ(heard[i].end.index(), expected[i].end.index());
        if (const auto* end = std::get_if<float>(&heard[i].end))
            EXPECT_FLOAT_EQ(*end, std::get<float>(expected[i].end));
        // The rotation is the only vector in the table, so comparing with turned is enough.
        if (const auto* end = std::get_if<Vector3>(&heard[i].end))
            EXPECT_EQ(ToString(*end), ToString(turned));
        EXPECT_FLOAT_EQ(heard[i].duration, expected[i].duration);
        EXPECT_FLOAT_EQ(heard[i].delay, expected[i].delay);
        EXPECT_EQ(heard[i].state, expected[i].state);
        EXPECT_EQ(heard[i].frame, expected[i].frame);
    }
}

} // namespace
