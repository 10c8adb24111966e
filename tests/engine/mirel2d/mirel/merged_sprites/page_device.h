/*
 * Records what a toolkit texture sends to its device, so that tests can compare the uploads byte
 * by byte. MakeTexture puts a new PageDevice under a toolkit texture and also hands out a pointer
 * to it; whole and partial updates then both end up in uploads, in the order of the calls.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::testing {

// A device texture that keeps every upload with its bytes, sized by its format.
class PageDevice : public mirel2d::hal::Texture2D {
public:
    struct Upload {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        std::vector<uint8_t> bytes;
    };

    PageDevice(int32_t side, zubo::image::PixelFormat format) : side(side), format(format) {}

    void getSize(int32_t* width, int32_t* height) const override {
        *width = side;
        *height = side;
    }
    uint32_t getFormatCode() const override { return static_cast<uint32_t>(format.value); }
    // A whole update is recorded as a rectangle over the full side, so it looks the same as a
    // partial update of that size.
    void updateData(int32_t level, const void* data) override { updateSubData(level, 0, 0, side, side, data); }
    void updateSubData(int32_t, int32_t x, int32_t y, int32_t width, int32_t height, const void* data) override {
        // The format and the rectangle decide how many bytes are read, so data must hold at least
        // that many: 14 x 14 texels at four bytes are 784.
        const unsigned size =
            zubo::image::GetImageDataSize(format, static_cast<unsigned>(width), static_cast<unsigned>(height), 0);
        const auto* bytes = static_cast<const uint8_t*>(data);
        uploads.push_back({x, y, width, height, std::vector<uint8_t>(bytes, bytes + size)});
    }
    void generateMipmap() override {}
    void setTexParameters(int32_t, int32_t, int32_t) override {}
    void bind(int32_t) override {}
    uint64_t getEngineFormat() const override { return format.value; }

    // A toolkit texture over a new device texture; the caller owns the reference.
    static mirel2d::Texture2D* MakeTexture(int32_t side, zubo::image::PixelFormat format, PageDevice** device) {
        auto made = std::make_shared<PageDevice>(side, format);
        *device = made.get();
        auto* texture = new mirel2d::Texture2D();
        // The texture takes over the shared pointer, so the raw one had to be read before this
        // move. It is good only while the texture keeps its device.
        texture->initWithHalTexture(std::move(made));
        return texture;
    }

    const int32_t side;
    const zubo::image::PixelFormat format;
    std::vector<Upload> uploads;
};

}  // namespace zubo::testing
