#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d::ui {

// Stands in for the loading-bar widget until the widgets land: it keeps the percent the progress
// actions read and set, and counts the redraws a change of it asks for.
class LoadingBar : public Node {
public:
    static LoadingBar* create();

    float getPercent() const { return percent; }
    // Clamped to 0..100; a changed value is stored and, while the bar has a length, redrawn.
    void setPercent(float value);
    float getBarLength() const { return barLength; }
    void setBarLength(float value) { barLength = value; }
    int32_t getRedraws() const { return redraws; }

protected:
    LoadingBar() = default;

private:
    float percent = 100.0f;
    float barLength = 0.0f;
    int32_t redraws = 0;
};

}  // namespace mirel2d::ui
