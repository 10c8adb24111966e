# collision.col_object: the constructor's table and messages, each member against its engine operation,
# the physics frame's flip seen from outside, one script object per engine object, and subclasses.
import gc
import math
import sys
import unittest
import weakref

import collision
import math3d
import world
import _collision_test as probe
from script_checks import assign, raised

V = math3d.vector
NO_OBJECT = 'Unable to create collision object from render.model, please check model collision data!'
DESTROYED = 'Invalid collision object which has been destroyed!'


class ConstructorTest(unittest.TestCase):
    def test_shapes_from_vectors(self):
        for kind in (collision.SPHERE, collision.BOX, collision.CAPSULE, collision.CYLINDER):
            made = collision.col_object(kind, V(1, 2, 3), 5, 6)
            self.assertEqual((made.mask, made.group, made.type, made.valid), (5, 6, 0, True))
            self.assertEqual(repr(made), 'col_object')

    def test_refused_sizes_and_kinds(self):
        cases = [((collision.SPHERE, V(-1, 0, 0)), RuntimeError, NO_OBJECT),
                 ((collision.CYLINDER, V(1, 0, 0)), RuntimeError, NO_OBJECT),
                 ((collision.BOX, V(1, -1, 1)), RuntimeError, NO_OBJECT),
                 ((5, V(1, 1, 1)), TypeError, 'Invalid object type is used!'),
                 ((-1, V(1, 1, 1)), TypeError, 'Invalid object type is used!'),
                 ((collision.MESH, V(1, 1, 1)), TypeError,
                  'If you want to create collision mesh, use world.model for second parameter!'),
                 ((collision.BOX, (1, 1, 1)), TypeError,
                  'math3d.vector or render.model is needed for second parameter!'),
                 ((collision.MESH, None), TypeError, 'math3d.vector or render.model is needed for second parameter!')]
        for arguments, error, text in cases:
            self.assertEqual(raised(error, collision.col_object, *arguments), text, arguments)
        self.assertRaises(TypeError, collision.col_object, collision.BOX)

    def test_meshes_from_models(self):
        scene = world.scene()
        floor = world.model('models/floor.gim', scene)
        mesh = collision.col_object(collision.MESH, floor, 1, 2)
        self.assertEqual((mesh.type, mesh.mask, mesh.group), (1, 1, 2))
        # The crate has geometry but no collider buffer.
        crate = world.model('models/crate.gim', scene)
        self.assertEqual(raised(RuntimeError, collision.col_object, collision.MESH, crate), NO_OBJECT)
        self.assertEqual(probe.logged_lines("collider buffer"), ["[ERROR] model doesn't has collider buffer models\\crate.gim"])
        self.assertEqual(collision.col_object(collision.MESH, crate, 0, 0, 0.0, True).type, 1)
        # A model whose engine model went.
        crate.destroy()
        self.assertEqual(raised(TypeError, collision.col_object, collision.MESH, crate), 'Invalid model is used!')

    def test_scaled_model_meshes_are_scaled(self):
        scene = world.scene()
        floor = world.model('models/floor.gim', scene)
        floor.scale = V(2, 1, 2)
        mesh = collision.col_object(collision.MESH, floor)
        space = collision.scene_col()
        space.add_object(mesh)
        # The floor square spans -5..5; doubled, a ray at x = 8 still lands on it.
        hit = space.hit_by_ray(V(8, 5, 0), V(8, -5, 0))
        self.assertTrue(hit[0])
        self.assertAlmostEqual(hit[1].y, 0.0, places=4)


class MemberTest(unittest.TestCase):
    def setUp(self):
        self.box = collision.col_object(collision.BOX, V(1, 1, 1))

    def test_placement(self):
        self.box.position = V(1, 2, 3)
        self.assertEqual((self.box.position.x, self.box.position.y, self.box.position.z), (1, 2, 3))
        turn = math3d.matrix.make_rotation_y(math.pi / 2)
        self.box.rotation_matrix = turn
        kept = self.box.rotation_matrix
        for i in range(3):
            for j in range(3):
                self.assertAlmostEqual(kept.get(i, j), turn.get(i, j), places=5)
        bone = math3d.matrix.make_translation(0, 1, 0)
        self.box.bone_matrix = bone
        self.assertEqual(self.box.bone_matrix.get(3, 1), 1.0)
        for name, value, text in [('position', (1, 2, 3), 'math3d.vector required!'),
                                  ('rotation_matrix', V(1, 1, 1), 'math3d.matrix required!'),
                                  ('bone_matrix', 1, 'math3d.matrix required!'),
                                  ('mask', 1.5, 'mask must be an int!'),
                                  ('group', 'a', 'group must be an int!'),
                                  ('gravity', 1, 'scene_col.gravity is a math3d.vector!')]:
            self.assertEqual(raised(TypeError, assign, self.box, name, value), text, name)

    def test_mask_and_group_keep_their_low_bits(self):
        self.box.mask = 0x12345
        self.box.group = 7
        self.assertEqual((self.box.mask, self.box.group), (0x2345, 7))

    def test_mass_flags_and_states(self):
        self.assertEqual(self.box.mass, 0.0)
        self.assertTrue(self.box.flag & collision.STATIC_OBJECT)
        self.assertEqual(raised(TypeError, assign, self.box, 'mass', -1.0), 'invalid mass value!')
        self.assertEqual(self.box.mass, 0.0)
        self.box.mass = 2.0
        self.assertAlmostEqual(self.box.mass, 2.0, places=6)
        self.assertFalse(self.box.flag & collision.STATIC_OBJECT)
        self.box.flag = collision.KINEMATIC_OBJECT
        self.assertEqual(self.box.flag, collision.KINEMATIC_OBJECT)
        self.box.activation_state = collision.DISABLE_DEACTIVATION
        self.assertEqual(self.box.activation_state, collision.DISABLE_DEACTIVATION)
        dynamic = collision.col_object(collision.SPHERE, V(1, 0, 0), 0, 0, 3.0)
        self.assertAlmostEqual(dynamic.mass, 3.0, places=6)
        self.assertIs(type(dynamic.cid), int)
        self.assertNotEqual(dynamic.cid, self.box.cid)

    def test_gravity_and_velocity_cross_the_frame_both_ways(self):
        ball = collision.col_object(collision.SPHERE, V(1, 0, 0), 0, 0, 1.0)
        ball.gravity = V(0, -5, 3)
        self.assertEqual((ball.gravity.x, ball.gravity.y, ball.gravity.z), (0, -5, 3))
        space = collision.scene_col()
        space.gravity = V(0, 0, 0)
        space.add_object(ball)
        ball.gravity = V(0, 0, 0)
        ball.set_linear_velocity(V(0, 0, 6))
        ball.set_damping(0.0, 0.0)
        self.assertEqual(raised(TypeError, ball.set_linear_velocity, 1), 'impulse should be a vector!')
        self.assertEqual(raised(TypeError, ball.apply_impulse, None), 'impulse should be a vector!')
        self.assertEqual(raised(TypeError, ball.apply_force, V(1, 0, 0), 1), 'rel_pos should be a vector/None!')
        self.assertIsNone(ball.apply_impulse(V(0, 0, 1)))
        self.assertIsNone(ball.apply_impulse(V(0, 0, 1), None))
        self.assertIsNone(ball.apply_force(V(0, 0, 1), V(0, 1, 0)))
        self.assertIsNone(ball.force_update())
        self.assertEqual(space.get_rigid_body_count(), 1)

    def test_one_script_object_per_engine_object(self):
        space = collision.scene_col()
        space.add_object(self.box)
        count = sys.getrefcount(self.box)
        hits = [space.hit_by_ray(V(0, 5, 0), V(0, -5, 0))[5] for _ in range(3)]
        self.assertTrue(all(hit is self.box for hit in hits))
        del hits
        self.assertEqual(sys.getrefcount(self.box), count)
        self.assertIs(space.get_interest_obj(self.box.cid), self.box)

    def test_query_objects_get_a_script_object_that_holds_the_engine_one(self):
        space = collision.scene_col()
        space.add_object(collision.col_object(collision.BOX, V(1, 1, 1)))
        gc.collect()
        # No script object holds the box now: the interest lookup finds none, a ray makes one.
        found = space.hit_by_ray(V(0, 5, 0), V(0, -5, 0))[5]
        self.assertEqual(type(found), collision.col_object)
        self.assertIs(space.get_interest_obj(found.cid), found)
        space.remove_object(found)
        self.assertEqual(found.position.y, 0.0)

    def test_weak_references_and_subclasses(self):
        class Crate(collision.col_object):
            def __init__(self):
                collision.col_object.__init__(self, collision.BOX, V(1, 1, 1))
                self.label = 'crate'

        crate = Crate()
        self.assertEqual((crate.label, crate.type), ('crate', 0))
        space = collision.scene_col()
        self.assertTrue(space.add_object(crate))
        self.assertIs(space.hit_by_ray(V(0, 5, 0), V(0, -5, 0))[5], crate)
        reference = weakref.ref(crate)
        space.remove_object(crate)
        del crate
        gc.collect()
        self.assertIsNone(reference())
        # An instance whose __init__ never ran holds nothing.
        empty = collision.col_object.__new__(collision.col_object)
        self.assertFalse(empty.valid)
        self.assertEqual(raised(RuntimeError, lambda: empty.position), DESTROYED)
        self.assertEqual(raised(RuntimeError, empty.force_update), DESTROYED)
        self.assertEqual(raised(RuntimeError, assign, empty, 'mask', 1), DESTROYED)


if __name__ == '__main__':
    unittest.main()
