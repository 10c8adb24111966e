# The hero: the walking figure drawn where the battle's unit stands, facing the way it goes. It plays
# "Walk" while the unit walks and "Idle" while it stands, blending from one clip to the other; the space
# key swaps the standing clip for a few steps on the spot.
import math
import math3d

import battle
import stage

BLEND_SECONDS = 0.25

body = None
clips = None
playing = None
last = None
was_walking = False


def start(scene):
    global body, clips
    import world
    body = world.model('character/walker.gim', scene)
    clips = body.get_anim_ctrl(world.ANIM_TYPE_SKELETAL)
    follow()
    play('Idle')


def play(name):
    global playing
    import world
    if name == playing:
        return
    clips.play_animation(name, BLEND_SECONDS, world.TRANSIT_TYPE_CROSS, 0.0, world.PLAY_FLAG_LOOP)
    if playing is not None:
        print 'sample: the hero blends from %s to %s' % (playing, name)
    playing = name


def swap():
    # Before the game has started (or without it) there is no figure to step.
    if body is not None and not battle.walking:
        play('Walk' if playing == 'Idle' else 'Idle')


def follow():
    global last
    x, z = stage.to_world(*battle.position())
    here = math3d.vector(x, 0.0, z)
    if last is not None:
        dx, dz = x - last[0], z - last[1]
        step = math.hypot(dx, dz)
        if step > 1e-4:
            body.set_placement(here, math3d.vector(dx / step, 0.0, dz / step), math3d.vector(0.0, 1.0, 0.0))
            last = (x, z)
            return
    body.position = here
    last = (x, z)


def logic():
    global was_walking
    if body is None:
        return
    follow()
    # Where the figure stands, whoever placed it (a game may replace follow).
    feet = body.position
    stage.logic((feet.x, feet.z))
    # The clip follows the unit when it sets off or stops; in between the space key may swap it.
    if battle.walking != was_walking:
        was_walking = battle.walking
        play('Walk' if battle.walking else 'Idle')
