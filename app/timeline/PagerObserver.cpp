/*
 * Reports what the pagers of the current scene do, along with integer settings as they are
 * written. Each loaded scene goes through Attach, which forgets the previous scene's pagers and
 * calls Watch on each one found; Watch hooks listeners to the pager's own events. Fades raise no
 * event here, so a hook at the end of each frame compares alpha values instead. _settledPage and
 * _fades remember what was last reported, which keeps repeated values out of the timeline.
 */
#include "app/timeline/PagerObserver.h"

#include <cmath>
#include <cstdio>

#include "Scripts/CustomSlider.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/Toggle.h"

namespace Zelvane::App {

using Calendar::CustomSlider;

PagerObserver::PagerObserver(Platform::Engine& engine, Timeline& timeline)
    : _engine(engine), _timeline(timeline) {
    _sceneLoaded = engine.sceneLoaded.Subscribe([this](Platform::Scene& scene) { Attach(scene); });
    _fadeHook = engine.AddFrameHook(Platform::FramePhase::EndOfFrame, [this] { ReportFades(); });
    _written = engine.GetService<Platform::SettingsStore>().written.Subscribe(
        [this](const std::string& key, std::int32_t value) {
            Emit("setting",
                 key + " = " + std::to_string(value) + " written to " +
                     _engine.GetService<Platform::SettingsStore>().path(),
                 {{"key", key}, {"value", std::to_string(value), true}});
        });
}

PagerObserver::~PagerObserver() {
    _engine.RemoveFrameHook(_fadeHook);
    _engine.sceneLoaded.Unsubscribe(_sceneLoaded);
    _engine.GetService<Platform::SettingsStore>().written.Unsubscribe(_written);
}

void PagerObserver::Emit(const std::string& event, const std::string& text,
                         const std::vector<TimelineField>& fields) {
    _timeline.Emit(StampOf(_engine.time()), event, text, fields);
}

void PagerObserver::Attach(Platform::Scene& scene) {
    // The map is keyed by pager address, and a new scene's pager could be given an old address, so
    // entries must not carry over.
    _settledPage.clear();
    _fades.clear();
    std::vector<CustomSlider*> pagers;
    for (Platform::SceneObject* root : scene.RootObjects()) root->GetComponentsInChildren(pagers, true);
    for (CustomSlider* pager : pagers) Watch(*pager);
}

// Reports a pager's alpha only when it enters another quarter, up or down, so a fade gives a few
// lines rather than one per frame.
void PagerObserver::ReportFades() {
    for (Fade& fade : _fades) {
        if (!fade.pager || !fade.pager->canvasGroup) continue;
        const float alpha = fade.pager->canvasGroup->alpha;
        // Alpha 0.5 gives 2, and 0.6 still gives 2, so nothing is logged between them. The 0.001
        // lifts values just under a step: 0.7499 gives 3.
        const int quarter = static_cast<int>(std::floor(alpha * 4 + 0.001f));
        if (quarter == fade.quarter) continue;
        fade.quarter = quarter;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", alpha);
        const std::string name = fade.pager->gameObject().name();
        Emit("fade", name + " alpha " + text, {{"pager", name}, {"alpha", text, true}});
    }
}

void PagerObserver::Watch(CustomSlider& pager) {
    const Platform::Ref<CustomSlider> ref(pager);
    const std::string name = pager.gameObject().name();
    // No alpha from 0 to 1 falls in quarter -1, so the first frame with a fader reports the
    // starting alpha.
    _fades.push_back({ref, -1});
    // Dots are numbered from 1 in the timeline, and an empty slot still uses up its number.
    for (std::size_t i = 0; i < pager.dots.size(); ++i) {
        if (!pager.dots[i]) continue;
        pager.dots[i]->onValueChanged.AddListener([this, name, i](bool on) {
            if (on)
                Emit("dot", name + " dot " + std::to_string(i + 1) + " on",
                     {{"pager", name}, {"dot", std::to_string(i + 1), true}});
        });
    }
    // Reads the page names when the event fires, not now, so later changes to the pager's pages
    // show up. Empty slots are skipped, and an empty reference gives an empty list.
    const auto pagesOf = [ref] {
        std::string pages;
        if (ref)
            for (const auto& page : ref->pages)
                if (page) pages += (pages.empty() ? "" : ", ") + page->gameObject().name();
        return pages;
    };
    pager.OnStartShow.AddListener([this, name, pagesOf] {
        Emit("pager", name + " showing: " + pagesOf(),
             {{"pager", name}, {"state", "showing"}, {"pages", pagesOf()}});
    });
    pager.OnEndShow.AddListener([this, name, pagesOf] {
        Emit("pager", name + " shown: " + pagesOf(),
             {{"pager", name}, {"state", "shown"}, {"pages", pagesOf()}});
    });
    pager.OnStartHide.AddListener([this, name] {
        Emit("pager", name + " hiding", {{"pager", name}, {"state", "hiding"}});
    });
    pager.OnEndHide.AddListener([this, name] {
        Emit("pager", name + " closed", {{"pager", name}, {"state", "closed"}});
    });
    // A page is reported when the pager comes to rest on it.
    pager.OnUpdate.AddListener([this, ref, name] {
        if (!ref || ref->direction != CustomSlider::OVERSWIPE_DIRECTION::WANTS_UNDEFINED) return;
        // pageIndex can be fractional between pages: 1.5 is passed over, 2.0 counts as at rest.
        if (ref->pageIndex != std::round(ref->pageIndex)) return;
        const int page = static_cast<int>(ref->pageIndex);
        // try_emplace inserts only for a pager not seen before, and that first page is reported.
        // After that only a different page is, so reopening on the last reported page adds no line
        // until a new scene clears the map.
        auto [last, first] = _settledPage.try_emplace(ref.get(), page);
        if (!first && last->second == page) return;
        last->second = page;
        // An index outside the list, such as -1 or 3 with three pages, or an empty slot, is named
        // "(exit)".
        const std::string pageName =
            page >= 0 && page < static_cast<int>(ref->pages.size()) && ref->pages[page]
                ? ref->pages[page]->gameObject().name()
                : "(exit)";
        Emit("page", name + " on page " + std::to_string(page) + " " + pageName,
             {{"pager", name}, {"page", std::to_string(page), true}, {"name", pageName}});
    });
}

} // namespace Zelvane::App
