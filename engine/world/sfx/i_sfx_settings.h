#pragma once

namespace zubo::world {

// What the effects read of the world they run in; the world module fills it at start-up. Any thread.
class ISfxSettings {
public:
    // The effect file opened in place of a missing one; empty when none is set.
    virtual const char* GetFallbackSfxPath() = 0;

protected:
    ~ISfxSettings() = default;
};

// Null clears it; without settings the effects run on their defaults.
void SetSfxSettings(ISfxSettings* settings);
ISfxSettings* GetSfxSettings();

}  // namespace zubo::world
