/*
 * Translates DXGI format numbers, as found in DDS files, to PixelFormat values through one
 * constant table. Several numbers share a result, so the translation cannot be reversed: 27, 28
 * and 30 all give A8B8G8R8.
 */
#include "engine/zbimage/dxgi_formats.h"

#include <map>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

// Built on the first call, and once even when several threads arrive together, as C++ guarantees
// for local statics. DXGI names channels from the lowest bits up and the names here run the other
// way, so R8G8B8A8 (28) is A8B8G8R8. Typeless variants mostly fold into a plain format, while sRGB
// ones keep their own s_ entry, such as 29 and 72.
const std::map<uint32_t, PixelFormat>& Table() {
    static const std::map<uint32_t, PixelFormat> table = {
        {1, P::A32B32G32R32},
        {2, P::A32fB32fG32fR32f},
        {3, P::A32B32G32R32},
        {4, P::A32sB32sG32sR32s},
        {5, P::B32G32R32},
        {6, P::B32fG32fR32f},
        {7, P::B32G32R32},
        {8, P::B32sG32sR32s},
        {9, P::A16B16G16R16},
        {10, P::A16fB16fG16fR16f},
        {11, P::A16B16G16R16},
        {12, P::A16B16G16R16},
        {13, P::A16sB16sG16sR16s},
        {14, P::A16sB16sG16sR16s},
        {15, P::G32R32},
        {16, P::G32fR32f},
        {17, P::G32R32},
        {18, P::G32sR32s},
        {19, P::X24G8R32},
        {20, P::X24S8D32f},
        {21, P::X32R32f},
        {22, P::X24G8X32},
        {23, P::A2B10G10R10},
        {24, P::A2B10G10R10},
        {25, P::A2B10G10R10},
        {26, P::B10fG11fR11f},
        {27, P::A8B8G8R8},
        {28, P::A8B8G8R8},
        {29, P::s_A8B8G8R8},
        {30, P::A8B8G8R8},
        {31, P::A8sB8sG8sR8s},
        {32, P::A8sB8sG8sR8s},
        {33, P::G16R16},
        {34, P::G16fR16f},
        {35, P::G16R16},
        {36, P::G16R16},
        {37, P::G16sR16s},
        {38, P::G16sR16s},
        {39, P::R32},
        {40, P::D32f},
        {41, P::R32f},
        {42, P::R32},
        {43, P::R32s},
        {44, P::G8R24},
        {45, P::S8D24},
        {46, P::X8R24},
        {47, P::G8X24},
        {48, P::G8R8},
        {49, P::G8R8},
        {50, P::G8R8},
        {51, P::G8sR8s},
        {52, P::G8sR8s},
        {53, P::R16},
        {54, P::R16f},
        {55, P::D16},
        {56, P::R16},
        {57, P::R16},
        {58, P::R16s},
        {59, P::R16s},
        {60, P::R8},
        {61, P::R8},
        {62, P::R8},
        {63, P::R8s},
        {64, P::R8s},
        {65, P::A8},
        {66, P::R1},
        {67, P::E5B9G9R9},
        {68, P::G8B8G8R8},
        {69, P::B8G8R8G8},
        {70, P::DXT1},
        {71, P::DXT1},
        {72, P::s_DXT1},
        {73, P::DXT3},
        {74, P::DXT3},
        {75, P::s_DXT3},
        {76, P::DXT5},
        {77, P::DXT5},
        {78, P::s_DXT5},
        {79, P::_3DC_X},
        {80, P::_3DC_X},
        {81, P::_3DC_X},
        {82, P::_3DC_XY},
        {83, P::_3DC_XY},
        {84, P::_3DC_XY},
        {85, P::R5G6B5},
        {86, P::A1R5G5B5},
        {87, P::A8R8G8B8},
        {88, P::X8R8G8B8},
        {89, P::A2B10G10R10},
        {90, P::A8R8G8B8},
        {91, P::s_A8R8G8B8},
        {92, P::X8R8G8B8},
        {93, P::s_X8R8G8B8},
    };
    // Returning a reference is fine because the static table lives until the program ends.
    return table;
}

}  // namespace

PixelFormat PixelFormatFromDXGIFormat(uint32_t code) {
    const auto& table = Table();
    // A lookup with find leaves the table unchanged on a miss. The entries cover 1 to 93 without a
    // gap, so 0 and numbers from 94 up yield a default-constructed PixelFormat, which callers have
    // to be ready for.
    const auto found = table.find(code);
    return found != table.end() ? found->second : PixelFormat();
}

}  // namespace zubo::image
