#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/audio_component_protocol.h"
#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirelstudio {

// An audio file a game object refers to, with its loop flag. The game plays its sounds through
// its own sound system, so here every sound operation does nothing: the component only records.
class ComAudio : public mirel2d::Component, public AudioComponentProtocol {
public:
    static constexpr const char* COMPONENT_NAME = "CCComAudio";

    static ComAudio* create();
    // The object factory's maker.
    static mirel2d::Ref* createInstance();
    ComAudio();

    size_t GetMemSize() const override { return sizeof(ComAudio); }
    void onEnter() override {}
    void onExit() override {}
    // Takes a scene entry (a ComponentRecord); true when it applied a file.
    bool serialize(void* record) override;

    void setFile(const char* file) { filePath = file != nullptr ? file : ""; }
    const char* getFile() const { return filePath.c_str(); }
    void setLoop(bool value) { loop = value; }
    bool isLoop() const { return loop; }
    // A JSON layout's audio component sets these.
    void setAudioFile(const char* file) override { setFile(file); }
    void setAudioLoop(bool value) override { setLoop(value); }

    void preloadBackgroundMusic(const char* file);
    void preloadEffect(const char* file);

    void end() {}
    void playBackgroundMusic(const char*, bool) {}
    void playBackgroundMusic(const char*) {}
    void playBackgroundMusic() {}
    void stopBackgroundMusic(bool) {}
    void stopBackgroundMusic() {}
    void pauseBackgroundMusic() {}
    void resumeBackgroundMusic() {}
    void rewindBackgroundMusic() {}
    bool willPlayBackgroundMusic() const { return false; }
    bool isBackgroundMusicPlaying() const { return false; }
    float getBackgroundMusicVolume() const { return 0.0f; }
    void setBackgroundMusicVolume(float) {}
    float getEffectsVolume() const { return 0.0f; }
    void setEffectsVolume(float) {}
    uint32_t playEffect(const char*, bool) { return 0; }
    uint32_t playEffect(const char*) { return 0; }
    uint32_t playEffect() { return 0; }
    void pauseEffect(uint32_t) {}
    void pauseAllEffects() {}
    void resumeEffect(uint32_t) {}
    void resumeAllEffects() {}
    void stopEffect(uint32_t) {}
    void stopAllEffects() {}
    void unloadEffect(const char*) {}

private:
    std::string filePath;
    bool loop = false;
};

}  // namespace mirelstudio
