#pragma once
// What a run writes besides its timeline: a recording of the whole run (video
// at the render size and the scenario's frame rate, with the mixed sound), a
// PNG of the screen for every `snapshot NAME`, the mixed sound as a WAV file.
// With none asked for, nothing is made and nothing is drawn.
//
// Frames are drawn in the engine's render pass, after the late update; the
// renderer reads the scene and changes nothing, so the timeline stays the same.
// A recorded frame reaches the encoder a few frames after it was drawn (its
// read-back overlaps the next frames); Finish hands over the last ones.
//
// Files are written under partial names beside their destinations: Finish
// moves them into place, Abandon (or outputs that go unfinished) removes them,
// so a run that fails or is stopped never leaves a broken file where one was asked for.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/content/ContentPack.h"
#include "platform/core/FramePhase.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/media/WavFileWriter.h"
#include "platform/render/Image.h"

namespace Zelvane::Platform {
class Engine;
}
namespace Zelvane::Platform::Vision {
class CameraTrackingBackend;
}
namespace Zelvane::Platform::Render {
struct ReadPicture;
}

namespace Zelvane::App {

struct OutputOptions {
    std::optional<std::string> recordFile;     // --record OUT.mp4
    std::optional<std::string> snapshotFolder; // --snapshots DIR
    std::optional<std::string> audioFile;      // --audio-out OUT.wav
    float fieldOfView = 60;                    // of the virtual camera, horizontal degrees (--fov)
    bool outlines = false;                     // a camera run's pages outlined with their names and states

    bool any() const { return recordFile || snapshotFolder || audioFile; }
};

class RunOutputs {
public:
    // `frameTime` gives the recording's frame rate; `progress` (a terminal, or null) hears how far recording
    // got. Throws RenderException when drawing was asked for and cannot be set up here.
    RunOutputs(Platform::Engine& engine, const ContentPack& pack, const OutputOptions& options,
               const Platform::Vision::CameraTrackingBackend* camera, const float& frameTime,
               std::ostream* progress);
    // Abandons outputs not finished.
    ~RunOutputs();

    // Writes DIR/NAME.png of the screen now, when snapshots were asked for; returns the file, else empty.
    std::string Snapshot(const std::string& name);
    // Records what is still on its way, completes the film and the sound file and moves each over its
    // destination. Throws MediaException naming the file when one could not be written or recording failed
    // on the way; the files not yet in place are then abandoned. Later calls do nothing.
    void Finish();
    // Stops recording and removes what was written: every destination stays as it was. Later calls do
    // nothing.
    void Abandon();

private:
    void RenderPass();
    void RecordFrame();
    void Record(const Platform::Render::ReadPicture& read);
    void StopDrawing();

    Platform::Engine& _engine;
    OutputOptions _options;
    const Platform::Vision::CameraTrackingBackend* _camera;
    const float& _frameTime;
    std::ostream* _progress;
    Platform::FrameHookId _hook = 0;
    std::unique_ptr<Platform::Mp4Recorder> _recorder;
    std::unique_ptr<Platform::WavFileWriter> _wav;
    double _firstFrameTime = -1;
    long _recordedFrames = 0;
    std::optional<std::string> _failure; // why recording stopped, reported by Finish
    bool _done = false;                  // finished or abandoned
};

} // namespace Zelvane::App
