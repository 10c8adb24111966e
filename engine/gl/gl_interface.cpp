/*
 * Holds the process-wide GL entry table, interface kind and feature record, and fills them in a
 * fixed order: entry points, preset desktop features, extensions, texture formats, driver probes.
 * A failed start clears the table and leaves the kind at None.
 */
#include "engine/gl/gl_interface.h"

#include <string>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_driver_probes.h"
#include "engine/gl/gl_extensions.h"
#include "engine/gl/gl_log.h"
#include "engine/gl/gl_texture_formats.h"

namespace zubo::gl {

GLEntryPoints GL{};

namespace {

GLInterfaceKind interfaceKind = GLInterfaceKind::None;
GLFeatures features;

const GLFeature kDesktopFeatures[] = {
    GLFeature::CubeMap,       GLFeature::Depth24,        GLFeature::Depth32,        GLFeature::Stencil8,
    GLFeature::FloatTextures, GLFeature::NonPowerOfTwo,  GLFeature::DepthTexture,   GLFeature::PackedDepthStencil,
    GLFeature::LodBias,       GLFeature::BlendMinMax,    GLFeature::Bgra8888Apple,  GLFeature::DesktopOnly,
    GLFeature::BorderClampNV, GLFeature::BorderClampEXT, GLFeature::BorderClampOES,
};

// The record as the driver left it, beside the extension lines that made it: flag 0 first.
void LogFeatures() {
    std::string digits;
    // The desktop presets alone begin with 11111101: the seventh flag, Anisotropic, is not among
    // them.
    for (const uint8_t flag : features.flags) {
        digits += flag != 0 ? '1' : '0';
    }
    GLogMessage(0, "GL features %s", digits.c_str());
}

}  // namespace

GLInterfaceKind GetGLInterfaceKind() { return interfaceKind; }
const GLFeatures& GetGLFeatures() { return features; }

bool InitGLInterface(GLInterfaceKind kind, GLGetProcAddress getProcAddress) {
    features = GLFeatures{};
    // Only desktop OpenGL can be had on this platform.
    if (kind != GLInterfaceKind::Desktop || !LoadGLEntryPoints()) {
        ResetGLInterface();
        return false;
    }
    interfaceKind = kind;
    for (GLFeature feature : kDesktopFeatures) {
        features.Set(feature);
    }
    if (getProcAddress != nullptr) {
        // This runs after GLEW has filled the table, because the loaders keep entries that are
        // already set when a name does not resolve. A null extension string loads nothing.
        LoadGLExtensions(reinterpret_cast<const char*>(GL.glGetString(GL_EXTENSIONS)), getProcAddress, &GL, &features);
    }
    BuildGLTextureFormats(interfaceKind, features);
    // The probes call GL through the table, so it must be filled by now.
    RunGLDriverProbes(interfaceKind, &features);
    LogFeatures();
    return true;
}

void ResetGLInterface() {
    GL = GLEntryPoints{};
    interfaceKind = GLInterfaceKind::None;
}

}  // namespace zubo::gl
