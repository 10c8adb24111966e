# The type mapper_object: its three constructor forms and their messages, instances that share a
# map and keep their peer alive, subtypes (also one whose __init__ never reaches the type's), the
# methods with their own messages, and region data saved into a map file and read back.
import gc
import os
import shutil
import sys
import tempfile
import unittest

import _mapper_test as support
import mapper
from movement_steps import records_per_step
from object_census import FlatCensus

BARE = 'error return without exception set'
INVALID = 'Invalid mapper object which has been destroyed!'
WRONG = 'wrong arguements when creating mapper object!'
WRONG_SHARE = 'wrong arguements when creating share mapper object!'

# Every method with arguments its format accepts.
METHODS = [
    ('AddUnit', ({},)), ('GetPredPos', (1,)), ('GetNextPos', (1,)), ('SetSpeed', (1, 2)),
    ('SetTranslateSpeed', (1, 2)), ('ShoveOut', (1,)), ('Update', (33.0,)), ('GetAllMovementInfo', (1, True)),
    ('CleanupMovementInfoPool', ()), ('MockSetOrientation', (1, 0.5)), ('SetDynamicObstacleGroup', (1, 2)),
    ('GetDynamicObstacleGroup', (1,)), ('SetFlying', (1, False)), ('GetHeight', (0.0, 0.0)),
    ('SetHeight', (1, 2.0)), ('IsObstacle', (0.0, 0.0)), ('IsNotReachable', (0.0, 0.0, 1.0, 1.0)), ('IsNotWalkable', (0.0, 0.0, 1.0, 1.0)),
    ('GetUnitPos', (1,)), ('AddGadgets', ({},)), ('RemoveGadgets', (1,)), ('EnableGadgets', (1, True)),
    ('GetUnitInGadget', (1,)),
    ('AddRegion', ({},)), ('RemoveRegion', (1,)), ('SetNoObstacle', (1, True)), ('GetMemoryUsed', ()),
    ('SaveRegion', ('/nonexistent/map',)), ('GetMapSize', ()), ('GetAllUnitsID', ()), ('SetSteeringSpeed', (1, 2.0)),
    ('SetFrameRate', (30,)), ('GetWayPoints', (1,)), ('GetAllRoadInfos', ()), ('GetPath', (1, 0.0, 0.0, 64.0, 64.0)),
    ('GetRandomPoint', (0.0, 0.0, 50.0)), ('GetNextPoint', (0.0, 0.0, 50.0)), ('MoveTo', (1, 10.0, 10.0)),
    ('MainRoadTo', (1, 10.0, 10.0)), ('PathFollowing', (1, 2, 10.0)), ('StopMove', (1,)),
    ('MoveOneStep', (1, 0.5, 33)), ('MoveStraight', (1, 0.5, 33, True)),
    ('CastMove', (1, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 100.0, False)), ('IsTargetInAttackArc', (1, 2, 1.0)),
    ('IsUnitInDistance', (1, 2, 10.0)), ('RayCast', (0.0, 0.0, 0.5)), ('RayCastPoint', (0.0, 0.0, 0.5)),
    ('UnitRayCastPoint', (1, 0.0, 0.0, 0.5, 100.0)), ('Transport', (1, 10.0, 10.0, 0.5, 12)),
    ('SetTarget', (1, 2, 10.0)), ('StopMoveReOrientate', (1, 2)), ('StopMoveReOrientate2', (1, 5.0, 5.0)),
    ('IsTurning', (1,)), ('GetTurningStatus', (1,)), ('GetCurrentUnitCommand', (1,)),
    ('Aggregate', (0.0, 0.0, 100.0, 0.0, 0.0, 1, 0)), ('Translate', (1, 10.0, 10.0, 0)), ('GetRegionID', (0.0, 0.0)),
    ('UpdateTrigger', ()),
    ('RemoveUnit', (1,)),
]


def map_bytes(name):
    with open(os.path.join(support.res_root, 'data', 'maps', name), 'rb') as source:
        return bytearray(source.read())


class Sub(mapper.mapper_object):
    pass


class Lazy(mapper.mapper_object):
    def __init__(self):
        pass


class Recorded(mapper.mapper_object):
    def __init__(self, gone, *args):
        mapper.mapper_object.__init__(self, *args)
        self.gone = gone

    def __del__(self):
        self.gone.append('peer')


class ConstructorTest(unittest.TestCase):
    def assertRaisesText(self, error, text, *args):
        with self.assertRaises(error) as raised:
            mapper.mapper_object(*args)
        self.assertEqual(str(raised.exception), text, args)

    def test_the_type(self):
        field = mapper.mapper_object('data/', 'open', 0)
        self.assertEqual((repr(field), str(field)), ('mapper_object', 'mapper_object'))
        self.assertEqual((mapper.mapper_object.__name__, mapper.mapper_object.__module__), ('mapper_obj', 'mapper'))
        with self.assertRaises(TypeError):
            __import__('weakref').ref(field)
        with self.assertRaises(AttributeError):
            field.anything = 1

    def test_load_form(self):
        field = mapper.mapper_object('data/', 'open', 0)
        self.assertEqual(field.GetMapSize(), [-1024, 1024, -1024, 1024])
        self.assertIsInstance(mapper.mapper_object('data/', 'open', 0, False), mapper.mapper_object)
        self.assertIsInstance(mapper.mapper_object('data/', 'hills', 1, True), mapper.mapper_object)
        self.assertRaisesText(TypeError, 'cannot open file!data/maps\\missing.map', 'data/', 'missing', 0)
        self.assertRaisesText(RuntimeError, 'Unable to create mapper object on server!', 'data/', 'broken', 0)
        for args in [(), ('data/', 'open'), ('data/', 'open', 'zero'), ('data/', 'open', 0, True, None, None, 7),
                     ('data/', 'open', 0, True, 'not a bytearray')]:
            self.assertRaisesText(TypeError, WRONG, *args)

    def test_map_bytes_open_no_file(self):
        support.clear()
        field = mapper.mapper_object('nowhere/', 'missing', 0, True, map_bytes('hills.map'))
        self.assertEqual(support.count('Loaded!'), 0)
        self.assertEqual(field.GetMapSize(), [-600, 600, -500, 500])
        self.assertRaisesText(RuntimeError, 'Unable to create mapper object by map file data!', 'data/', 'open', 0,
                              True, map_bytes('broken.map'))
        self.assertRaisesText(RuntimeError, 'Unable to create mapper object by map file data!', 'data/', 'open', 0,
                              True, bytearray())

    def test_share_form(self):
        peer = Sub('data/', 'hills', 0)
        for shared in [mapper.mapper_object(peer), mapper.mapper_object('nowhere/', 'missing', 0, True, None, peer)]:
            self.assertEqual(shared.GetMapSize(), [-600, 600, -500, 500])
            self.assertEqual(shared.GetAllUnitsID(), [])
        self.assertRaisesText(TypeError, WRONG_SHARE, 5)
        self.assertRaisesText(TypeError, WRONG_SHARE, 'data/', 'open', 0, True, None, 'peer')
        self.assertRaisesText(TypeError, WRONG, peer, peer)
        self.assertRaisesText(RuntimeError, INVALID, Lazy())

    def test_initialising_again(self):
        field = mapper.mapper_object('data/', 'open', 0)
        field.AddUnit({'id': 1})
        with self.assertRaises(RuntimeError) as raised:
            field.__init__('data/', 'hills', 0)
        self.assertEqual(str(raised.exception), 'mapper object has been created already!')
        self.assertEqual(field.GetAllUnitsID(), [{'id': 1}])
        self.assertEqual(field.GetMapSize(), [-1024, 1024, -1024, 1024])
        lazy = Lazy()
        mapper.mapper_object.__init__(lazy, 'data/', 'hills', 0)
        self.assertEqual(lazy.GetMapSize(), [-600, 600, -500, 500])


class LifetimeTest(unittest.TestCase, FlatCensus):
    def test_a_sharing_instance_keeps_its_peer(self):
        gone = []
        peer = Recorded(gone, 'data/', 'hills', 0)
        held = sys.getrefcount(peer)
        shared = mapper.mapper_object(peer)
        self.assertEqual(sys.getrefcount(peer), held + 1)
        second = Sub(shared)
        del peer
        gc.collect()
        self.assertEqual(gone, [])
        self.assertIs(shared.AddUnit({'id': 3, 'x': 10.0}), True)
        self.assertEqual(shared.GetUnitPos(3), {'x': 10.0, 'z': 0.0})
        del shared
        self.assertEqual(gone, [])
        del second
        gc.collect()
        self.assertEqual(gone, ['peer'])

    def test_construction_and_destruction_leave_nothing(self):
        peer = mapper.mapper_object('data/', 'hills', 0)
        bytes_ = map_bytes('hills.map')
        self.assertCallsLeaveNothing([
            ('load', lambda: mapper.mapper_object('data/', 'hills', 0)),
            ('bytes', lambda: mapper.mapper_object('x/', 'y', 0, True, bytes_)),
            ('share', lambda: mapper.mapper_object(peer)),
            ('missing', lambda: self.assertRaises(TypeError, mapper.mapper_object, 'data/', 'missing', 0)),
            ('invalid peer', lambda: self.assertRaises(RuntimeError, mapper.mapper_object, Lazy())),
        ], held=[peer, bytes_])


class MethodTest(unittest.TestCase):
    def setUp(self):
        self.field = mapper.mapper_object('data/', 'open', 0)

    def test_an_uninitialised_subtype_refuses_every_method(self):
        lazy = Lazy()
        self.assertEqual(repr(lazy), 'mapper_object')
        for name, args in METHODS:
            with self.assertRaises(RuntimeError) as raised:
                getattr(lazy, name)(*args)
            self.assertEqual(str(raised.exception), INVALID, name)
        with self.assertRaises(RuntimeError):
            lazy.SaveRegion(5)

    def test_every_method_answers_on_a_battlefield(self):
        self.field.AddUnit({'id': 1})
        for name, args in METHODS:
            getattr(self.field, name)(*args)

    def test_methods_with_their_own_messages(self):
        cases = [
            ('GetRandomPoint', ('x', 0.0, 1.0), RuntimeError, 'Wrong argument for GetRandomPoint'),
            ('GetNextPoint', (0.0, 1.0), RuntimeError, 'Wrong argument for GetNextPoint'),
            ('GetPredPos', ('one',), RuntimeError, 'Wrong argument for GetPredPos'),
            ('GetNextPos', (), RuntimeError, 'Wrong argument for GetNextPos'),
            ('SaveRegion', (5,), TypeError, 'wrong arguements when save region!'),
            ('AddUnit', (), TypeError, 'Check AddUnit input parameters, please!'),
        ]
        for name, args, error, text in cases:
            with self.assertRaises(error) as raised:
                getattr(self.field, name)(*args)
            self.assertEqual(str(raised.exception), text, name)
        with self.assertRaises(TypeError):
            self.field.SetSpeed(1, 'fast')

    def test_units_and_their_records(self):
        self.assertEqual(self.field.GetAllUnitsID(), [])
        for unit in [5, 1, 3]:
            self.assertIs(self.field.AddUnit({'id': unit, 'x': 16.0 * unit, 'radius': 8}), True)
        self.assertEqual(self.field.GetAllUnitsID(), [{'id': 1}, {'id': 3}, {'id': 5}])
        self.assertEqual(self.field.GetUnitPos(3), {'x': 48.0, 'z': 0.0})
        with self.assertRaises(SystemError) as raised:
            self.field.GetUnitPos(4)
        self.assertEqual(str(raised.exception), BARE)
        self.assertIsNone(self.field.GetPredPos(4))
        self.assertEqual(sorted(self.field.GetNextPos(3)), ['x', 'z'])
        # Each new unit leaves a STOP record.
        records = self.field.GetAllMovementInfo(0xff, False)
        self.assertEqual(sorted((record['id'], record['type'], record['x1']) for record in records),
                         [(1, 2, 16.0), (3, 2, 48.0), (5, 2, 80.0)])
        self.field.CleanupMovementInfoPool()
        self.assertIs(self.field.RemoveUnit(5), True)
        self.assertEqual(self.field.GetDynamicObstacleGroup(1), 0)
        self.assertIs(self.field.SetDynamicObstacleGroup(1, 3), True)
        self.assertEqual(self.field.GetDynamicObstacleGroup(1), 3)

    def records_of(self, script):
        """The movement records of a fresh instance that runs the script, step by step."""
        field = mapper.mapper_object('data/', 'open', 0)
        self.assertIs(mapper.Create('data/', 'hills', 0), True)
        mapper.InitRandomSeed(11)
        field.AddUnit({'id': 1, 'x': -600.0, 'z': -450.0, 'radius': 8, 'speed': 400})
        field.AddUnit({'id': 2, 'x': 300.0, 'z': 200.0, 'radius': 8, 'speed': 200})
        return records_per_step(field, [lambda call=call: call(field) for call in script], 50.0)

    def test_optional_arguments_take_their_defaults(self):
        pairs = [
            (lambda f: f.MainRoadTo(1, 300.0, 200.0), lambda f: f.MainRoadTo(1, 300.0, 200.0, 0, 0, 1)),
            (lambda f: f.SetTarget(1, 2, 40.0), lambda f: f.SetTarget(1, 2, 40.0, 0.0, 0.0, 0.0)),
        ]
        for short, full in pairs:
            shorter = self.records_of([short] * 8)
            self.assertEqual(shorter, self.records_of([full] * 8))
            self.assertTrue(any(shorter))
        for args in [(0.0, 0.0), (0.0, 0.0, 0.5, 1.0)]:
            with self.assertRaises(SystemError):
                self.field.RayCastPoint(*args)
        self.assertEqual(self.field.RayCast(0.0, 0.0, 0.5), self.field.RayCast(0.0, 0.0, 0.5, 0.0, -1.0))

    def test_the_sample_unit_walks_around_the_wall_to_its_goal(self):
        # As samples/script/battle.py does on the same map.
        field = mapper.mapper_object('data/', 'meadow', 0)
        field.AddUnit({'id': 1, 'x': -480.0, 'z': -480.0, 'radius': 12, 'speed': 600})
        field.CleanupMovementInfoPool()
        self.assertIs(field.MoveTo(1, 480.0, 480.0), True)
        walked = []
        for frame in range(600):
            field.Update(1000.0 / 60)
            records = field.GetAllMovementInfo(0xff, False)
            field.CleanupMovementInfoPool()
            walked += [(r['x1'], r['z1']) for r in records if r['type'] == mapper.MOVEMENT_WALK]
            if [r for r in records if r['type'] == mapper.MOVEMENT_STOP]:
                break
        position = field.GetUnitPos(1)
        self.assertLess(abs(position['x'] - 480.0) + abs(position['z'] - 480.0), 24.0, position)
        # The wall stands on row 20 (z from 0 to 32) from x = -512 to 448: the walk crosses it east of that.
        crossing = [x for x, z in walked if 0.0 <= z <= 32.0]
        self.assertTrue(crossing)
        self.assertTrue(all(x > 448.0 for x in crossing), crossing)

    def test_height_masks_and_the_units_inside(self):
        field = mapper.mapper_object('data/', 'hills', 0)
        square = [{'x': -100.0, 'z': -100.0}, {'x': 100.0, 'z': -100.0}, {'x': 100.0, 'z': 100.0},
                  {'x': -100.0, 'z': 100.0}]
        self.assertIs(field.AddGadgets({'id': 50, 'type': 5, 'obs': square}), True)
        for unit, x in [(1, 0.0), (2, 400.0), (3, 50.0)]:
            field.AddUnit({'id': unit, 'x': x, 'radius': 8})
        self.assertEqual(field.GetUnitInGadget(50), [1, 3])
        self.assertEqual(field.GetUnitInGadget(51), [])
        outside = field.GetHeight(400.0, 300.0)
        self.assertIsNone(field.SetHeight(50, 120.0))
        self.assertEqual(field.GetHeight(0.0, 0.0), 120.0)
        self.assertEqual(field.GetHeight(400.0, 300.0), outside)

    def test_moves_of_their_own(self):
        self.field.AddUnit({'id': 1, 'x': 0.0, 'z': 0.0, 'radius': 8, 'speed': 300})
        moved = self.field.MoveOneStep(1, 0.0, 100)
        self.assertEqual(sorted(moved), ['x', 'y', 'z'])
        self.assertIsNone(self.field.MoveOneStep(7, 0.0, 100))
        self.assertEqual(sorted(self.field.MoveStraight(1, 0.0, 100, False)), ['x', 'y', 'z'])
        self.assertIsNone(self.field.CastMove(7, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 100.0, False))
        self.assertEqual(sorted(self.field.UnitRayCastPoint(1, 0.0, 0.0, 0.5, 200.0)), ['x', 'z'])

    def test_unparsed_methods_ignore_their_arguments(self):
        used = self.field.GetMemoryUsed('any', 2)
        self.assertIs(type(used), int)
        self.assertGreater(used, 128 * 128)
        self.field.AddUnit({'id': 1})
        self.assertGreater(self.field.GetMemoryUsed(), used)
        self.assertEqual(self.field.GetMapSize(None), [-1024, 1024, -1024, 1024])

    def test_road_network(self):
        self.assertEqual(self.field.GetAllRoadInfos(), (
            {11: {'x': -400.0, 'z': -400.0}, 12: {'x': 0.0, 'z': 0.0}, 13: {'x': 400.0, 'z': 200.0}},
            {101: {'s': 11, 'e': 12}, 102: {'s': 12, 'e': 13}}))
        self.assertEqual(self.field.GetAllRoadInfos('any'), self.field.GetAllRoadInfos())
        self.assertEqual(mapper.mapper_object(self.field).GetAllRoadInfos(), self.field.GetAllRoadInfos())
        for field in [mapper.mapper_object('data/', 'open', 0, False), mapper.mapper_object('data/', 'hills', 0)]:
            self.assertEqual(field.GetAllRoadInfos(), ({}, {}))

    def test_way_points_and_paths(self):
        self.assertEqual(self.field.GetWayPoints(2), ([], [], []))
        self.field.AddUnit({'id': 2, 'x': -200.0, 'z': -200.0, 'radius': 8})
        walk, road, last = self.field.GetWayPoints(2)
        self.assertEqual((road, last), ([], []))
        self.assertIsInstance(walk, list)
        path = self.field.GetPath(2, -200.0, -200.0, 300.0, 100.0)
        self.assertGreaterEqual(len(path), 1)
        for point in path:
            self.assertEqual(sorted(point), ['x', 'z'])
            self.assertIs(type(point['x']), float)
        self.assertLess(abs(path[-1]['x'] - 300.0) + abs(path[-1]['z'] - 100.0), 32.0)
        self.assertIsNone(self.field.GetPath(3, -200.0, -200.0, 300.0, 100.0))
        with self.assertRaises(TypeError):
            self.field.GetPath(2, -200.0, -200.0, 300.0)

    def test_instances_do_not_touch_the_module_battlefield(self):
        self.assertIs(mapper.Create('data/', 'hills', 0), True)
        self.field.AddUnit({'id': 8})
        with self.assertRaises(SystemError):
            mapper.GetUnitPos(8)


class SaveRegionTest(unittest.TestCase):
    def test_saved_region_data_reads_back(self):
        folder = tempfile.mkdtemp()
        try:
            path = os.path.join(folder, 'rooms.map')
            shutil.copyfile(os.path.join(support.res_root, 'data', 'maps', 'rooms.map'), path)
            original = map_bytes('rooms.map')
            field = mapper.mapper_object('x/', 'rooms', 0, True, original)
            probes = [(-700.0, -540.0, 500.0, 500.0), (-700.0, -540.0, -500.0, -540.0), (0.0, 0.0, 100.0, 0.0)]
            answers = [field.IsNotReachable(*probe) for probe in probes]
            self.assertIsNone(field.SaveRegion(path))
            with open(path, 'rb') as saved:
                written = bytearray(saved.read())
            self.assertGreater(len(written), len(original))
            self.assertEqual(written[:4], bytearray('VANT'))
            again = mapper.mapper_object('x/', 'rooms', 0, True, written)
            self.assertEqual([again.IsNotReachable(*probe) for probe in probes], answers)
            self.assertIsNone(field.SaveRegion(os.path.join(folder, 'missing', 'file.map')))
        finally:
            shutil.rmtree(folder)


if __name__ == '__main__':
    unittest.main()
