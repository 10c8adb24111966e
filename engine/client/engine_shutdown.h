#pragma once

#include <cstdint>

namespace zubo::game {
class Game;
}

namespace zubo::client {

class Client2;

// The one order the engine goes down in, whichever way the program ends: the window closed or
// destroyed, the scripts' exit, SIGTERM or SIGINT, or a start that failed at any step. Every way
// out ends the host loop, whose quit hooks come here through the application's exiting event;
// a window that could not be made runs the quit hooks at once.
//  1. "Failed to init engine!" when the game never finished its start.
//  2. The game's exit notice (the scripts' game.on_exit).
//  3. The game's shut-down: the script host's thread description, the renderer's default
//     resources, the device callback, the driver services, the recorder, the events left, the
//     loader's worker, then every module pre-released (the loader's order: the UI first, the
//     renderer and utilities last), the registry emptied and every module released (audio
//     last). The modules own the engine's singletons and process-wide queues, pools and the
//     device, and empty them there, so static destruction finds nothing left to release.
//  4. The client's shut-down: the game window goes.
// The host then runs the other plug-ins' quit hooks and returns; the program logs its exit code
// and lets the log go last. Returns that code: 0 when the game had started, 1 when not. Main
// thread; the second and later calls only answer the code.
int32_t ShutDownEngine(Client2& client, game::Game& game);

}  // namespace zubo::client
