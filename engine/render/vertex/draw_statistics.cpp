/*
 * Keeps the frame's counters in one function-local static, shared by reference.
 */
#include "engine/render/vertex/draw_statistics.h"

namespace zubo::render {

DrawStatistics& GetFrameDrawStatistics() {
    static DrawStatistics statistics;
    return statistics;
}

}  // namespace zubo::render
