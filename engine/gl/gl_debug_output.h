#pragma once

namespace zubo::gl {

// Routes the current context's debug messages into the GL log; needs a context made for debugging.
void InstallGLDebugOutput();

}  // namespace zubo::gl
