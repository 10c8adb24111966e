#pragma once

#include "engine/game/async_event.h"

namespace zubo::pyclient {

// Tells the scripts that the last screenshot of a series is written.
struct CaptureFinish {
    void operator()() const;
};

// Waits for the screenshot request, then calls the scripts. The game's event owns the request:
// destroying the event cancels the request in the asynchronous loader and releases it.
using CaptureFinishEvent = common::AsyncEvent<CaptureFinish>;

}  // namespace zubo::pyclient
