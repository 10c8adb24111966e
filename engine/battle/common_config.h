#pragma once

#include <cstdint>

namespace zubo::game {

// The battle's shared settings; the scripts replace them whole, unchecked.
struct CommonConfig {
    int32_t sight_map_update_interval_main = 200;
    int32_t sight_map_update_interval_secondary = 400;
    int32_t sight_fade_away_time = 500;
    int32_t sight_fade_away_time_ex = 200;
    int32_t sight_height_threshold = 50;
    int32_t num_path_finding_processing = 32;
    float near_sqr_distance = 576.0f;
};

}  // namespace zubo::game
