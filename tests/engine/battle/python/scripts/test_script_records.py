# The battle records read from dicts by the module's and the type's functions: each rejected entry
# with its message and how it is reported (logged, and the call fails with the interpreter's
# SystemError; or raised as TypeError), the keys each reader takes, and the container checks.
import unittest

import _mapper_test as log
import mapper
from object_census import FlatCensus

BARE = 'error return without exception set'
UNIT = 'UnitRegistrationInfo'


def mismatch(key, record, expected):
    return "Key '%s' type mismatch in struct %s, expect %s" % (key, record, expected)


def unrecognized(key, record):
    return "Unrecognized key '%s' in struct %s" % (key, record)


class RecordTest(unittest.TestCase, FlatCensus):
    @classmethod
    def setUpClass(cls):
        assert mapper.Create('data/', 'open', 0)
        cls.field = mapper.mapper_object('data/', 'open', 0)

    def readers(self):
        field = self.field
        return {
            'module unit': mapper.AddUnit,
            'type unit': field.AddUnit,
            'tree': mapper.AddTree,
            'building': mapper.AddBuilding,
            'bullet': mapper.AddBullet,
            'module gadget': mapper.AddGadgets,
            'type gadget': field.AddGadgets,
            'module region': mapper.AddRegion,
            'type region': field.AddRegion,
            'configuration': mapper.ApplyCommonConfiguration,
        }

    def test_logged_entries_fail_without_an_exception_of_their_own(self):
        cases = [
            ('module unit', {'speed': 250.0}, mismatch('speed', UNIT, 'int')),
            ('module unit', {'x': 3}, mismatch('x', UNIT, 'float')),
            ('module unit', {'flying': 1}, mismatch('flying', UNIT, 'bool')),
            ('module unit', {'id': 5L}, mismatch('id', UNIT, 'int')),
            ('module unit', {'id': 2 ** 31}, mismatch('id', UNIT, 'int')),
            ('module unit', {'radius': -2 ** 31 - 1}, mismatch('radius', UNIT, 'int')),
            ('module unit', {'hp': 1}, unrecognized('hp', UNIT)),
            ('module unit', {'mroad_moving_type': 1}, unrecognized('mroad_moving_type', UNIT)),
            ('module unit', {'dynamic_obstacle_group': 2}, "Key 'dynamic_obstacle_group' must be 0 or 1"),
            ('module unit', {'dynamic_obstacle_group': -1}, "Key 'dynamic_obstacle_group' must be 0 or 1"),
            ('module unit', {'dynamic_obstacle_group': 1.0}, mismatch('dynamic_obstacle_group', UNIT, 'int')),
            ('type unit', {'dynamic_obstacle_group': 4}, "Key 'dynamic_obstacle_group' must be 0, 1 ,2 or 3"),
            ('type unit', {'dynamic_obstacle_group': 'a'}, mismatch('dynamic_obstacle_group', UNIT, 'int')),
            ('tree', {'radius': 1}, mismatch('radius', 'TreeRegistrationInfo', 'float')),
            ('tree', {'height': 2.0}, mismatch('height', 'TreeRegistrationInfo', 'int')),
            ('tree', {'kind': 1}, unrecognized('kind', 'TreeRegistrationInfo')),
            ('building', {'w': 1}, mismatch('w', 'BuildingRegistrationInfo', 'float')),
            ('building', {'blocker': 1}, mismatch('blocker', 'BuildingRegistrationInfo', 'bool')),
            ('building', {'shape': 0.0}, mismatch('shape', 'BuildingRegistrationInfo', 'int')),
            ('building', {'hp': 1}, unrecognized('hp', 'BuildingRegistrationInfo')),
            ('bullet', {'target_x': 1}, mismatch('target_x', 'BulletRegistrationInfo', 'float')),
            ('bullet', {'dx': 1.0}, mismatch('dx', 'BulletRegistrationInfo', 'int')),
            ('bullet', {'kind': 1}, unrecognized('kind', 'BulletRegistrationInfo')),
            ('module gadget', {'shape_type': 1}, unrecognized('shape_type', 'GadgetTemplate')),
            ('module gadget', {'non_blocker': 0}, mismatch('non_blocker', 'GadgetTemplate', 'bool')),
            ('module gadget', {'obs': [{'x': 1}]}, mismatch('x', 'Position', 'float')),
            ('type gadget', {'shape_type': 1.5}, mismatch('shape_type', 'GadgetTemplate', 'int')),
            ('type gadget', {'obs': [{'x': 1.0}, {'y': 1.0}]}, unrecognized('y', 'Position')),
            ('module region', {'id': 7, 'type': 4}, unrecognized('type', 'GadgetTemplate')),
            ('module region', {'non_blocker': True}, unrecognized('non_blocker', 'GadgetTemplate')),
            ('module region', {'shape_type': 0}, unrecognized('shape_type', 'GadgetTemplate')),
            ('type region', {'type': 2}, unrecognized('type', 'GadgetTemplate')),
            ('configuration', {'near_sqr_distance': 576}, mismatch('near_sqr_distance', 'CommonConfig', 'float')),
            ('configuration', {'sight': 1}, unrecognized('sight', 'CommonConfig')),
        ]
        readers = self.readers()
        for reader, record, message in cases:
            log.clear()
            with self.assertRaises(SystemError) as raised:
                readers[reader](record)
            self.assertEqual(str(raised.exception), BARE, (reader, record))
            self.assertEqual(log.count(message), 1, (reader, record, message))

    def test_raised_entries(self):
        cases = [
            ('module unit', {'dog_hunting_dist': 2.5}, mismatch('dog_hunting_dist', UNIT, 'int')),
            ('module unit', {'dog_hunting_enabled': 1}, mismatch('dog_hunting_enabled', UNIT, 'bool')),
            ('module unit', {'dog_hunting_predict_dist': 'far'}, mismatch('dog_hunting_predict_dist', UNIT, 'int')),
            ('type unit', {'hp': 1}, 'Unrecognized key in struct UnitRegistrationInfo'),
            ('type unit', {'speed': 250.0}, mismatch('speed', UNIT, 'int')),
            ('type unit', {'steering_speed': 3}, mismatch('steering_speed', UNIT, 'float')),
            ('type unit', {'id': 2 ** 40}, mismatch('id', UNIT, 'int')),
        ]
        readers = self.readers()
        for reader, record, message in cases:
            log.clear()
            with self.assertRaises(TypeError) as raised:
                readers[reader](record)
            self.assertEqual(str(raised.exception), message, (reader, record))
            self.assertEqual(log.count(message), 0)

    def test_accepted_records(self):
        cases = [
            ('module unit', {'id': 31, 'speed': True, 5: 'not a string key', u'x': 'unicode keys are skipped'}),
            ('module unit', {'id': 32, 'dynamic_obstacle_group': 1, 'dog_hunting_enabled': False}),
            ('type unit', {'id': 33, 'dynamic_obstacle_group': 2, 'mroad_moving_type': 1}),
            ('type unit', {'id': 34, 'mroad_path_finding_type': 1, 'x': 16.0, 'z': -16.0}),
            ('tree', {'id': 3, 'x': 100.0, 'z': 100.0, 'radius': 10.0, 'height': 200}),
            ('module gadget', {'id': 4, 'type': 1, 'obs': [{'x': 0.0, 'z': 0.0}, {'x': 64.0}, {'z': 64.0}]}),
            ('type gadget', {'id': 5, 'type': 1, 'shape_type': 0, 'r': 32, 'obs': [{'x': 300.0, 'z': 300.0}]}),
            ('module region', {'id': 7, 'obs': [{'x': 1.0, 'z': 2.0}, {}, {'x': 50.0}]}),
            ('type region', {'id': 8, 'shape_type': 0, 'obs': [{'x': 1.0}, {'z': 1.0}, {'x': -1.0, 'z': -1.0}]}),
            ('building', {'id': 9, 'x': -300.0, 'z': 200.0, 'radius': 20, 'blocker': True, 'o': 0.5}),
            ('bullet', {'id': 10, 'source_id': 31, 'x': 0.0, 'z': 0.0, 'target_x': 100.0, 'speed': 200}),
        ]
        readers = self.readers()
        for reader, record in cases:
            self.assertIs(readers[reader](record), True, (reader, record))
        self.assertEqual(mapper.GetUnitPos(31), {'x': 0.0, 'z': 0.0})
        self.assertEqual(self.field.GetUnitPos(34), {'x': 16.0, 'z': -16.0})
        # A taken id reads cleanly and is refused by the battlefield.
        self.assertIs(mapper.AddUnit({'id': 31}), False)
        self.assertIs(self.field.AddUnit({'id': 33}), False)

    def test_a_configuration_starts_from_the_defaults(self):
        defaults = {'sight_map_update_interval_main': 200, 'sight_map_update_interval_secondary': 400,
                    'sight_fade_away_time': 500, 'sight_fade_away_time_ex': 200, 'sight_height_threshold': 50,
                    'num_path_finding_processing': 32, 'near_sqr_distance': 576.0}
        self.assertIsNone(mapper.ApplyCommonConfiguration({'sight_height_threshold': 70, 'near_sqr_distance': 1.5}))
        self.assertEqual(mapper.GetCommonConfiguration(), dict(defaults, sight_height_threshold=70,
                                                               near_sqr_distance=1.5))
        mapper.ApplyCommonConfiguration({'sight_fade_away_time': 800})
        self.assertEqual(mapper.GetCommonConfiguration(), dict(defaults, sight_fade_away_time=800))
        # A rejected entry hands nothing to the battlefield.
        with self.assertRaises(SystemError):
            mapper.ApplyCommonConfiguration({'sight_fade_away_time': 900, 'near_sqr_distance': 1})
        self.assertEqual(mapper.GetCommonConfiguration()['sight_fade_away_time'], 800)

    def test_containers_of_the_wrong_kind_raise_type_error(self):
        cases = [
            (mapper.AddUnit, [], 'Struct UnitRegistrationInfo must be a dict'),
            (self.field.AddUnit, None, 'Struct UnitRegistrationInfo must be a dict'),
            (mapper.AddTree, 'tree', 'Struct TreeRegistrationInfo must be a dict'),
            (mapper.ApplyCommonConfiguration, (), 'Struct CommonConfig must be a dict'),
            (mapper.AddGadgets, {'obs': ({'x': 1.0},)}, "Key 'obs' of struct GadgetTemplate must be a list"),
            (self.field.AddRegion, {'obs': {'x': 1.0}}, "Key 'obs' of struct GadgetTemplate must be a list"),
            (mapper.AddRegion, {'obs': [[1.0, 2.0]]}, 'Struct Position must be a dict'),
        ]
        for call, record, message in cases:
            with self.assertRaises(TypeError) as raised:
                call(record)
            self.assertEqual(str(raised.exception), message, record)

    def test_argument_lists(self):
        for args in [(), ({}, {})]:
            with self.assertRaises(TypeError) as raised:
                self.field.AddUnit(*args)
            self.assertEqual(str(raised.exception), 'Check AddUnit input parameters, please!')
            with self.assertRaises(TypeError) as raised:
                mapper.AddUnit(*args)
            self.assertNotEqual(str(raised.exception), 'Check AddUnit input parameters, please!')

    def test_readers_leave_nothing_behind(self):
        good = {'id': 31, 'x': 1.0, 'flying': False}
        bad = {'x': 1.0, 'speed': 'fast'}
        points = {'id': 9, 'obs': [{'x': 1.0, 'z': 1.0}, {'x': 2.0}]}
        self.assertCallsLeaveNothing([
            ('taken unit', lambda: mapper.AddUnit(good)),
            ('raised unit', lambda: self.assertRaises(TypeError, self.field.AddUnit, bad)),
            ('logged unit', lambda: self.assertRaises(SystemError, mapper.AddUnit, bad)),
            ('region', lambda: mapper.AddRegion(points) and mapper.RemoveRegion(9)),
        ], held=[good, bad, points, points['obs'][0]])


if __name__ == '__main__':
    unittest.main()
