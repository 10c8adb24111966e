#pragma once

#include <string>

#include "engine/utils/zubo_config_item.h"

namespace zubo::client {

// The options the client object reads.
struct ClientOptions {
    // client
    utils::ZuboConfigItem<bool>& enableLogFile;
    utils::ZuboConfigItem<bool>& enableMaxSize;
    utils::ZuboConfigItem<bool>& enableResize;
    utils::ZuboConfigItem<float>& sensitivity;
    utils::ZuboConfigItem<bool>& showLogWindow;
    utils::ZuboConfigItem<bool>& simAccelerometer;
    utils::ZuboConfigItem<std::string>& title;
    utils::ZuboConfigItem<bool>& windowAutoSize;
    utils::ZuboConfigItem<int>& windowClientHeight;
    utils::ZuboConfigItem<float>& windowClientMaxRatio;
    utils::ZuboConfigItem<int>& windowClientMinHeight;
    utils::ZuboConfigItem<float>& windowClientMinRatio;
    utils::ZuboConfigItem<int>& windowClientWidth;
    utils::ZuboConfigItem<int>& windowLimitCount;
    // log
    utils::ZuboConfigItem<std::string>& logFileName;
    utils::ZuboConfigItem<int>& logLevel;
    utils::ZuboConfigItem<std::string>& logOldFileName;
    // crashreport: the crash service's key for this game; a credential, never logged.
    utils::ZuboConfigItem<std::string>& crashReportAppKey;
    // crashreport: where reports are posted; empty keeps the reporter's own address.
    utils::ZuboConfigItem<std::string>& crashReportUploadUrl;
};

const ClientOptions& GetClientOptions();

}  // namespace zubo::client
