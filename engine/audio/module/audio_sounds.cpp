// The audio object's sounds: resources shared by name, the sounds that play them, and their release.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_sounds.h"
#include "engine/audio/module/audio_constants.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/audio/module/fmod_sound_resource.h"
#include "engine/audio/module/sound.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "platform/win32/win32_system.h"

namespace zubo::audio {
namespace {

constexpr uint32_t kLooped = 1;
constexpr uint32_t kStream = 2;
constexpr uint32_t kHardware = 16;
// These are bits 4, 8, 16 and 32 of the caller's flags. Each is half of the FMOD_MODE bit it
// selects, so CreateFModSound only doubles them: kHardware, 16, becomes 32, which is
// FMOD_HARDWARE.
constexpr uint32_t kSpaceAndVoiceFlags = 0x3c;
constexpr size_t kDlsPathSize = 260;

bool IsPcmFormat(int32_t format) { return format >= FMOD_SOUND_FORMAT_PCM8 && format <= FMOD_SOUND_FORMAT_PCMFLOAT; }

// CreateSoundFromMemory casts description.format straight to FMOD_SOUND_FORMAT, so the
// description's numbers have to equal the library's.
static_assert(RawSoundDescription::kFormatPcm8 == FMOD_SOUND_FORMAT_PCM8 &&
              RawSoundDescription::kFormatPcm16 == FMOD_SOUND_FORMAT_PCM16 &&
              RawSoundDescription::kFormatMpeg == FMOD_SOUND_FORMAT_MPEG);

}  // namespace

std::string MidiSoundBank(const char* name) {
    const size_t length = std::strlen(name);
    // The length test comes first because it keeps name + length - 3 inside the string. Only two
    // spellings match: "song.mid" and "SONG.MID" pass, "song.Mid" and a bare "mid" do not.
    if (length <= 3 || (std::strcmp(name + length - 3, "mid") != 0 && std::strcmp(name + length - 3, "MID") != 0))
        return {};
    char folder[kDlsPathSize] = {};
    const winapi::UINT written = winapi::GetSystemDirectoryA(folder, sizeof(folder));
    // When the buffer is too small, GetSystemDirectoryA returns the size it needs, so the result
    // must not be taken as the string's length.
    if (written >= sizeof(folder))
        return {};
    return std::string(folder, written) + "\\drivers\\gm.dls";
}

FModSound* Audio::FindCachedSound(uint32_t hash, const std::string& name) {
    const auto [first, last] = soundCache.equal_range(hash);
    for (auto at = first; at != last; ++at)
        if (at->second.name == name)
            return at->second.resource;
    return nullptr;
}

FModSound* Audio::CacheSound(FMOD::Sound* sound, uint32_t flags, const std::string& name, uint32_t hash) {
    auto* resource = new FModSound(sound, flags, name, hash);
    // One use for the cache, one for the caller.
    resource->AddRef();
    resource->AddRef();
    soundCache.emplace(hash, CachedSound{name, resource});
    return resource;
}

void Audio::DropSoundCache() {
    // The entries are moved out before the first Release, so soundCache is already empty while
    // resources go. Only the cache's use is given back: a resource still held by a sound lives on.
    const std::multimap<uint32_t, CachedSound> cached = std::move(soundCache);
    soundCache.clear();
    for (const auto& [hash, entry] : cached)
        entry.resource->Release();
}

FModSound* Audio::CreateFModSound(const char* file, uint32_t flags) {
    Guard guard(lock);
    if (eventSystem == nullptr || file == nullptr)
        return nullptr;
    const uint32_t hash = common::HashString(file);
    FModSound* cached = FindCachedSound(hash, file);
    // A cached resource may have lost its library sound. It then falls through to a new load and
    // adopts the result below, so the name is not cached twice.
    if (cached != nullptr && cached->GetSound() != nullptr) {
        cached->AddRef();
        return cached;
    }
    FMOD_MODE mode = (flags & kStream) != 0 ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE;
    mode |= (flags & kSpaceAndVoiceFlags) * 2;
    mode |= (flags & kLooped) != 0 ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF;
    if ((flags & kHardware) != 0)
        common::LogWarning("Sound %s is created in HARDWARE mode", file);
    FMOD_CREATESOUNDEXINFO info{};
    // info.dlsname points into this string, so it has to live until createSound returns.
    const std::string bank = MidiSoundBank(file);
    const bool midi = !bank.empty();
    if (midi) {
        info.cbsize = sizeof(info);
        info.dlsname = bank.c_str();
    }
    FMOD::Sound* sound = nullptr;
    if (!FmodOk("Audio::CreateFModSound", system->createSound(file, mode, midi ? &info : nullptr, &sound))) {
        common::LogMessage(kAudioSetUpLevel, "FMOD error! fail to load %s", file);
        return nullptr;
    }
    // A resource of a purged system takes its sound again.
    if (cached != nullptr) {
        cached->Adopt(sound);
        cached->AddRef();
        return cached;
    }
    return CacheSound(sound, flags, file, hash);
}

// The new sound takes over the use the caller holds on the resource, and ReleaseSound gives it
// back. On null the use stays with the caller, which is why CreateSound and CreateSoundFromMemory
// release it then.
ISound* Audio::CreateSoundFromResource(FModSound* resource, int32_t channelGroup) {
    Guard guard(lock);
    if (system == nullptr || resource == nullptr || resource->GetTypeCode() != FModSound::kTypeCode)
        return nullptr;
    auto* sound = new Sound(*this, resource, channelGroup);
    liveSounds.push_back(sound);
    return sound;
}

ISound* Audio::CreateSound(const char* file, uint32_t typeFlags, int32_t channelGroup) {
    if (system == nullptr)
        return nullptr;
    FModSound* resource = CreateFModSound(file, typeFlags);
    if (resource == nullptr)
        return nullptr;
    ISound* sound = CreateSoundFromResource(resource, channelGroup);
    if (sound == nullptr)
        resource->Release();
    return sound;
}

ISound* Audio::CreateSoundFromMemory(const void* data, const RawSoundDescription& description, int32_t channelGroup) {
    FModSound* resource = nullptr;
    {
        Guard guard(lock);
        if (system == nullptr || data == nullptr || description.length == 0)
            return nullptr;
        // The name may fill its array without a terminator, so the array's size bounds the search
        // for its end.
        const std::string name(description.name, strnlen(description.name, sizeof(description.name)));
        const uint32_t hash = common::HashString(name.c_str());
        // A block without a name is a sound of its own: another unnamed block is other samples.
        resource = name.empty() ? nullptr : FindCachedSound(hash, name);
        if (resource != nullptr) {
            resource->AddRef();
        } else {
            FMOD_CREATESOUNDEXINFO info{};
            info.cbsize = sizeof(info);
            info.length = description.length;
            info.defaultfrequency = description.sampleRate;
            info.numchannels = description.channels;
            info.format = static_cast<FMOD_SOUND_FORMAT>(description.format);
            // A stream opened from memory reads out of the caller's block instead of a copy, so
            // the block has to stay valid as long as the library sound.
            FMOD_MODE mode = FMOD_OPENMEMORY | FMOD_CREATESTREAM;
            // Raw PCM has no header to parse, so its rate, channels and format are taken from
            // info.
            if (IsPcmFormat(description.format))
                mode |= FMOD_OPENRAW;
            FMOD::Sound* sound = nullptr;
            if (system->createSound(static_cast<const char*>(data), mode, &info, &sound) != FMOD_OK) {
                common::LogError("CreateSound faild, Could not load sound stream data!");
                return nullptr;
            }
            if (name.empty()) {
                // Outside the cache the caller's use is the only one, so the count is 1 and
                // ReleaseSound skips its cache search.
                resource = new FModSound(sound, 0, name, hash);
                resource->AddRef();
            } else {
                resource = CacheSound(sound, 0, name, hash);
            }
        }
    }
    ISound* sound = CreateSoundFromResource(resource, channelGroup);
    if (sound == nullptr)
        resource->Release();
    return sound;
}

// A cached resource counts one use for the cache and one per sound. With two sounds the count is
// 3: releasing the first leaves 2 and the resource stays cached; releasing the second finds 2,
// gives back the cache's use and then the sound's, and reaches 0.
void Audio::ReleaseSound(Sound& sound) {
    Guard guard(lock);
    if (eventSystem != nullptr)
        sound.Stop();
    std::erase(liveSounds, &sound);
    FModSound* resource = sound.GetResource();
    // The last use besides the cache's takes the resource out of the cache, and its library sound with it.
    if (resource->GetReferenceCount() == 2) {
        // Entries are compared by resource, since other names can share the hash. A resource that
        // has already left the cache matches none, so no cache use is given back twice.
        const auto [first, last] = soundCache.equal_range(resource->GetHash());
        for (auto at = first; at != last; ++at) {
            if (at->second.resource == resource) {
                soundCache.erase(at);
                resource->Release();
                break;
            }
        }
    }
    resource->Release();
}

}  // namespace zubo::audio
