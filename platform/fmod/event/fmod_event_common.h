#pragma once

// Types, flags and numbers of the event system's programming interface as the engine uses them.

#include "platform/fmod/fmod_common.h"

typedef unsigned int FMOD_EVENT_MODE;
typedef unsigned int FMOD_EVENT_STATE;
typedef unsigned int FMOD_EVENT_INITFLAGS;
typedef unsigned int FMOD_MUSIC_CUE_ID;
typedef unsigned int FMOD_MUSIC_PARAM_ID;

inline constexpr FMOD_EVENT_MODE FMOD_EVENT_DEFAULT = 0x00000000;
inline constexpr FMOD_EVENT_MODE FMOD_EVENT_NONBLOCKING = 0x00000001;
inline constexpr FMOD_EVENT_MODE FMOD_EVENT_INFOONLY = 0x00000004;

inline constexpr FMOD_EVENT_INITFLAGS FMOD_EVENT_INIT_NORMAL = 0x00000000;

inline constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_READY = 0x00000001;
inline constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_LOADING = 0x00000002;
inline constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_ERROR = 0x00000004;
inline constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_PLAYING = 0x00000008;
inline constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_CHANNELSACTIVE = 0x00000010;
inline constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_INFOONLY = 0x00000020;

// Event properties by index, the library's numbering.
enum {
    FMOD_EVENTPROPERTY_VOLUME = 1,
    FMOD_EVENTPROPERTY_PITCH = 3,
    FMOD_EVENTPROPERTY_PRIORITY = 12,
    FMOD_EVENTPROPERTY_MAX_PLAYBACKS = 13,
    FMOD_EVENTPROPERTY_MODE = 14,
    FMOD_EVENTPROPERTY_3D_MINDISTANCE = 17,
    FMOD_EVENTPROPERTY_3D_MAXDISTANCE = 18,
    FMOD_EVENTPROPERTY_3D_POSITION = 19,
    FMOD_EVENTPROPERTY_ONESHOT = 35,
};

typedef enum {
    FMOD_EVENT_CALLBACKTYPE_SYNCPOINT,
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_START,
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_END,
    FMOD_EVENT_CALLBACKTYPE_STOLEN,
    FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED,
    FMOD_EVENT_CALLBACKTYPE_NET_MODIFIED,
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE,
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE,
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_INFO,
    FMOD_EVENT_CALLBACKTYPE_EVENTSTARTED,
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_SELECTINDEX,
    FMOD_EVENT_CALLBACKTYPE_OCCLUSION,
} FMOD_EVENT_CALLBACKTYPE;

struct FMOD_EVENT;
// param1 is the sound definition's name for the sound-definition types; param2 points at the
// selected index (in: how many there are) for SOUNDDEF_SELECTINDEX and at the sound to use (in:
// null) for SOUNDDEF_CREATE.
typedef FMOD_RESULT(F_CALLBACK* FMOD_EVENT_CALLBACK)(FMOD_EVENT* event, FMOD_EVENT_CALLBACKTYPE type, void* param1,
                                                     void* param2, void* userdata);

// A wave bank of a project; type 0 streams from disk, 1 decompresses into memory, 2 loads into memory.
struct FMOD_EVENT_WAVEBANKINFO {
    char name[256];
    int streamrefcnt;
    int samplerefcnt;
    int numstreams;
    int maxstreams;
    int streamsinuse;
    unsigned int streammemory;
    unsigned int samplememory;
    int type;
};

// Filled by EventProject::getInfo: with maxwavebanks 0 it says how many banks there are; with an
// array of that many records it fills them.
struct FMOD_EVENT_PROJECTINFO {
    int index;
    char name[256];
    int numevents;
    int numinstances;
    int maxwavebanks;
    FMOD_EVENT_WAVEBANKINFO* wavebankinfo;
    int numplayingevents;
};

struct FMOD_EVENT_INFO {
    int memoryused;
    int positionms;
    // -1 for a looping event.
    int lengthms;
    int channelsplaying;
    int instancesactive;
    int maxwavebanks;
    FMOD_EVENT_WAVEBANKINFO* wavebankinfo;
    unsigned int projectid;
    unsigned int systemid;
    float audibility;
};

struct FMOD_EVENT_LOADINFO;

struct FMOD_MUSIC_ENTITY {
    const char* name;
    unsigned int id;
};

// Walks the music system's cues or parameters whose names match the filter (null: all).
struct FMOD_MUSIC_ITERATOR {
    const FMOD_MUSIC_ENTITY* value;
    const char* filter;
};
