#pragma once

#include <cstdint>

namespace mirel2d::hal {

// Comparison codes: 0 never, 2 equal, 3 as the grids use it, 7 always (the device maps them).
struct DepthStateDesc {
    bool depthTestEnabled = false;
    bool depthWriteEnabled = false;
    uint32_t compareFunction = 0;
};

// Operation codes: 0 keep, 1 zero, 2 replace.
struct StencilStateDesc {
    bool enabled = false;
    uint32_t compareFunction = 0;
    uint32_t failOperation = 0;
    uint32_t depthFailOperation = 0;
    uint32_t passOperation = 0;
    uint32_t readMask = 0;
    uint32_t writeMask = 0;
    uint32_t reference = 0;
};

// Factors in the device's blend codes (1 zero, 2 one, ... 11 source alpha saturate).
struct BlendStateDesc {
    bool enabled = false;
    uint32_t sourceFactor = 0;
    uint32_t destinationFactor = 0;
    uint32_t operation = 0;
};

// Cull modes: 0 none, 1 front, 2 back.
struct RasterStateDesc {
    uint32_t fillMode = 0;
    uint32_t cullMode = 0;
    bool frontFaceClockwise = false;
    bool scissorTestEnabled = false;
};

// The device's four state groups. Each setter copies a given group and applies it; null
// applies the stored group again.
class RenderStates {
public:
    virtual ~RenderStates() = default;
    virtual void setDepthState(const DepthStateDesc* desc) = 0;
    virtual void setStencilState(const StencilStateDesc* desc) = 0;
    virtual void setBlendState(const BlendStateDesc* desc) = 0;
    virtual void setRasterState(const RasterStateDesc* desc) = 0;
    virtual DepthStateDesc getDepthState() const = 0;
    virtual StencilStateDesc getStencilState() const = 0;
    virtual BlendStateDesc getBlendState() const = 0;
    virtual RasterStateDesc getRasterState() const = 0;
};

}  // namespace mirel2d::hal
