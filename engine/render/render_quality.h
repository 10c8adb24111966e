#pragma once

#include <cstdint>

namespace zubo::render {

// The render quality (0 to 4) and the boost that reports it 5 higher.
class RenderQuality {
public:
    static constexpr int32_t kBoost = 5;

    // True when the quality differs or the boost changed since the last call: both are stored then.
    bool Set(int32_t value) {
        if (value == quality && boost == boostAtLastSet) {
            return false;
        }
        quality = value;
        boostAtLastSet = boost;
        return true;
    }
    void SetBoost(bool on) { boost = on; }
    int32_t GetQuality() const { return quality; }
    int32_t GetReported() const { return quality + (boost ? kBoost : 0); }

private:
    int32_t quality = 1;
    bool boost = false;
    bool boostAtLastSet = false;
};

}  // namespace zubo::render
