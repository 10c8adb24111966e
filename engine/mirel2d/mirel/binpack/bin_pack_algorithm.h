#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

// A placed rectangle on a page, in texels.
struct BinPackRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const BinPackRect&) const = default;
};

// v rounded up to a multiple of a (a > 0).
inline int32_t binPackRoundUp(int32_t v, int32_t a) { return ((v - 1 + a) / a) * a; }

// One page's packer: decides where each rectangle goes and takes rectangles back.
class BinPackAlgorithm_Base : public Ref {
public:
    // Stores the page and alignment, then prepares the packer's own state. Always true.
    virtual bool init(int32_t width, int32_t height, int32_t padding, int32_t alignX, int32_t alignY) = 0;
    // On success writes the placed rectangle to out (when given); on failure out is left alone.
    virtual bool insert(int32_t width, int32_t height, BinPackRect* out) = 0;
    // Gives back a rectangle insert returned; false when this packer never takes any back.
    virtual bool remove(const BinPackRect& rect) = 0;
    virtual bool isEmpty() const = 0;

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }

protected:
    void setBase(int32_t pageWidth, int32_t pageHeight, int32_t pad, int32_t alignmentX, int32_t alignmentY) {
        width = pageWidth;
        height = pageHeight;
        padding = pad;
        alignX = alignmentX;
        alignY = alignmentY;
    }

    int32_t width = 0;
    int32_t height = 0;
    int32_t padding = 0;
    int32_t alignX = 1;
    int32_t alignY = 1;
};

}  // namespace mirel2d
