# -*- coding: utf-8 -*-
# The script module mapview: its constants, the coordinate arithmetic, the callbacks and the delivery of
# results, the inert searches, the help texts, and the mapview type over views of the loopback test map
# (skipped without a display). The key is the host plug-in's, kept from test to test.
import sys
import unittest

import _mapview_test as test
import dyntex
import mapview

KEY = '0123456789abcdefABCDEF0123456789'


class Heard(object):
    def __init__(self, fails=False):
        self.calls = []
        self.fails = fails

    def __call__(self, *args):
        self.calls.append(args)
        if self.fails:
            raise ValueError('the callback fails')


class Module(unittest.TestCase):
    def test_constants(self):
        self.assertEqual((mapview.COORD_UNKNOWN, mapview.COORD_WGS84, mapview.COORD_GCJ02, mapview.COORD_BD09LL),
                         (0, 1, 2, 3))
        self.assertEqual((mapview.LABEL_FEATURE, mapview.SHOW_BUILDING_FEATURE, mapview.ENABLE_SCROLL_FEATURE,
                          mapview.ENABLE_ZOOM_FEATURE), (0, 1, 2, 3))
        self.assertIs(mapview.mapview, type(mapview.mapview.__new__(mapview.mapview)))

    def test_coordinates(self):
        self.assertEqual(mapview.convert_coord(39.9, 116.4, mapview.COORD_WGS84, mapview.COORD_WGS84), (39.9, 116.4))
        self.assertIsNone(mapview.convert_coord(39.9, 116.4, mapview.COORD_UNKNOWN, mapview.COORD_WGS84))
        self.assertEqual(mapview.convert_coord(1.0, 2.0, 0, 0), (1.0, 2.0))
        lat, lng = mapview.convert_coord(39.9, 116.4, mapview.COORD_WGS84, mapview.COORD_GCJ02)
        self.assertAlmostEqual(lat, 39.901404, 6)
        self.assertAlmostEqual(lng, 116.406243, 6)
        self.assertIs(mapview.is_out_of_china(48.85, 2.35), True)
        self.assertIs(mapview.is_out_of_china(39.9, 116.4), False)
        self.assertEqual(mapview.distance(0, 0, 0, 180), 20037508.342789244)
        self.assertRaises(TypeError, mapview.convert_coord, 'a', 1, 1, 1)
        self.assertRaises(TypeError, mapview.distance, 1, 2, 3)

    def test_key_and_the_inert_requests(self):
        mapview.set_key(KEY)
        self.assertEqual(mapview.get_key(), KEY)
        self.assertRaises(TypeError, mapview.set_key, None)
        for call in (lambda: mapview.request_geo_code('x'), lambda: mapview.request_regeo_code(1.0, 2.0),
                     lambda: mapview.request_poi_around('x', 1.0, 2.0), lambda: mapview.request_district('x'),
                     lambda: mapview.request_weather('101010100')):
            self.assertEqual(call(), 0)
        self.assertIsNone(mapview.set_internal_scale(2.0))
        self.assertIsNone(mapview.set_map_res_scale(0.5))

    def test_help_texts(self):
        self.assertEqual(mapview.__doc__, 'zubo media module')
        self.assertEqual(mapview.mapview.__doc__, u'mapview.mapview 地图的mapview\n\n__init__()\n'.encode('gbk'))
        self.assertEqual(mapview.distance.__doc__,
                         u'两个坐标点间的距离(米为单位)\ndistance(lat1, lng1, lat2, lng2) \n'.encode('gbk'))
        self.assertEqual(mapview.mapview.enable_feature.__doc__, u'功能开关\n'.encode('gbk') + ' ' * 14)
        self.assertEqual(mapview.mapview.zoom.__doc__, u'地图的缩放级别\n'.encode('gbk'))


class Results(unittest.TestCase):
    def tearDown(self):
        mapview.set_request_coord_callback(None)

    def test_position_callback(self):
        self.assertIsNone(mapview.get_request_coord_callback())
        heard = Heard()
        mapview.set_request_coord_callback(heard)
        self.assertIs(mapview.get_request_coord_callback(), heard)
        self.assertRaises(TypeError, mapview.set_request_coord_callback, 5)
        self.assertIs(mapview.get_request_coord_callback(), heard, 'a refused callback keeps the old one')
        before = test.count('Process MapView Event 0')
        test.post(True, 23.5, 113.25, 3)
        test.post(False, 0.0, 0.0, 0)
        test.deliver()
        self.assertEqual(heard.calls, [(True, 23.5, 113.25, 3), (False, 0.0, 0.0, 0)])
        self.assertEqual(test.count('Process MapView Event 0'), before + 2)
        mapview.set_request_coord_callback(None)
        self.assertIsNone(mapview.get_request_coord_callback())
        test.post(True, 1.0, 2.0, 3)
        test.deliver()
        self.assertEqual(len(heard.calls), 2, 'no callback: the event is dropped')
        test.deliver()

    def test_a_raising_callback_does_not_stop_the_next(self):
        failing = Heard(fails=True)
        mapview.set_request_coord_callback(failing)
        test.post(True, 1.0, 2.0, 3)
        test.post(True, 3.0, 4.0, 3)
        test.deliver()
        self.assertEqual(failing.calls, [(True, 1.0, 2.0, 3), (True, 3.0, 4.0, 3)])

    def test_search_callback(self):
        self.assertRaises(TypeError, mapview.set_request_geo_search_callback, None)
        heard = Heard()
        mapview.set_request_geo_search_callback(heard)
        self.assertRaises(TypeError, mapview.set_request_geo_search_callback, 'x')
        test.post_search(True, 7, '{"a": 1}')
        test.post_search(False, 8, None)
        test.deliver()
        self.assertEqual(heard.calls, [(True, 7, '{"a": 1}'), (False, 8, '')])
        self.assertEqual(test.count('Process MapView Event 2'), 2)


class View(unittest.TestCase):
    def setUp(self):
        if not test.has_display():
            self.skipTest('no display')
        mapview.set_key(KEY)

    def test_a_view_without_a_key_is_refused(self):
        mapview.set_key('')
        with self.assertRaises(RuntimeError) as raised:
            mapview.mapview()
        self.assertEqual(str(raised.exception), 'mapview.mapview.init failed')
        self.assertEqual(test.count('Key of mapview is empty!'), 1)
        bare = mapview.mapview.__new__(mapview.mapview)
        self.assertIsNone(bare.location)
        self.assertIsNone(bare.zoom)
        self.assertIsNone(bare.fetch_data_provider())
        self.assertIsNone(bare.to_parent_pixel(1, 2))
        bare.zoom = 3
        bare.location = (1.0, 2.0)

    def test_properties_and_methods(self):
        view = mapview.mapview('ignored', 1)
        self.assertEqual(repr(view), 'mapview.mapview')
        self.assertEqual(str(view), 'mapview.mapview')
        self.assertTrue(test.wait_for_map(view))
        self.assertEqual(view.location, (23.132282, 113.379792))
        self.assertEqual(view.zoom, 15.0)
        self.assertEqual(view.coord_type, mapview.COORD_BD09LL)
        with self.assertRaises((AttributeError, TypeError)):
            view.coord_type = 1
        view.max_zoom = 18
        self.assertEqual(view.max_zoom, 19.0, 'the page keeps its map type')
        self.assertEqual(view.min_zoom, 3.0)
        view.zoom = 12
        self.assertEqual(view.zoom, 12.0)
        self.assertRaises(TypeError, setattr, view, 'zoom', 'x')
        self.assertEqual(view.zoom, 12.0)
        view.location = (30.5, 120.25)
        self.assertEqual(view.location, (30.5, 120.25))
        for name, value, text in (('location', [30.0, 120.0], 'Type of mapview.location must be (lat, lng)'),
                                  ('location', (30.0,), 'Type of mapview.location must be (lat, lng)'),
                                  ('size', 512, 'Type of mapview.size must be (width, height)'),
                                  ('size', ('a', 2), 'Type of mapview.size must be (width, height)'),
                                  ('offset_to_parent', [1, 2], 'Type of mapview.offset_to_parent must be (x, y)')):
            with self.assertRaises(TypeError) as raised:
                setattr(view, name, value)
            self.assertEqual(str(raised.exception), text)
        self.assertEqual(view.location, (30.5, 120.25))
        (north, east), (south, west) = view.location_bounds
        self.assertTrue(south < 30.5 < north and west < 120.25 < east)
        view.offset_to_parent = (100, 50)
        self.assertEqual(view.offset_to_parent, (100.0, 50.0))
        self.assertEqual(view.from_parent_pixel(130, 70), (30.0, 20.0))
        self.assertEqual(view.to_parent_pixel(30, 20), (130.0, 70.0))
        x, y = view.location_to_pixel(30.5, 120.25)
        self.assertAlmostEqual(x, 256.0, 3)
        self.assertAlmostEqual(y, 256.0, 3)
        lat, lng = view.pixel_to_location(256, 256)
        self.assertAlmostEqual(lat, 30.5, 6)
        self.assertEqual(view.get_view_matrix(), '')
        self.assertEqual(view.get_opengl_pos(1, 2), '')
        self.assertIsNone(view.enable_feature(mapview.LABEL_FEATURE, True))
        self.assertIsNone(view.set_map_style("it's"))
        self.assertIsNone(view.set_style('a', 'b', 'c'))
        self.assertIsNone(view.set_polylines('x'))
        self.assertIsNone(view.set_building_info('a', 'b', 1, 2))
        self.assertIsNone(view.set_skip_frame(2))
        self.assertIsNone(view.set_render_enable(True))

    def test_the_data_provider(self):
        view = mapview.mapview()
        self.assertEqual(view.size, (512, 512))
        self.assertIsNone(view.fetch_data_provider(), 'no pixels before the idle pass')
        test.idle()
        provider = view.fetch_data_provider()
        self.assertIsInstance(provider, dyntex.data_provider)
        self.assertIs(view.fetch_data_provider(), provider)
        self.assertEqual(provider.size, (512, 512))
        view.size = (256, 128)
        self.assertEqual(view.size, (256, 128))


if __name__ == '__main__':
    unittest.main()
