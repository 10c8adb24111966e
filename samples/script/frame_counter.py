# The sample's logic frame function: it counts the frames and says so now and then, so the log
# shows frames reaching the script, and steps the sample's battle, car and UI. init hands it to the engine's
# render module.
import battle
import hero
import hud
import physics
import ping
import ragdoll
import terrain_land
import ui

frames = 0


def logic():
    global frames
    frames += 1
    if frames == 1 or frames % 300 == 0:
        print 'sample: frame %d' % frames
    battle.logic()
    hero.logic()
    physics.logic()
    ragdoll.logic()
    ping.logic()
    ui.logic(frames)
    hud.logic()
    terrain_land.logic()
