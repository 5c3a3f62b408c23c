/*
 * Lets a test play tracking reports into a running engine and read afterwards what the controller
 * did. A test calls Build once and then Deliver for each event; Deliver hands the observations to
 * the backend and runs one frame, in which the controller reacts to the manager's event. Callbacks
 * write the outcome into journal, announced, placedAtAnnouncement and log, while PlacedPictures
 * and Root look at the live scene. The callbacks capture this and the map points at member
 * pictures, so a scene has to stay at one address for its whole life.
 */
#pragma once
// A small main scene for the content controller: the tracking service with a
// scripted backend, the controller wired to a content map, and templates whose
// build step adds a probe that journals each instance's life ("A#1 enabled").

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/AR/TrackedImageContent.h"
#include "Scripts/AR/TrackedImageContentMap.h"
#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Calendar::AR::Testing {

using Platform::AR::TrackingObservation;
using Platform::AR::TrackingState;

class ContentProbe : public Platform::Component {
public:
    // Keeps a reference to the journal, which must outlive the probe; the label is stored by
    // value.
    ContentProbe(std::vector<std::string>& journal, std::string label)
        : _journal(journal), _label(std::move(label)) {}

protected:
    void OnEnable() override { _journal.push_back(_label + " enabled"); }
    void OnDestroy() override { _journal.push_back(_label + " destroyed"); }

private:
    std::vector<std::string>& _journal;
    std::string _label;
};

// A pose left out stays an empty optional, which is not the same as a pose at the origin.
inline TrackingObservation Added(std::string name, TrackingState state = TrackingState::Tracking,
                                 std::optional<Platform::Vector3> at = {},
                                 std::optional<Platform::Quaternion> rotation = {}) {
    return {TrackingObservation::Kind::Added, std::move(name), state, at, rotation};
}

inline TrackingObservation Updated(std::string name, TrackingState state = TrackingState::Tracking,
                                   std::optional<Platform::Vector3> at = {},
                                   std::optional<Platform::Quaternion> rotation = {}) {
    return {TrackingObservation::Kind::Updated, std::move(name), state, at, rotation};
}

inline TrackingObservation Removed(std::string name) {
    return {TrackingObservation::Kind::Removed, std::move(name), TrackingState::None, {}, {}};
}

// Which authored references the controller gets.
struct Wiring {
    // Both default to true, so a case switches off one by name, as in {.manager = false}.
    bool manager = true;
    bool map = true;
};

class ContentScene {
public:
    // "A" and "B" have a template and a picture, "Bare" a template only; "X" has no row.
    ContentScene() {
        pictureA.Headline = "Picture A";
        pictureB.Headline = "Picture B";
        templateA = MakeTemplate("A", {.name = "Content A",
                                       .localPosition = {0, 0.05f, 0},
                                       .localRotation = Platform::Quaternion::Euler({90, 0, 0}),
                                       .localScale = {0.3f, 0.3f, 0.3f}});
        // Authored inactive: placing it must activate it.
        templateB = MakeTemplate("B", {.name = "Content B", .active = false});
        // entries is an optional and has to hold a list before rows can be pushed through it.
        map.entries.emplace();
        map.entries->push_back(TrackedImageContentMap::Entry{"A", templateA, &pictureA});
        map.entries->push_back(TrackedImageContentMap::Entry{"B", templateB, &pictureB});
        map.entries->push_back(
            TrackedImageContentMap::Entry{"Bare", MakeTemplate("Bare", {.name = "Content Bare"}), nullptr});

        // Log lines are collected in the log vector instead of going to stderr, so a test can
        // check them or check that there were none.
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const Platform::LogEntry& entry) { log.push_back(entry); });
    }

    // Built like the main scene: inactive, wired, then activated.
    void Build(Wiring wiring = {}) {
        Platform::SceneObject& origin = engine.scene().CreateObject("AR Session Origin", nullptr, false);
        manager = &origin.AddComponent<Platform::AR::TrackedImageManager>();
        manager->setBackend(backend);
        Platform::SceneObject& content = engine.scene().CreateObject("AR Content", nullptr, false);
        controller = &content.AddComponent<TrackedImageContent>();
        // A reference that is not wired keeps the controller's own default.
        if (wiring.manager) controller->trackedImageManager = manager;
        if (wiring.map) controller->contentMap = &map;
        // Takes the snapshot while the announcement is running, so entry i of placedAtAnnouncement
        // shows the scene at the moment entry i of announced was made.
        controller->OnImageFound.Subscribe([this](const Data::Picture& picture) {
            announced.push_back(picture.Headline);
            placedAtAnnouncement.push_back(PlacedPictures());
        });
        // The manager's object goes first, so it is active by the time the controller's object is.
        origin.SetActive(true);
        content.SetActive(true);
    }

    // Observations the service reports as one event in a frame that moves nothing.
    void Deliver(const std::vector<TrackingObservation>& observations) {
        // Everything is queued before the single tick: Deliver({Added("A"), Added("B")}) gives one
        // event with two added images.
        for (const TrackingObservation& observation : observations) backend->Queue(observation);
        engine.Tick(0);
    }

    // Names of the pictures whose content root stands in the scene.
    std::vector<std::string> PlacedPictures() {
        // What follows the prefix is taken as it stands: "TrackableImageRoot_A" gives "A", and a
        // leading space in an image name survives.
        static const std::string prefix = "TrackableImageRoot_";
        std::vector<std::string> names;
        for (Platform::SceneObject* root : engine.scene().RootObjects())
            if (root->name().starts_with(prefix)) names.push_back(root->name().substr(prefix.size()));
        return names;
    }

    // Returns the first match, or null when that picture has no root. The prefix must stay the
    // same as in PlacedPictures.
    Platform::SceneObject* Root(const std::string& pictureName) {
        for (Platform::SceneObject* root : engine.scene().RootObjects())
            if (root->name() == "TrackableImageRoot_" + pictureName) return root;
        return nullptr;
    }

    std::vector<Platform::LogEntry> LinesAt(Platform::LogLevel level) const {
        std::vector<Platform::LogEntry> lines;
        for (const Platform::LogEntry& entry : log)
            if (entry.level == level) lines.push_back(entry);
        return lines;
    }

    Platform::TemplateRef MakeTemplate(const std::string& pictureName, Platform::Template recipe) {
        // The counter starts at 0 for a new name and is raised before use, so the first instance
        // of A is labelled "A#1" and the next "A#2". Numbers run per picture name.
        recipe.build = [this, pictureName](Platform::SceneObject& root) {
            root.AddComponent<ContentProbe>(journal, pictureName + "#" +
                                                         std::to_string(++instancesBuilt[pictureName]));
        };
        // The build step has to be set before this point, because the shared template is const.
        return std::make_shared<const Platform::Template>(std::move(recipe));
    }

    // Declared before the engine: its teardown still destroys content that writes here.
    std::vector<std::string> journal;
    std::map<std::string, int> instancesBuilt;
    std::vector<Platform::LogEntry> log;
    std::vector<std::string> announced;
    std::vector<std::vector<std::string>> placedAtAnnouncement;
    Data::Picture pictureA, pictureB;
    Platform::TemplateRef templateA, templateB;
    TrackedImageContentMap map;
    std::shared_ptr<Platform::AR::ScriptedTrackingBackend> backend =
        std::make_shared<Platform::AR::ScriptedTrackingBackend>();

    Platform::Engine engine;
    // Not owned: both pointers are null until Build and then refer to components in the engine's
    // scene.
    Platform::AR::TrackedImageManager* manager = nullptr;
    TrackedImageContent* controller = nullptr;
};

} // namespace Zelvane::Calendar::AR::Testing
