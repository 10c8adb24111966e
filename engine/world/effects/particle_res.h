#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/emitter.h"

namespace zubo::world {

class ISpaceNode;

// Particles that carry effects (effect kind 2): an emitter whose particles are not drawn but each
// carry a whole effect of one file, made up front for every slot on the effect's node and shown and
// restarted as a particle takes the slot. All such objects together hold at most kEffectLimit effects;
// slots beyond it carry none. Main thread.
class ParticleRes : public Emitter {
public:
    static constexpr int32_t kEffectLimit = 1000;

    // One slot's effect and the placement its particle gave it at birth.
    struct Carried {
        SfxBase* effect = nullptr;
        ISpaceNode* node = nullptr;
        math3d::Matrix3 rotation;
        float angle = 0.0f;
        Vector3 scale{1.0f, 1.0f, 1.0f};
    };

    ParticleRes();
    ~ParticleRes() override;
    // A new object at the front of the process-wide list.
    static ParticleRes* Create();

    // The emitter's initialisation, then one effect of the file a slot while the limit allows; false
    // (logged) for an empty or non-".sfx" name, a file that carries itself, or an effect that cannot be
    // made or attached.
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) override;
    void OnParticleDead(Particle& particle) override;
    void UpdateFrame() override;
    bool IsRenderable() override;
    void Shutdown(bool directly) override;
    void Restart() override;
    void ReleaseResources() override;
    void SetAlphaPercent(float percent) override;
    void SetFrameRate(float rate) override;
    void SetFirstPerson(bool on) override;
    void SetForegroundBypass(bool on) override;
    void SetShakePercent(float percent) override;
    void EnableFrameSkipping(bool on) override;
    uint32_t GetMemSize() const override;

    // False below the limit; at it, the first time only, the warning and one cost line an object with a
    // node, then true.
    static bool IsOverLimit();
    // The effects all objects hold.
    static int32_t GetEffectCount();
    const std::vector<Carried>& GetCarried() const { return carried; }
    // The effect the index-th living particle carries; null past them.
    SfxBase* GetParticleRes(int32_t index) const override;
    const char* GetCarriedFile() const { return sfxName.c_str(); }

    Vector3 spinAxis{0.0f, 1.0f, 0.0f};
    float minScale = 1.0f;
    float maxScale = 1.0f;
    bool alongMoveDir = false;

private:
    size_t SlotOf(const Particle& particle) const;
    // The slot's effect at its particle's position, turned and scaled.
    void Place(const Particle& particle, Carried& slot);
    static void Hide(SfxBase& effect);
    void HideAll();
    void ReleaseCarried();
    template <typename Visit>
    void ForEachEffect(Visit visit);

    std::string sfxName;
    std::vector<Carried> carried;
    int32_t held = 0;
};

}  // namespace zubo::world
