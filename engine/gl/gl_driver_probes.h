#pragma once

#include "engine/gl/gl_features.h"
#include "engine/gl/gl_interface.h"

namespace zubo::gl {

// Compiles the two probe programs on the current context and reads the renderer name; sets the driver-bug flags.
void RunGLDriverProbes(GLInterfaceKind kind, GLFeatures* features);

}  // namespace zubo::gl
