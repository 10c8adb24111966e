#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

// Moves the target by a delta. Moves stack: each update first takes in what others moved the
// node since the last one, so two moves (or a move and a drag) add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    static MoveBy* create(float duration, const Vec3& delta);

    size_t GetMemSize() const override { return sizeof(MoveBy); }
    bool initWithDuration(float duration, const Vec3& delta);
    const Vec3& getPositionDelta() const { return positionDelta; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* reverse() const override;
    MoveBy* clone() const override { return create(duration, positionDelta); }

protected:
    MoveBy() = default;

    Vec3 positionDelta;
    Vec3 startPosition;
    Vec3 previousPosition;
};

// Its delta is taken at start; before a first start it reverses into a move by zero.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    size_t GetMemSize() const override { return sizeof(MoveTo); }
    bool initWithDuration(float duration, const Vec3& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override { return create(duration, endPosition); }

private:
    MoveTo() = default;

    Vec3 endPosition;
};

// Moves by a delta in a number of parabolic hops of the given height, stacking like MoveBy.
class JumpBy : public ActionInterval {
public:
    // Null for a negative number of jumps.
    static JumpBy* create(float duration, const Vec2& delta, float height, int32_t jumps);

    size_t GetMemSize() const override { return sizeof(JumpBy); }
    bool initWithDuration(float duration, const Vec2& delta, float height, int32_t jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* reverse() const override;
    JumpBy* clone() const override { return create(duration, delta, height, jumps); }

protected:
    JumpBy() = default;

    Vec2 startPosition;
    Vec2 delta;
    float height = 0.0f;
    int32_t jumps = 0;
    Vec2 previousPosition;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int32_t jumps);

    size_t GetMemSize() const override { return sizeof(JumpTo); }
    bool initWithDuration(float duration, const Vec2& position, float height, int32_t jumps);
    void startWithTarget(Node* target) override;
    JumpTo* reverse() const override { return nullptr; }
    JumpTo* clone() const override { return create(duration, endPosition, height, jumps); }

private:
    JumpTo() = default;

    Vec2 endPosition;
};

}  // namespace mirel2d
