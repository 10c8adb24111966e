# The sample's clock in seconds: the wall clock, or in a repeatable run (client/FixedFrameTime in zubo.xml) the
# logic frames run times that fixed step, so that what the HUD shows follows the frames, not the machine.
import time

import game3d

step = None


def fixed_step():
    """The fixed frame time in seconds, 0 when the run measures its frames."""
    global step
    if step is None:
        try:
            step = max(float(game3d.get_config_attribute('client', 'FixedFrameTime') or 0), 0.0) / 1000.0
        except (RuntimeError, ValueError):
            step = 0.0
    return step


def now():
    if fixed_step():
        return game3d.get_frame_count() * step
    return time.time()
