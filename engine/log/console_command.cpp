/*
 * Holds one process-wide handler in an atomic pointer; release on store and acquire on load let a
 * caller see everything set up before installation.
 */
#include "engine/log/console_command.h"

#include <atomic>

namespace zubo::common {
namespace {

std::atomic<ConsoleCommandHandler> g_consoleCommand{nullptr};

}  // namespace

void SetConsoleCommandHandler(ConsoleCommandHandler handler) {
    g_consoleCommand.store(handler, std::memory_order_release);
}

void RunConsoleCommand(const SharedString& command) {
    if (ConsoleCommandHandler handler = g_consoleCommand.load(std::memory_order_acquire)) {
        handler(command);
    }
}

}  // namespace zubo::common
