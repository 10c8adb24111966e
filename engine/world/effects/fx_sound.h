#pragma once

#include <cstdint>
#include <string>

#include "engine/math3d/vector3.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::audio {
class IAudio;
}

namespace zubo::world {

// What the two sound kinds share: the file, the velocity handed to the 3D sound and the volume. A
// sound effect sits inside a group and sounds at its member's placement. Main thread.
class FxSound : public SfxBase {
public:
    // The longest file or event name the sound service takes.
    static constexpr size_t kMaxNameLength = 259;

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    // Any shutdown finishes at once, unless the kind can finish gracefully.
    void Shutdown(bool directly) override;
    void SetVolume(float value) override { volume = value; }
    void OnLeaveScene(INodeScene* scene) override;
    uint32_t GetMemSize() const override;

    float GetVolume() const { return volume; }
    const Vector3& GetVelocity() const { return velocity; }

protected:
    explicit FxSound(int32_t kind) : SfxBase(kind) {}
    ~FxSound() override = default;

    // The audio service when it is there and working; null runs the effect silently.
    static audio::IAudio* ReadyAudio();
    // A name the service can take: not empty, and refused with a log line when too long.
    static bool AcceptName(const std::string& text, const char* what);
    // The member's placement in its group; false outside one.
    bool GetSoundPosition(Vector3& position) const;

    Vector3 velocity;
    float volume = 1.0f;
};

}  // namespace zubo::world
