# terrain.land over a recording terrain: every method's arguments and result shape, the messages of wrong
# arguments, the refused construction, the write-only view_point and a land whose terrain has gone.
import gc
import unittest

import math3d
import terrain
import _terrain_test as probe

V = math3d.vector
DESTROYED = 'Invalid terrain.land object whose terrain has been destroyed!'


class LandTest(unittest.TestCase):
    def setUp(self):
        self.land = probe.land()
        probe.calls()

    def tearDown(self):
        del self.land
        gc.collect()

    def test_scripts_cannot_make_one(self):
        with self.assertRaises(TypeError) as caught:
            terrain.land()
        self.assertEqual(str(caught.exception), 'get terrain from scene please!')

    def test_get_height_with_and_without_water_and_ground(self):
        height, normal, attribute, water = self.land.get_height(V(10, 0, 20))
        self.assertEqual(height, 2.0)
        self.assertEqual((normal.x, normal.y, normal.z), (0.0, 1.0, 0.0))
        self.assertIsInstance(attribute, long)
        self.assertEqual(attribute, 0xFFFFFFFE)
        self.assertEqual(water, 1.0)
        self.assertEqual(probe.calls(), ['GetHeight 10 20', 'GetWaterHeight 10 20'])
        self.assertIsNone(self.land.get_height(V(60, 0, 0))[3])
        self.assertEqual(self.land.get_height(V(200, 0, 0)), (None, None, None, None))

    def test_rays(self):
        hit = self.land.hit_by_ray(V(1, 5, 2), V(0, -20, 0))
        self.assertEqual(hit[0], 1)
        self.assertIs(type(hit[0]), int)
        self.assertEqual((hit[1].x, hit[1].y, hit[1].z), (1.0, -5.0, 2.0))
        self.assertEqual(self.land.hit_by_ray(V(1, 5, 2), V(0, -9, 0)), (None, None))
        self.assertEqual(self.land.hit_water_by_ray(V(0, 4, 0), V(0, -2, 0))[1].y, 3.0)
        self.assertEqual(self.land.hit_water_by_ray(V(0, 4, 0), V(0, 2, 0)), (None, None))
        self.assertEqual(self.land.pick_texture(V(0, 4, 0), V(0, -2, 0)), 'grass.dds')
        self.assertIsNone(self.land.pick_texture(V(0, 4, 0), V(0, 2, 0)))

    def test_ranges_and_units(self):
        self.assertEqual(self.land.get_range(), (-1, 1, -2, 2))
        self.assertEqual(self.land.get_view_range(), (0, 0, 0, 0))
        self.assertEqual(self.land.get_unit_info(), (20.0, 32))
        empty = probe.land(1)
        self.assertEqual(empty.get_range(), ())
        self.assertIsNone(empty.get_view_range())

    def test_chunks_and_textures(self):
        self.assertEqual(self.land.in_which_chunk(V(700, 0, 1300)), (1, 2))
        self.assertTrue(self.land.is_chunk_loaded(V(10, 0, 10)))
        self.assertFalse(self.land.is_chunk_loaded(V(700, 0, 10)))
        self.assertEqual(self.land.get_texture(V(1, 0, 1)), 'rock.dds')
        self.assertIsNone(self.land.get_texture(V(20, 0, 1)))
        probe.calls()
        self.assertIsNone(self.land.set_texture(2, 'sand.dds'))
        self.assertEqual(probe.calls(), ['SetGlobalTexture sand.dds 2 0'])
        with self.assertRaises(TypeError):
            self.land.set_texture('x')

    def test_wrong_arguments(self):
        cases = [
            ('get_height', (1,), 'a math3d.vector is required!'),
            ('get_texture', ('v',), 'a math3d.vector is required!'),
            ('hit_by_ray', (V(0, 0, 0), 1), 'two math3d.vector is required!'),
            ('hit_water_by_ray', (1, V(0, 0, 0)), 'two math3d.vector is required!'),
            ('pick_texture', (None, None), 'two math3d.vector is required!'),
            ('in_which_chunk', (3,), 'terrain.in_which_chunk: invalid paramter, math3d.vector is required!'),
            ('is_chunk_loaded', (3,), 'terrain.in_which_chunk: invalid paramter, math3d.vector is required!'),
        ]
        for name, args, message in cases:
            with self.assertRaises(TypeError) as caught:
                getattr(self.land, name)(*args)
            self.assertEqual(str(caught.exception), message, name)
        with self.assertRaises(TypeError):
            self.land.get_height()
        with self.assertRaises(TypeError):
            self.land.get_range(1)

    def test_occlusion_mesh_exports_raise_errors_of_their_own(self):
        for name in ('save_occlusion_mesh', 'save_occlusion_mesh2'):
            with self.assertRaises(NotImplementedError) as caught:
                getattr(self.land, name)(0, 0)
            self.assertIn(name, str(caught.exception))

    def test_view_point_is_write_only(self):
        with self.assertRaises(TypeError) as caught:
            self.land.view_point = V(0, 0, 0)
        self.assertEqual(str(caught.exception), 'use scene.viewer_position instead')
        with self.assertRaises(AttributeError):
            self.land.view_point

    def test_not_subclassable_and_documented(self):
        with self.assertRaises(TypeError):
            type('Mine', (terrain.land,), {})
        for name in ('get_height', 'hit_by_ray', 'get_range', 'save_occlusion_mesh'):
            self.assertIn(name, getattr(terrain.land, name).__doc__)

    def test_the_last_reference_releases_the_terrain(self):
        released = probe.released()
        land = probe.land()
        del land
        gc.collect()
        self.assertEqual(probe.released(), released + 1)

    def test_a_land_whose_terrain_went_raises(self):
        lands = [probe.land()]
        probe.destroy_terrain()
        released = probe.released()
        calls = [('get_height', (V(0, 0, 0),)), ('get_range', ()), ('get_unit_info', ()),
                 ('save_occlusion_mesh', (0, 0))]
        for name, args in calls:
            with self.assertRaises(RuntimeError) as caught:
                getattr(lands[0], name)(*args)
            self.assertEqual(str(caught.exception), DESTROYED)
        del lands
        gc.collect()
        self.assertEqual(probe.released(), released)


if __name__ == '__main__':
    unittest.main()
