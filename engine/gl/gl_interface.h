#pragma once

#include <cstdint>

#include "engine/gl/gl_entry_points.h"
#include "engine/gl/gl_features.h"

namespace zubo::gl {

enum class GLInterfaceKind : uint32_t {
    None = 0,
    Desktop = 1,
    ES1 = 2,
    ES2 = 3,
    ES3 = 4,
};

// Resolves a GL function of the current context by name.
using GLGetProcAddress = GLProc (*)(const char* name);

// The process-wide table every GL call goes through, the interface kind and the feature record.
extern GLEntryPoints GL;
GLInterfaceKind GetGLInterfaceKind();
const GLFeatures& GetGLFeatures();

// Called on the thread whose main context was just made current; false leaves kind None.
bool InitGLInterface(GLInterfaceKind kind, GLGetProcAddress getProcAddress);
// Initialises GLEW on the current context and copies its entries; false when GLEW fails.
bool LoadGLEntryPoints();
void ResetGLInterface();

}  // namespace zubo::gl
