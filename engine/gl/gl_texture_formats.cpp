/*
 * Builds and serves two lookup tables held at file scope: the client (format, type) pairs accepted
 * for the given kind and features, and the compressed formats the context reports.
 * BuildGLTextureFormats has to run first with a context current, because it queries GL; before
 * that, lookups fail and the compressed list is empty. Each build clears both tables, so a later
 * call for another context replaces what the earlier one stored.
 */
#include "engine/gl/gl_texture_formats.h"

#include <map>
#include <utility>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_enum_names.h"
#include "engine/gl/gl_log.h"

namespace zubo::gl {

namespace {

// What a row needs before it enters the table: Desktop looks at the interface kind, the two
// texture conditions look at feature flags.
enum class Condition { Always, Desktop, FloatTextures, Stencil8Texture };

struct FormatRow {
    Condition condition;
    GLenum format;
    GLenum type;
    GLTextureFormat stored;
};

// Each (format, type) pair appears once. A second row for the same pair would be ignored, since
// emplace keeps the entry that came first.
const FormatRow kRows[] = {
    {Condition::Always, GL_ALPHA, GL_UNSIGNED_BYTE, {GL_ALPHA, 0}},
    {Condition::Always, GL_LUMINANCE, GL_UNSIGNED_BYTE, {GL_LUMINANCE, 0}},
    {Condition::Always, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, {GL_LUMINANCE_ALPHA, 0}},
    {Condition::Always, GL_RGB, GL_UNSIGNED_BYTE, {GL_RGB, GL_RGB8}},
    {Condition::Always, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RGB, GL_RGB565}},
    {Condition::Always, GL_RGBA, GL_UNSIGNED_BYTE, {GL_RGBA, GL_RGBA8}},
    {Condition::Always, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {GL_RGBA, GL_RGBA4}},
    {Condition::Always, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {GL_RGBA, GL_RGB5_A1}},
    {Condition::Desktop, GL_BGRA, GL_UNSIGNED_BYTE, {GL_BGRA, GL_RGBA8}},
    {Condition::Desktop, GL_BGR, GL_UNSIGNED_BYTE, {GL_BGR, GL_RGB8}},
    {Condition::FloatTextures, GL_RGBA, GL_FLOAT, {GL_RGBA, GL_RGBA32F}},
    {Condition::FloatTextures, GL_RGB, GL_FLOAT, {GL_RGB, GL_RGB32F}},
    {Condition::FloatTextures, GL_RGBA, GL_HALF_FLOAT, {GL_RGBA, GL_RGBA16F}},
    {Condition::FloatTextures, GL_RGB, GL_HALF_FLOAT, {GL_RGB, GL_RGB16F}},
    {Condition::Desktop, GL_RED, GL_FLOAT, {GL_R32F, GL_R32F}},
    {Condition::Desktop, GL_RED, GL_HALF_FLOAT, {GL_R16F, GL_R16F}},
    {Condition::Desktop, GL_RED, GL_UNSIGNED_BYTE, {GL_R8, GL_R8}},
    {Condition::Desktop, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, {GL_RGBA, GL_RGB10_A2}},
    {Condition::Desktop, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, {GL_RGB, GL_R11F_G11F_B10F}},
    {Condition::Desktop, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16}},
    {Condition::Desktop, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32}},
    {Condition::Desktop, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT_24_8, {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24}},
    {Condition::Desktop, GL_DEPTH_COMPONENT, GL_FLOAT, {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32F}},
    {Condition::Desktop, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8}},
    {Condition::Desktop,
     GL_DEPTH_STENCIL,
     GL_FLOAT_32_UNSIGNED_INT_24_8_REV,
     {GL_DEPTH32F_STENCIL8, GL_DEPTH32F_STENCIL8}},
    {Condition::Stencil8Texture, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, {GL_STENCIL_INDEX8, GL_STENCIL_INDEX8}},
};

std::map<std::pair<GLenum, GLenum>, GLTextureFormat> formats;
std::vector<GLenum> compressedFormats;

bool Holds(Condition condition, GLInterfaceKind kind, const GLFeatures& features) {
    switch (condition) {
        case Condition::Always:
            return true;
        case Condition::Desktop:
            return kind == GLInterfaceKind::Desktop;
        case Condition::FloatTextures:
            return features.Has(GLFeature::FloatTextures);
        case Condition::Stencil8Texture:
            return features.Has(GLFeature::Stencil8Texture);
    }
    return false;
}

// Asks for the count first because GL writes that many integers and the buffer must hold them.
// Clearing before the early return leaves an empty list when GL reports none.
void ReadCompressedFormats() {
    compressedFormats.clear();
    GLint count = 0;
    GL.glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    if (count <= 0) {
        return;
    }
    std::vector<GLint> values(static_cast<size_t>(count));
    GL.glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, values.data());
    for (GLint value : values) {
        // The first value outside 1 to 0x10000 ends the list rather than being skipped: 0x83F0, 0,
        // 0x83F1 would keep just 0x83F0.
        if (value < 1 || value > 0x10000) {
            break;
        }
        GLogMessage(kGLogVerbose, "Supported Compress Format 0x%04x(%s)", value,
                    GLEnumNameOrEmpty(static_cast<uint32_t>(value)));
        compressedFormats.push_back(static_cast<GLenum>(value));
    }
}

}  // namespace

void BuildGLTextureFormats(GLInterfaceKind kind, const GLFeatures& features) {
    ReadCompressedFormats();
    formats.clear();
    for (const FormatRow& row : kRows) {
        if (!Holds(row.condition, kind, features)) {
            continue;
        }
        GLTextureFormat stored = row.stored;
        // The sized form replaces the generic one where there is one: GL_RGB with GL_UNSIGNED_BYTE
        // ends up as {GL_RGB8, GL_RGB8}, while GL_ALPHA stays {GL_ALPHA, 0}.
        if (stored.sizedInternalFormat != 0) {
            stored.internalFormat = stored.sizedInternalFormat;
        }
        formats.emplace(std::make_pair(row.format, row.type), stored);
    }
}

// On a miss out is left untouched, so callers must test the result before reading it.
bool FindGLTextureFormat(GLenum format, GLenum type, GLTextureFormat* out) {
    auto found = formats.find({format, type});
    if (found == formats.end()) {
        return false;
    }
    *out = found->second;
    return true;
}

// Refers to the file-scope vector itself, so its contents change with the next
// BuildGLTextureFormats.
const std::vector<GLenum>& GetSupportedCompressedFormats() { return compressedFormats; }

}  // namespace zubo::gl
