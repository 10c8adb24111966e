#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/render/thread/render_thread.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::device {

// A device proxy over a recording back end, with the render thread on or off.
struct ProxyOverRecording {
    explicit ProxyOverRecording(bool renderThread = true)
        : recording(new testing::RecordingDevice), proxy(std::unique_ptr<ZuboDevice>(recording)) {
        if (!renderThread) {
            StartRenderThread(false);
        }
    }

    // The calls so far, once the render thread has run everything queued.
    std::vector<testing::DeviceCall> Calls() {
        FlushRenderCommands();
        return recording->log->Calls();
    }

    testing::RecordingDevice* recording;
    ZuboDeviceProxy proxy;
};

inline DeviceParams WindowParams() {
    DeviceParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    return params;
}

// "name(args)" per call, pointers numbered in order of appearance so that two runs compare.
inline std::vector<std::string> Normalized(const std::vector<testing::DeviceCall>& calls) {
    std::map<std::string, int> numbers;
    std::vector<std::string> lines;
    for (const testing::DeviceCall& call : calls) {
        std::string args;
        for (size_t at = 0; at < call.args.size();) {
            if (call.args.compare(at, 2, "0x") != 0) {
                args += call.args[at++];
                continue;
            }
            const size_t end = call.args.find_first_not_of("0123456789abcdef", at + 2);
            const std::string pointer = call.args.substr(at, end - at);
            args += "#" + std::to_string(numbers.emplace(pointer, static_cast<int>(numbers.size())).first->second);
            at = end == std::string::npos ? call.args.size() : end;
        }
        lines.push_back(call.name + "(" + args + ")");
    }
    return lines;
}

}  // namespace zubo::device
