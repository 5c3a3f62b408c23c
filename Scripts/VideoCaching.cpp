/*
 * Settles the address, name and local path of one film, downloads it if that path holds no file
 * yet, and starts the movie player on the local copy. Start fills the fields and then launches
 * DownloadAndPlayVideo, which reads them across later frames, so they have to be final before the
 * task begins. A download reaches videoFile only through Keep, after its content has been checked.
 */
#include "Scripts/VideoCaching.h"

#include "Scripts/CachedVideo.h"
#include "Scripts/Deployment.h"
#include "platform/core/ComponentType.h"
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

void VideoCaching::Start() {
    const auto& deployment = engine().GetService<Zelvane::Calendar::Deployment>();
    if (videoUrl.empty()) videoUrl = deployment.videoUrl;
    if (videoName.empty()) videoName = deployment.videoName;
    // Joined only after videoName has its final value, since an empty name would give the folder
    // itself.
    videoFile = Path::Join(engine().GetService<Storage>().dataFolder(), videoName);
    StartTask(*this, DownloadAndPlayVideo());
}

ResumableTask VideoCaching::DownloadAndPlayVideo() {
    // Presence is the whole test: an existing file is not inspected again, which is why a reply is
    // checked before Keep puts it here.
    if (!FileSystem::FileExists(videoFile)) {
        // Streamed into a partial file beside the film, which goes unless it is kept.
        PartialFile partial = engine().GetService<Storage>().BeginFile(videoFile);
        const std::shared_ptr<WebFetch> fetch = WebFetch::Start(engine(), videoUrl, partial.path());
        co_yield fetch;
        // A failed fetch, or a reply no player could open (an empty body, an error
        // page), writes nothing: the next run tries again.
        if (fetch->IsDone() && fetch->Error().empty()) {
            // The size is compared first, so a very short body gets a fixed reason and its content
            // is not examined. An empty reason means the file can be kept.
            const std::string why = partial.size() <= Zelvane::Calendar::CachedVideo::kLargestRejectedBody
                                        ? "is too short for a video"
                                        : WhyNotPlayableFile(partial.path());
            if (why.empty())
                engine().GetService<Storage>().Keep(partial);
            else
                engine().log().Warning("The reply from " + videoUrl + " is no video a player can show (" +
                                           std::to_string(partial.size()) + " bytes: it " + why +
                                           "): it is not kept",
                                       this);
        }
    }
    engine().GetService<ScreenOrientationControl>().setOrientation(ScreenOrientation::LandscapeLeft);
    engine().GetService<FullScreenMoviePlayer>().Play(
        {"file://" + videoFile, bgColor, controlMode, scalingMode});
}

Zelvane::Platform::ComponentType VideoCaching::Describe() {
    return Zelvane::Platform::ComponentTable<VideoCaching>(
               "VideoCaching", "fetches the full-screen film once, then plays it on the phone's player")
        .Add("bgColor", &VideoCaching::bgColor)
        .Add("videoFile", &VideoCaching::videoFile)
        .Add("videoUrl", &VideoCaching::videoUrl)
        .Add("videoName", &VideoCaching::videoName);
}
