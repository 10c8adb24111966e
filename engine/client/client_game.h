#pragma once

namespace zubo::game {
class Game;
}

namespace zubo::client {

// The one game object of the program, made on first request over the process-wide registry.
game::Game& GetClientGame();

}  // namespace zubo::client
