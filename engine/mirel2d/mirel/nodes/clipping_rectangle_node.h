#pragma once

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"

namespace mirel2d {

// Clips its children to a rectangle of its own space through the scissor test; draws nothing
// itself. While clipping is off it touches no device state.
class ClippingRectangleNode : public Node {
public:
    static constexpr uint8_t kNodeKind = 2;

    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return clippingRegion; }
    void setClippingRegion(const Rect& value) { clippingRegion = value; }
    bool isClippingEnabled() const { return clippingEnabled; }
    void setClippingEnabled(bool value) { clippingEnabled = value; }

    void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    void onBeforeVisitScissor();
    void onAfterVisitScissor();

protected:
    ClippingRectangleNode();

private:
    Rect clippingRegion;
    bool clippingEnabled = true;
    CustomCommand beforeVisitCommand;
    CustomCommand afterVisitCommand;
};

}  // namespace mirel2d
