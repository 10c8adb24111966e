# The physics of the sample's scene through the module collision (collision.dll): a crate in the scene's
# collision world, and a ray dropped onto it from above; the log names where the ray hit and what.
import game3d
import math3d

# The crate lives as long as the sample holds it.
crate = None


def start(scene):
    global crate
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
        return
    # Adding 0.0 turns a negative zero of the physics frame's flip into a plain one.
    normal = math3d.vector(normal.x + 0.0, normal.y + 0.0, normal.z + 0.0)
    print 'sample: the ray hit %s at (%.1f, %.1f, %.1f), normal (%.1f, %.1f, %.1f), fraction %.2f' % (
        'the crate' if obj is crate else 'something else', point.x, point.y, point.z, normal.x, normal.y, normal.z,
        fraction)
