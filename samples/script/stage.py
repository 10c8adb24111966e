# The sample's stage: the ground's collision box under the scene's terrain, the battle map's wall, a few crates and the spark fountain, with the
# ground and the crates in the scene's collision world so that a click can find the ground. The crates are
# rigid bodies the hero pushes: a kinematic box follows him, and each crate's model follows its body.
import math3d

import events

# The battle map lies over the ground: a map unit is 1/32 of a world unit, its centre at (0, 0, 10).
MAP_SCALE = 32.0
MAP_CENTRE_Z = 10.0
# The wall of the map, tiles 4 to 33 of row 20: x from -16 to 14, z from 10 to 11.
WALL = ((-1.0, 0.0, 10.5), (30.0, 1.2, 1.0))
# The last crate stands ten centimetres before the wall, right of the camera and clear of the hero's way: the sun
# throws its shadow on the wall at its right, where the camera sees it (the terrain shows none).
CRATES = ((-6.0, 0.0, 4.0), (7.0, 0.0, 16.0), (-10.0, 0.0, 20.0), (1.0, 0.0, 9.4))
# Collision groups: 0x20 is the group a ragdoll's parts collide with, so that one lands on the ground, the
# wall and the crates.
GROUND = 0x21
SOLID = 0x22
# The top of the ground's collision box: the terrain's height.
GROUND_TOP = 0.0

# A crate's mass (kg) and the hero's box (half sizes); a crate turns not at all (its angular damping is
# whole), so that its model only slides.
CRATE_MASS = 20.0
HERO_BOX = (0.35, 1.0, 0.35)
# The crates rest once none has moved a millimetre a frame for half a second.
STILL = 0.001
STILL_FRAMES = 30

held = []
# What a click on the field does not take for the ground: the wall, the crates and the hero's box.
solids = []
ground = None
crate_bodies = []
# Frames each crate has been still.
crate_still = []
pusher = None
still = 0
rested = False
# The crates' flashes playing (the effect and where its crate stood).
flashes = []


def to_world(x, z):
    return x / MAP_SCALE, MAP_CENTRE_Z + z / MAP_SCALE


def to_map(x, z):
    return x * MAP_SCALE, (z - MAP_CENTRE_Z) * MAP_SCALE


def place(scene, name, position, scale=(1.0, 1.0, 1.0)):
    import world
    model = world.model('props/%s.gim' % name, scene)
    model.position = math3d.vector(*position)
    model.scale = math3d.vector(*scale)
    held.append(model)
    return model


def solid(scene, collision, centre, size, group):
    body = collision.col_object(collision.BOX, math3d.vector(*[s / 2.0 for s in size]), 0xFFFF, group)
    body.position = math3d.vector(*centre)
    scene.scene_col.add_object(body)
    held.append(body)
    return body


def start(scene):
    global ground
    import collision
    # A small margin for the ground and the crates: a box keeps the collision module's margin (a metre by
    # default) inside it, which would swallow a crate, let a falling body through the thin ground and round
    # the ground's edges.
    collision.set_default_margin(0.04)
    # The box's top lies level with the terrain, so the crates stand on the ground before its chunks stream in
    # and on both after. It ends at x = 16, clear of the floors other scripts put beside the field.
    ground = solid(scene, collision, (0.0, GROUND_TOP - 0.25, 10.0), (32.0, 0.5, 40.0), GROUND)
    (x, y, z), (w, h, d) = WALL
    place(scene, 'crate', (x, y, z), (w, h, d)).receive_shadow = True
    solids.append(solid(scene, collision, (x, h / 2.0, z), (w, h, d), SOLID))
    crates = []
    for x, y, z in CRATES:
        crates.append(place(scene, 'crate', (x, y, z)))
        crates[-1].cast_shadow = True
        crates[-1].receive_shadow = True
        body = collision.col_object(collision.BOX, math3d.vector(0.5, 0.5, 0.5), 0xFFFF, SOLID, CRATE_MASS)
        body.position = math3d.vector(x, GROUND_TOP + 0.5, z)
        body.set_damping(0.3, 1.0)
        body.activation_state = collision.DISABLE_DEACTIVATION
        scene.scene_col.add_object(body)
        crate_bodies.append((crates[-1], body))
        solids.append(body)
        crate_still.append(0)
    make_pusher(scene, collision)
    collision.set_default_margin(1.0)
    outline(crates[0])
    loaded, layer = scene.load('scene/fountain.scn')
    print 'sample: stage of %d models, the fountain %s' % (1 + len(CRATES), 'placed' if loaded else 'missing')


def make_pusher(scene, collision):
    global pusher
    pusher = collision.col_object(collision.BOX, math3d.vector(*HERO_BOX), 0xFFFF, SOLID)
    pusher.flag = collision.KINEMATIC_OBJECT
    pusher.activation_state = collision.DISABLE_DEACTIVATION
    pusher.position = math3d.vector(0.0, -10.0, 0.0)
    scene.scene_col.add_object(pusher)
    solids.append(pusher)


def logic(hero_at):
    """The hero's box goes where he stands (hero_at: x and z); each crate's model follows its body, and a
    crate that sets off after resting is a push among the HUD's events."""
    global still, rested
    if pusher is None:
        return
    pusher.position = math3d.vector(hero_at[0], HERO_BOX[1], hero_at[1])
    moved = 0.0
    for index, (model, body) in enumerate(crate_bodies):
        at = body.position
        before = model.position
        step = max(abs(at.x - before.x), abs(at.y - 0.5 - before.y), abs(at.z - before.z))
        model.position = math3d.vector(at.x, at.y - 0.5, at.z)
        if step >= STILL and crate_still[index] >= STILL_FRAMES:
            events.note('push', 'crate at (%.1f, %.1f)' % (at.x, at.z))
        crate_still[index] = crate_still[index] + 1 if step < STILL else 0
        moved = max(moved, step)
    import world
    for fx, at in flashes[:]:
        if fx.get_state() == world.FX_STATE_SHUTDOWN:
            flashes.remove((fx, at))
            print 'sample: the crate at (%.1f, %.1f) stops flashing' % at
    still = still + 1 if moved < STILL else 0
    if still == STILL_FRAMES and not rested:
        rested = True
        print 'sample: %d crates rest on the ground as bodies of %.0f kg' % (len(crate_bodies), CRATE_MASS)


def outline(model):
    """A crate wears a magenta outline, three pixels wide, set on the model's own outline variables; the
    other crates, drawn in one instanced draw with it, wear none."""
    import render
    model.show_ext_technique(render.EXT_TECH_OUTLINE, True)
    model.set_ext_technique_var(render.EXT_TECH_OUTLINE, 'EdgeColour', (1.0, 0.0, 1.0, 1.0))
    model.set_ext_technique_var(render.EXT_TECH_OUTLINE, 'Width', 3.0)
    print 'sample: a crate outlined'


def flash(model):
    """The crate's material flashes white and fades back, a material control effect on the model."""
    import world
    fx = world.sfx('fx/flash.sfx', 0)
    fx.set_parent(model)
    at = (model.position.x, model.position.z)
    flashes.append((fx, at))
    print 'sample: the crate at (%.1f, %.1f) flashes' % at


def crate_under(scene, origin, direction):
    """The crate's model the ray from the camera meets first, or None."""
    end = math3d.vector(origin.x + direction.x * 200.0, origin.y + direction.y * 200.0,
                        origin.z + direction.z * 200.0)
    hit, point, normal, fraction, color, obj = scene.scene_col.hit_by_ray(origin, end)
    for model, body in crate_bodies:
        if hit and obj is body:
            return model
    return None


def ground_under(scene, origin, direction):
    """Where the ray from the camera meets the ground (the terrain's chunks, which are in the collision world
    too, or the box level with them), or None when it meets a crate, the wall or nothing."""
    end = math3d.vector(origin.x + direction.x * 200.0, origin.y + direction.y * 200.0,
                        origin.z + direction.z * 200.0)
    hit, point, normal, fraction, color, obj = scene.scene_col.hit_by_ray(origin, end)
    if not hit or any(obj is body for body in solids):
        return None
    return point
