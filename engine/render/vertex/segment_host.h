#pragma once

#include <cstdint>

namespace zubo::render {

class VertexFormat;
struct VertexBlock;

// What a segment needs of the pool that owns it: the block table, hole records, its growth step and
// primitive type, and word that a segment changed size.
class SegmentHost {
public:
    virtual VertexBlock& Block(int32_t id) = 0;
    // A fresh record in state 0.
    virtual int32_t NewHole() = 0;
    virtual void ReleaseHole(int32_t id) = 0;
    virtual uint32_t GetSegmentStep(uint32_t kind) const = 0;
    virtual uint32_t GetPrimitiveType() const = 0;
    virtual const VertexFormat& GetSegmentFormat() const = 0;
    // A segment dropped its device storage to grow.
    virtual void OnSegmentResized() = 0;

protected:
    ~SegmentHost() = default;
};

}  // namespace zubo::render
