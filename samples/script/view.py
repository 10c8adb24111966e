# The sample's view: the camera's own projection looks down on the middle of the field, where a drag turns
# it about; a directional light shines on the scene and casts the hero's and the crates' shadows. The log says
# on the screen as the game starts.
import math

import math3d

EYE = (0.0, 6.0, -8.0)
MIDDLE = (0.0, 0.0, 10.0)
SPOT = (1.5, 0.8, 11.0)
LOWEST_PITCH, HIGHEST_PITCH = 5.0, 80.0

sun = None
camera = None
yaw = 0.0
pitch = math.degrees(math.atan2(EYE[1], MIDDLE[2] - EYE[2]))
distance = math.sqrt(sum((m - e) ** 2 for m, e in zip(MIDDLE, EYE)))


def start(scene):
    global sun, camera
    import world
    camera = scene.active_camera
    camera.set_perspect(50.0, 960.0 / 600.0, 1.0, 1000.0)
    place(EYE)
    sun = world.light(world.LIGHT_TYPE_DIRECTION, scene)
    sun.direction = math3d.vector(0.3, -0.8, 0.5)
    sun.diffuse = 0xFFE0C080
    # The sun's shadow map over the field, 20 units about a point 16 ahead of the camera: the hero and the crates
    # cast (cast_shadow), the wall and the crates receive (receive_shadow: lit.zfx samples the map). The terrain's
    # chunks cannot: their draws carry no lights, and only a draw with lights is handed the map.
    sun.enable_shadow = True
    sun.shadow_quality = world.SHADOWMAP_QUALITY_HIGH
    sun.set_shadow_caster_info(16.0, 20.0, False)
    x, y = camera.world_to_screen(math3d.vector(*SPOT))
    print 'sample: the spot on the screen at (%d, %d)' % (x, y)


def cast_shadows():
    """Turns the shadow maps on once the receivers are made: only the switch's change lays the shadow macro over
    the materials there are (the renderer starts with its maps off)."""
    import world
    world.enable_shadowmap(True)
    print 'sample: the sun casts the shadows of the hero and the crates'


def place(eye):
    ahead = math3d.vector(*[m - e for m, e in zip(MIDDLE, eye)])
    ahead.normalize()
    camera.set_placement(math3d.vector(*eye), ahead, math3d.vector(0.0, 1.0, 0.0))
    camera.look_at = math3d.vector(*MIDDLE)


def orbit(turn, tilt):
    """Turns the camera about the middle by turn degrees and tilts it by tilt, within its pitch limits."""
    global yaw, pitch
    yaw += turn
    pitch = min(max(pitch + tilt, LOWEST_PITCH), HIGHEST_PITCH)
    flat = distance * math.cos(math.radians(pitch))
    place((MIDDLE[0] - flat * math.sin(math.radians(yaw)), MIDDLE[1] + distance * math.sin(math.radians(pitch)),
           MIDDLE[2] - flat * math.cos(math.radians(yaw))))
