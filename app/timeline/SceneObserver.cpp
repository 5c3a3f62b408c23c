/*
 * Passes the app's log lines, scene openings, image tracking, found pictures and content placement
 * on to the timeline. The log and scene-load subscriptions last as long as the observer; the rest
 * are made in Attach, for the components present when a scene loads. The small helpers turn
 * placements into readable text and into structured fields, so both forms of an entry come from
 * the same data.
 */
#include "app/timeline/SceneObserver.h"

#include "Scripts/AR/TrackedImageContent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

using Platform::SceneObject;
using Platform::ToString;

namespace {

// Produces a bracketed list with six decimals per number: (1, 0, 2.5) becomes
// "[1.000000,0.000000,2.500000]".
std::string Triple(Platform::Vector3 p) {
    return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
}

std::string Quadruple(Platform::Quaternion r) {
    return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.z) + "," +
           std::to_string(r.w) + "]";
}

// Position and rotation carry the extra true that this code also sets on plain numbers, as they
// are lists and not text; the object name goes without it.
std::vector<TimelineField> PlacementFields(const Calendar::AR::ContentPlacement& placement) {
    return {{"object", placement.root.name()},
            {"position", Triple(placement.position), true},
            {"rotation", Quadruple(placement.rotation), true}};
}

std::string Pose(const Calendar::AR::ContentPlacement& placement) {
    return ToString(placement.position) + " rotation " + ToString(placement.rotation);
}

} // namespace

SceneObserver::SceneObserver(Platform::Engine& engine, Timeline& timeline)
    : _engine(engine), _timeline(timeline) {
    // The log level serves as the event name. Kind "Net", message "lost" and context "Main" read
    // "Net: lost  [Main]"; an empty kind or context vanishes with its punctuation, though its
    // field is still sent.
    _logSubscription = _engine.log().lineWritten.Subscribe([this](const Platform::LogEntry& entry) {
        const std::string kind = entry.kind.empty() ? "" : entry.kind + ": ";
        const std::string context = entry.context.empty() ? "" : "  [" + entry.context + "]";
        _timeline.Emit(StampOf(_engine.time()), ToString(entry.level), kind + entry.message + context,
                       {{"message", entry.message}, {"context", entry.context}, {"kind", entry.kind}});
    });
    _sceneLoadedSubscription =
        _engine.sceneLoaded.Subscribe([this](Platform::Scene& scene) { Attach(scene); });
}

// Both callbacks capture this, so they must be gone before the observer is.
SceneObserver::~SceneObserver() {
    _engine.log().lineWritten.Unsubscribe(_logSubscription);
    _engine.sceneLoaded.Unsubscribe(_sceneLoadedSubscription);
}

// Logs the opening before looking for components, so the scene line comes ahead of anything its
// components report through the subscriptions made here.
void SceneObserver::Attach(Platform::Scene& scene) {
    _timeline.Emit(StampOf(_engine.time()), "scene",
                   "opened " + scene.name() + " (build index " + std::to_string(scene.buildIndex()) + ")",
                   {{"scene", scene.name()}, {"buildIndex", std::to_string(scene.buildIndex()), true}});

    std::vector<Platform::AR::TrackedImageManager*> services;
    // The search runs once per scene load, so a manager added to the scene later isn't watched.
    for (SceneObject* root : scene.RootObjects()) root->GetComponentsInChildren(services, true);
    for (auto* service : services) {
        service->trackedImagesChanged.SubscribeFront(
            [this](const Platform::AR::TrackedImagesChangedEventArgs& args) {
                // The stamp is taken once, when the lambda is created, so the added, updated and
                // removed images of one change share the same time.
                const auto describe = [this, when = StampOf(_engine.time())](
                                          const char* list,
                                          const std::vector<Platform::AR::TrackedImage*>& images) {
                    for (const Platform::AR::TrackedImage* image : images) {
                        // The reference image's name is optional, and a placeholder keeps the line
                        // readable without it.
                        const std::string name = image->referenceImage().name.value_or("(unnamed)");
                        const std::string state = Platform::AR::ToString(image->trackingState());
                        _timeline.Emit(when, "tracking",
                                       std::string(list) + " " + name + " " + state + " at " +
                                           ToString(image->transform().position()) + " rotation " +
                                           ToString(image->transform().rotation()),
                                       {{"list", list}, {"image", name}, {"state", state}});
                    }
                };
                describe("added", args.added);
                describe("updated", args.updated);
                describe("removed", args.removed);
            });
    }

    std::vector<Calendar::AR::TrackedImageContent*> controllers;
    for (SceneObject* root : scene.RootObjects()) root->GetComponentsInChildren(controllers, true);
    for (auto* controller : controllers) {
        controller->OnImageFound.SubscribeFront([this](const Calendar::Data::Picture& picture) {
            // A picture may have no artist; the text then reads: found "Headline" by ?.
            const std::string artist = picture.Artist
                                           ? picture.Artist->FirstName + " " + picture.Artist->LastName
                                           : std::string("?");
            _timeline.Emit(StampOf(_engine.time()), "picture",
                           "found \"" + picture.Headline + "\" by " + artist,
                           {{"headline", picture.Headline}, {"artist", artist}});
        });
        // Placement events bring their own time stamp, and that one is used rather than the
        // engine's current time, so the entry shows the moment recorded with the placement. The
        // same goes for settling and removal.
        controller->OnContentPlaced.Subscribe([this](const Calendar::AR::ContentPlacement& placement) {
            _timeline.Emit(placement.when, "placed", placement.root.name() + " at " + Pose(placement),
                           PlacementFields(placement));
        });
        // The event is named "moved", while its text says "settled at" with the pose reached.
        controller->OnContentSettled.Subscribe([this](const Calendar::AR::ContentPlacement& placement) {
            _timeline.Emit(placement.when, "moved", placement.root.name() + " settled at " + Pose(placement),
                           PlacementFields(placement));
        });
        // Removal reports the object's name alone, without a pose.
        controller->OnContentRemoved.Subscribe([this](const Calendar::AR::ContentPlacement& placement) {
            _timeline.Emit(placement.when, "removed", placement.root.name(),
                           {{"object", placement.root.name()}});
        });
    }
}

} // namespace Zelvane::App
