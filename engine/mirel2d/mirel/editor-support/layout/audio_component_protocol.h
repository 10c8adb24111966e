#pragma once

namespace mirelstudio {

// What a JSON layout's audio component takes: its file and its loop flag. The audio component
// (made by the object factory under "ComAudio") implements it.
class AudioComponentProtocol {
public:
    virtual ~AudioComponentProtocol() = default;
    virtual void setAudioFile(const char* file) = 0;
    virtual void setAudioLoop(bool loop) = 0;
};

}  // namespace mirelstudio
