// The engine's core with its own headers and those of what it links: compiles, so the probes that fail do so
// for the include alone.
#include "engine/core/Scene.h"
#include "engine/math/SpaceMath.h"
