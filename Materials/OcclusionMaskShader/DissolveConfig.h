#pragma once
// Marks a surface as set up for the dissolve shader. It carries no settings and
// nothing reads it.

#include "platform/core/Component.h"

class DissolveConfig : public Zelvane::Platform::Component {};
