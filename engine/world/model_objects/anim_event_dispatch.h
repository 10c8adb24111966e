#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/model_objects/fired_key.h"

namespace zubo::world {

class AnimTrigger;
class AnimationComponent;
class LoadBoundObjectTask;
class ModelSkeletal;
class TriggerEx;

// What a skinned model does at its animation events, as its animation component tells it: once a
// frame the events of the tick fire the model's triggers and start the effects and sounds scripts
// registered on them; leaving or stopping an animation undoes its triggers and stops those
// effects. With the world option OnDemandBoundObject the socket objects an animation's triggers
// use load in the background before they are needed and go again after 10 s without use, unless
// an animation cached at level 1 or more needs them. Owned by its model; main thread.
class AnimEventDispatch final : public IAnimEventHooks {
public:
    using Key = std::pair<uint32_t, uint32_t>;
    // '/' becomes '\' in the path; 259 characters and its zero.
    static constexpr size_t kMaxEffectPath = 259;
    static constexpr double kIdleUnloadMs = 10000.0;
    static constexpr uint16_t kNoBone = 0xFFFF;

    explicit AnimEventDispatch(ModelSkeletal& model);
    ~AnimEventDispatch() override;
    AnimEventDispatch(const AnimEventDispatch&) = delete;
    AnimEventDispatch& operator=(const AnimEventDispatch&) = delete;

    // The component's hooks.
    void OnAnimationLeft(uint16_t animation) override;
    void OnAnimationStopped(uint16_t animation) override;
    void StopEventEffects() override;
    void DispatchEvents() override;
    void RebuildTables() override;
    void RequestBoundObjects(const char* animation, int32_t level) override;
    void OnAnimationStarted(uint16_t animation) override { RequestBoundObjects(animation); }
    void ForgetBoundObjectUse() override { boundObjectUse.clear(); }

    // Registered effects (flags bit 0) and sounds (bit 1) with the world's trigger flags; a second
    // registration of one animation, event and bone replaces the first one's settings. False, nothing
    // changed, for an empty path or event or a path longer than kMaxEffectPath.
    bool AddEventEffect(const char* path, uint16_t animation, const char* event, uint16_t bone, uint32_t flags,
                        uint32_t inherit);
    // An empty event clears the animation's every effect; bone -1 every bone of the event.
    void ClearEventEffects(uint16_t animation, const char* event, int32_t bone);
    void ClearAllEventEffects();
    void PauseSounds(bool paused);

    // Bound objects.
    void RequestBoundObjects(uint16_t animation);
    void TouchBoundObject(uint16_t socket, uint16_t object);
    void RecomputeBoundLevels();
    void UnloadIdleBoundObjects();
    // The meshes were cleared: pending loads are cancelled without waiting for them, the tables emptied.
    void ResetAll();

    // What tests look at.
    const std::vector<AnimTrigger*>* FindTriggers(const char* animation, const char* event) const;
    size_t GetEventEffectCount() const { return eventEffects.size(); }
    size_t GetActiveEffectCount() const { return activeEventEffects.size(); }
    TriggerEx* FindEventEffect(uint16_t animation, const char* event, uint16_t bone) const;
    size_t GetPendingLoadCount() const { return pendingBoundLoads.size(); }
    LoadBoundObjectTask* FindPendingLoad(uint16_t socket, uint16_t object) const;
    // Level, and last use (-1 never); false when the pair is not kept.
    bool GetBoundObjectUse(uint16_t socket, uint16_t object, int32_t& level, double& lastUse) const;
    // The completion of a load, from its event.
    void OnBoundObjectLoaded(LoadBoundObjectTask& task);

    // What the last frame's dispatch saw: the events the animations passed, whether the current clip
    // came to its end (each loop of a looping one) and whether the sequence finished. Leaving the
    // scene forgets them.
    const std::vector<FiredKey>& GetFiredKeys() const { return firedKeys; }
    bool IsSkeletalEnded() const { return skeletalEnded; }
    void ClearSkeletalEnded() { skeletalEnded = false; }
    bool IsSequenceEnded() const { return sequenceEnded; }
    void ForgetFrame();

private:
    struct EventEffect {
        TriggerEx* effect = nullptr;
        uint16_t bone = kNoBone;
        uint32_t flags = 0;
        // 1 registered, 2 playing.
        int32_t state = 1;
    };
    struct BoundUse {
        int32_t level = 0;
        double lastUse = -1.0;
    };

    static uint32_t BoundKey(uint16_t socket, uint16_t object) { return uint32_t{socket} << 16 | object; }
    // Every event of the animation in its order, with the event's triggers.
    template <typename Visit>
    void ForEachEvent(uint16_t animation, Visit&& visit);
    void StopEffectsOf(uint16_t animation, uint32_t eventHash);
    void StartEffectsOf(uint16_t animation, uint32_t eventHash);
    // The playing effect stops and leaves the active list; its registration may start it again.
    void Deactivate(std::list<TriggerEx*>::iterator at);
    // Stops the playing effect and takes it off the active list, leaving the registrations as they are.
    void Halt(std::list<TriggerEx*>::iterator at);
    void ReleaseEntry(EventEffect& entry);
    // Empties the tables, taking the waiting creations of their triggers off the game's queue.
    void DropTriggers();
    void NoteEnds(AnimationComponent& component);
    double Now() const;

    ModelSkeletal& model;
    std::vector<std::unique_ptr<AnimTrigger>> triggers;
    std::map<Key, std::vector<AnimTrigger*>> triggerTable;
    std::multimap<std::pair<uint16_t, uint32_t>, EventEffect> eventEffects;
    // One reference each: a play-once effect plays on after its registration went.
    std::list<TriggerEx*> activeEventEffects;
    std::unordered_map<std::string, std::vector<AnimTrigger*>> boundObjectsByAnim;
    std::unordered_map<uint32_t, BoundUse> boundObjectUse;
    std::map<uint32_t, LoadBoundObjectTask*> pendingBoundLoads;
    std::vector<FiredKey> firedKeys;
    bool skeletalEnded = false;
    bool sequenceEnded = false;
    // The clip whose end was seen (set << 16 | clip), its loops then, and whether it stands ended.
    uint32_t endClip = 0xFFFFFFFF;
    int32_t endLoops = 0;
    bool endLatched = false;
    bool sequenceWasFinished = false;
};

}  // namespace zubo::world
