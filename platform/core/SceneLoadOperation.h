#pragma once
// An asynchronous scene load. Its progress climbs to 0.9 and holds there while
// activation is not allowed; once allowed, the engine replaces the active scene at
// the start of the next frame, and only then is the load done (progress 1).

namespace Zelvane::Platform {

class SceneLoadOperation {
public:
    SceneLoadOperation(int buildIndex, float loadSeconds)
        : _buildIndex(buildIndex), _loadSeconds(loadSeconds) {}

    int buildIndex() const { return _buildIndex; }
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation = true;

private:
    friend class Engine;

    // Advances by one frame of real time; true when the scene should activate now.
    bool Advance(float unscaledSeconds) {
        if (_done) return false;
        _elapsed += unscaledSeconds;
        const float loaded = _loadSeconds <= 0 ? 1.0f : _elapsed / _loadSeconds;
        _progress = loaded >= 1 ? 0.9f : 0.9f * loaded;
        return loaded >= 1 && allowSceneActivation;
    }
    void Finish() {
        _progress = 1;
        _done = true;
    }

    int _buildIndex;
    float _loadSeconds;
    float _elapsed = 0;
    float _progress = 0;
    bool _done = false;
};

} // namespace Zelvane::Platform
