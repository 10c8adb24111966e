# The physics of the sample's scene through the module collision (collision.dll): a crate in the scene's
# collision world and a ray dropped onto it from above; the log names where the ray hit and what. Beside
# the crate a floor, onto which a character drops, lands and walks a metre; far off, the walker model made
# a ray-cast car with four wheels, which waits for the model's physics switch to drive.
import game3d
import math3d

# The crate, the floor and the character live as long as the sample holds them.
crate = None
floor = None
walker = None
car = None
WALK_TO_X = -4.0


def start(scene):
    global crate, floor, walker
    game3d.load_plugin('collision.dll')
    import collision
    world = scene.scene_col
    crate = collision.col_object(collision.BOX, math3d.vector(1.0, 1.0, 1.0))
    crate.position = math3d.vector(1.0, -1.0, 8.0)
    world.add_object(crate)
    hit, point, normal, fraction, color, obj = world.hit_by_ray(
        math3d.vector(1.0, 10.0, 8.0), math3d.vector(1.0, -10.0, 8.0))
    if not hit:
        print 'sample: the ray missed'
    else:
        print 'sample: the ray hit %s at (%.1f, %.1f, %.1f), normal (%.1f, %.1f, %.1f), fraction %.2f' % (
            'the crate' if obj is crate else 'something else', point.x, point.y, point.z, plain(normal.x),
            plain(normal.y), plain(normal.z), fraction)
    # The floor is of group 1 and sees every group, so that the character (filter 3) stands on it.
    floor = collision.col_object(collision.BOX, math3d.vector(4.5, 0.5, 4.0), 0xFFFF, 1)
    floor.position = math3d.vector(-5.5, -0.5, 8.0)
    world.add_object(floor)
    walker = collision.Character(0.3, 1.0, 0.35)
    walker.setOnTouchGroundCallback(landed)
    walker.setPositionChangedCallback(moved)
    world.add_character(walker)
    walker.position = math3d.vector(-5.0, 2.0, 8.0)
    make_car(scene, collision)


def make_car(scene, collision):
    global car
    import world as engine_world
    body = engine_world.model('character/walker.gim', scene)
    body.position = math3d.vector(-40.0, 1.0, 40.0)
    car = collision.vehicle(body)
    car.add_sub_shape(collision.BOX, math3d.vector(0.0, 0.0, 0.0), math3d.vector(1.0, 0.2, 2.0))
    car.set_mass(800.0)
    car.set_coordinate(math3d.vector(0.0, 1.0, 0.0))
    wheels = 0
    for x, z, front in ((1.0, 1.5, True), (-1.0, 1.5, True), (1.0, -1.5, False), (-1.0, -1.5, False)):
        if car.create_wheel(body, math3d.vector(x, -0.2, z), 0.4, 0.6, front):
            wheels += 1
    print 'sample: a car of %d wheels, speed %.1f km/h, forward (%.1f, %.1f, %.1f)' % (
        wheels, car.get_speed_kmh(), plain(car.forward.x), plain(car.forward.y), plain(car.forward.z))


def plain(value):
    # Rounded first, then 0.0 added: the physics frame's flip leaves negative zeros and tiny negatives that
    # would print as -0.0.
    return round(value, 1) + 0.0


def landed(speed, point, normal):
    print 'sample: the character landed at (%.1f, %.1f, %.1f) on a floor facing (%.1f, %.1f, %.1f)' % (
        point.x, point.y, point.z, plain(normal.x), plain(normal.y), plain(normal.z))
    # Two metres a second for half a second.
    walker.setVelocityForTimeInterval(math3d.vector(2.0, 0.0, 0.0), 0.5)


def moved(position):
    if abs(position.x - WALK_TO_X) < 0.001:
        print 'sample: the character walked to (%.1f, %.1f, %.1f)' % (position.x, position.y, position.z)
