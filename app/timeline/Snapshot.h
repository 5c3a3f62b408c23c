#pragma once
// What the screen shows at this moment: every visible widget with its screen
// rectangle, its alpha and, for labels, its text.

#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace Zelvane::App {

struct SnapshotLine {
    std::string path;
    float x, y, width, height;
    float alpha;
    std::string text; // labels only
};

std::vector<SnapshotLine> TakeSnapshot(Platform::Scene& scene);

} // namespace Zelvane::App
