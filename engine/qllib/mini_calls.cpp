#include <algorithm>
#include <cstring>
#include <string>

#include "engine/qllib/ipc_binding.h"
#include "engine/qllib/qllib.h"
#include "engine/qllib/qllib_log.h"

namespace zubo::qllib {

namespace {

constexpr int32_t kMessageCapacity = 8192;
constexpr const char* kLogFileName = "QLLib_Log.txt";

}  // namespace

int QLLibStartMini(const char* exePath, const char* tag) {
    std::string path = exePath != nullptr ? exePath : "";
    std::replace(path.begin(), path.end(), '/', '\\');
    const size_t lastSeparator = path.rfind('\\');
    const std::string miniFolder =
        lastSeparator == std::string::npos ? std::string() : path.substr(0, lastSeparator + 1);
    QLLibLogInit(kMinimumLevel, miniFolder + kLogFileName);
    QLLibLogPrint(kMessageLevel, "[QLLib] start qlmini path: %s", exePath != nullptr ? exePath : "");
    if (!QLLibLoadIpc(miniFolder)) {
        return kLoadFailed;
    }
    if (const auto start = OpenGate<StartVERiviFunction>(IpcCall::kStartVERivi)) {
        const int result = start(path.c_str(), tag != nullptr ? tag : "");
        QLLibLogPrint(kMessageLevel, "[QLLib] start qlmini ret: %d", result);
        return result;
    }
    QLLibLogPrint(kMessageLevel, "[QLLib] start qlmini -1");
    return kGateClosed;
}

int QLLibCloseMini() {
    QLLibLogPrint(kMessageLevel, "[QLLib] close qlmini");
    QLLibLogClose();
    const auto close = OpenGate<CloseVERiviFunction>(IpcCall::kCloseVERivi);
    return close != nullptr ? close() : kGateClosed;
}

int QLLibControlMini(const char* command, int context) {
    const auto control = OpenGate<ControlMiniFunction>(IpcCall::kControlMini);
    return control != nullptr ? control(command, context) : kGateClosed;
}

int QLLibGetJsonData(std::string* out, int* aux) {
    const auto get = OpenGate<GetJsonDataFunction>(IpcCall::kGetJsonData);
    if (get == nullptr) {
        return kGateClosed;
    }
    char buffer[kMessageCapacity] = {};
    const int result = get(buffer, kMessageCapacity, aux);
    out->assign(buffer, strnlen(buffer, sizeof(buffer)));
    return result;
}

}  // namespace zubo::qllib
