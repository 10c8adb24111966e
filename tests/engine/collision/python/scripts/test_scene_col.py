# collision.scene_col: its queries and their hit tuples and lists, objects in and out, the argument
# messages, interest contacts, the debug drawing's properties and the destroyed world's error.
import gc
import unittest

import collision
import math3d
import world
import _collision_test as probe
from script_checks import assign, raised

V = math3d.vector
DESTROYED = 'Invalid collision scene which has been destroyed!'
MISS = (False, None, None, None, None, None)


class SceneColTest(unittest.TestCase):
    def setUp(self):
        self.space = collision.scene_col()
        self.box = collision.col_object(collision.BOX, V(1, 1, 1), 0, 0)
        self.assertTrue(self.space.add_object(self.box))

    def test_a_ray_hit_and_a_miss(self):
        hit, point, normal, fraction, color, obj = self.space.hit_by_ray(V(0, 10, 0), V(0, -10, 0))
        self.assertIs(hit, True)
        self.assertEqual((round(point.x, 4), round(point.y, 4), round(point.z, 4)), (0, 1, 0))
        self.assertEqual((round(normal.x, 4), round(normal.y, 4), round(normal.z, 4)), (0, 1, 0))
        self.assertAlmostEqual(fraction, 0.45, places=5)
        self.assertIs(type(color), int)
        self.assertIs(obj, self.box)
        self.assertEqual(self.space.hit_by_ray(V(5, 10, 0), V(5, -10, 0)), MISS)

    def test_triangle_colours_filter_the_ray(self):
        scene = world.scene()
        floor = collision.col_object(collision.MESH, world.model('models/floor.gim', scene))
        self.space.remove_object(self.box)
        self.space.add_object(floor)
        down = (V(-2, 5, -2), V(-2, -5, -2))
        self.assertEqual(self.space.hit_by_ray(*down)[4], 0x10)
        self.assertEqual(self.space.hit_by_ray(V(2, 5, 2), V(2, -5, 2))[4], 0x2)
        # EXCLUDE_FILTER rejects triangles sharing a bit with the face filter.
        self.assertEqual(self.space.hit_by_ray(down[0], down[1], 0x10, 0, 0, collision.EXCLUDE_FILTER), MISS)
        self.assertTrue(self.space.hit_by_ray(down[0], down[1], 0x2, 0, 0, collision.EXCLUDE_FILTER)[0])
        self.assertTrue(self.space.hit_by_ray(down[0], down[1], 0x10, 0, 0, collision.EQUAL_FILTER)[0])
        # The object filter: an EXCLUDE of the floor's group bit.
        floor.group = 4
        self.assertEqual(self.space.hit_by_ray(down[0], down[1], 0x2, 0, 4, collision.EXCLUDE_FILTER), MISS)

    def test_sweeps_and_overlaps(self):
        ball = collision.col_object(collision.SPHERE, V(0.5, 0, 0))
        hit = self.space.sweep_test(ball, V(0, 10, 0), V(0, -10, 0))
        self.assertIs(hit[0], True)
        self.assertIs(hit[5], self.box)
        self.assertAlmostEqual(hit[3], (10 - 1.5) / 20.0, places=2)
        self.assertEqual(self.space.sweep_test(ball, V(5, 10, 0), V(5, -10, 0)), MISS)
        self.assertEqual(self.space.sweep_intersect(ball, V(0, 10, 0), V(0, -10, 0)), [self.box])
        self.assertEqual(self.space.sweep_intersect(ball, V(5, 10, 0), V(5, -10, 0)), [])
        ball.position = V(5, 0, 0)
        self.assertIsNone(self.space.static_test(ball))
        ball.position = V(1.2, 0, 0)
        self.assertEqual(self.space.static_test(ball), [self.box])

    def test_argument_messages(self):
        ball = collision.col_object(collision.SPHERE, V(0.5, 0, 0))
        cases = [(self.space.sweep_test, (ball, V(0, 1, 0)), 'Check sweep_test input parameters, please!'),
                 (self.space.sweep_test, (1, V(0, 1, 0), V(0, 0, 0)), 'Check sweep_test input parameters, please!'),
                 (self.space.sweep_test, (ball, V(0, 1, 0), (0, 0, 0)), 'Check sweep_test input parameters, please!'),
                 (self.space.sweep_intersect, (ball, 1, V(0, 0, 0)),
                  'Check sweep_intersect input parameters, please!'),
                 (self.space.hit_by_ray, (V(0, 1, 0),), 'Check hit_by_ray input parameters, please!'),
                 (self.space.hit_by_ray, (V(0, 1, 0), None), 'Check hit_by_ray input parameters, please!'),
                 (self.space.static_test, (V(0, 0, 0),), 'Type of first parameter must be collision.col_object'),
                 (self.space.add_object, (V(0, 0, 0),), 'Check add_object input parameters, please!'),
                 (self.space.remove_object, (None,), 'Check remove_object input parameters, please!'),
                 (self.space.add_character, (ball,), 'Check add_character input parameters, please!'),
                 (self.space.remove_character, (ball,), 'Check remove_character input parameters, please!'),
                 (self.space.apply_impulse, (V(0, 0, 0), V(1, 1, 1), 3), 'Invalid parameter!'),
                 (self.space.explode, (1, 2.0, 3.0), 'Invalid parameter!'),
                 (self.space.add_interest_id, ('a',), 'Invalid parameter!'),
                 (self.space.del_interest_id, (), 'Invalid parameter!'),
                 (self.space.get_interest_contacts, (None,), 'Invalid parameter!'),
                 (self.space.get_interest_contactinfos, (1.5,), 'Invalid parameter!'),
                 (self.space.get_interest_obj, ('x',), 'Invalid parameter!')]
        for method, arguments, text in cases:
            self.assertEqual(raised(TypeError, method, *arguments), text, (method.__name__, arguments))
        self.assertEqual(raised(TypeError, assign, self.space, 'gravity', 1), 'scene_col.gravity is a math3d.vector!')
        self.assertEqual(raised(TypeError, assign, self.space, 'drawing', 1), 'a bool is required!')
        self.assertEqual(raised(TypeError, assign, self.space, 'drawing_center', 1), 'math3d.vector required!')

    def test_objects_in_and_out(self):
        self.assertIs(self.space.add_object(self.box), False)
        self.assertEqual(self.space.get_rigid_body_count(), 1)
        self.assertIs(self.space.remove_object(self.box), True)
        self.assertIs(self.space.remove_object(self.box), False)
        self.assertEqual(self.space.get_rigid_body_count(), 0)
        self.assertIs(self.space.update(), True)
        self.assertRaises(TypeError, self.space.update, 1)

    def test_commands_interest_and_deprecated_calls(self):
        self.assertIsNone(self.space.apply_impulse(V(0, 0, 0), V(1, 1, 1), V(0, 1, 0)))
        self.assertIsNone(self.space.explode(V(0, 0, 0), 3.0, 2.0))
        self.assertIsNone(self.space.apply_force(1, 2))
        self.assertEqual(probe.logged('scene_col.apply_force() is deprecated'), 1)
        self.assertIsNone(self.space.apply_spheric_force())
        self.assertEqual(probe.logged('scene_col.apply_spheric_force() is deprecated'), 1)
        self.assertIsNone(self.space.add_interest_id(self.box.cid))
        self.assertIsNone(self.space.get_interest_contacts(self.box.cid))
        self.assertIsNone(self.space.get_interest_contactinfos(self.box.cid))
        self.assertIsNone(self.space.get_interest_obj(65535))
        self.assertIsNone(self.space.del_interest_id(self.box.cid))

    def test_gravity_and_drawing(self):
        self.space.gravity = V(0, -4, 2)
        self.assertEqual((self.space.gravity.x, self.space.gravity.y, self.space.gravity.z), (0, -4, 2))
        self.assertIs(self.space.drawing, False)
        self.space.drawing = True
        self.assertIs(self.space.drawing, True)
        self.assertEqual(self.space.drawing_radius, 200.0)
        self.space.drawing_center = V(1, 2, 3)
        self.space.drawing_radius = 50
        centre = self.space.drawing_center
        self.assertEqual((centre.x, centre.y, centre.z, self.space.drawing_radius), (1, 2, 3, 50.0))
        self.space.drawing = False
        self.assertIs(self.space.drawing, False)

    def test_a_subclass_and_its_world(self):
        class Arena(collision.scene_col):
            pass

        arena = Arena()
        before = probe.scene_count()
        self.assertTrue(arena.add_object(collision.col_object(collision.BOX, V(1, 1, 1))))
        self.assertEqual(repr(arena), 'scene_col')
        del arena
        gc.collect()
        self.assertEqual(probe.scene_count(), before - 1)

    def test_a_destroyed_world_raises(self):
        scene = world.scene()
        space = scene.scene_col
        scene.destroy()
        for call in (space.update, lambda: space.gravity, lambda: space.drawing,
                     lambda: space.hit_by_ray(V(0, 1, 0), V(0, 0, 0))):
            self.assertEqual(raised(RuntimeError, call), DESTROYED)


if __name__ == '__main__':
    unittest.main()
