# Two lamps of the sample's scene: a point light carries a second one hung under it, walks it across
# the scene, and the log says where the carried lamp stands when the walk ends.
import math3d

carrier = None
carried = None


def arrived(lamp, name):
    where = carried.world_position
    print 'sample: %s arrived, the carried lamp at (%.1f, %.1f, %.1f)' % (name, where.x, where.y, where.z)


# The world's module comes with its plug-in, which init.start loads first.
def start(scene):
    global carrier, carried
    import world
    carrier = world.light(world.LIGHT_TYPE_POINT, scene)
    carrier.position = math3d.vector(-20.0, 10.0, 0.0)
    carried = world.light(world.LIGHT_TYPE_POINT, None)
    carried.set_parent(carrier)
    carried.position = math3d.vector(1.0, 2.0, 3.0)
    # A quarter turn about y: the carried lamp's (1, 2, 3) lies at (3, 2, -1) from the carrier.
    carrier.rotate_y(1.5707963)
    # 0.02 units a millisecond, keeping its turn: the 40 units take two seconds.
    carrier.move_to(math3d.vector(20.0, 10.0, 0.0), 0.02, arrived, 'carrier', None, False)
