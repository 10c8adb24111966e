# The falling figure: the R key drops the walker's ragdoll (res/character/faller.gim, whose "Physics"
# section gives a box body on each limb, hung on the trunk by point joints) from above the field; its
# bones follow the bodies until they rest on the ground, and the log says where.
import math3d

import events

DROP_AT = (1.0, 6.0, 4.0)
# At rest once the centre of mass has moved less than a millimetre a frame for half a second.
STILL = 0.001
STILL_FRAMES = 30

scene = None
body = None
last = None
still = 0
falling = False
drops = 0


def start(game_scene):
    global scene
    scene = game_scene


def drop():
    """Drops the figure again from the top, a new one the first time."""
    global body, falling, still, last, drops
    import world
    if scene is None:
        return
    if body is None:
        body = world.model('character/faller.gim', scene)
    body.physics_enable = False
    body.position = math3d.vector(*DROP_AT)
    body.physics_enable = True
    falling, still, last = True, 0, None
    drops += 1
    if drops == 1:
        print 'sample: a ragdoll falls from (%.1f, %.1f, %.1f), physics %s, has_physics %s' % (
            DROP_AT + (body.physics_enable, body.has_physics))


def logic():
    global last, still, falling
    if not falling:
        return
    centre = body.get_center_of_mass()
    if centre is None:
        return
    here = (centre.x, centre.y, centre.z)
    if last is not None and max(abs(a - b) for a, b in zip(here, last)) < STILL:
        still += 1
    else:
        still = 0
    last = here
    if still == STILL_FRAMES:
        falling = False
        print 'sample: the ragdoll rests, its centre at (%.1f, %.1f, %.1f)' % here
        events.note('ragdoll', 'rests at (%.1f, %.1f)' % (here[0], here[2]))
