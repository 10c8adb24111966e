/*
 * Hands every caller one shared counter set, zeroed on first use.
 */
#include "engine/render/draw_statistics.h"

namespace zubo::render {

DrawStatistics& GetFrameDrawStatistics() {
    static DrawStatistics statistics;
    return statistics;
}

}  // namespace zubo::render
