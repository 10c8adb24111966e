/*
 * Builds the device's pixel formats from a catalogue keyed by code. EntryOf gives the stated
 * facts, MakeFormat copies them into a PixelFormat, and DeriveSizes works out the sizes. Each
 * named getter keeps its format in a static, and GetPixelFormat maps a code to the getter, so both
 * routes give the same shared object. A new format needs an entry in the header's list and a case
 * in EntryOf under the same code.
 */
#include "engine/device/pixel_format.h"

#include <initializer_list>
#include <map>

namespace zubo::device {

namespace {

using K = ChannelKind;

// What the catalogue says of a format; the rest is derived.
struct CatalogueEntry {
    // The list may hold at most four channels, the size of the array. Slots past the count keep
    // their defaults, Filler with 0 bits.
    CatalogueEntry(const char* name, std::initializer_list<PixelChannel> list, uint32_t componentType,
                   bool blockCompressed)
        : name(name), componentType(componentType), blockCompressed(blockCompressed) {
        for (const PixelChannel& channel : list) {
            channels[count++] = channel;
        }
    }

    const char* name;
    uint32_t count = 0;
    std::array<PixelChannel, 4> channels{};
    uint32_t componentType;
    bool blockCompressed;
};

// Channels stand in the order given here, and their bit counts are the only source of the pixel
// size. A code without a case falls to the default entry.
CatalogueEntry EntryOf(unsigned code) {
    // Block-compressed formats list their channels with no bits.
    const std::initializer_list<PixelChannel> rgb = {{K::Red, 0}, {K::Green, 0}, {K::Blue, 0}};
    const std::initializer_list<PixelChannel> rgba = {{K::Red, 0}, {K::Green, 0}, {K::Blue, 0}, {K::Alpha, 0}};
    switch (code) {
        case 1:
            return {"R8G8B8", {{K::Red, 8}, {K::Green, 8}, {K::Blue, 8}}, 0, false};
        case 2:
            return {"A8R8G8B8", {{K::Alpha, 8}, {K::Red, 8}, {K::Green, 8}, {K::Blue, 8}}, 0, false};
        case 3:
            return {"R5G6B5", {{K::Red, 5}, {K::Green, 6}, {K::Blue, 5}}, 1, false};
        case 4:
            return {"A1R5G5B5", {{K::Alpha, 1}, {K::Red, 5}, {K::Green, 5}, {K::Blue, 5}}, 1, false};
        case 5:
            return {"A8", {{K::Alpha, 8}}, 0, false};
        case 7:
            return {"X8R8G8B8", {{K::Filler, 8}, {K::Red, 8}, {K::Green, 8}, {K::Blue, 8}}, 0, false};
        case 8:
            return {"X1R5G5B5", {{K::Filler, 1}, {K::Red, 5}, {K::Green, 5}, {K::Blue, 5}}, 1, false};
        case 9:
            return {"A4R4G4B4", {{K::Alpha, 4}, {K::Red, 4}, {K::Green, 4}, {K::Blue, 4}}, 1, false};
        case 11:
            return {"A8L8", {{K::Alpha, 8}, {K::Luminance, 8}}, 0, false};
        case 12:
            return {"A16B16G16R16", {{K::Alpha, 16}, {K::Blue, 16}, {K::Green, 16}, {K::Red, 16}}, 1, false};
        case 13:
            return {"R16F", {{K::Red, 16}}, 3, false};
        case 14:
            return {"G16R16F", {{K::Red, 16}, {K::Green, 16}}, 3, false};
        case 15:
            return {"R32F", {{K::Red, 32}}, 4, false};
        case 16:
            return {"G32R32F", {{K::Red, 32}, {K::Green, 32}}, 4, false};
        case 18:
            return {"A16B16G16R16F", {{K::Alpha, 16}, {K::Blue, 16}, {K::Green, 16}, {K::Red, 16}}, 3, false};
        case 20:
            return {"D32", {{K::Depth, 32}}, 4, false};
        case 21:
            // 15 + 1 = 16 bits make a pixel of 2 whole bytes although neither channel fills whole
            // bytes, which is why the two flags are kept apart.
            return {"D15S1", {{K::Depth, 15}, {K::Stencil, 1}}, 0, false};
        case 22:
            return {"D24S8", {{K::Depth, 24}, {K::Stencil, 8}}, 0, false};
        case 23:
            return {"D24X8", {{K::Depth, 24}, {K::Filler, 8}}, 0, false};
        case 24:
            return {"D24X4S4", {{K::Depth, 24}, {K::Filler, 4}, {K::Stencil, 4}}, 0, false};
        case 25:
            return {"D16", {{K::Depth, 16}}, 1, false};
        case 26:
            // One bit per pixel is no whole byte, so DeriveSizes leaves this format with
            // bytesPerPixel 0.
            return {"A1", {{K::Alpha, 1}}, 0, false};
        case 27:
            return {"A4", {{K::Alpha, 4}}, 0, false};
        case 28:
            // The DXT entries list no channels, so their channelCount is 0, while the other
            // block-compressed formats count 3 or 4.
            return {"DXT1", {}, 0, true};
        case 29:
            return {"DXT3", {}, 0, true};
        case 30:
            return {"DXT5", {}, 0, true};
        case 31:
            return {"PVRTC_RGB2", rgb, 0, true};
        case 32:
            return {"PVRTC_RGBA2", rgba, 0, true};
        case 33:
            return {"PVRTC_RGB4", rgb, 0, true};
        case 34:
            return {"PVRTC_RGBA4", rgba, 0, true};
        case 35:
            return {"ETC1_RGB8", rgb, 0, true};
        case 36:
            return {"B8G8R8", {{K::Blue, 8}, {K::Green, 8}, {K::Red, 8}}, 0, false};
        case 37:
            return {"A8B8G8R8", {{K::Alpha, 8}, {K::Blue, 8}, {K::Green, 8}, {K::Red, 8}}, 0, false};
        case 38:
            // 24 + 8 + 32 = 64 bits, so 8 bytes per pixel with the filler counted in.
            return {"X24S8D32f", {{K::Filler, 24}, {K::Stencil, 8}, {K::Depth, 32}}, 0, false};
        case 39:
            return {"ETC2_RGB8", rgb, 0, true};
        case 40:
            return {"ETC2_RGBA8", rgba, 0, true};
        // With no channels the sizes come out as 0 bits and 0 bytes, yet both whole-byte flags
        // stay true because 0 is divisible by 8.
        default:
            return {"UNKNOWN", {}, 0, false};
    }
}

// Needs the channels, their count, blockCompressed and componentType already set, since it reads
// the first three and may reset the last.
void DeriveSizes(PixelFormat& format) {
    format.bitsPerPixel = 0;
    // A block-compressed format has no size per pixel, so 0 here means "not applicable" and must
    // not be used as a divisor or to compute a row size.
    if (format.blockCompressed) {
        format.channelsWholeBytes = false;
        format.pixelWholeBytes = false;
        format.bytesPerPixel = 0;
        format.componentType = 0;
        return;
    }
    format.channelsWholeBytes = true;
    // For R5G6B5 the sum is 5 + 6 + 5 = 16 and the first channel already clears
    // channelsWholeBytes; pixelWholeBytes then holds and bytesPerPixel is 2.
    for (uint32_t i = 0; i < format.channelCount; ++i) {
        format.bitsPerPixel += format.channels[i].bits;
        if (format.channels[i].bits % 8 != 0) {
            format.channelsWholeBytes = false;
        }
    }
    format.pixelWholeBytes = format.bitsPerPixel % 8 == 0;
    if (format.pixelWholeBytes) {
        format.bytesPerPixel = format.bitsPerPixel / 8;
    } else {
        // A pixel that ends inside a byte, such as A4 with 4 bits, has no byte size, and its
        // component type is reset whatever the catalogue said.
        format.bytesPerPixel = 0;
        format.componentType = 0;
    }
}

// Makes a new object on every call; the statics in the getters are what keep each format single.
// DeriveSizes comes last because it works on the copied fields.
std::shared_ptr<const PixelFormat> MakeFormat(unsigned code) {
    const CatalogueEntry entry = EntryOf(code);
    auto format = std::make_shared<PixelFormat>();
    format->name = entry.name;
    format->channelCount = entry.count;
    format->channels = entry.channels;
    format->componentType = entry.componentType;
    format->blockCompressed = entry.blockCompressed;
    format->code = code;
    DeriveSizes(*format);
    return format;
}

}  // namespace

// A function-local static is initialised once even when threads race to the first call, so all
// callers share one object and formats can be compared by pointer.
#define ZUBO_DEVICE_DEFINE_PIXEL_FORMAT_GETTER(name, code)                         \
    std::shared_ptr<const PixelFormat> PixelFormat::name() {                       \
        static const std::shared_ptr<const PixelFormat> format = MakeFormat(code); \
        return format;                                                             \
    }
ZUBO_DEVICE_PIXEL_FORMATS(ZUBO_DEVICE_DEFINE_PIXEL_FORMAT_GETTER)
#undef ZUBO_DEVICE_DEFINE_PIXEL_FORMAT_GETTER

std::shared_ptr<const PixelFormat> GetPixelFormat(unsigned code) {
    using Getter = std::shared_ptr<const PixelFormat> (*)();
    // Holds getters rather than formats, so building the map makes no format; one is made only
    // when its getter is first called.
    static const std::map<unsigned, Getter> getters = [] {
        std::map<unsigned, Getter> byCode;
// Code 0 is left out because the failed lookup below already answers UNKNOWN for it.
#define ZUBO_DEVICE_MAP_PIXEL_FORMAT_GETTER(name, code) \
    if (code != 0) {                                    \
        byCode[code] = &PixelFormat::name;              \
    }
        ZUBO_DEVICE_PIXEL_FORMATS(ZUBO_DEVICE_MAP_PIXEL_FORMAT_GETTER)
#undef ZUBO_DEVICE_MAP_PIXEL_FORMAT_GETTER
        return byCode;
    }();
    const auto found = getters.find(code);
    // Codes 6, 10, 17 and 19 and those above 40 are not in the map and end here as UNKNOWN, so the
    // result is never null.
    return found == getters.end() ? PixelFormat::UNKNOWN() : found->second();
}

}  // namespace zubo::device
