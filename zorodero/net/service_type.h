#pragma once

#include <cstdint>

namespace async {

// The kind of RPC service an RPC handler binds; the scripts see the same names and numbers.
enum service_type : int32_t {
    none = 0,
    gate_client = 1,
    gate = 2,
    login = 3,
    gate_game = 4,
    gate_game_client = 5,
    gamemanager_client = 6,
    gamemanager = 7,
    dbmanager_client = 8,
    dbmanager = 9,
    hub_client = 10,
};

constexpr int32_t service_type_count = 11;

}  // namespace async
