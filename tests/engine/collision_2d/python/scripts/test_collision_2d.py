# The script module collision_2d as the plug-in entry of "collision_2d.dll" makes it: its
# constants, the type collision_map with its argument formats, defaults and messages, and the map's
# behaviour as scripts see it.
import math
import unittest
import weakref

import _collision_2d_test

RECORD = _collision_2d_test.init_plugin()
import collision_2d  # noqa: E402
from object_census import FlatCensus, raising  # noqa: E402

DESTROYED = 'Invalid collision_map object which has been destroyed!'


class Unmade(collision_2d.collision_map):
    """An instance whose __init__ never reaches the base: it has no map."""

    def __init__(self):
        pass


# Every method with arguments it takes, and arguments its format refuses.
METHODS = [
    ('CreateColObj', (0.0, 0.0, 1.0, 1, 0), (0.0, 0.0, 1.0, 1)),
    ('CreateStaticBlock', (0.0, 0.0, 1.0), ('x', 0.0, 1.0)),
    ('RemoveColObj', (1,), ()),
    ('MoveColObj', (1, 0.0, 0.0), (1, 0.0)),
    ('StaticTest', (1,), ('1',)),
    ('DynamicTest', (0.0, 0.0, 1), (0.0, 0.0)),
    ('GetObjInCircle', (0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 1, 2, 3, 4)),
    ('GetObjInRect', (0.0, 0.0, 1.0, 1.0, 1.0, 0.0), (0.0, 0.0, 1.0, 1.0, 1.0)),
    ('GetObjInSector', (0.0, 0.0, 1.0, 0.0, 1.0, 1.0), (0.0, 0.0, 1.0, 0.0, 1.0, None)),
    ('GetObjInShape', (1, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0), (1.5, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0)),
    ('GetNearestObjInShape', (1, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0), (1, 0.0, 0.0, 1.0, 0.0, 1.0)),
    ('SetUseColThd', (1.0,), ('1',)),
    ('ChangeColStatus', (1, 0), (1,)),
    ('ChangeColFilter', (1, 0), (1, 0.5)),
    ('ChangeColGroup', (1, 0), (1, 'a')),
]


class ModuleTest(unittest.TestCase):
    def test_constants(self):
        expected = {'INCLUDE_FILTER': 1, 'EXCLUDE_FILTER': 2, 'INEQUAL_FILTER': 4, 'EQUAL_FILTER': 3,
                    'CIRCLE': 1, 'RECTANGLE': 2, 'SECTOR': 3}
        for name, value in expected.items():
            self.assertEqual(getattr(collision_2d, name), value, name)
        self.assertEqual(collision_2d.__doc__, '2D collision')

    def test_a_second_entry_call_keeps_the_type_and_its_instances(self):
        first = collision_2d.collision_map
        held = first(0, 0)
        held.CreateColObj(1.0, 2.0, 1.0, 1, 0)
        self.assertEqual(_collision_2d_test.init_plugin(), RECORD)
        self.assertIs(collision_2d.collision_map, first)
        self.assertEqual(held.GetObjInCircle(1.0, 2.0, 0.5, 1), [1])


class TypeTest(unittest.TestCase):
    def test_name_repr_str_subclasses_and_weak_references(self):
        cls = collision_2d.collision_map
        self.assertEqual(cls.__module__, 'collision_2d')
        self.assertEqual(cls.__name__, 'collision_map')
        instance = cls(1.0, 2)
        self.assertEqual(repr(instance), 'collision_map')
        self.assertEqual(str(instance), 'collision_map')

        class Derived(cls):
            pass
        derived = Derived(0, 0)
        self.assertEqual(derived.CreateColObj(0.0, 0.0, 1.0, 1, 0), 1)
        gone = weakref.ref(derived)
        del derived
        self.assertIsNone(gone())

    def test_creation_takes_two_numbers(self):
        for args in [(), (1.0,), ('a', 1.0), (1.0, 2.0, 3.0), (None, None)]:
            with self.assertRaises(TypeError) as raised:
                collision_2d.collision_map(*args)
            self.assertEqual(str(raised.exception), 'wrong arguements when creating collision_map object!')

    def test_an_instance_without_a_map_raises_before_its_arguments_are_read(self):
        unmade = Unmade()
        for name, good, bad in METHODS:
            for args in (good, bad):
                with self.assertRaises(RuntimeError) as raised:
                    getattr(unmade, name)(*args)
                self.assertEqual(str(raised.exception), DESTROYED, name)

    def test_arguments_the_formats_refuse(self):
        instance = collision_2d.collision_map(0, 0)
        for name, good, bad in METHODS:
            getattr(instance, name)(*good)
            with self.assertRaises(RuntimeError) as raised:
                getattr(instance, name)(*bad)
            self.assertEqual(str(raised.exception), 'Wrong argument for ' + name, name)

    def test_unknown_shapes(self):
        instance = collision_2d.collision_map(0, 0)
        for name in ('GetObjInShape', 'GetNearestObjInShape'):
            for shape in (0, 4, -1):
                with self.assertRaises(RuntimeError) as raised:
                    getattr(instance, name)(shape, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0)
                self.assertEqual(str(raised.exception), 'Unknown Shape for ' + name)


class MapTest(unittest.TestCase):
    def setUp(self):
        self.map = collision_2d.collision_map(0, 0)

    def test_results_and_their_types(self):
        m = self.map
        a = m.CreateColObj(0.0, 0.0, 1.0, 1, 0)
        b = m.CreateColObj(2.0, 0.0, 1.0, 1, 0)
        self.assertEqual((a, b), (1, 2))
        self.assertIs(m.RemoveColObj(99), False)
        self.assertIsNone(m.MoveColObj(99, 1.0, 1.0))
        self.assertEqual(m.StaticTest(a, 1), [b])
        self.assertEqual(m.StaticTest(99, 1), [])
        self.assertIsNone(m.SetUseColThd(0.5))
        self.assertIsNone(m.ChangeColStatus(a, 0))
        self.assertIsNone(m.ChangeColFilter(a, 1))
        self.assertIsNone(m.ChangeColGroup(a, 1))
        self.assertEqual(m.GetNearestObjInShape(collision_2d.CIRCLE, 0.0, 0.0, 0.0, 0.0, 5.0, 0.0, 1), b)
        self.assertIs(type(m.GetObjInCircle(0.0, 0.0, 5.0, 1)[0]), int)
        self.assertIs(m.RemoveColObj(a), True)

    def test_defaults_group_zero_sees_only_blocks_and_active_is_true(self):
        m = self.map
        a = m.CreateColObj(0.0, 0.0, 1.0, 1, 0)
        m.CreateColObj(1.0, 0.0, 1.0, 1, 0)
        block = m.CreateStaticBlock(-1.0, 0.0, 1.0)
        self.assertEqual(m.StaticTest(a), [block])
        self.assertEqual(m.GetObjInCircle(0.0, 0.0, 3.0), [])
        self.assertEqual(m.GetObjInCircle(0.0, 0.0, 3.0, 1), [1, 2])
        m.ChangeColStatus(2, 0)
        self.assertEqual(m.GetObjInShape(collision_2d.CIRCLE, 0.0, 0.0, 0.0, 0.0, 3.0, 0.0, 1), [1])
        self.assertEqual(m.GetObjInShape(collision_2d.CIRCLE, 0.0, 0.0, 0.0, 0.0, 3.0, 0.0, 1, 0, 0, False), [2])

    def test_the_edge_cases(self):
        m = self.map
        ids = [m.CreateColObj(float(i), 0.0, 0.1, 1, 0) for i in range(512)]
        self.assertEqual(ids, list(range(1, 513)))
        self.assertEqual(m.CreateColObj(0.0, 0.0, 1.0, 1, 0), -1)
        m.ChangeColStatus(5, 0)
        self.assertEqual(m.CreateColObj(0.0, 5.0, 1.0, 1, 0), 513)
        m.RemoveColObj(5)
        self.assertEqual(m.GetObjInShape(collision_2d.CIRCLE, 4.0, 0.0, 0.0, 0.0, 0.5, 0.0, 1, 0, 0, False), [])
        for i in range(1, 514):
            m.RemoveColObj(i)
        self.assertEqual(m.CreateColObj(10.0, 10.0, 1.0, 1, 0), 514)
        one = m.CreateColObj(12.0, 10.0, 1.0, 1, 0)
        self.assertEqual(m.StaticTest(514, 1), [one])
        m.MoveColObj(one, 1.0, 1.1)
        self.assertEqual(m.GetObjInSector(0.0, 0.0, 1.0, 0.0, math.pi / 2, 2.0, 1), [])
        m.MoveColObj(one, 1.0, 0.9)
        self.assertEqual(m.GetObjInSector(0.0, 0.0, 1.0, 0.0, math.pi / 2, 2.0, 1), [one])
        far = m.CreateColObj(300.0, 300.0, 1.0, 2, 0)
        self.assertEqual(m.GetNearestObjInShape(collision_2d.CIRCLE, 0.0, 0.0, 0.0, 0.0, 1000.0, 0.0, 2), 0)
        self.assertEqual(m.GetObjInShape(collision_2d.CIRCLE, 0.0, 0.0, 0.0, 0.0, 1000.0, 0.0, 2), [far])

    def test_rectangles_and_sectors_through_get_obj_in_shape(self):
        m = self.map
        inside = m.CreateColObj(1.0, 0.4, 0.1, 1, 0)
        m.CreateColObj(1.0, 0.55, 0.1, 1, 0)
        self.assertEqual(m.GetObjInRect(0.0, 0.0, 1.0, 3.0, 1.0, 0.0, 1), [inside])
        self.assertEqual(m.GetObjInShape(collision_2d.RECTANGLE, 0.0, 0.0, 1.0, 0.0, 1.0, 3.0, 1), [inside])
        self.assertEqual(m.GetObjInShape(collision_2d.SECTOR, 0.0, 0.0, 1.0, 0.0, 0.8, 2.0, 1), [inside])
        self.assertEqual(m.DynamicTest(-5.0, 0.4, inside, 1), [2])


class ObjectCensus(FlatCensus, unittest.TestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        m = collision_2d.collision_map(0, 0)
        for i in range(20):
            m.CreateColObj(float(i), 0.0, 1.0, 1, 0)

        def made():
            other = collision_2d.collision_map(0, 0)
            other.CreateColObj(0.0, 0.0, 1.0, 1, 0)
            other.CreateStaticBlock(1.0, 0.0, 1.0)

        self.assertCallsLeaveNothing([
            ('queries', lambda: (m.StaticTest(1, 1), m.DynamicTest(0.0, 0.0, 3, 1), m.GetObjInCircle(0.0, 0.0, 5.0, 1),
                                 m.GetObjInShape(3, 0.0, 0.0, 1.0, 0.0, 1.0, 5.0, 1))),
            ('a map', made),
            ('refused arguments', raising(lambda: m.StaticTest('x'), RuntimeError)),
            ('an unknown shape', raising(lambda: m.GetObjInShape(9, 0.0, 0.0, 1.0, 0.0, 1.0, 5.0), RuntimeError)),
        ])


if __name__ == '__main__':
    unittest.main()
