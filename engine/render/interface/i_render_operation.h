#pragma once

#include <cstdint>
#include <vector>

namespace zubo::render {

// Kinds of render operations.
inline constexpr uint32_t kClearRenderTargetOp = 1;
inline constexpr uint32_t kScissorOp = 2;
inline constexpr uint32_t kViewportOp = 3;

// A device change a render step makes before it draws.
class IRenderOperation {
public:
    virtual ~IRenderOperation() = default;
    virtual uint32_t GetKind() const = 0;
    virtual void Apply() = 0;
    virtual void Reset() = 0;
};

using RenderOperationList = std::vector<IRenderOperation*>;

}  // namespace zubo::render
