#include "engine/fx/log_interface.h"

#include <atomic>

namespace zubo::fx {

namespace {
// Installed by a device on the main thread, read by effects on any thread.
std::atomic<std::shared_ptr<LogInterface>>& Sink() {
    static std::atomic<std::shared_ptr<LogInterface>> sink;
    return sink;
}
}  // namespace

std::shared_ptr<LogInterface> GetLogInterface() { return Sink().load(); }

void SetLogInterface(std::shared_ptr<LogInterface> sink) { Sink().store(std::move(sink)); }

}  // namespace zubo::fx
