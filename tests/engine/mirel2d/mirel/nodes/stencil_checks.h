#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "tests/support/mirel_recording/recording_hal.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace zubo::testing {

// Notes the stencil group current at each command it reaches (the clear quads among them).
class StencilNotingRenderer : public RecordingRenderer {
public:
    std::vector<mirel2d::hal::StencilStateDesc> atQuads;
    const RecordingHalRenderer* device = nullptr;

protected:
    void reach(const mirel2d::RenderCommand* command) override {
        RecordingRenderer::reach(command);
        atQuads.push_back(device->states->stencil);
    }
};

// A small shape that draws through the device layer.
inline mirel2d::DrawNode* DotNode() {
    mirel2d::DrawNode* node = mirel2d::DrawNode::create();
    node->drawDot(mirel2d::Vec2(5, 5), 2, mirel2d::Color4F(1, 1, 1, 1));
    return node;
}

// An enabled stencil group of the comparison, reference, masks and fail operation, the other two
// operations keep.
inline void ExpectStencil(const mirel2d::hal::StencilStateDesc& s, uint32_t compare, uint32_t reference, uint32_t write,
                          uint32_t read, uint32_t fail) {
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.compareFunction, compare);
    EXPECT_EQ(s.reference, reference);
    EXPECT_EQ(s.writeMask, write);
    EXPECT_EQ(s.readMask, read);
    EXPECT_EQ(s.failOperation, fail);
    EXPECT_EQ(s.depthFailOperation, 0u);
    EXPECT_EQ(s.passOperation, 0u);
}

}  // namespace zubo::testing
