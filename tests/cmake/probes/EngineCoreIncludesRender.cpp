// The engine's core reaching into the renderer, which it does not link: must not compile.
#include "engine/render/Mesh.h"
