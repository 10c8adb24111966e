/*
 * Sends each callback straight to the referenced control, which the listener does not own and
 * which must outlive it.
 */
#include "engine/game/frame_time_listener.h"

#include "engine/utils/i_frame_time_control.h"

namespace zubo::game {

void FrameTimeListener::OnFrameTime(float milliseconds) { control.SetBaseFrameTime(milliseconds); }

void FrameTimeListener::OnTimeScale(float factor, int32_t index) { control.SetFactor(factor, index); }

}  // namespace zubo::game
