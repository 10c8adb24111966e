#pragma once

// The live-stream player library "ZAvizOZIdezir" as its callers see it: the entry
// CreateZAvizOZIdezir makes a player object that plays one source at a time on a thread of its own
// and reports through the caller's callback object, from that thread. The slots of both classes are
// fixed: the library and its callers are built apart. Texts are NUL-terminated UTF-8.
//
// Messages (OnMessage) are JSON objects with a member "type": "onGetVbr" (members "current", the
// variant playing, and "list", every variant's name) when a source has opened, "onPlayProgress"
// (numbers "curTime" and "wholeTime" in seconds, 0 for a stream of unknown length) while it plays and
// after a seek, and "onPlayCompleted" once a recorded video has played its last loop. Errors (OnError):
// kErrorOpen for a source that will not open or has no picture to show, kErrorRead for a stream that
// breaks off, kErrorFrameSize for a picture beyond kMaxFrameSide.

#include <cstdint>

namespace TAMLORN_QL {

inline constexpr int kErrorOpen = -1;
inline constexpr int kErrorRead = -2;
inline constexpr int kErrorFrameSize = -3;
// The largest width and height of a picture the player shows.
inline constexpr int kMaxFrameSide = 4096;

class ZAvizOZIdezirCallback {
public:
    // A decoded picture: width x height pixels of 4 bytes (blue, green, red, alpha), rows packed.
    virtual void OnVideoUpdated(int32_t width, int32_t height, const uint8_t* pixels) = 0;
    virtual void OnMessage(const char* json) = 0;
    virtual void OnError(int32_t code) = 0;
    virtual ~ZAvizOZIdezirCallback() = default;
};

// Every call returns at once (what it asks for happens on the player's thread) and may be made from
// any thread, also from inside a callback; only Release may not, and after Release returns the
// callback object is never called again.
class ZAvizOZIdezir {
public:
    // A live channel through the library's channel address (the environment's QLPLAYER_LIVE_URL, in which
    // "{channel}" stands for the number); login is the viewer's login as JSON, or null.
    virtual void PlayLive(int32_t channel, const char* login) = 0;
    // A recorded video: file, http(s) or HLS; it plays as many times as the loop count says.
    virtual void PlayVod(const char* url) = 0;
    // A stream address; vbr names the variant to start with (empty: the best one).
    virtual void PlayUrl(const char* url, const char* src, const char* urs, const char* gameUid, const char* deviceId,
                         const char* vbr, const char* extraInfo) = 0;
    virtual void Stop() = 0;
    virtual void Release() = 0;
    // The player makes no sound; the volume is kept.
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;
    // A place in a recorded video as a share of its length, 0 to 1.
    virtual void Seek(float position) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void SetVbr(const char* vbr) = 0;
    // Opens the playing source again where it is.
    virtual void Refresh() = 0;
    // Plays of a recorded video: 1 plays it once; a count below 1 counts as 1.
    virtual void SetLoopCount(int32_t count) = 0;

protected:
    ~ZAvizOZIdezir() = default;
};

}  // namespace TAMLORN_QL

// The library's entry, exported by name; null when no player could be made.
extern "C" {
using CreateZAvizOZIdezirFunction = TAMLORN_QL::ZAvizOZIdezir* (*)(TAMLORN_QL::ZAvizOZIdezirCallback* callback);
}
inline constexpr const char kCreateZAvizOZIdezirEntry[] = "CreateZAvizOZIdezir";
