/*
 * Answers size and format questions for any level shape by asking its surface 0, and counts the
 * levels of a full mip chain.
 */
#include "engine/zbimage/mipmap.h"

#include <algorithm>

#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::image {

Mipmap::~Mipmap() = default;

uint32_t Mipmap::GetWidth() const {
    const std::shared_ptr<Surface> surface = GetSurface(0);
    return surface != nullptr ? surface->GetWidth() : 0;
}

uint32_t Mipmap::GetHeight() const {
    const std::shared_ptr<Surface> surface = GetSurface(0);
    return surface != nullptr ? surface->GetHeight() : 0;
}

// The default for shapes that do not override it: nothing is changed, and false says so.
bool Mipmap::FlipDepth() { return false; }

PixelFormat Mipmap::GetPixelFormat() const {
    const std::shared_ptr<Surface> surface = GetSurface(0);
    if (surface == nullptr || surface->GetData() == nullptr) {
        return PixelFormat();
    }
    return surface->GetData()->GetPixelFormat();
}

// Only the largest side matters: 256 x 64 x 1 halves eight times and gives 9, while 5 goes 5, 2, 1
// and gives 3.
unsigned GetMipLevelCount(unsigned width, unsigned height, unsigned depth) {
    unsigned largest = std::max({width, height, depth});
    unsigned count = 1;
    while (largest > 1) {
        largest >>= 1;
        ++count;
    }
    return count;
}

}  // namespace zubo::image
