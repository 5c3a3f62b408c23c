#include "Materials/OcclusionMaskShader/DissolveConfig.h"
