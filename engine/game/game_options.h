#pragma once

#include <string>

#include "engine/utils/zubo_config_item.h"

namespace zubo::game {

// The options the game object, its frame loop and the asynchronous loader read.
struct GameOptions {
    // client
    utils::ZuboConfigItem<int>& captureCount;
    utils::ZuboConfigItem<int>& captureInterval;
    utils::ZuboConfigItem<int>& captureStart;
    utils::ZuboConfigItem<bool>& forcedDisplay;
    utils::ZuboConfigItem<int>& frameRate;
    utils::ZuboConfigItem<bool>& limitDisplayRate;
    utils::ZuboConfigItem<int>& maxSoundCount;
    utils::ZuboConfigItem<bool>& fixedLogicRate;
    utils::ZuboConfigItem<int>& smoothLevel;
    utils::ZuboConfigItem<int>& windowClientHeight;
    utils::ZuboConfigItem<int>& windowClientWidth;
    utils::ZuboConfigItem<bool>& windowed;
    // render
    utils::ZuboConfigItem<int>& depth;
    utils::ZuboConfigItem<int>& multiSample;
    utils::ZuboConfigItem<bool>& vSync;
    utils::ZuboConfigItem<bool>& enableThreadedGpuRes;
    // profiling
    utils::ZuboConfigItem<int>& threadBlockingTime;
    // client, copied by the game object and read by nothing else on this platform
    utils::ZuboConfigItem<int>& fileSystem;
    utils::ZuboConfigItem<std::string>& resourceRoot;
    utils::ZuboConfigItem<int>& windowAddStyle;
    utils::ZuboConfigItem<int>& windowRemoveStyle;
    utils::ZuboConfigItem<float>& fixedFrameTime;
};

const GameOptions& GetGameOptions();

}  // namespace zubo::game
