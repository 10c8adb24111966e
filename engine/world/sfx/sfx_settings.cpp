/*
 * Holds one process-wide pointer to the effect settings and a built-in object with fixed answers
 * that stands in while the pointer is null. Effect code asks through the getter, so it gets a
 * usable object even before anything is installed.
 */
#include <atomic>

#include "engine/math3d/random.h"
#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world {
namespace {

constexpr uint32_t kSeedRange = 1000000;
constexpr float kDefaultFrameTimeMs = 1000.0f / 30.0f;

class DefaultSfxSettings final : public ISfxSettings {
public:
    std::string GetFallbackSfxPath() override { return ""; }
    bool IsSfxEnabled() override { return true; }
    bool IsThirdPersonSfxEnabled() override { return true; }
    bool IsSfxPostProcessEnabled() override { return true; }
    int32_t GetSfxRenderLevel() override { return 4; }
    float GetParticleRatio() override { return 1.0f; }
    bool GetMarkedNodeSwitch() override { return true; }
    // Each flag value has its own random stream, so draws with one do not move the sequence of the
    // other.
    uint32_t DrawEffectSeed(bool fromSecond) override { return streams[fromSecond ? 1 : 0].GetInt(0, kSeedRange); }
    void RecordSfxPath(const char*) override {}
    float GetSfxFrameTime() override { return kDefaultFrameTimeMs; }
    uint32_t GetFrameNumber() override { return 0; }
    render::ICameraBase* GetSfx2DCamera() override { return nullptr; }

private:
    math3d::Random streams[2];
};

DefaultSfxSettings defaults;
std::atomic<ISfxSettings*> installed{nullptr};

}  // namespace

// Returns the pointer it replaces and deletes nothing, so ownership stays with the callers; null
// brings the defaults back. The release half of the exchange pairs with the acquire load in the
// getter, which makes the new object's contents visible to other threads.
ISfxSettings* SetSfxSettings(ISfxSettings* settings) { return installed.exchange(settings, std::memory_order_acq_rel); }

ISfxSettings& GetSfxSettings() {
    ISfxSettings* settings = installed.load(std::memory_order_acquire);
    return settings != nullptr ? *settings : defaults;
}

}  // namespace zubo::world
