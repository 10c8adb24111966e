#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zubo::device {

// Channel kinds of a device pixel format.
enum class ChannelKind : uint32_t {
    Filler = 0,
    Red = 1,
    Green = 2,
    Blue = 3,
    Alpha = 4,
    Luminance = 5,
    Depth = 7,
    Stencil = 8
};

struct PixelChannel {
    ChannelKind kind = ChannelKind::Filler;
    uint32_t bits = 0;
};

// The device list of its own formats: those the codes 0 to 40 name (6, 10, 17 and 19 name none).
#define ZUBO_DEVICE_PIXEL_FORMATS(X) \
    X(UNKNOWN, 0)                    \
    X(R8G8B8, 1)                     \
    X(A8R8G8B8, 2)                   \
    X(R5G6B5, 3)                     \
    X(A1R5G5B5, 4)                   \
    X(A8, 5)                         \
    X(X8R8G8B8, 7)                   \
    X(X1R5G5B5, 8)                   \
    X(A4R4G4B4, 9)                   \
    X(A8L8, 11)                      \
    X(A16B16G16R16, 12)              \
    X(R16F, 13)                      \
    X(G16R16F, 14)                   \
    X(R32F, 15)                      \
    X(G32R32F, 16)                   \
    X(A16B16G16R16F, 18)             \
    X(D32, 20)                       \
    X(D15S1, 21)                     \
    X(D24S8, 22)                     \
    X(D24X8, 23)                     \
    X(D24X4S4, 24)                   \
    X(D16, 25)                       \
    X(A1, 26)                        \
    X(A4, 27)                        \
    X(DXT1, 28)                      \
    X(DXT3, 29)                      \
    X(DXT5, 30)                      \
    X(PVRTC_RGB2, 31)                \
    X(PVRTC_RGBA2, 32)               \
    X(PVRTC_RGB4, 33)                \
    X(PVRTC_RGBA4, 34)               \
    X(ETC1_RGB8, 35)                 \
    X(B8G8R8, 36)                    \
    X(A8B8G8R8, 37)                  \
    X(X24S8D32f, 38)                 \
    X(ETC2_RGB8, 39)                 \
    X(ETC2_RGBA8, 40)

inline constexpr unsigned kPixelFormatCodeCount = 41;

// A format of back buffers, depth buffers, render surfaces and display modes. Each one is a single
// process-wide object, made on first use and never changed after.
class PixelFormat {
public:
    std::string name;
    uint32_t channelCount = 0;
    std::array<PixelChannel, 4> channels{};
    // Picks the upload data type in the back ends.
    uint32_t componentType = 0;
    bool blockCompressed = false;
    uint32_t code = 0;
    // Derived from the above.
    bool channelsWholeBytes = true;
    bool pixelWholeBytes = true;
    uint32_t bitsPerPixel = 0;
    uint32_t bytesPerPixel = 0;

    // One getter per format, named after it.
#define ZUBO_DEVICE_DECLARE_PIXEL_FORMAT_GETTER(name, code) static std::shared_ptr<const PixelFormat> name();
    ZUBO_DEVICE_PIXEL_FORMATS(ZUBO_DEVICE_DECLARE_PIXEL_FORMAT_GETTER)
#undef ZUBO_DEVICE_DECLARE_PIXEL_FORMAT_GETTER
};

// The format of a code; "UNKNOWN" for a code that names none.
std::shared_ptr<const PixelFormat> GetPixelFormat(unsigned code);

}  // namespace zubo::device
