#pragma once
// The pose of a tracked image: one convention for everything that reports a page
// (the camera backend, a scenario's `track` lines, a live window's number keys)
// and everything that reads one (the content placed on a page, the renderer).
//
// World axes: x right, y up, z forward, in metres (the engine's axes). The
// virtual camera looks down at a table that lies in the world's x–z plane. A
// camera run's world is held still around the pages, as a phone's tracking
// service holds its world while the phone moves: its axes are the camera's own
// when the first page was found (the camera at the origin looking along +z, +x
// right and +y up on its picture), and from then on the camera moves in it
// (TrackingBackend::CameraPose), so content that holds its pose stays on its page.
//
// A page's own axes: the origin at the centre of the printed picture, x along its
// top edge to the right, y its normal out of the printed side (towards whoever
// looks at it), z up the picture towards its top edge. A page lies in its own
// x–z plane: with the identity rotation it lies face up on the table, its top
// edge away along +z; facing a camera that looks along +z it is turned −90° about x.
//
// A tracked image's position is its page's centre in world axes; its rotation
// turns the page's axes into the world's.
//
// Content is authored in the page's axes. A quad in its own x–y plane, facing −z
// as a quad mesh is authored, lies on the page when turned +90° about x (a
// template's `rotation: [90, 0, 0]`): its x runs along the top edge, its y up the
// picture and its −z out of the printed side, so a quad scaled to the page's size
// covers the page exactly.

#include "platform/core/Math.h"

namespace Zelvane::Platform::AR {

// The point of a page `width` × `height` metres large at (`across`, `down`) of its
// picture: shares of its width from the left edge and of its height from the top
// edge, as a picture's pixels are counted. (0, 0) is the top-left corner.
constexpr Vector3 PagePoint(float width, float height, float across, float down) {
    return {(across - 0.5f) * width, 0, (0.5f - down) * height};
}

// A placement in world axes: what turns and moves a thing's own axes into the world's.
struct Pose {
    Vector3 position;
    Quaternion rotation;

    // The pose of `inner`, given in this pose's axes, in the axes this pose is given in.
    Pose operator*(const Pose& inner) const { return {*this * inner.position, rotation * inner.rotation}; }
    Vector3 operator*(Vector3 point) const { return position + rotation * point; }
    Pose Inverse() const {
        const Quaternion back = rotation.Inverse();
        return {back * (Vector3{} - position), back};
    }
};

} // namespace Zelvane::Platform::AR
