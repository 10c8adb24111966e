#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math3d/matrix4.h"
#include "engine/world/space/i_space_node.h"

namespace zubo {
template <typename T, uint32_t N, size_t Alignment>
class BlockPool;
}

namespace zubo::world {

class ISfxBase;
class ISfxFactory;
class ModelSkeletal;

// What an animation trigger spawns and keeps with its skinned model: an effect on one of the model's
// sockets, at a socket without following it, or in the model's scene, or a sound played at the model.
// It listens to the effect's node and forgets the effect when the node lets it go. Counted; from a
// pool of 300 a block. Main thread.
class TriggerEx final : public ISpaceNode::IListener {
public:
    // Flags: spawn an effect, play a sound instead, and the world module's trigger constants.
    static constexpr uint32_t kSpawn = 1;
    static constexpr uint32_t kSound = 2;
    static constexpr uint32_t kPlayOnce = 4;
    static constexpr uint32_t kFadeOutStop = 8;
    static constexpr uint32_t kSmoothStop = 16;
    static constexpr uint32_t kAutoStop = 32;
    static constexpr uint32_t kDoNotAttach = 64;
    static constexpr int16_t kModelNode = -1;
    static constexpr uint32_t kTriggersPerBlock = 300;
    // The last fade step that still shows the effect.
    static constexpr int32_t kLastFadeStep = 7;

    // One reference; effects come from the factory.
    static TriggerEx* Create(ModelSkeletal& owner, ISfxFactory& factory, const char* name, uint32_t flags,
                             int16_t socket);
    static size_t GetPooledCount();

    TriggerEx(ModelSkeletal& owner, ISfxFactory& factory, const char* name, uint32_t flags, int16_t socket);
    TriggerEx(const TriggerEx&) = delete;
    TriggerEx& operator=(const TriggerEx&) = delete;

    // Spawns the effect once (or plays the sound) and places it; false when nothing plays: no node on
    // the model, a sound, no spawn flag, no effect, or an effect without a node ("fatal error! invalid
    // trigger!").
    bool Spawn();
    // The bind flags' parts of the matrix onto the effect's node: scale, rotation, position.
    void UpdateTransform(const Matrix& matrix);
    // The effect plays again, fully shown, at the model's volume; no fade.
    void Restart();
    // One fade step; false when the trigger is done (no effect, finished, or faded past the last step).
    bool Fade();
    // Ends the effect as the flags ask: smoothly, fading out, by itself, or at once.
    void Stop();
    // Another registration's file and flags; the effect made of the old file goes.
    void Redefine(const char* newName, uint32_t newFlags);
    uint32_t GetFlags() const { return flags; }
    const std::string& GetName() const { return name; }
    void AddRef() { ++references; }
    // At 0 the trigger is destroyed; below 0 is a fault, logged once and taken as 0.
    void Release();

    ISfxBase* GetEffect() const { return effect; }
    int32_t GetFadeStep() const { return fadeStep; }
    uint32_t GetBindFlags() const { return bindFlags; }
    void SetBindFlags(uint32_t flags) { bindFlags = flags; }

    // The node's listener: every change of the effect's place makes the trigger forget it.
    void OnObjectAttached(ISpaceNode*, ISpaceObject*) override { Detach(); }
    void OnObjectDetached(ISpaceNode*, ISpaceObject*) override { Detach(); }
    void OnDestroy(ISpaceNode*) override { Detach(); }
    void OnLeaveScene(INodeScene*) override { Detach(); }

private:
    template <typename T, uint32_t N, size_t Alignment>
    friend class zubo::BlockPool;
    ~TriggerEx() = default;

    bool Place();
    void Detach();
    // The effect shut down if it runs, out of its node's listeners and given back.
    void Destroy();

    uint32_t flags;
    std::string name;
    int16_t socket;
    ISfxBase* effect = nullptr;
    // All bits but bit 8.
    uint32_t bindFlags = ~0x100u;
    int32_t fadeStep = -1;
    int32_t references = 1;
    ModelSkeletal& owner;
    ISfxFactory& factory;
};

}  // namespace zubo::world
