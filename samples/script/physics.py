# The physics of the sample's scene through the module collision (collision.dll): a crate in the scene's
# collision world and a ray dropped onto it from above; the log names where the ray hit and what. Beside
# the crate a floor, onto which a character drops, lands and walks a metre. Far off, out of the camera's
# view, the walker model made a ray-cast car with four crates for wheels on a road of its own: the model's
# physics switch sets it going, its rear wheels drive it over a bump across the road, and the log tells
# where it is and how fast twice a second for five seconds, when the ride ends.
import game3d
import math3d

# The crate, the floors, the character and the car live as long as the sample holds them.
crate = None
floor = None
walker = None
car = None
body = None
wheels = []
road = []
WALK_TO_X = -4.0
# The car's start, its rear wheels' engine force (newtons each) and how long the log follows it.
CAR_START = (-80.0, 0.9, 40.0)
CAR_FORCE = 600.0
CAR_REPORTS = 10
CAR_REPORT_FRAMES = 30
car_frames = 0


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
    global car, body
    import world as engine_world
    world = scene.scene_col
    # The road's top is at y = 0; 5 m along it (towards +z, the way the engine drives the car) a bump 10 cm
    # high. Both are at least a metre thick, as boxes keep the collision module's margin (1.0 by default)
    # inside them, and of group 1 seeing every group, as the car's wheels and body are.
    for half, centre in (((3.0, 1.0, 15.0), (-80.0, -1.0, 50.0)), ((3.0, 1.0, 1.0), (-80.0, -0.9, 46.0))):
        slab = collision.col_object(collision.BOX, math3d.vector(*half), 0xFFFF, 1)
        slab.position = math3d.vector(*centre)
        world.add_object(slab)
        road.append(slab)
    body = engine_world.model('character/walker.gim', scene)
    body.position = math3d.vector(*CAR_START)
    car = collision.vehicle(body)
    car.add_sub_shape(collision.BOX, math3d.vector(0.0, 0.0, 0.0), math3d.vector(1.0, 0.2, 2.0))
    car.set_mass(800.0)
    car.set_coordinate(math3d.vector(0.0, 1.0, 0.0))
    for x, z, front in ((1.0, 1.5, True), (-1.0, 1.5, True), (1.0, -1.5, False), (-1.0, -1.5, False)):
        wheel = engine_world.model('props/crate.gim', scene)
        wheel.scale = math3d.vector(0.4, 0.4, 0.4)
        if car.create_wheel(wheel, math3d.vector(x, -0.3, z), 0.4, 0.6, front):
            wheels.append(wheel)
    print 'sample: a car of %d wheels, speed %.1f km/h, forward (%.1f, %.1f, %.1f)' % (
        len(wheels), car.get_speed_kmh(), plain(car.forward.x), plain(car.forward.y), plain(car.forward.z))
    for rear in (2, 3):
        car.apply_engine_force(CAR_FORCE, rear)
    body.physics_enable = True
    print 'sample: the car drives %s' % body.physics_enable


def logic():
    global car, car_frames
    if car is None:
        return
    car_frames += 1
    if car_frames % CAR_REPORT_FRAMES == 0:
        at = body.world_position
        print 'sample: car report %d at (%.3f, %.3f, %.3f), %.3f km/h' % (
            car_frames / CAR_REPORT_FRAMES, at.x, at.y, at.z, car.get_speed_kmh())
    if car_frames == CAR_REPORTS * CAR_REPORT_FRAMES:
        # The ride is over: the physics lets go of the model, and the car (with its speed line on the
        # screen) goes.
        body.physics_enable = False
        car = None
        print 'sample: the car is parked, physics %s' % body.physics_enable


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
