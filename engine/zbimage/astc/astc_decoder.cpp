#include "engine/zbimage/astc/astc_decoder.h"

#include <astcenc.h>

#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace zubo::image {

namespace {

// Contexts are costly to make (they build the footprint's tables), so each is made once and reused; one context
// decodes one image at a time, so callers take one from the free list and give it back.
class ContextCache {
public:
    astcenc_context* Take(unsigned blockWidth, unsigned blockHeight, ASTCErrorHook onError) {
        {
            std::lock_guard<std::mutex> guard(lock);
            std::vector<astcenc_context*>& free = contexts[{blockWidth, blockHeight}];
            if (!free.empty()) {
                astcenc_context* context = free.back();
                free.pop_back();
                return context;
            }
        }
        astcenc_config config;
        if (astcenc_config_init(ASTCENC_PRF_LDR, blockWidth, blockHeight, 1, ASTCENC_PRE_FASTEST,
                                ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS) {
            onError(__FILE__, __LINE__);
            return nullptr;
        }
        astcenc_context* context = nullptr;
        if (astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS) {
            onError(__FILE__, __LINE__);
            return nullptr;
        }
        return context;
    }

    void Give(unsigned blockWidth, unsigned blockHeight, astcenc_context* context) {
        std::lock_guard<std::mutex> guard(lock);
        contexts[{blockWidth, blockHeight}].push_back(context);
    }

private:
    std::mutex lock;
    std::map<std::pair<unsigned, unsigned>, std::vector<astcenc_context*>> contexts;
};

ContextCache& Cache() {
    // Never destroyed: a decode may still run while static objects are torn down.
    static auto* cache = new ContextCache;
    return *cache;
}

template <typename Channel>
void Scatter(const Channel* decoded, unsigned width, unsigned height, const uint8_t channelMap[4], uint8_t* out,
             unsigned outPitch, uint16_t (*convert)(Channel, unsigned)) {
    for (unsigned y = 0; y < height; ++y) {
        const Channel* source = decoded + size_t{y} * width * 4;
        uint8_t* row = out + size_t{y} * outPitch;
        for (unsigned x = 0; x < width; ++x) {
            for (unsigned c = 0; c < 4; ++c) {
                const uint16_t value = convert(source[4 * x + c], c);
                if constexpr (sizeof(Channel) == 1) {
                    row[4 * x + channelMap[c]] = static_cast<uint8_t>(value);
                } else {
                    uint8_t* target = row + 8 * x + 2 * channelMap[c];
                    target[0] = static_cast<uint8_t>(value & 0xFF);
                    target[1] = static_cast<uint8_t>(value >> 8);
                }
            }
        }
    }
}

uint16_t Byte(uint8_t value, unsigned /*channel*/) { return value; }

// The library hands LDR results over as half floats (11 significant bits), so the 16-bit values are as close as
// those allow. Blocks in error come as NaN; they get the error colour (magenta) that the 8-bit results show.
uint16_t Unorm16(float value, unsigned channel) {
    if (std::isnan(value)) {
        return channel == 1 ? 0 : 65535;
    }
    const float scaled = std::nearbyint(value * 65535.0f);
    return scaled <= 0.0f ? 0 : scaled >= 65535.0f ? 65535 : static_cast<uint16_t>(scaled);
}

}  // namespace

bool DecodeASTCImage(const uint8_t* blocks, size_t dataSize, unsigned blockWidth, unsigned blockHeight, unsigned width,
                     unsigned height, bool wide, const uint8_t channelMap[4], uint8_t* out, unsigned outPitch,
                     ASTCErrorHook onError) {
    if (width == 0 || height == 0) {
        return true;
    }
    astcenc_context* context = Cache().Take(blockWidth, blockHeight, onError);
    if (context == nullptr) {
        return false;
    }
    // Packed 8-bit rows take the library's output as it is, the channel map done by its swizzle; anything else
    // goes through a buffer of floats or bytes and is spread out from there.
    const bool direct = !wide && outPitch == width * 4;
    astcenc_swizzle swizzle = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    if (direct) {
        astcenc_swz* slots[4] = {&swizzle.r, &swizzle.g, &swizzle.b, &swizzle.a};
        const astcenc_swz channels[4] = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
        for (unsigned c = 0; c < 4; ++c) {
            *slots[channelMap[c] & 3] = channels[c];
        }
    }
    std::vector<uint8_t> decoded;
    if (!direct) {
        try {
            decoded.resize(size_t{width} * height * 4 * (wide ? sizeof(float) : 1));
        } catch (const std::bad_alloc&) {
            Cache().Give(blockWidth, blockHeight, context);
            return false;
        }
    }
    void* slices[1] = {direct ? out : decoded.data()};
    astcenc_image image = {width, height, 1, wide ? ASTCENC_TYPE_F32 : ASTCENC_TYPE_U8, slices};
    const astcenc_error status = astcenc_decompress_image(context, blocks, dataSize, &image, &swizzle, 0);
    astcenc_decompress_reset(context);
    Cache().Give(blockWidth, blockHeight, context);
    if (status != ASTCENC_SUCCESS) {
        onError(__FILE__, __LINE__);
        return false;
    }
    if (wide) {
        Scatter(reinterpret_cast<const float*>(decoded.data()), width, height, channelMap, out, outPitch, Unorm16);
    } else if (!direct) {
        Scatter(decoded.data(), width, height, channelMap, out, outPitch, Byte);
    }
    return true;
}

}  // namespace zubo::image
