#pragma once

#include "engine/world/space/i_speaker.h"

namespace zubo::world {

// The world's own speakers and area reverbs, made for the speaker factory. One per process.
class SoundObjects final : public ISoundObjectMaker {
public:
    static SoundObjects& Instance();

    ISpeaker* MakeSpeaker(bool autoPlay) override;
    ISpaceObject* MakeAreaReverb(const char* preset) override;

private:
    SoundObjects() = default;
};

}  // namespace zubo::world
