/*
 * Holds two pairs of interval actions for a node's scale and skew, in which the relative action
 * derives from the absolute one and reuses its fields and update. Init stores the settings, the
 * start fills in the start values and changes, and update applies them. Clone and reverse build a
 * new action from the settings alone, never from the progress of a run.
 */
#pragma once

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

// Scales the target to an end scale on each axis.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);

    // ScaleBy inherits this; it adds no fields, so the size fits it too.
    size_t GetMemSize() const override { return sizeof(ScaleTo); }
    bool initWithDuration(float duration, float scaleX, float scaleY, float scaleZ);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The start scale comes from the node and is no setting, so there is nothing fixed to return
    // to. A Sequence or Spawn with this as a part gives null for its reverse as well.
    ScaleTo* reverse() const override { return nullptr; }
    ScaleTo* clone() const override { return create(duration, endScaleX, endScaleY, endScaleZ); }

protected:
    ScaleTo() = default;

    // Set by startWithTarget, as are the deltas; they mean nothing before it.
    float startScaleX = 0.0f;
    float startScaleY = 0.0f;
    float startScaleZ = 0.0f;
    // Set by the init and untouched by a run, so that clone can read them at any time.
    float endScaleX = 0.0f;
    float endScaleY = 0.0f;
    float endScaleZ = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    float deltaZ = 0.0f;
};

// Multiplies the target's scale: the end scale holds the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    static ScaleBy* create(float duration, float scaleX, float scaleY, float scaleZ);

    void startWithTarget(Node* target) override;
    ScaleBy* reverse() const override;
    // Needed beside the inherited clone, which would make a ScaleTo that takes the factors for
    // scales to reach.
    ScaleBy* clone() const override { return create(duration, endScaleX, endScaleY, endScaleZ); }

private:
    ScaleBy() = default;
};

// Skews the target to angles in degrees; the start skew is wrapped (x by half a turn, y by a
// turn) and the change kept within half a turn.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);

    size_t GetMemSize() const override { return sizeof(SkewTo); }
    bool initWithDuration(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* reverse() const override { return nullptr; }
    SkewTo* clone() const override { return create(duration, endSkewX, endSkewY); }

protected:
    SkewTo() = default;

    // Used by SkewBy alone: the amounts asked for, kept apart from the end skews, which its start
    // changes.
    float skewX = 0.0f;
    float skewY = 0.0f;
    float startSkewX = 0.0f;
    float startSkewY = 0.0f;
    float endSkewX = 0.0f;
    float endSkewY = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
};

// Skews the target by amounts in degrees, added to the wrapped start and not folded to the short
// way round.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);

    bool initWithDuration(float duration, float deltaSkewX, float deltaSkewY);
    void startWithTarget(Node* target) override;
    SkewBy* reverse() const override { return create(duration, -skewX, -skewY); }
    SkewBy* clone() const override { return create(duration, skewX, skewY); }

private:
    SkewBy() = default;
};

}  // namespace mirel2d
