#pragma once
// The radial progress widget as the loading screen refers to it.

#include "Scripts/ProgressBar/RadialFill.h"

namespace Zelvane::Calendar {

class RadialProgress : public ::RadialFill {
public:
    static Platform::ComponentType Describe();
};

} // namespace Zelvane::Calendar
