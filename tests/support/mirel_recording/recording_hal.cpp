#include "tests/support/mirel_recording/recording_hal.h"

namespace zubo::testing {

RecordingHalRenderer::RecordingHalRenderer() : previous(mirel2d::hal::getRenderer()) {
    mirel2d::hal::setRenderer(this);
}

RecordingHalRenderer::~RecordingHalRenderer() { mirel2d::hal::setRenderer(previous); }

}  // namespace zubo::testing
