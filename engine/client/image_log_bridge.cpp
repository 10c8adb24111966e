/*
 * Passes the image library's messages on to the engine log.
 */
#include "engine/client/image_log_bridge.h"

#include "engine/utils/log_front.h"

namespace zubo::client {

ImageLogBridge& ImageLogBridge::Instance() {
    static ImageLogBridge bridge;
    return bridge;
}

// The "%s" keeps percent signs in the text from being read as format directives.
void ImageLogBridge::Error(const char* text) { common::LogError("%s", text); }

void ImageLogBridge::Log(int level, const char* text) { common::LogMessage(level, "%s", text); }

}  // namespace zubo::client
