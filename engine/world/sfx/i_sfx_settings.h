#pragma once

#include <string>

#include <cstdint>

namespace zubo::render {
class ICameraBase;
}

namespace zubo::world {

// What the effects read of the world they run in: its effect switches, the global effect render level,
// its random streams, the marked-node switch, the record of played effect paths and the frame. The world
// module fills it at start-up; without it the effects run on the defaults each function names.
class ISfxSettings {
public:
    // The effect file opened in place of a missing one; empty when none is set. A copy: loader threads
    // ask while the main thread may set another.
    virtual std::string GetFallbackSfxPath() = 0;
    // "enable_sfx" (on).
    virtual bool IsSfxEnabled() = 0;
    // "enable_3rd_person_sfx" (on).
    virtual bool IsThirdPersonSfxEnabled() = 0;
    // "enable_sfx_post_process" (on).
    virtual bool IsSfxPostProcessEnabled() = 0;
    // "set_sfx_render_level", 0 to 4 (4).
    virtual int32_t GetSfxRenderLevel() = 0;
    // The world's particle ratio in [0, 1], which thins emission and GPU draws (1).
    virtual float GetParticleRatio() = 0;
    // While off, effects on nodes with flag 0x400 count as hidden (on).
    virtual bool GetMarkedNodeSwitch() = 0;
    // An effect group's seed in [0, 1000000) from the world's first random stream, or from its second.
    virtual uint32_t DrawEffectSeed(bool fromSecond) = 0;
    // Hands a played effect file to the record of played paths (kept only while recording is on).
    virtual void RecordSfxPath(const char* path) = 0;
    // The effects' frame time in milliseconds and the game's frame number.
    virtual float GetSfxFrameTime() = 0;
    virtual uint32_t GetFrameNumber() = 0;
    // The camera of effects drawn in 2D (null).
    virtual render::ICameraBase* GetSfx2DCamera() = 0;

protected:
    ~ISfxSettings() = default;
};

// Null goes back to the defaults; the answer is what was installed before (null for the defaults).
ISfxSettings* SetSfxSettings(ISfxSettings* settings);
// The installed settings, or the defaults. Main thread, but for the fallback path (any thread).
ISfxSettings& GetSfxSettings();

}  // namespace zubo::world
