#pragma once

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

// Keeps its target (as a rule a layer) placed so that the followed node stays mid-screen, inside
// the world rectangle when one is given. Done once the followed node stops running.
class Follow : public Action {
public:
    // The zero rectangle follows without limits.
    static Follow* create(Node* followedNode, const Rect& worldRect = Rect::ZERO);

    Follow() = default;
    ~Follow() override;

    // The followed node must not be null.
    bool initWithFollowedNode(Node* followedNode, const Rect& worldRect);
    bool isBoundarySet() const { return boundarySet; }
    void setBoundarySet(bool value) { boundarySet = value; }

    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Follow* clone() const override;
    Follow* reverse() const override { return clone(); }

private:
    Node* followedNode = nullptr;
    bool boundarySet = false;
    bool boundaryFullyCovered = false;
    Vec2 halfScreenSize;
    Vec2 fullScreenSize;
    float leftBoundary = 0.0f;
    float rightBoundary = 0.0f;
    float topBoundary = 0.0f;
    float bottomBoundary = 0.0f;
    Rect worldRect;
};

}  // namespace mirel2d
