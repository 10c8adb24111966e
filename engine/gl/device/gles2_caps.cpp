/*
 * Fills the capability record from GL limits, extension names and the entry points that were
 * loaded. A limit is read as a number, a feature is judged by its extension or by a non-null
 * function pointer, and the shading-language version decides the shader profiles. The context must
 * be current and its entry points loaded before ProbeGLES2Caps runs. Shader macros are added to
 * the caller's map along the way.
 */
#include "engine/gl/device/gles2_caps.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/device/device_caps.h"
#include "engine/fx/define_map.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

using namespace gl;

namespace {

GLint ReadInteger(GLenum name) {
    GLint value = 0;
    GL.glGetIntegerv(name, &value);
    return value;
}

// A negative answer becomes 0, where a plain cast would turn -1 into 4294967295.
uint32_t ReadCount(GLenum name) {
    const GLint value = ReadInteger(name);
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

void AddProfile(std::set<std::string>& set, std::string& best, const char* name) {
    // The first name to enter an empty set becomes the best one, so callers have to add the
    // highest profile first.
    if (set.empty()) {
        best = name;
    }
    set.insert(name);
}

void AddProfilePair(DeviceCaps& caps, const char* vertex, const char* pixel) {
    AddProfile(caps.vertexProfiles, caps.bestVertexProfile, vertex);
    AddProfile(caps.pixelProfiles, caps.bestPixelProfile, pixel);
}

}  // namespace

void AddGLES2ShaderProfiles(const char* version, DeviceCaps& caps) {
    int major = 0;
    int minor = 0;
    // Each field reads a single digit: "4.50" gives major 4 and minor 5, which adds 5_0, 4_0, 3_0
    // and 2_0 with 5_0 as the best. "3.20" gives minor 2 and so starts at 3_0. A major number
    // alone is enough, with minor staying 0. Null, or text that does not start with a number, adds
    // nothing.
    if (version == nullptr || std::sscanf(version, "%1d.%1d", &major, &minor) < 1) {
        return;
    }
    if (major == 4) {
        AddProfilePair(caps, "vs_5_0", "ps_5_0");
    }
    if (major == 3 || major == 4) {
        if (minor > 2) {
            AddProfilePair(caps, "vs_4_0", "ps_4_0");
        }
        AddProfilePair(caps, "vs_3_0", "ps_3_0");
    }
    if (major == 1 || major == 3 || major == 4) {
        AddProfilePair(caps, "vs_2_0", "ps_2_0");
    }
}

void ProbeGLES2Caps(DeviceCaps& caps, fx::DefineMap& defines) {
    const char* text = reinterpret_cast<const char*>(GL.glGetString(GL_EXTENSIONS));
    // GL may answer null, from which a string must not be built.
    const std::string extensions = text != nullptr ? text : "";
    // This is a substring search, so a name given without its prefix matches whichever vendor's
    // extension carries it.
    auto has = [&extensions](const char* name) { return extensions.find(name) != std::string::npos; };
    const GLFeatures& features = GetGLFeatures();
    const GLInterfaceKind kind = GetGLInterfaceKind();

    caps.maxTextureUnits = caps.maxTextureBlendStages = ReadCount(GL_MAX_TEXTURE_IMAGE_UNITS);
    // A quarter of the reported vectors is stored, so 256 becomes 64.
    caps.maxVertexShaderConstants = ReadCount(GL_MAX_VERTEX_UNIFORM_VECTORS) / 4;
    caps.secondTextureUnitLimit = ReadCount(GL_MAX_SAMPLES);
    caps.maxSamples = caps.secondTextureUnitLimit;
    caps.maxTextureSize = ReadCount(GL_MAX_TEXTURE_SIZE);
    caps.depthBits = ReadCount(GL_DEPTH_BITS);
    for (unsigned flag : {1u, 3u, 5u, 9u, 10u, 11u, 14u}) {
        caps.SetFlag(flag, true);
    }
    caps.SetFlag(2, false);
    caps.SetFlag(16, false);
    caps.SetFlag(kCap32BitIndices, has("element_index_uint"));
    caps.SetFlag(kCapInstancing, GL.glDrawElementsInstanced != nullptr);
    caps.SetFlag(kCapTextureLodBias, has("texture_lod_bias"));
    // GLES2Device::Initialize clears the mapping flags again for some renderers, so it has to do
    // that after this probe.
    caps.SetFlag(kCapWholeBufferMapping, GL.glMapBuffer != nullptr);
    caps.SetFlag(kCapBufferRangeMapping, GL.glMapBufferRange != nullptr);
    caps.SetFlag(kCapOpenGLInterface, kind != GLInterfaceKind::ES1 && kind != GLInterfaceKind::ES2);
    caps.SetFlag(kCapPackedDepthStencil, features.Has(GLFeature::PackedDepthStencil));
    caps.SetFlag(kCapDepth24, features.Has(GLFeature::Depth24));
    caps.SetFurtherFlag(kCapProgramBinaries, has("get_program_binary"));
    caps.SetFurtherFlag(kCapDepthTextures, features.Has(GLFeature::DepthTexture));
    caps.SetFurtherFlag(kCapFloatTextures, features.Has(GLFeature::FloatTextures));
    caps.SetFurtherFlag(kCapBufferMapping, GL.glMapBuffer != nullptr || GL.glMapBufferRange != nullptr);
    // All three entry points are needed; one missing leaves the flag off.
    caps.SetFurtherFlag(kCapGpuSkinCache, GL.glTransformFeedbackVaryings != nullptr &&
                                              GL.glBeginTransformFeedback != nullptr &&
                                              GL.glBindBufferRange != nullptr);
    // ES3 has half-float vertex attributes in its core, so there no extension name is needed.
    caps.SetFurtherFlag(kCapHalfFloatVertices, has("GL_OES_vertex_half_float") || has("GL_ARB_half_float_vertex") ||
                                                   kind == GLInterfaceKind::ES3);
    if (has("texture_compression_pvrtc")) {
        for (unsigned code = 31; code <= 34; ++code) {
            caps.supportedFormats[code] = true;
        }
    }
    // The DXT1 extension alone turns on entry 28, while S3TC turns on 28, 29 and 30.
    if (has("texture_compression_dxt1") || (has("texture_compression_s3tc") && !caps.supportedFormats[28])) {
        caps.supportedFormats[28] = true;
    }
    if (has("texture_compression_s3tc")) {
        caps.supportedFormats[29] = caps.supportedFormats[30] = true;
    }
    if (has("compressed_ETC1_RGB8_texture")) {
        caps.supportedFormats[35] = true;
    }

    AddGLES2ShaderProfiles(reinterpret_cast<const char*>(GL.glGetString(GL_SHADING_LANGUAGE_VERSION)), caps);
    common::LogInfo("Maximum vertex attribs is %d", ReadInteger(GL_MAX_VERTEX_ATTRIBS));
    common::LogInfo("Maximum uniform vector is %d", ReadInteger(GL_MAX_VERTEX_UNIFORM_VECTORS));
    // The macro depends on the extension name alone; no precision is queried from the shader
    // compiler.
    if (!has("GL_OES_fragment_precision_high")) {
        defines.Set("SYSTEM_PS_NO_HIGHP", 1, true);
    }
    if (!features.Has(GLFeature::Bgra8888) && !features.Has(GLFeature::Bgra8888Apple)) {
        common::LogError("Device do not support BGRA color format! Textures can not be created correctly!");
    }
}

}  // namespace zubo::device
