/*
 * Turns tween and label callbacks from the engine into timeline events. A tween's start and end
 * are emitted as they are reported, unless the start repeats last frame's request or the end
 * belongs to a superseded tween. Label texts wait in a list instead, and two frame hooks flush it,
 * so a label written several times in a frame gives at most one event. Tweens and labels are
 * remembered by address, with names and lines copied, so nothing is read from them later.
 */
#include "app/timeline/UiObserver.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/LabelTexts.h"

namespace Zelvane::App {

using Platform::Tweening::TweenEvent;
using Platform::Tweening::TweenFacts;
using Platform::Tweening::TweenRunner;

namespace {

// Up to six significant digits without trailing zeros: 0.5 gives "0.5" and 102 gives "102".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Visitor for the variant in a tween's facts: plain numbers and percentages have their own
// overloads, and other types fall to the template, which needs a ToString for them. A share of
// 49.6 prints as "50%".
struct EndText {
    std::string operator()(float value) const { return Number(value); }
    std::string operator()(Platform::Tweening::Percent share) const {
        return std::to_string(std::lround(share.value)) + "%";
    }
    template <class Value> std::string operator()(const Value& value) const { return ToString(value); }
};

// "Canvas/Panel anchoredPosition.y"
std::string Subject(const TweenFacts& facts) {
    return facts.target ? facts.target->Path() + " " + facts.property : facts.property;
}

std::string After(float seconds) { return seconds > 0 ? " after " + Number(seconds) + " s" : ""; }

// "Canvas/Panel anchoredPosition.y to 102 over 0.5 s", with the lead-in that is part of
// the move; a counter's line says only where it counts to, as it is aimed anew while
// loading goes on.
std::string Line(const std::string& subject, const TweenFacts& facts) {
    std::string line = subject + " to " + std::visit(EndText{}, facts.end);
    if (!std::holds_alternative<Platform::Tweening::Percent>(facts.end))
        line += " over " + Number(facts.duration) + " s";
    return line + After(facts.leadIn);
}

} // namespace

UiObserver::UiObserver(Platform::Engine& engine, Timeline& timeline) : _engine(engine), _timeline(timeline) {
    TweenRunner& tweens = engine.GetService<TweenRunner>();
    _tweenStarted = tweens.started().Subscribe([this](const TweenEvent& started) { TweenStarted(started); });
    _tweenEnded = tweens.ended().Subscribe([this](const TweenEvent& ended) { TweenEnded(ended); });
    _textWritten = engine.GetService<Platform::UI::LabelTexts>().written.Subscribe(
        [this](const Platform::UI::TextWritten& written) { TextWritten(written); });
    _sceneLoaded = engine.sceneLoaded.Subscribe([this](Platform::Scene&) { Attach(); });
    // Shows what was written between frames. A text stamped 41 goes out when the count is 42,
    // while one already stamped 42 waits for the end of the frame.
    _earlyFlushHook = engine.AddFrameHook(Platform::FramePhase::EarlyUpdate,
                                          [this] { FlushTexts(_engine.time().frameCount); });
    // The largest possible bound lets through every pending text, those of the current frame
    // included.
    _flushHook = engine.AddFrameHook(Platform::FramePhase::EndOfFrame,
                                     [this] { FlushTexts(std::numeric_limits<long>::max()); });
}

// The callbacks hold this observer's address, so each must be gone before the members are. The
// engine has to outlive the observer, and texts still pending are dropped.
UiObserver::~UiObserver() {
    _engine.RemoveFrameHook(_earlyFlushHook);
    _engine.RemoveFrameHook(_flushHook);
    _engine.sceneLoaded.Unsubscribe(_sceneLoaded);
    _engine.GetService<Platform::UI::LabelTexts>().written.Unsubscribe(_textWritten);
    TweenRunner& tweens = _engine.GetService<TweenRunner>();
    tweens.started().Unsubscribe(_tweenStarted);
    tweens.ended().Unsubscribe(_tweenEnded);
}

void UiObserver::TweenStarted(const TweenEvent& started) {
    const TweenFacts& facts = started.facts;
    const std::string subject = Subject(facts);
    const std::string line = Line(subject, facts);
    _running[&started.tween] = {subject, line};
    // The delay it was started with shows where it was asked for.
    const std::string shown = line + After(started.tween.delay());
    Driven& driven = _driven[subject];
    // The same request in frames 10, 11 and 12 is shown once, at 10. It is shown again after a
    // skipped frame, after a change of target, duration or delay, or once the latest tween has
    // ended.
    const bool drivenOn = driven.latest && driven.shown == shown && driven.frame == started.when.frame - 1;
    // Updated even for a request that stays hidden, so the next frame still continues the chain
    // and TweenEnded knows which tween counts.
    driven.latest = &started.tween;
    driven.frame = started.when.frame;
    if (drivenOn) return;
    driven.shown = shown;
    // The "tween" field leaves out the delay, so it matches the same field of the event for the
    // end.
    _timeline.Emit(started.when, "tween", shown, {{"tween", line}, {"state", "started"}});
}

void UiObserver::TweenEnded(const TweenEvent& ended) {
    const auto running = _running.find(&ended.tween);
    if (running == _running.end()) return; // started before this observer
    // Copied because the erase below destroys the entry.
    const Running tween = running->second;
    _running.erase(running);
    Driven& driven = _driven[tween.subject];
    if (driven.latest != &ended.tween) return; // superseded by a later tween of the same property
    // Cleared so that the same request, made again after this end, is shown as a new one.
    driven.latest = nullptr;
    const char* how = ended.state == Platform::Tweening::TweenState::Completed ? "reached" : "stopped";
    _timeline.Emit(ended.when, how, tween.line, {{"tween", tween.line}, {"state", how}});
}

void UiObserver::TextWritten(const Platform::UI::TextWritten& written) {
    const void* key = &written.label;
    // A later write in the same frame replaces the text but keeps the place and stamp of the
    // first: "1", "2" and "3" in one frame leave only "3".
    for (Written& pending : _written)
        if (pending.label == key && pending.when.frame == written.when.frame) {
            pending.text = written.text;
            return;
        }
    _written.push_back({key, written.label.name(), written.text, written.when});
}

void UiObserver::FlushTexts(long writtenBefore) {
    for (const Written& written : _written) {
        if (written.when.frame >= writtenBefore) continue;
        // A label seen for the first time is always shown, even with an empty text; after that
        // only a text that differs from the last one shown is.
        auto [shown, first] = _shownTexts.try_emplace(written.label, written.text);
        if (!first && shown->second == written.text) continue;
        shown->second = written.text;
        _timeline.Emit(written.when, "text", written.name + " = \"" + written.text + "\"",
                       {{"label", written.name}, {"text", written.text}});
    }
    std::erase_if(_written,
                  [writtenBefore](const Written& written) { return written.when.frame < writtenBefore; });
}

// A new scene: its labels start unseen, and what they were given while it was built is where
// they start, not news.
void UiObserver::Attach() {
    // Both lists are keyed by label address, which a label of the new scene may reuse. The tween
    // maps stay, so a tween that runs on past the load can still report its end.
    _shownTexts.clear();
    _written.clear();
}

} // namespace Zelvane::App
