#pragma once
// How the image tracker detects, matches, follows and smooths; plain numbers, so
// code that only chooses settings needs no OpenCV.

namespace Zelvane::Platform::Vision {

struct TrackerSettings {
    // Frames wider than this are tracked on a copy scaled down to it: the cost of a
    // frame then does not grow with the camera's resolution.
    int workingWidth = 640;
    int frameFeatures = 1500;
    // While pages are followed a detection only refreshes them and looks for new ones: fewer features.
    int followingFeatures = 750;
    float ratio = 0.85f;             // best match must be this much closer than the second
    int minInliers = 15;             // homography inliers to accept a recognition
    double ransacPixels = 4.0;       // reprojection threshold, in pixels of a 640-wide frame
    int detectionInterval = 10;      // frames between detections while pictures are followed
    int minFollowPoints = 10;        // fewer followed points lose the picture
    double removeAfterSeconds = 0.5; // out of view this long: removed
    bool follow = true;              // false: detect on every frame
    double smoothingMinCutoff = 1.5; // One Euro filter on the outline's corners (Hz)
    double smoothingBeta = 0.1;      // Hz more per pixel per second a corner moves
    bool detectInBackground =
        false; // false: detections land on frames fixed by the frames alone (reproducible runs)
    // In step, a detection made while pictures are followed runs on the tracker's worker and lands
    // exactly this many frames later (waiting for it then), so the frame thread does not carry its
    // whole cost and a run still repeats exactly; 0 runs it on the frame thread.
    int pipelinedFrames = 9;
    int candidates = 3; // pictures verified per detection, most index votes first
    int minVotes = 6;   // index votes for a picture to be verified at all
    // A followed picture is lost (and looked for again) when fewer than this share of
    // the points a detection gave it still agree, or its outline stops looking like a
    // view of the picture.
    double minPointShare = 0.35;
};

} // namespace Zelvane::Platform::Vision
