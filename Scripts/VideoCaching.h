#pragma once
// Fetches one video file into the app's data folder the first time it runs,
// then hands it to the phone's full-screen movie player in landscape. It runs
// by itself from its first frame, once per creation; a file already present is
// played without any request.
//
// Deployment: the download address and the file name come from the build's
// defaults below unless a run replaces them (SetDeployment, the runner's
// setting) or the fields are set on the component before its first frame.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/FullScreenMoviePlayer.h"
#include "platform/tasks/ResumableTask.h"

class VideoCaching : public Zelvane::Platform::Component {
public:
    static constexpr std::string_view BuildVideoUrl =
        "https://media.zelvane.example/calendar/Resources/calendar.mp4";
    static constexpr std::string_view BuildVideoName = "calendar.mp4";
    // For the whole run; components made afterwards start with these values.
    static void SetDeployment(std::string videoUrl, std::string videoName);
    static const std::string& DeployedVideoUrl();
    static const std::string& DeployedVideoName();

    Zelvane::Platform::Color bgColor{0, 0, 0, 1};
    Zelvane::Platform::MovieControlMode controlMode = Zelvane::Platform::MovieControlMode::FullControls;
    Zelvane::Platform::MovieScalingMode scalingMode = Zelvane::Platform::MovieScalingMode::AspectFit;
    // Set on the first frame: the data folder joined with videoName.
    std::string videoFile;

    std::string videoUrl = DeployedVideoUrl();
    std::string videoName = DeployedVideoName();

protected:
    void Start() override;

private:
    Zelvane::Platform::ResumableTask DownloadAndPlayVideo();
};
