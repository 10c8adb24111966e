# The sample's logic frame function: it counts the frames and says so now and then, so the log
# shows frames reaching the script, and steps the sample's battle, car and UI. init hands it to the engine's
# render module.
import game3d

import battle
import hero
import hud
import physics
import ping
import ragdoll
import terrain_land
import ui

frames = 0
# The logic frame the client's screenshot shows (client/CaptureStart, 0 for none) and where the hero stood then.
capture_frame = None
captured_at = None


def logic():
    global frames
    frames += 1
    if frames == 1 or frames % 300 == 0:
        print 'sample: frame %d' % frames
    battle.logic()
    hero.logic()
    note_capture()
    physics.logic()
    ragdoll.logic()
    ping.logic()
    ui.logic(frames)
    hud.logic()
    terrain_land.logic()


def note_capture():
    global capture_frame, captured_at
    if capture_frame is None:
        try:
            capture_frame = int(game3d.get_config_attribute('client', 'CaptureStart') or 0)
        except (RuntimeError, ValueError):
            capture_frame = 0
    if capture_frame and game3d.get_frame_count() == capture_frame and hero.body is not None:
        at = hero.body.position
        captured_at = (at.x, at.z)
