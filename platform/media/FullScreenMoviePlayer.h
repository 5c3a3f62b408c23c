#pragma once
// The phone's full-screen movie player: it takes over the screen and plays an
// address ("file://" + a local path) with a background colour, a control mode
// and a scaling mode. It keeps the last request with its start time and records
// it in the MediaLog; the renderer draws the movie over everything while it lasts.

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace Zelvane::Platform {

enum class MovieControlMode { FullControls, MinimalControls, CancelOnTouch, NoControls };
enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

const char* ToString(MovieControlMode mode);
const char* ToString(MovieScalingMode mode);

struct MovieRequest {
    std::string address;
    Color background;
    MovieControlMode controlMode = MovieControlMode::FullControls;
    MovieScalingMode scalingMode = MovieScalingMode::AspectFit;
};

class FullScreenMoviePlayer : public Service {
public:
    explicit FullScreenMoviePlayer(Engine& engine) : _engine(engine) {}

    void Play(const MovieRequest& request);
    // The local file an address names ("file://" + path), or the address as it stands.
    static std::string FileOf(const std::string& address);
    const std::optional<MovieRequest>& lastRequest() const { return _last; }
    // Engine time at which the last request started playing.
    double startedAt() const { return _startedAt; }

private:
    Engine& _engine;
    std::optional<MovieRequest> _last;
    double _startedAt = 0;
};

} // namespace Zelvane::Platform
