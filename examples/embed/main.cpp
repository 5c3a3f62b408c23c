// Runs the calendar app inside another program: builds an engine session around
// the demo content pack, opens the main scene, shows the camera a printed page,
// and reports, from the events the app raises, where it placed the page's
// content and where that came to rest when the phone moved.
//
//   embed [CONTENT_FOLDER]   (default: the installed demo pack)

#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "Scripts/AR/TrackedImageContent.h"
#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"
#include "app/timeline/Timeline.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {

using namespace Zelvane;

std::string Format(Platform::Vector3 p) {
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

void RunFrames(App::AppSession& session, int count) {
    for (int i = 0; i < count; ++i) session.RunFrame();
}

// The first printed page the content map gives something to place on.
std::string FirstPageWithContent(const App::ContentPack& pack) {
    if (!pack.contentMap.entries) return {};
    for (const auto& entry : *pack.contentMap.entries)
        if (entry && entry->ContentTemplate) return entry->ReferenceImageName;
    return {};
}

Platform::AR::TrackingObservation Seen(Platform::AR::TrackingObservation::Kind kind, const std::string& name,
                                       Platform::Vector3 position) {
    Platform::AR::TrackingObservation observation;
    observation.kind = kind;
    observation.name = name;
    observation.state = Platform::AR::TrackingState::Tracking;
    observation.position = position;
    return observation;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::filesystem::path folder =
            argc > 1 ? std::filesystem::path(argv[1]) : App::DefaultContentFolder();
        const auto pack = App::ContentPackLoader().Load(folder);
        std::cout << "content pack \"" << pack->name << "\": " << pack->pictures.size() << " pictures\n";

        // The session's own timeline is not needed here: keep it out of the output.
        std::ostringstream timelineText;
        App::Timeline timeline(timelineText, App::TimelineFormat::Text);
        App::AppSession session(*pack, timeline);
        session.Start(1); // the demo pack's main scene
        session.RunFrame();
        Platform::Scene& scene = session.engine().scene();
        std::cout << "scene " << scene.name() << " open\n";

        auto* content = scene.Find("AR Content")->GetComponent<Calendar::AR::TrackedImageContent>();
        content->OnImageFound.Subscribe([](const Calendar::Data::Picture& picture) {
            std::cout << "found \"" << picture.Headline << "\"\n";
        });
        bool placed = false;
        content->OnContentPlaced.Subscribe([&placed](const Calendar::AR::ContentPlacement& placement) {
            placed = true;
            std::cout << "placed " << placement.root.name() << " at " << Format(placement.position)
                      << " in frame " << placement.when.frame << "\n";
        });
        content->OnContentSettled.Subscribe([](const Calendar::AR::ContentPlacement& placement) {
            std::cout << "followed to " << Format(placement.position) << " by frame " << placement.when.frame
                      << "\n";
        });

        const std::string page = FirstPageWithContent(*pack);
        if (page.empty()) {
            std::cerr << "embed: no page of " << folder << " has content\n";
            return 1;
        }
        session.tracking().Queue(Seen(Platform::AR::TrackingObservation::Kind::Added, page, {0, 0, 0.5f}));
        RunFrames(session, 2);
        if (!placed) {
            std::cerr << "embed: nothing was placed for " << page << "\n";
            return 1;
        }

        // The phone moves: the content glides after the page over the next frames.
        session.tracking().Queue(
            Seen(Platform::AR::TrackingObservation::Kind::Updated, page, {0.1f, 0.02f, 0.45f}));
        RunFrames(session, 120);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "embed: " << error.what() << "\n";
        return 1;
    }
}
