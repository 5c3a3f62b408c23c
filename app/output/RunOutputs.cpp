/*
 * Writes a run's outputs from one hook in the engine's render phase: each pass mixes the sound
 * due, gives it to the sound file and, when recording, draws a frame and hands the encoder
 * whatever picture has come back. Snapshots stay outside the hook and render when asked. A
 * platform exception during a pass is kept in _failure, which stops later passes and is thrown by
 * Finish. Finish and Abandon both set _done, so whichever closes the files first makes the other
 * do nothing.
 */
#include "app/output/RunOutputs.h"

#include <filesystem>
#include <ostream>

#include "app/output/DrawingSettings.h"
#include "platform/core/Engine.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/MediaException.h"
#include "platform/render/FrameReadback.h"
#include "platform/render/RenderService.h"
#include "platform/vision/CameraTrackingBackend.h"

namespace Zelvane::App {

namespace {

constexpr long kProgressEvery = 30; // frames between progress lines

} // namespace

RunOutputs::RunOutputs(Platform::Engine& engine, const ContentPack& pack, const OutputOptions& options,
                       const Platform::Vision::CameraTrackingBackend* camera, const float& frameTime,
                       std::ostream* progress)
    : _engine(engine), _options(options), _camera(camera), _frameTime(frameTime), _progress(progress) {
    if (!_options.any()) return;
    auto& renderer = _engine.GetService<Platform::Render::RenderService>();
    renderer.Configure(DrawingSettings(pack, _options.fieldOfView, camera, _options.outlines), AppShaders());
    // A run that only writes sound leaves this out, since it draws no picture.
    if (_options.recordFile || _options.snapshotFolder) renderer.Prepare();

    if (_options.snapshotFolder) std::filesystem::create_directories(*_options.snapshotFolder);
    if (_options.audioFile) _wav = std::make_unique<Platform::WavFileWriter>(*_options.audioFile);
    if (_options.recordFile || _options.audioFile)
        _hook = _engine.AddFrameHook(Platform::FramePhase::Render, [this] { RenderPass(); });
}

RunOutputs::~RunOutputs() { Abandon(); }

void RunOutputs::RenderPass() {
    if (_failure) return;
    try {
        RecordFrame();
    } catch (const Platform::Exception& error) {
        // The run goes on; the recording stops here and Finish reports why.
        _failure = error.what();
    }
}

void RunOutputs::RecordFrame() {
    if (_camera && !_camera->running()) return; // a camera run's film ends with the camera's last frame
    // Mixed once a pass and shared, so the sound file and the film get the same samples.
    std::span<const float> sound = _engine.GetService<Platform::AudioMixer>().MixUntilNow();
    if (_wav) _wav->Write(sound);
    if (!_options.recordFile) return;
    const double now = _engine.time().realtimeSinceStartup;
    // The recorder is made on the first recorded pass, with the screen size and frame time of that
    // moment: a _frameTime of 0.02 gives about 50 frames a second, and zero or less falls back to
    // 60.
    if (!_recorder) {
        _firstFrameTime = now;
        const auto [width, height] = Platform::Render::FrameRenderer::RenderSize(_engine.screen());
        _recorder = std::make_unique<Platform::Mp4Recorder>(Platform::Mp4Recorder::Settings{
            *_options.recordFile, width, height, _frameTime > 0 ? 1.0 / _frameTime : 60, true});
    }
    // The picture returned may belong to an earlier frame, or there may be none yet, so Record
    // places it by its own stamp and not by `now`.
    if (const auto* read = _engine.GetService<Platform::Render::RenderService>().DrawAndRead(now))
        Record(*read);
    _recorder->AddSound(sound);
    if (_progress && ++_recordedFrames % kProgressEvery == 0)
        *_progress << "\rrecording " << *_options.recordFile << ": " << _recordedFrames << " frames, "
                   << static_cast<long>(now - _firstFrameTime) << " s" << std::flush;
}

// Film time counts from the first recorded pass: if that was at 2.0 s, a picture stamped 2.5 goes
// in at 0.5 s.
void RunOutputs::Record(const Platform::Render::ReadPicture& read) {
    // A screen turned since recording began draws frames of another size: the film keeps its own.
    if (read.picture.width == _recorder->width() && read.picture.height == _recorder->height())
        _recorder->AddPicture(read.picture, read.stamp - _firstFrameTime);
}

void RunOutputs::StopDrawing() {
    // Zero means no hook is registered, so a second call does nothing.
    if (!_hook) return;
    _engine.RemoveFrameHook(_hook);
    _hook = 0;
}

std::string RunOutputs::Snapshot(const std::string& name) {
    if (!_options.snapshotFolder) return {};
    std::string file =
        (std::filesystem::path(*_options.snapshotFolder) / ((name.empty() ? "screen" : name) + ".png"))
            .string();
    Platform::Render::SavePng(_engine.GetService<Platform::Render::RenderService>().RenderFrame(), file);
    return file;
}

void RunOutputs::Finish() {
    if (_done) return;
    StopDrawing();
    try {
        // After a failed pass the pictures still on their way are not collected; the stored
        // failure is thrown instead.
        if (_recorder && !_failure) {
            auto& renderer = _engine.GetService<Platform::Render::RenderService>();
            while (const auto* read = renderer.DrainPictures()) Record(*read);
        }
        if (_failure) throw Platform::MediaException(*_failure);
        // The film first: the likelier to fail, and the sound file stays out of place when it does.
        if (_recorder) {
            _recorder->Finish();
            if (_progress)
                *_progress << "\rrecorded " << *_options.recordFile << ": " << _recordedFrames << " frames\n"
                           << std::flush;
        }
        if (_wav) _wav->Finish();
        // Set only once both files are complete, so that a failure above still gets through
        // Abandon's own check.
        _done = true;
    } catch (const Platform::Exception& error) {
        Abandon();
        throw Platform::MediaException(error.what());
    }
}

void RunOutputs::Abandon() {
    if (_done) return;
    _done = true;
    // The hook goes first, so no pass can write to a file that is being abandoned.
    StopDrawing();
    if (_recorder) _recorder->Abandon();
    if (_wav) _wav->Abandon();
}

} // namespace Zelvane::App
