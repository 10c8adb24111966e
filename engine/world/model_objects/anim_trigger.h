#pragma once

#include <cstdint>
#include <memory>

#include "engine/world/effects/sfx_base.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::world {

class ISpaceObject;
class Model;
class ModelSkeletal;
struct AnimTriggerAction;

// An action a skinned mesh declares for a named event of one of its animations: when playback
// reaches the event it starts or stops an object on one of the model's sockets (an effect, a speaker
// or a model) or connects or disconnects a bone, and it can undo that when the animation changes or
// stops. A socket object still loading is waited for through an event on the game's queue, which
// fires the trigger again when the object is there. The kinds keep no state of their own beyond
// their definition: one trigger serves every firing. Main thread.
class AnimTrigger {
public:
    static constexpr uint8_t kMorph = 1;
    static constexpr uint8_t kSfx = 2;
    static constexpr uint8_t kSpeaker = 3;
    static constexpr uint8_t kModel = 4;
    static constexpr uint8_t kBone = 5;
    static constexpr uint8_t kSparkStart = 1;
    static constexpr uint8_t kSparkStop = 2;

    explicit AnimTrigger(const AnimTriggerAction& definition);
    virtual ~AnimTrigger() = default;
    AnimTrigger(const AnimTrigger&) = delete;
    AnimTrigger& operator=(const AnimTrigger&) = delete;

    // The trigger's event was reached.
    virtual void Fire(ModelSkeletal&) {}
    // The animation that owns the event was left for another.
    virtual void OnAnimationChanged(ModelSkeletal&) {}
    // The animation that owns the event was stopped.
    virtual void OnAnimationStopped(ModelSkeletal&) {}
    void SetSmooth(bool on) { smooth = on; }
    virtual void OnModelLeaveScene(ModelSkeletal&) {}
    virtual void PauseSound(ModelSkeletal&, bool) {}

    // A pending creation of the socket object of `host` (the model or an object on its sockets)
    // arrived: the object is taken now.
    void OnObjectArrived(ModelSkeletal& model, Model& host, uint16_t onSocket, uint16_t onObject, bool child);

    uint16_t socket = 0;
    uint16_t object = 0;
    uint8_t kind = 0;
    uint8_t spark = 0;
    bool animChangedRespond = true;
    bool animStoppedRespond = false;
    bool animStoppedInheritNoSpace = false;
    bool smooth = false;

protected:
    // The socket object of host (created at once when the world makes bound objects eagerly, or
    // when it has arrived). When it is still loading, an event waits for it and the host keeps the
    // event as the pair's pending creation; an older pending creation is cancelled.
    ISpaceObject* Fetch(ModelSkeletal& model, Model& host, uint16_t onSocket, uint16_t onObject, bool child);
    // The model's object on the trigger's socket when it holds one; else its pending creation is
    // cancelled.
    ISpaceObject* HeldOrCancel(ModelSkeletal& model);
    // The pair's pending creation is taken back from the host and its event cancelled.
    static void CancelPending(Model& host, uint16_t onSocket, uint16_t onObject);
    // Objects on the sockets of a socket model that arrive later are restarted there.
    virtual void OnChildArrived(ModelSkeletal&, Model&, ISpaceObject&) {}

private:
    bool arriving = false;
};

// An effect on a socket: started bound to the socket, stopped at once or smoothly.
class SfxTrigger final : public AnimTrigger {
public:
    using AnimTrigger::AnimTrigger;
    void Fire(ModelSkeletal& model) override;
    void OnAnimationChanged(ModelSkeletal& model) override { Undo(model, animChangedRespond); }
    void OnAnimationStopped(ModelSkeletal& model) override { Undo(model, animStoppedRespond); }

private:
    void Undo(ModelSkeletal& model, bool respond);
    void Start(ModelSkeletal& model, SfxBase& effect);
    void Stop(SfxBase& effect);
};

// A sound event played anew at the model each time, or the speaker on a socket started and stopped.
class SpeakerTrigger final : public AnimTrigger {
public:
    // The parameter field holds 34 characters and its zero.
    static constexpr size_t kParamField = 35;

    explicit SpeakerTrigger(const AnimTriggerAction& definition);
    void Fire(ModelSkeletal& model) override;
    void OnAnimationChanged(ModelSkeletal& model) override { Undo(model, animChangedRespond); }
    void OnAnimationStopped(ModelSkeletal& model) override { Undo(model, animStoppedRespond); }
    void PauseSound(ModelSkeletal& model, bool paused) override;

    bool createNew = true;
    // A name, a colon and a number: one more event parameter; longer text is cut.
    char param[kParamField] = {};

private:
    void Undo(ModelSkeletal& model, bool respond);
    void PlayNew(ModelSkeletal& model, const char* event);
};

// A model on a socket, shown playing its first animation with every object on its own sockets.
class ModelTrigger final : public AnimTrigger {
public:
    using AnimTrigger::AnimTrigger;
    void Fire(ModelSkeletal& model) override;
    void OnAnimationChanged(ModelSkeletal& model) override { Undo(model, animChangedRespond); }
    void OnAnimationStopped(ModelSkeletal& model) override { Undo(model, animStoppedRespond); }

protected:
    void OnChildArrived(ModelSkeletal& model, Model& parent, ISpaceObject& child) override;

private:
    void Undo(ModelSkeletal& model, bool respond);
    void Start(ModelSkeletal& model, Model& shown);
    void Stop(Model& shown);
};

// A bone connected on start; on stop disconnected and sent far out of sight in model space.
class BoneTrigger final : public AnimTrigger {
public:
    static constexpr float kFarAway = 1000000.0f;

    explicit BoneTrigger(const AnimTriggerAction& definition);
    void Fire(ModelSkeletal& model) override;

    // 0xFF: none.
    uint16_t bone = 0xFF;
};

// Effects stopped smoothly go back to their socket once they finished shutting down. One listener
// serves every effect.
class SfxShutDownListener final : public SfxBase::IListener {
public:
    static SfxShutDownListener& Instance();
    bool ShouldDetach() override { return false; }
    void OnShutDown(SfxBase* effect) override;
};

// The trigger of a definition's kind (1 to 5); null for any other kind.
std::unique_ptr<AnimTrigger> CreateTrigger(const AnimTriggerAction& definition);

}  // namespace zubo::world
