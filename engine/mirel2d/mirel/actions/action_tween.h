#pragma once

#include <string>

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

// What an ActionTween animates: the implementer decides what the key names.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Hands its target, as an ActionTweenDelegate, a value running from one number to another under
// a key. A target that is no delegate receives nothing, which the start logs.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    bool initWithDuration(float duration, const std::string& key, float from, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionTween* reverse() const override { return create(duration, key, to, from); }
    ActionTween* clone() const override { return create(duration, key, from, to); }

private:
    ActionTween() = default;

    std::string key;
    float from = 0.0f;
    float to = 0.0f;
    float delta = 0.0f;
};

}  // namespace mirel2d
