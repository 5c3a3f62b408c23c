#pragma once
// Authored media assets as the scene references them: read-only records shared
// by pointer. Decoding and playback live in the media layer.

#include <memory>
#include <string>

namespace Zelvane::Platform {

struct Sprite {
    std::string name;
    std::string path; // file it was read from, empty when made in code
    int width = 0;
    int height = 0;
    // An icon of the icon font by its name, drawn in the image's colour as large as its
    // rectangle holds, in place of a file.
    std::string icon;
};

struct Texture {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
};

struct VideoClip {
    std::string name;
    std::string path;
    double length = 0; // seconds
};

struct AudioClip {
    std::string name;
    std::string path;
    float length = 0; // seconds
};

using SpriteRef = std::shared_ptr<const Sprite>;
using TextureRef = std::shared_ptr<const Texture>;
using VideoClipRef = std::shared_ptr<const VideoClip>;
using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace Zelvane::Platform
