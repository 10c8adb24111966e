#pragma once

#include "engine/mirel2d/mirel/base/log.h"

// The kit's failure idiom: a line in the toolkit's log, with where it was raised.
#define SPINE_FAIL(result, format, ...)                                               \
    do {                                                                              \
        mirel2d::log("Spine: " format " (%s:%d)", ##__VA_ARGS__, __FILE__, __LINE__); \
        return result;                                                                \
    } while (false)
