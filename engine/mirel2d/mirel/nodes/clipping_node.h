#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/stencil_clip.h"

namespace mirel2d {

// Draws its children only where its stencil subtree drew (or only where it did not, inverted),
// through one stencil bit per nesting level. The stencil is retained, not a child; it gets the
// stage events through this node. Nesting past the device's 8 stencil bits adds no layer: the
// children then clip as the enclosing nodes allow.
class ClippingNode : public Node {
public:
    static constexpr uint8_t kNodeKind = 1;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    ClippingNode(const ClippingNode&) = delete;
    ClippingNode& operator=(const ClippingNode&) = delete;

    bool init() override { return init(nullptr); }
    virtual bool hasContent() const { return !getChildren().empty(); }
    virtual bool init(Node* stencil);

    Node* getStencil() const { return stencil; }
    Node* getKindChild() const override { return stencil; }
    void setStencil(Node* value);
    float getAlphaThreshold() const { return alphaThreshold; }
    void setAlphaThreshold(float value) { alphaThreshold = value; }
    bool isInverted() const { return inverted; }
    void setInverted(bool value) { inverted = value; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    // The visit's phases; the traversal visits the stencil between the first two, the children
    // between the last two.
    void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void visitHelper_after_stencil(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // The class-wide layer counter: -1 outside every clipping node's drawing.
    static int32_t getCurrentLayer();

protected:
    ClippingNode();

private:
    Node* stencil = nullptr;
    float alphaThreshold = 1.0f;
    bool inverted = false;
    StencilClip clip;
};

}  // namespace mirel2d
