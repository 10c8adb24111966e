#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/nodes/animation.h"

namespace mirel2d {

class EventCustom;
class SpriteFrame;

// Plays an animation (retained) on a sprite: shows each frame once the time passes its start,
// counts the loops, and sends "CCAnimationFrameDisplayedNotification" through the director's
// dispatcher, synchronously, for every shown frame that carries user information. On a node
// that is not a sprite it does nothing and says so when it starts.
class Animate : public ActionInterval {
public:
    static constexpr const char* kFrameDisplayedEvent = "CCAnimationFrameDisplayedNotification";

    // Null for a null animation.
    static Animate* create(Animation* animation);

    ~Animate() override;
    size_t GetMemSize() const override;
    bool initFromAnimation(Animation* animation);
    Animation* getAnimation() const { return animation; }
    void setAnimation(Animation* value);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The frames' clones last to first.
    Animate* reverse() const override;
    Animate* clone() const override;

private:
    Animate() = default;
    void announce(const AnimationFrame* frame);

    // Where each frame starts within one loop, 0 to 1; not numbers for a delay of 0, which
    // makes no frame due.
    std::vector<float> splitTimes;
    int32_t nextFrame = 0;
    SpriteFrame* originalFrame = nullptr;
    uint32_t executedLoops = 0;
    Animation* animation = nullptr;
    EventCustom* frameDisplayedEvent = nullptr;
    AnimationFrame::DisplayedEventInfo frameDisplayedEventInfo;
};

}  // namespace mirel2d
