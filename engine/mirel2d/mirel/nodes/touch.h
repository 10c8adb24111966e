#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/nodes/pointer_location.h"

namespace mirel2d {

// One finger on the screen, from its began to its ended or cancelled. Its id is the view's slot
// index; the pressures are passed on as the device gave them.
class Touch : public Ref, public PointerLocation {
public:
    Touch() = default;

    void setTouchInfo(int32_t touchId, float x, float y, double touchPressure, double touchMaxPressure);
    int32_t getId() const { return id; }
    double getPressure() const { return pressure; }
    double getMaxPressure() const { return maxPressure; }

private:
    int32_t id = 0;
    double pressure = 0.0;
    double maxPressure = 0.0;
};

}  // namespace mirel2d
