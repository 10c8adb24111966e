# The sample's view: the camera's own projection looks down on the scene's middle and a directional light
# shines on it; the log says where a spot beside the middle falls on the screen.
import math3d

EYE = (0.0, 6.0, -8.0)
MIDDLE = (0.0, 0.0, 10.0)
SPOT = (1.5, 0.8, 11.0)

sun = None


def start(scene):
    global sun
    import world
    camera = scene.active_camera
    camera.set_perspect(50.0, 960.0 / 600.0, 1.0, 1000.0)
    ahead = math3d.vector(*[m - e for m, e in zip(MIDDLE, EYE)])
    ahead.normalize()
    camera.set_placement(math3d.vector(*EYE), ahead, math3d.vector(0.0, 1.0, 0.0))
    camera.look_at = math3d.vector(*MIDDLE)
    sun = world.light(world.LIGHT_TYPE_DIRECTION, scene)
    sun.direction = math3d.vector(0.3, -0.8, 0.5)
    sun.diffuse = 0xFFE0C080
    x, y = camera.world_to_screen(math3d.vector(*SPOT))
    print 'sample: the spot on the screen at (%d, %d)' % (x, y)
