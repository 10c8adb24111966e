/*
 * Runs the shut-down once, with the exit code stored in the client as the mark that it has begun.
 */
#include "engine/client/engine_shutdown.h"

#include "engine/client/client2.h"
#include "engine/game/game.h"
#include "engine/utils/log_front.h"

namespace zubo::client {

int32_t ShutDownEngine(Client2& client, game::Game& game) {
    if (const std::optional<int32_t> code = client.ExitCode()) {
        return *code;
    }
    const bool started = game.IsInitialised();
    const int32_t code = started ? 0 : 1;
    // Stored before the steps below, so a call that comes in during one of them returns at the top
    // instead of starting over.
    client.SetExitCode(code);
    if (!started) {
        common::LogError("Failed to init engine!");
    }
    game.OnExit();
    game.Shutdown();
    client.Shutdown();
    return code;
}

}  // namespace zubo::client
