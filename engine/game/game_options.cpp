/*
 * Defines the configuration items of the client, render and profiling sections, each with the
 * default it starts from, and gathers references to them in one constant structure. Callers reach
 * the items through that structure, so they share the same live objects and hold no copies of the
 * values. An option is added in three places: an item here, a reference in the structure, and its
 * entry in the initialiser.
 */
#include "engine/game/game_options.h"

namespace zubo::game {
namespace {

using utils::ZuboConfigItem;

constexpr const char* kNoDoc = utils::kUndocumentedOption;

ZuboConfigItem<int> g_captureCount("client", "CaptureCount", 0, kNoDoc);
ZuboConfigItem<int> g_captureInterval("client", "CaptureInterval", 0, kNoDoc);
ZuboConfigItem<int> g_captureStart("client", "CaptureStart", 0, kNoDoc);
ZuboConfigItem<int> g_fileSystem("client", "FileSystem", 0, kNoDoc);
ZuboConfigItem<bool> g_forcedDisplay("client", "ForcedDisplay", false, kNoDoc);
ZuboConfigItem<int> g_frameRate("client", "FrameRate", 60, kNoDoc);
ZuboConfigItem<bool> g_limitDisplayRate("client", "LimitDisplayRate", false, kNoDoc);
ZuboConfigItem<int> g_maxSoundCount("client", "MaxSoundCount", 32, kNoDoc);
ZuboConfigItem<std::string> g_resourceRoot("client", "ResourceRoot", ".\\", kNoDoc);
// The key in the configuration carries a "PC" prefix that the variable and the structure's field
// leave out, so a search for either name alone misses the other.
ZuboConfigItem<bool> g_fixedLogicRate("client", "PCFixedLogicRate", true, kNoDoc);
ZuboConfigItem<float> g_fixedFrameTime("client", "FixedFrameTime", 0.0f,
                                       "milliseconds every logic frame steps the game by, whatever the clock says "
                                       "(a repeatable run); 0 or less for the measured time");
ZuboConfigItem<int> g_smoothLevel("client", "SmoothLevel", 1, kNoDoc);
ZuboConfigItem<int> g_windowAddStyle("client", "WindowAddStyle", 0, kNoDoc);
ZuboConfigItem<int> g_windowClientHeight("client", "WindowClientHeight", 600, "指定windows下窗口高度");
ZuboConfigItem<int> g_windowClientWidth("client", "WindowClientWidth", 800, "指定windows下窗口宽度");
ZuboConfigItem<bool> g_windowed("client", "Windowed", true, kNoDoc);
ZuboConfigItem<int> g_windowRemoveStyle("client", "WindowRemoveStyle", 0, kNoDoc);
ZuboConfigItem<int> g_depth("render", "Depth", 32, kNoDoc);
ZuboConfigItem<int> g_multiSample("render", "MultiSample", 0, kNoDoc);
ZuboConfigItem<bool> g_vSync("render", "VSync", false, kNoDoc);
ZuboConfigItem<bool> g_enableThreadedGpuRes("render", "EnableThreadedGPURes", true, kNoDoc);
ZuboConfigItem<int> g_threadBlockingTime("profiling", "ThreadBlockingTime", 5, kNoDoc);

// The entries are matched to the fields by position only. Swapping g_frameRate with
// g_limitDisplayRate would not compile, as their types differ, but swapping g_windowClientHeight
// with g_windowClientWidth would, and the window would silently come up 600 wide and 800 high.
const GameOptions kOptions{
    g_captureCount,         g_captureInterval,    g_captureStart,   g_forcedDisplay, g_frameRate,
    g_limitDisplayRate,     g_maxSoundCount,      g_fixedLogicRate, g_smoothLevel,   g_windowClientHeight,
    g_windowClientWidth,    g_windowed,           g_depth,          g_multiSample,   g_vSync,
    g_enableThreadedGpuRes, g_threadBlockingTime, g_fileSystem,     g_resourceRoot,  g_windowAddStyle,
    g_windowRemoveStyle,    g_fixedFrameTime,
};

}  // namespace

const GameOptions& GetGameOptions() { return kOptions; }

}  // namespace zubo::game
