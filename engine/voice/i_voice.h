#pragma once

#include <cstdint>

namespace zubo::voice {

class IVoiceRecognizer;

inline constexpr const char* kVoiceInterfaceName = "IVoice_1_0";

// Play states of a voice message, in the order a playback reports them.
inline constexpr int32_t kPlayStateInit = 0;
inline constexpr int32_t kPlayStatePlaying = 1;
inline constexpr int32_t kPlayStateStop = 2;
inline constexpr int32_t kPlayStateEnd = 3;

// The voice module ("IVoice_1_0"): voice messages recorded into files and played from files,
// resources or web addresses, and the speech recognizers. Every operation runs on the main thread.
class IVoice {
public:
    // Takes a playback's state and its voice id, on the main thread.
    using PlayCallback = void (*)(int32_t state, int32_t voiceId);

    virtual ~IVoice() = default;
    // The recognizer of the kind ("baidu", "tamlorn", "unknown"), made on first use; null for
    // any other kind. It lives until Release.
    virtual IVoiceRecognizer* GetRecognizer(const char* kind) = 0;
    virtual void Prerelease() = 0;
    virtual void Release() = 0;
    // format "wav", "amr" or "amr-wb"; false, with nothing left open, when a recording runs or
    // the file or the recorder cannot be made.
    virtual bool StartRecording(const char* file, const char* format, int32_t channels, int32_t sampleRate,
                                float amplifier) = 0;
    // Completes the file's header and closes it; nothing without a recording.
    virtual void StopRecording() = 0;
    virtual bool IsRecording() = 0;
    // Once per frame: records what was captured and hands the playbacks' states to their callback.
    virtual void Update() = 0;
    // The message's id (from 1); it plays on a thread of its own.
    virtual int32_t PlayVoice(const char* path, float volume) = 0;
    // Ends the id's playback; nothing for an id that is not playing.
    virtual void StopVoice(int32_t voiceId) = 0;
    // The callback the playbacks report to; null while the scripts have none.
    virtual PlayCallback GetPlayCallback() = 0;
    // Kept for the scripts' calls; they do nothing.
    virtual void ConvertVoiceAsync(const char* from, const char* to) = 0;
    virtual void WaitAllConvertTasks() = 0;
};

}  // namespace zubo::voice
