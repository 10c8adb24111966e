/*
 * Translates between OpenGL format and type pairs and the engine's pixel formats, with one table
 * for each direction. PixelFormatFromGLFormatAndType searches the client table by pair, and
 * GetGLUploadFormat searches the upload table by pixel format. Half-float formats and the
 * four-channel 32-bit float format are decided in code before the upload table, because their
 * answer depends on a process-wide mode. SetGLHalfFloatUploadMode sets that mode and should run
 * before uploads that depend on it.
 */
#include "engine/zbimage/gl_upload_formats.h"

#include <atomic>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

// One row serves both tables; which members act as the key depends on the function that searches
// it.
struct GLPair {
    GLenum format;
    GLenum type;
    PixelFormat pixelFormat;
};

// Each format and type pair occurs once, so row order does not affect the result. Several pairs
// may share a pixel format: RGBA with BYTE, UNSIGNED_BYTE or UNSIGNED_INT_8_8_8_8_REV all give
// A8B8G8R8. In the four colour formats BYTE and UNSIGNED_BYTE are not told apart, while RED
// separates them into R8s and R8.
constexpr GLPair kClientPairs[] = {
    {glc::RGBA, glc::BYTE, P::A8B8G8R8},
    {glc::RGBA, glc::UNSIGNED_BYTE, P::A8B8G8R8},
    {glc::RGBA, glc::UNSIGNED_INT_8_8_8_8_REV, P::A8B8G8R8},
    {glc::RGBA, glc::SHORT, P::A16B16G16R16},
    {glc::RGBA, glc::UNSIGNED_SHORT, P::A16B16G16R16},
    {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4, P::R4G4B4A4},
    {glc::RGBA, glc::UNSIGNED_SHORT_5_5_5_1, P::R5G5B5A1},
    {glc::RGBA, glc::UNSIGNED_INT_8_8_8_8, P::R8G8B8A8},
    {glc::RGBA, glc::UNSIGNED_INT_10_10_10_2, P::R10G10B10A2},
    {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4_REV, P::A4B4G4R4},
    {glc::RGBA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1B5G5R5},
    {glc::RGBA, glc::UNSIGNED_INT_2_10_10_10_REV, P::A2B10G10R10},
    {glc::BGRA, glc::BYTE, P::A8R8G8B8},
    {glc::BGRA, glc::UNSIGNED_BYTE, P::A8R8G8B8},
    {glc::BGRA, glc::UNSIGNED_INT_8_8_8_8_REV, P::A8R8G8B8},
    {glc::BGRA, glc::SHORT, P::A16R16G16B16},
    {glc::BGRA, glc::UNSIGNED_SHORT, P::A16R16G16B16},
    {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4, P::B4G4R4A4},
    {glc::BGRA, glc::UNSIGNED_SHORT_5_5_5_1, P::B5G5R5A1},
    {glc::BGRA, glc::UNSIGNED_INT_8_8_8_8, P::B8G8R8A8},
    {glc::BGRA, glc::UNSIGNED_INT_10_10_10_2, P::B10G10R10A2},
    {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4_REV, P::A4R4G4B4},
    {glc::BGRA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1R5G5B5},
    {glc::BGRA, glc::UNSIGNED_INT_2_10_10_10_REV, P::A2R10G10B10},
    {glc::RGB, glc::BYTE, P::B8G8R8},
    {glc::RGB, glc::UNSIGNED_BYTE, P::B8G8R8},
    {glc::RGB, glc::SHORT, P::B16G16R16},
    {glc::RGB, glc::UNSIGNED_SHORT, P::B16G16R16},
    {glc::RGB, glc::INT, P::B32G32R32},
    {glc::RGB, glc::UNSIGNED_INT, P::B32G32R32},
    {glc::RGB, glc::UNSIGNED_BYTE_3_3_2, P::R3G3B2},
    {glc::RGB, glc::UNSIGNED_BYTE_2_3_3_REV, P::B2G3R3},
    {glc::RGB, glc::UNSIGNED_SHORT_5_6_5, P::R5G6B5},
    {glc::RGB, glc::UNSIGNED_SHORT_5_6_5_REV, P::B5G6R5},
    {glc::BGR, glc::BYTE, P::R8G8B8},
    {glc::BGR, glc::UNSIGNED_BYTE, P::R8G8B8},
    {glc::BGR, glc::SHORT, P::R16G16B16},
    {glc::BGR, glc::UNSIGNED_SHORT, P::R16G16B16},
    {glc::BGR, glc::INT, P::R32G32B32},
    {glc::BGR, glc::UNSIGNED_INT, P::R32G32B32},
    {glc::BGR, glc::UNSIGNED_BYTE_3_3_2, P::B3G3R2},
    {glc::BGR, glc::UNSIGNED_BYTE_2_3_3_REV, P::R2G3B3},
    {glc::BGR, glc::UNSIGNED_SHORT_5_6_5, P::B5G6R5},
    {glc::BGR, glc::UNSIGNED_SHORT_5_6_5_REV, P::R5G6B5},
    {glc::RED, glc::BYTE, P::R8s},
    {glc::RED, glc::UNSIGNED_BYTE, P::R8},
    {glc::RED, glc::HALF_FLOAT, P::R16f},
    {glc::RED, glc::FLOAT, P::R32f},
    {glc::DEPTH_COMPONENT, glc::UNSIGNED_SHORT, P::D16},
    {glc::DEPTH_COMPONENT, glc::UNSIGNED_INT, P::D32},
    {glc::DEPTH_COMPONENT, glc::FLOAT, P::D32f},
    {glc::DEPTH_COMPONENT, glc::UNSIGNED_INT_24_8, P::D24X8},
    {glc::DEPTH_STENCIL, glc::UNSIGNED_INT_24_8, P::D24S8},
    {glc::DEPTH_STENCIL, glc::FLOAT_32_UNSIGNED_INT_24_8_REV, P::X24S8D32f},
};

// Here the pixel format is the key and occurs once per row, while pairs may repeat: A8R8G8B8 and
// X8R8G8B8 both upload as BGRA with UNSIGNED_BYTE. A second row for the same pixel format would
// never be reached.
constexpr GLPair kUploadPairs[] = {
    {glc::BGR, glc::UNSIGNED_BYTE, P::R8G8B8},
    {glc::RGB, glc::UNSIGNED_BYTE, P::B8G8R8},
    {glc::RGB, glc::UNSIGNED_SHORT, P::R16G16B16},
    {glc::BGR, glc::UNSIGNED_SHORT, P::B16G16R16},
    {glc::BGRA, glc::UNSIGNED_BYTE, P::A8R8G8B8},
    {glc::BGRA, glc::UNSIGNED_BYTE, P::X8R8G8B8},
    {glc::RGBA, glc::UNSIGNED_BYTE, P::A8B8G8R8},
    {glc::BGRA, glc::UNSIGNED_SHORT, P::A16R16G16B16},
    {glc::RGBA, glc::UNSIGNED_SHORT, P::A16B16G16R16},
    {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4_REV, P::A4R4G4B4},
    {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4_REV, P::A4B4G4R4},
    {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4, P::R4G4B4A4},
    {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4, P::B4G4R4A4},
    {glc::RGB, glc::UNSIGNED_SHORT_5_6_5, P::R5G6B5},
    {glc::RGB, glc::UNSIGNED_SHORT_5_6_5_REV, P::B5G6R5},
    {glc::BGRA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1R5G5B5},
    {glc::RGBA, glc::UNSIGNED_SHORT_5_5_5_1, P::R5G5B5A1},
    {glc::ALPHA, glc::UNSIGNED_BYTE, P::A8},
    {glc::LUMINANCE_ALPHA, glc::UNSIGNED_BYTE, P::A8L8},
    {glc::LUMINANCE, glc::UNSIGNED_BYTE, P::L8},
    {glc::RGB, glc::UNSIGNED_INT_10F_11F_11F_REV, P::R11fG11fB10f},
    {glc::RGBA, glc::UNSIGNED_INT_2_10_10_10_REV, P::A2B10G10R10},
    {glc::DEPTH_COMPONENT, glc::UNSIGNED_SHORT, P::D16},
    {glc::DEPTH_COMPONENT, glc::UNSIGNED_INT, P::D32},
    {glc::DEPTH_COMPONENT, glc::FLOAT, P::D32f},
    {glc::DEPTH_COMPONENT, glc::UNSIGNED_INT_24_8, P::D24X8},
    {glc::DEPTH_STENCIL, glc::UNSIGNED_INT_24_8, P::D24S8},
    {glc::DEPTH_STENCIL, glc::FLOAT_32_UNSIGNED_INT_24_8_REV, P::X24S8D32f},
    {glc::RED, glc::FLOAT, P::R32f},
    {glc::STENCIL_INDEX, glc::UNSIGNED_BYTE, P::S8},
    {glc::RED, glc::UNSIGNED_BYTE, P::R8},
};

// The rows the mode call rewrites; kept apart so that readers on other threads never see a half-written row.
enum UploadMode { kModeNotSet, kModeHalfFloat, kModeHalfFloatOes };
// A single atomic value carries the whole choice. Until it is set, half-float formats are still
// answered, with the core HALF_FLOAT type, but R32fG32fB32fA32f is not.
std::atomic<int> uploadMode{kModeNotSet};

}  // namespace

// A pair without a row gives a default-constructed PixelFormat, so callers have to check for that
// value.
PixelFormat PixelFormatFromGLFormatAndType(GLenum format, GLenum type) {
    for (const GLPair& pair : kClientPairs) {
        if (pair.format == format && pair.type == type) {
            return pair.pixelFormat;
        }
    }
    return PixelFormat();
}

// Writes *format and *type only when it returns true; on false they keep what the caller put
// there.
bool GetGLUploadFormat(const PixelFormat& pixelFormat, GLenum* format, GLenum* type) {
    // Read once, so that a mode change during the call cannot mix two modes in one answer.
    const int mode = uploadMode.load(std::memory_order_acquire);
    // Only the OES mode selects the extension's number; both the unset and the core mode use
    // HALF_FLOAT.
    const GLenum halfFloat = mode == kModeHalfFloatOes ? glc::HALF_FLOAT_OES : glc::HALF_FLOAT;
    if (pixelFormat == P::R16f || pixelFormat == P::A16fB16fG16fR16f) {
        *format = pixelFormat == P::R16f ? glc::RED : glc::RGBA;
        *type = halfFloat;
        return true;
    }
    // While the mode is unset this format falls through to the table, which has no row for it, and
    // the call returns false. Single-channel R32f has a row and does not depend on the mode.
    if (pixelFormat == P::R32fG32fB32fA32f && mode != kModeNotSet) {
        *format = glc::RGBA;
        *type = glc::FLOAT;
        return true;
    }
    for (const GLPair& pair : kUploadPairs) {
        if (pair.pixelFormat == pixelFormat) {
            *format = pair.format;
            *type = pair.type;
            return true;
        }
    }
    return false;
}

// Either argument also enables R32fG32fB32fA32f uploads, since that test only asks whether a mode
// has been set. The last call wins, and nothing here returns the mode to unset.
void SetGLHalfFloatUploadMode(bool oes) {
    // The release store pairs with the acquire load in GetGLUploadFormat, so a thread that sees
    // the new mode also sees what the setting thread wrote before it.
    uploadMode.store(oes ? kModeHalfFloatOes : kModeHalfFloat, std::memory_order_release);
}

}  // namespace zubo::image
