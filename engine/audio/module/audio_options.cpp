/*
 * Keeps the audio options as file-wide config items, each with its group, name and default, and
 * copies their values out on request.
 */
#include "engine/audio/module/audio_options.h"

#include "engine/utils/zubo_config_item.h"

namespace zubo::audio {
namespace {

using utils::ZuboConfigItem;

constexpr const char* kNoDoc = utils::kUndocumentedOption;

ZuboConfigItem<bool> g_enableFmodProfile("client", "EnableFmodProfile", false, kNoDoc);
ZuboConfigItem<bool> g_enableFmodThread("client", "EnableFmodThread", true, kNoDoc);
ZuboConfigItem<bool> g_modifyFmodDspBuffer("compatibility", "ModifyFmodDspBuffer", false, kNoDoc);
ZuboConfigItem<bool> g_enableAutoFreeMemory("audio", "EnableAutoFreeMemory", false, kNoDoc);

}  // namespace

AudioSettings ReadAudioSettings() {
    // The order must follow the fields of AudioSettings: all three are bools, so a swap would
    // still compile.
    return {g_enableFmodProfile.value, g_modifyFmodDspBuffer.value, g_enableFmodThread.value};
}

bool AutoFreeMemoryOption() { return g_enableAutoFreeMemory.value; }

}  // namespace zubo::audio
