#pragma once

#include "engine/zbimage/image_log.h"

namespace zubo::client {

// Carries the image library's messages into the engine log: errors as errors, the rest at their level.
class ImageLogBridge final : public image::ImageLogSink {
public:
    // The process's one bridge; it lives as long as the process, so it can stay installed.
    static ImageLogBridge& Instance();

    void Error(const char* text) override;
    void Log(int level, const char* text) override;
};

}  // namespace zubo::client
