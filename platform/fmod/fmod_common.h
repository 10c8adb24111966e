/*
 * Gives the classes and their callers a shared vocabulary of constants, enumerations, callback
 * signatures and plain records; nothing here runs. Mode and initialisation flags are bits to be
 * joined with |, while enumerations number their members in order, so inserting one changes the
 * value of those after it. The records carry no default values, so a caller has to fill or zero
 * them before passing them on. Field order and types are part of the interface and must stay as
 * they are.
 */
#pragma once

// The plain types, flags and numbers of the sound library's programming interface that the engine
// uses, with the values the library publishes.

#include <cstdint>

#include "platform/fmod/fmod_result.h"

#define F_CALLBACK

// Plain integers rather than enumerations, so joining flags with | needs no cast.
typedef unsigned int FMOD_MODE;
typedef unsigned int FMOD_TIMEUNIT;
typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_MEMORY_USAGE_BITS;
typedef int FMOD_BOOL;

// Has no initial values: a local vector holds garbage until all three parts are set.
struct FMOD_VECTOR {
    float x;
    float y;
    float z;
};

// Sound modes.
inline constexpr FMOD_MODE FMOD_DEFAULT = 0x00000000;
// On and off have separate bits so that a caller can also say nothing; Channel::setMode then keeps
// the current loop setting.
inline constexpr FMOD_MODE FMOD_LOOP_OFF = 0x00000001;
inline constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x00000002;
inline constexpr FMOD_MODE FMOD_LOOP_BIDI = 0x00000004;
// Likewise two bits for one choice. Channel::set3DAttributes answers FMOD_ERR_NEEDS3D while a
// voice is 2D.
inline constexpr FMOD_MODE FMOD_2D = 0x00000008;
inline constexpr FMOD_MODE FMOD_3D = 0x00000010;
inline constexpr FMOD_MODE FMOD_HARDWARE = 0x00000020;
inline constexpr FMOD_MODE FMOD_SOFTWARE = 0x00000040;
inline constexpr FMOD_MODE FMOD_CREATESTREAM = 0x00000080;
inline constexpr FMOD_MODE FMOD_CREATESAMPLE = 0x00000100;
inline constexpr FMOD_MODE FMOD_CREATECOMPRESSEDSAMPLE = 0x00000200;
inline constexpr FMOD_MODE FMOD_OPENUSER = 0x00000400;
inline constexpr FMOD_MODE FMOD_OPENMEMORY = 0x00000800;
inline constexpr FMOD_MODE FMOD_OPENRAW = 0x00001000;
// Meant to be joined with FMOD_3D: 0x00000010 | 0x00040000 gives 0x00040010.
inline constexpr FMOD_MODE FMOD_3D_HEADRELATIVE = 0x00040000;
inline constexpr FMOD_MODE FMOD_3D_WORLDRELATIVE = 0x00080000;

// The PCM members have a fixed number of bytes per sample; from GCADPCM on the data is compressed
// in blocks or frames, so a byte offset does not translate directly into a sample.
typedef enum {
    FMOD_SOUND_FORMAT_NONE,
    FMOD_SOUND_FORMAT_PCM8,
    FMOD_SOUND_FORMAT_PCM16,
    FMOD_SOUND_FORMAT_PCM24,
    FMOD_SOUND_FORMAT_PCM32,
    FMOD_SOUND_FORMAT_PCMFLOAT,
    FMOD_SOUND_FORMAT_GCADPCM,
    FMOD_SOUND_FORMAT_IMAADPCM,
    FMOD_SOUND_FORMAT_VAG,
    FMOD_SOUND_FORMAT_HEVAG,
    FMOD_SOUND_FORMAT_XMA,
    FMOD_SOUND_FORMAT_MPEG,
} FMOD_SOUND_FORMAT;

// Alphabetical after UNKNOWN, but the position is also the value, so a new type cannot simply be
// sorted in.
typedef enum {
    FMOD_SOUND_TYPE_UNKNOWN,
    FMOD_SOUND_TYPE_AIFF,
    FMOD_SOUND_TYPE_ASF,
    FMOD_SOUND_TYPE_AT3,
    FMOD_SOUND_TYPE_CDDA,
    FMOD_SOUND_TYPE_DLS,
    FMOD_SOUND_TYPE_FLAC,
    FMOD_SOUND_TYPE_FSB,
    FMOD_SOUND_TYPE_GCADPCM,
    FMOD_SOUND_TYPE_IT,
    FMOD_SOUND_TYPE_MIDI,
    FMOD_SOUND_TYPE_MOD,
    FMOD_SOUND_TYPE_MPEG,
    FMOD_SOUND_TYPE_OGGVORBIS,
    FMOD_SOUND_TYPE_PLAYLIST,
    FMOD_SOUND_TYPE_RAW,
    FMOD_SOUND_TYPE_S3M,
    FMOD_SOUND_TYPE_SF2,
    FMOD_SOUND_TYPE_USER,
    FMOD_SOUND_TYPE_WAV,
} FMOD_SOUND_TYPE;

// The values look like flags, yet Channel takes exactly one: MS | PCM is 3, matches no case and
// ends in FMOD_ERR_FORMAT.
inline constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_MS = 0x00000001;
inline constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_PCM = 0x00000002;
inline constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_PCMBYTES = 0x00000004;

// READY is 0, so a zeroed state reads as ready.
typedef enum {
    FMOD_OPENSTATE_READY,
    FMOD_OPENSTATE_LOADING,
    FMOD_OPENSTATE_ERROR,
    FMOD_OPENSTATE_CONNECTING,
    FMOD_OPENSTATE_BUFFERING,
    FMOD_OPENSTATE_SEEKING,
    FMOD_OPENSTATE_PLAYING,
    FMOD_OPENSTATE_SETPOSITION,
} FMOD_OPENSTATE;

// Initialisation flags the engine passes.
inline constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x00000000;
// Both flags together make 0x000000a0.
inline constexpr FMOD_INITFLAGS FMOD_INIT_ENABLE_PROFILE = 0x00000020;
inline constexpr FMOD_INITFLAGS FMOD_INIT_VOL0_BECOMES_VIRTUAL = 0x00000080;

typedef enum {
    FMOD_OUTPUTTYPE_AUTODETECT,
    FMOD_OUTPUTTYPE_UNKNOWN,
    FMOD_OUTPUTTYPE_NOSOUND,
    FMOD_OUTPUTTYPE_WAVWRITER,
    FMOD_OUTPUTTYPE_NOSOUND_NRT,
    FMOD_OUTPUTTYPE_WAVWRITER_NRT,
} FMOD_OUTPUTTYPE;

// playSound's channel index that asks for a free channel.
typedef enum { FMOD_CHANNEL_FREE = -1, FMOD_CHANNEL_REUSE = -2 } FMOD_CHANNELINDEX;

// COUNT stays last; it is 24, the number of kinds with UNKNOWN included, and not a kind itself.
typedef enum {
    FMOD_DSP_TYPE_UNKNOWN,
    FMOD_DSP_TYPE_MIXER,
    FMOD_DSP_TYPE_OSCILLATOR,
    FMOD_DSP_TYPE_LOWPASS,
    FMOD_DSP_TYPE_ITLOWPASS,
    FMOD_DSP_TYPE_HIGHPASS,
    FMOD_DSP_TYPE_ECHO,
    FMOD_DSP_TYPE_FLANGE,
    FMOD_DSP_TYPE_DISTORTION,
    FMOD_DSP_TYPE_NORMALIZE,
    FMOD_DSP_TYPE_PARAMEQ,
    FMOD_DSP_TYPE_PITCHSHIFT,
    FMOD_DSP_TYPE_CHORUS,
    FMOD_DSP_TYPE_REVERB,
    FMOD_DSP_TYPE_VSTPLUGIN,
    FMOD_DSP_TYPE_WINAMPPLUGIN,
    FMOD_DSP_TYPE_ITECHO,
    FMOD_DSP_TYPE_COMPRESSOR,
    FMOD_DSP_TYPE_SFXREVERB,
    FMOD_DSP_TYPE_LOWPASS_SIMPLE,
    FMOD_DSP_TYPE_DELAY,
    FMOD_DSP_TYPE_TREMOLO,
    FMOD_DSP_TYPE_LADSPAPLUGIN,
    FMOD_DSP_TYPE_HIGHPASS_SIMPLE,
    FMOD_DSP_TYPE_COUNT
} FMOD_DSP_TYPE;

// Parameters of the filters the stand-in runs, by index.
enum { FMOD_DSP_LOWPASS_CUTOFF, FMOD_DSP_LOWPASS_RESONANCE };
// Indexes restart at 0 for every filter, so a number means nothing without the unit's type: 0 is
// the cutoff here and the delay in the echo.
enum { FMOD_DSP_HIGHPASS_CUTOFF, FMOD_DSP_HIGHPASS_RESONANCE };
enum {
    FMOD_DSP_ECHO_DELAY,
    FMOD_DSP_ECHO_DECAYRATIO,
    FMOD_DSP_ECHO_MAXCHANNELS,
    FMOD_DSP_ECHO_DRYMIX,
    FMOD_DSP_ECHO_WETMIX
};
// Wet comes before dry here, at 2 and 3, while the echo has dry at 3 and wet at 4; the indexes
// cannot be shared between the two.
enum {
    FMOD_DSP_REVERB_ROOMSIZE,
    FMOD_DSP_REVERB_DAMP,
    FMOD_DSP_REVERB_WETMIX,
    FMOD_DSP_REVERB_DRYMIX,
    FMOD_DSP_REVERB_WIDTH,
    FMOD_DSP_REVERB_MODE
};

// Consecutive numbers, not bits, so they cannot be joined with |.
typedef enum {
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED,
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELOST,
    FMOD_SYSTEM_CALLBACKTYPE_MEMORYALLOCATIONFAILED,
    FMOD_SYSTEM_CALLBACKTYPE_THREADCREATED,
    FMOD_SYSTEM_CALLBACKTYPE_BADDSPCONNECTION,
    FMOD_SYSTEM_CALLBACKTYPE_BADDSPLEVEL,
} FMOD_SYSTEM_CALLBACKTYPE;

// Only declared, so it can be passed around by pointer but not looked into.
struct FMOD_SYSTEM;
// What the two data pointers refer to depends on the type.
typedef FMOD_RESULT(F_CALLBACK* FMOD_SYSTEM_CALLBACK)(FMOD_SYSTEM* system, FMOD_SYSTEM_CALLBACKTYPE type,
                                                      void* commanddata1, void* commanddata2);

// File callbacks: the library reads every file it opens through them once they are set.
typedef FMOD_RESULT(F_CALLBACK* FMOD_FILE_OPENCALLBACK)(const char* name, int unicode, unsigned int* filesize,
                                                        void** handle, void** userdata);
// The handle and user data are those the open callback handed out.
typedef FMOD_RESULT(F_CALLBACK* FMOD_FILE_CLOSECALLBACK)(void* handle, void* userdata);
// The number of bytes read is reported apart from the result, so a short read at the end of a file
// stays visible.
typedef FMOD_RESULT(F_CALLBACK* FMOD_FILE_READCALLBACK)(void* handle, void* buffer, unsigned int sizebytes,
                                                        unsigned int* bytesread, void* userdata);
// Positions are 32-bit, which limits a file to 4 GiB.
typedef FMOD_RESULT(F_CALLBACK* FMOD_FILE_SEEKCALLBACK)(void* handle, unsigned int pos, void* userdata);
struct FMOD_ASYNCREADINFO;
typedef FMOD_RESULT(F_CALLBACK* FMOD_FILE_ASYNCREADCALLBACK)(FMOD_ASYNCREADINFO* info, void* userdata);
typedef FMOD_RESULT(F_CALLBACK* FMOD_FILE_ASYNCCANCELCALLBACK)(void* handle, void* userdata);

// What createSound is told beyond the name and the mode. cbsize must be the size of this record.
struct FMOD_CREATESOUNDEXINFO {
    // Zero the whole record first, then set this to sizeof(FMOD_CREATESOUNDEXINFO).
    int cbsize;
    // Bytes of data for memory, raw and user sounds; bytes of the file from fileoffset otherwise
    // (0: to the end).
    unsigned int length;
    // With length this picks a range inside a larger file: offset 2048 and length 512 cover bytes
    // 2048 to 2559.
    unsigned int fileoffset;
    // Channels, frequency and format describe data that has no header to tell them, as with raw
    // and user sounds.
    int numchannels;
    int defaultfrequency;
    FMOD_SOUND_FORMAT format;
    unsigned int decodebuffersize;
    int initialsubsound;
    int numsubsounds;
    int* inclusionlist;
    int inclusionlistnum;
    // The callbacks are untyped here, so the compiler cannot check the signature of a function
    // stored in them.
    void* pcmreadcallback;
    void* pcmsetposcallback;
    void* nonblockcallback;
    // A sound bank for MIDI files.
    const char* dlsname;
    const char* encryptionkey;
    int maxpolyphony;
    void* userdata;
    FMOD_SOUND_TYPE suggestedsoundtype;
};

// Reverb properties as the library publishes them: levels in millibels, times in seconds.
struct FMOD_REVERB_PROPERTIES {
    int Instance;
    int Environment;
    float EnvDiffusion;
    // A millibel is a hundredth of a decibel, so -1000 means -10 dB.
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    // A factor on DecayTime: 1.5 seconds with a ratio of 0.5 lets high frequencies fade in 0.75
    // seconds.
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    int Reverb;
    float ReverbDelay;
    float ModulationTime;
    float ModulationDepth;
    float HFReference;
    float LFReference;
    float Diffusion;
    float Density;
    unsigned int Flags;
};

struct FMOD_REVERB_CHANNELPROPERTIES {
    int Direct;
    int Room;
    unsigned int Flags;
    void* ConnectionPoint;
};

inline constexpr unsigned int FMOD_VERSION = 0x00044457;

// Memory kinds of getMemoryInfo: every bit.
inline constexpr FMOD_MEMORY_USAGE_BITS FMOD_MEMBITS_ALL = 0xffffffff;
inline constexpr unsigned int FMOD_EVENT_MEMBITS_ALL = 0xffffffff;

typedef unsigned int FMOD_DEBUGLEVEL;
