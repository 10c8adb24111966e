#pragma once

namespace zubo::common {

class AsyncData;

// Drops the game's queued events for the data, then the loader's queued or running requests.
void Cancel(AsyncData& data);

}  // namespace zubo::common
