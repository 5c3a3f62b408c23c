#include "app/timeline/SceneObserver.h"

#include "Scripts/AR/TrackedImageContent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::App {

using Platform::SceneObject;
using Platform::ToString;

namespace {
// Closer than this counts as settled: a millimetre.
constexpr float kSettled = 0.001f;

std::vector<TimelineField> PlacementFields(const SceneObject& object) {
    const Platform::Vector3 p = object.transform().position();
    const Platform::Quaternion r = object.transform().rotation();
    return {{"object", object.name()},
            {"position",
             "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]", true},
            {"rotation",
             "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.z) + "," +
                 std::to_string(r.w) + "]",
             true}};
}
} // namespace

SceneObserver::SceneObserver(Platform::Engine& engine, Timeline& timeline)
    : _engine(engine), _timeline(timeline) {
    _logSubscription = _engine.log().lineWritten.Subscribe([this](const Platform::LogEntry& entry) {
        Stamp();
        const std::string kind = entry.kind.empty() ? "" : entry.kind + ": ";
        const std::string context = entry.context.empty() ? "" : "  [" + entry.context + "]";
        _timeline.Emit(ToString(entry.level), kind + entry.message + context,
                       {{"message", entry.message}, {"context", entry.context}, {"kind", entry.kind}});
    });
    _sceneLoadedSubscription =
        _engine.sceneLoaded.Subscribe([this](Platform::Scene& scene) { Attach(scene); });
    _hook = _engine.AddFrameHook(Platform::FramePhase::EndOfFrame, [this] { EndOfFrame(); });
}

SceneObserver::~SceneObserver() {
    _engine.RemoveFrameHook(_hook);
    _engine.log().lineWritten.Unsubscribe(_logSubscription);
    _engine.sceneLoaded.Unsubscribe(_sceneLoadedSubscription);
    if (_scene == &_engine.scene()) {
        _scene->objectCreated.Unsubscribe(_createdSubscription);
        _scene->objectDestroyed.Unsubscribe(_destroyedSubscription);
    }
}

void SceneObserver::Stamp() { _timeline.setStamp(_engine.time().frameCount, _engine.time().time); }

void SceneObserver::Attach(Platform::Scene& scene) {
    Stamp();
    _watched.clear();
    _timeline.Emit("scene",
                   "opened " + scene.name() + " (build index " + std::to_string(scene.buildIndex()) + ")",
                   {{"scene", scene.name()}, {"buildIndex", std::to_string(scene.buildIndex()), true}});

    // Objects made at the top level once the scene stands are content the app placed.
    _scene = &scene;
    _createdSubscription = scene.objectCreated.Subscribe([this](SceneObject& object) {
        if (object.parent() == nullptr) _watched.push_back({&object, {}, {}, false, false});
    });
    _destroyedSubscription = scene.objectDestroyed.Subscribe([this](SceneObject& object) {
        for (Watched& watched : _watched) {
            if (watched.object.get() != &object) continue;
            // Placed and cleared before the frame ended: it was placed all the same.
            if (!watched.announced && object.parent() == nullptr) AnnouncePlaced(watched, object);
            Stamp();
            _timeline.Emit("removed", object.name(), {{"object", object.name()}});
            watched.object = nullptr;
        }
        std::erase_if(_watched, [](const Watched& watched) { return !watched.object; });
    });

    std::vector<Platform::AR::TrackedImageManager*> services;
    for (SceneObject* root : scene.RootObjects()) root->GetComponentsInChildren(services, true);
    for (auto* service : services) {
        service->trackedImagesChanged.SubscribeFront(
            [this](const Platform::AR::TrackedImagesChangedEventArgs& args) {
                Stamp();
                const auto describe = [this](const char* list,
                                             const std::vector<Platform::AR::TrackedImage*>& images) {
                    for (const Platform::AR::TrackedImage* image : images) {
                        const std::string name = image->referenceImage().name.value_or("(unnamed)");
                        const std::string state = Platform::AR::ToString(image->trackingState());
                        _timeline.Emit("tracking",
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
            Stamp();
            const std::string artist = picture.Artist
                                           ? picture.Artist->FirstName + " " + picture.Artist->LastName
                                           : std::string("?");
            _timeline.Emit("picture", "found \"" + picture.Headline + "\" by " + artist,
                           {{"headline", picture.Headline}, {"artist", artist}});
        });
    }
}

void SceneObserver::AnnouncePlaced(Watched& watched, const SceneObject& object) {
    const Platform::Vector3 now = object.transform().position();
    watched.announced = true;
    watched.reported = watched.last = now;
    Stamp();
    _timeline.Emit("placed",
                   object.name() + " at " + ToString(now) + " rotation " +
                       ToString(object.transform().rotation()),
                   PlacementFields(object));
}

void SceneObserver::EndOfFrame() {
    for (Watched& watched : _watched) {
        SceneObject* object = watched.object.get();
        if (!object || object->parent() != nullptr) continue;
        const Platform::Vector3 now = object->transform().position();
        if (!watched.announced) {
            AnnouncePlaced(watched, *object);
            continue;
        }
        const bool movedThisFrame = (now - watched.last).Magnitude() > kSettled * 0.1f;
        watched.last = now;
        if (movedThisFrame) {
            watched.moving = true;
        } else if (watched.moving && (now - watched.reported).Magnitude() > kSettled) {
            watched.moving = false;
            watched.reported = now;
            Stamp();
            _timeline.Emit("moved",
                           object->name() + " settled at " + ToString(now) + " rotation " +
                               ToString(object->transform().rotation()),
                           PlacementFields(*object));
        }
    }
}

} // namespace Zelvane::App
