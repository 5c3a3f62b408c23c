#include "Scripts/VideoCaching.h"

#include "Scripts/CachedVideo.h"
#include "platform/core/Engine.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/ScreenOrientationControl.h"
#include "platform/net/WebFetch.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/PartialFile.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/TaskRunner.h"

using namespace Zelvane::Platform;

namespace {

struct Deployment {
    std::string videoUrl{VideoCaching::BuildVideoUrl};
    std::string videoName{VideoCaching::BuildVideoName};
};

Deployment& CurrentDeployment() {
    static Deployment deployment;
    return deployment;
}

} // namespace

void VideoCaching::SetDeployment(std::string videoUrl, std::string videoName) {
    CurrentDeployment() = {std::move(videoUrl), std::move(videoName)};
}

const std::string& VideoCaching::DeployedVideoUrl() { return CurrentDeployment().videoUrl; }

const std::string& VideoCaching::DeployedVideoName() { return CurrentDeployment().videoName; }

void VideoCaching::Start() {
    videoFile = Path::Join(engine().GetService<Storage>().dataFolder(), videoName);
    StartTask(*this, DownloadAndPlayVideo());
}

ResumableTask VideoCaching::DownloadAndPlayVideo() {
    if (!FileSystem::FileExists(videoFile)) {
        // Streamed into a partial file beside the film, which goes unless it is kept.
        PartialFile partial(videoFile);
        const std::shared_ptr<WebFetch> fetch = WebFetch::Start(engine(), videoUrl, partial.path());
        co_yield fetch;
        // A failed fetch, or a reply no player could open (an empty body, an error
        // page), writes nothing: the next run tries again.
        if (fetch->IsDone() && fetch->Error().empty()) {
            if (partial.size() > Zelvane::Calendar::CachedVideo::kLargestRejectedBody &&
                IsOpenableVideoFile(partial.path()))
                partial.MoveIntoPlace();
            else
                engine().log().Warning("The reply from " + videoUrl + " is no video a player can open (" +
                                           std::to_string(partial.size()) + " bytes): it is not kept",
                                       this);
        }
    }
    engine().GetService<ScreenOrientationControl>().setOrientation(ScreenOrientation::LandscapeLeft);
    engine().GetService<FullScreenMoviePlayer>().Play(
        {"file://" + videoFile, bgColor, controlMode, scalingMode});
}
