/*
 * Reads texels back from the OpenGL driver and compares byte strings with a tolerance.
 * DriverTexels needs a current context, and its result can be handed straight to WithinSteps.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/i_texture.h"

namespace zubo::render::texture_test {

// Level 0 (or one cube face) as the driver decodes it, in A8R8G8B8 memory order; empty without a GL texture.
inline std::string DriverTexels(ITexture& texture, uint32_t face = 0) {
    auto* gles = dynamic_cast<device::GLESTexture*>(texture.GetDeviceTexture());
    if (gles == nullptr) {
        return {};
    }
    std::vector<uint8_t> rgba(size_t{gles->GetWidth()} * gles->GetHeight() * 4);
    // The six face targets have consecutive values from positive X, so face 3 selects negative Y.
    const gl::GLenum target =
        gles->GetTarget() == gl::GL_TEXTURE_CUBE_MAP ? gl::GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : gl::GL_TEXTURE_2D;
    gl::GL.glBindTexture(gles->GetTarget(), gles->GetName());
    gl::GL.glPixelStorei(gl::GL_PACK_ALIGNMENT, 1);
    gl::GL.glGetTexImage(target, 0, gl::GL_RGBA, gl::GL_UNSIGNED_BYTE, rgba.data());
    // Puts back GL's default alignment, since pixel store state outlives this call.
    gl::GL.glPixelStorei(gl::GL_PACK_ALIGNMENT, 4);
    gl::GL.glBindTexture(gles->GetTarget(), 0);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Swapping bytes 0 and 2 turns red, green, blue, alpha into blue, green, red, alpha.
        std::swap(rgba[i], rgba[i + 2]);
    }
    return std::string(rgba.begin(), rgba.end());
}

// Every byte within step of its expected value.
inline ::testing::AssertionResult WithinSteps(const std::string& actual, const std::string& expected, int step) {
    // Checked first so the loop can index both strings; it also makes an empty readback fail
    // against a real reference.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        // Plain char may be signed: without the casts 0x7F and 0x80 would differ by 255 instead of
        // 1.
        const int difference = std::abs(static_cast<uint8_t>(actual[i]) - static_cast<uint8_t>(expected[i]));
        if (difference > step) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " (texel " << i / 4 << ") is " << int(static_cast<uint8_t>(actual[i]))
                   << ", expected " << int(static_cast<uint8_t>(expected[i]));
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zubo::render::texture_test
