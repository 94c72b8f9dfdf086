// The GL entry points of the engine. Desktop builds load them at run time through epoxy, which serves a GL
// 3.3 core context and a GLES 3.0 one alike; a phone build (RIVERSWEEP_GLES_DIRECT) links the system's GLES
// 3.0 library directly, as Android offers it. Only the calls both share may be used, which the build checks
// by compiling every GL source the second way too.
#pragma once

#if RIVERSWEEP_GLES_DIRECT
#include <GLES3/gl3.h>

#include <cstdio>
#else
// epoxy must come before anything that pulls in SDL's or the system's GL headers.
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#if RIVERSWEEP_GLES_DIRECT
// The current context's version as major * 10 + minor, read from its version text ("OpenGL ES 3.2 ...").
inline int ContextVersion() {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}
inline bool IsDesktopContext() {
    return false;
}
#else
inline int ContextVersion() {
    return epoxy_gl_version();
}
inline bool IsDesktopContext() {
    return epoxy_is_desktop_gl();
}
#endif

} // namespace engine::gl
