#include "engine/python/async_data_load.h"

#include "engine/game/async_data.h"
#include "engine/python/game_link.h"

namespace zubo::common {

void Cancel(AsyncData& data) {
    if (python::IGameLink* game = python::GetGameLink()) {
        game->RemoveEventsFor(&data);
        game->CancelTask(&data);
    }
}

}  // namespace zubo::common
