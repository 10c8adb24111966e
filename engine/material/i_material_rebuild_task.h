#pragma once

#include "engine/game/async_data.h"

namespace zubo::render {

class ITechnique;

// An asynchronous technique rebuild as the instance that asked for it sees it. Its load step runs on
// a loader worker and touches only the task's own copies; Release gives it back to its pool.
class IMaterialRebuildTask : public common::AsyncData {
public:
    // The technique the load step made, handed over with its reference; null when none was made or
    // it was taken already.
    virtual ITechnique* TakeTechnique() = 0;
};

}  // namespace zubo::render
