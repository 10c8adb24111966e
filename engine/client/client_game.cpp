/*
 * Answers the single PyGame instance as its base type, Game.
 */
#include "engine/client/client_game.h"

#include "engine/python_game/py_game.h"

namespace zubo::client {

game::Game& GetClientGame() { return pyclient::PyGame::Instance(); }

}  // namespace zubo::client
