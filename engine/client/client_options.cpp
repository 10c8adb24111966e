/*
 * Defines the options of the client, log and crashreport sections, each with its section, key,
 * default and doc text, and hands a selection of them out through GetClientOptions. The selection
 * holds references, not values, so a reader gets what an item holds at the moment of reading.
 * CopyXml, World, DeviceSyncSpan and Port are defined here but are not reachable through it.
 */
#include "engine/client/client_options.h"

namespace zubo::client {
namespace {

using utils::ZuboConfigItem;

constexpr const char* kNoDoc = utils::kUndocumentedOption;

// Static storage keeps the items alive for the whole program, which the references in
// ClientOptions rely on.
ZuboConfigItem<bool> g_copyXml("client", "CopyXml", false, kNoDoc);
ZuboConfigItem<bool> g_enableLogFile("client", "EnableLogFile", true, kNoDoc);
ZuboConfigItem<bool> g_enableMaxSize("client", "EnableMaxSize", false, kNoDoc);
ZuboConfigItem<bool> g_enableResize("client", "EnableResize", false, kNoDoc);
ZuboConfigItem<float> g_sensitivity("client", "Sensitivity", 0.01f, kNoDoc);
ZuboConfigItem<bool> g_showLogWindow("client", "ShowLogWindow", false, kNoDoc);
ZuboConfigItem<bool> g_simAccelerometer("client", "SimAccelerometer", false, kNoDoc);
ZuboConfigItem<std::string> g_title("client", "Title", "", kNoDoc);
ZuboConfigItem<bool> g_windowAutoSize("client", "WindowAutoSize", true, kNoDoc);
ZuboConfigItem<int> g_windowClientHeight("client", "WindowClientHeight", 600, "指定windows下窗口高度");
ZuboConfigItem<float> g_windowClientMaxRatio("client", "WindowClientMaxRatio", 2.2f, "指定windows下窗口最大长宽比");
ZuboConfigItem<int> g_windowClientMinHeight("client", "WindowClientMinHeight", 500, "指定windows下窗口最小高度");
ZuboConfigItem<float> g_windowClientMinRatio("client", "WindowClientMinRatio", 1.2f, "指定windows下窗口最小长宽比");
ZuboConfigItem<int> g_windowClientWidth("client", "WindowClientWidth", 800, "指定windows下窗口宽度");
ZuboConfigItem<int> g_windowLimitCount("client", "WindowLimitcount", -1, kNoDoc);
ZuboConfigItem<std::string> g_world("client", "World", "3d", kNoDoc);
// A text item although its default looks like a number.
ZuboConfigItem<std::string> g_logDeviceSyncSpan("log", "DeviceSyncSpan", "1000", kNoDoc);
ZuboConfigItem<std::string> g_logFileName("log", "FileName", "", kNoDoc);
ZuboConfigItem<int> g_logLevel("log", "Level", 0, kNoDoc);
ZuboConfigItem<std::string> g_logOldFileName("log", "OldFileName", "", kNoDoc);
ZuboConfigItem<std::string> g_logPort("log", "Port", "", kNoDoc);
ZuboConfigItem<std::string> g_crashReportAppKey("crashreport", "AppKey", "5a0723773feeb6af597bd36b8de53702",
                                                "崩溃上报服务的应用标识");
ZuboConfigItem<std::string> g_crashReportUploadUrl("crashreport", "UploadUrl", "", "崩溃上报的上传地址");

}  // namespace

const ClientOptions& GetClientOptions() {
    // Built once, on the first call. The initialisers bind by position, so they must follow the
    // member order of ClientOptions: swapping two items of one type, such as the height and the
    // minimum height, still compiles and exchanges them silently. The struct is const, but the
    // items behind its references can still be changed.
    static const ClientOptions options{
        g_enableLogFile,
        g_enableMaxSize,
        g_enableResize,
        g_sensitivity,
        g_showLogWindow,
        g_simAccelerometer,
        g_title,
        g_windowAutoSize,
        g_windowClientHeight,
        g_windowClientMaxRatio,
        g_windowClientMinHeight,
        g_windowClientMinRatio,
        g_windowClientWidth,
        g_windowLimitCount,
        g_logFileName,
        g_logLevel,
        g_logOldFileName,
        g_crashReportAppKey,
        g_crashReportUploadUrl,
    };
    return options;
}

}  // namespace zubo::client
