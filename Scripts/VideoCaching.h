#pragma once
// Fetches one video file into the app's data folder the first time it runs,
// then hands it to the phone's full-screen movie player in landscape. It runs
// by itself from its first frame, once per creation; a file already present is
// played without any request.
//
// Deployment: the download address and the file name, unless set on the
// component before its first frame, are the engine's (Deployment::videoUrl and
// videoName: the build's defaults below unless the run replaced them).

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/tasks/ResumableTask.h"

class VideoCaching : public Zelvane::Platform::Component {
public:
    static Zelvane::Platform::ComponentType Describe();
    static constexpr std::string_view BuildVideoUrl =
        "https://media.zelvane.example/calendar/Resources/calendar.mp4";
    static constexpr std::string_view BuildVideoName = "calendar.mp4";

    Zelvane::Platform::Color bgColor{0, 0, 0, 1};
    Zelvane::Platform::MovieControlMode controlMode = Zelvane::Platform::MovieControlMode::FullControls;
    Zelvane::Platform::MovieScalingMode scalingMode = Zelvane::Platform::MovieScalingMode::AspectFit;
    // Set on the first frame: the data folder joined with videoName.
    std::string videoFile;

    // Empty for the engine's deployment.
    std::string videoUrl;
    std::string videoName;

protected:
    void Start() override;

private:
    Zelvane::Platform::ResumableTask DownloadAndPlayVideo();
};
