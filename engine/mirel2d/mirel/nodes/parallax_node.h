#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/c_array.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

// A parallax child's ratio and offset; the child is not retained.
class PointObject : public Ref {
public:
    static PointObject* create(const Vec2& ratio, const Vec2& offset);
    bool initWithPoint(const Vec2& ratio, const Vec2& offset);

    const Vec2& getRatio() const { return ratio; }
    void setRatio(const Vec2& value) { ratio = value; }
    const Vec2& getOffset() const { return offset; }
    void setOffset(const Vec2& value) { offset = value; }
    Node* getChild() const { return child; }
    void setChild(Node* value) { child = value; }

private:
    Vec2 ratio;
    Vec2 offset;
    Node* child = nullptr;
};

// Moves each child by its own ratio of the node's absolute position, for parallax scrolling. Only
// the parallax form of addChild adds children.
class ParallaxNode : public Node {
public:
    static constexpr uint8_t kNodeKind = 9;

    static ParallaxNode* create();
    ~ParallaxNode() override;
    ParallaxNode(const ParallaxNode&) = delete;
    ParallaxNode& operator=(const ParallaxNode&) = delete;

    void addChild(Node* child, int32_t z, const Vec2& parallaxRatio, const Vec2& positionOffset);
    void addChild(Node*, int32_t, const std::string&) override {}
    void addChild(Node*, int32_t, int32_t) override {}
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visitHelper_preVisit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    Vec2 absolutePosition() const;
    const ccArray* getParallaxArray() const { return parallaxArray; }

protected:
    ParallaxNode();

private:
    Vec2 lastPosition{-100.0f, -100.0f};
    ccArray* parallaxArray;
};

}  // namespace mirel2d
