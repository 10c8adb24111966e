#pragma once

namespace zubo::common {

class AsyncData;

// Makes sure the data is loaded: loads it on the calling thread when nobody loads it yet, waits
// for the asynchronous loader when it is loading it. True when the data ends up loaded.
bool SyncLoad(AsyncData& data);

// Drops the game's queued events for the data, then the loader's queued or running requests.
void Cancel(AsyncData& data);

}  // namespace zubo::common
