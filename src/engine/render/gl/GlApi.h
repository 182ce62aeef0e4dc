#pragma once
// The GL entry points: libepoxy's loader on the desktop, the browser's
// WebGL 2 as OpenGL ES 3.0 on the web.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace wk::gl {

// The context's GL version times ten (33 for 3.3); 0 in a browser.
inline int DesktopVersion() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace wk::gl
