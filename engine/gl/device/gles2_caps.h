#pragma once

namespace zubo::fx {
class DefineMap;
}

namespace zubo::device {

struct DeviceCaps;

// Fills the capability record from the current context and adds the macros its limits call for.
void ProbeGLES2Caps(DeviceCaps& caps, fx::DefineMap& defines);
// The vertex and pixel profiles a shading-language version string ("4.50 ...") allows, best first.
void AddGLES2ShaderProfiles(const char* version, DeviceCaps& caps);

}  // namespace zubo::device
