# The module mapper: its constants and doc strings, the failures without an exception of their own
# before the first Create and after a rejected map, Create's paths, the parser's own errors, the
# result records and the defaults of optional arguments. The classes run in name order: the first
# sees the process before any Create.
import unittest

import _mapper_test as log
import mapper
from movement_steps import records_per_step
from object_census import FlatCensus

BARE = 'error return without exception set'

CONSTANTS = [
    ('INVALID_MAP_HEIGHT', -10000), ('INVALID_POSITION', -123456789), ('INVALID_ORIENTATION', -10000),
    ('BULLET_TYPE_0', 0), ('BULLET_TYPE_1', 1), ('BULLET_TYPE_2', 2), ('BULLET_TYPE_3', 3), ('BULLET_TYPE_4', 4),
    ('SHAPE_CIRCLE', 0), ('SHAPE_AABB', 1), ('SHAPE_OBB', 2),
    ('GADGET_UNKNOWN', 0), ('GADGET_STATIC_OBSTACLES', 1), ('GADGET_STATIC_REGION', 2), ('GADGET_POLYGON_MASK', 3),
    ('GADGET_TRIGGER', 4), ('TRIGGER_SHAPE_CIRCLE', 1), ('TRIGGER_SHAPE_SQUARE', 2),
    ('CMD_NONE', 0), ('CMD_MOVE_TARGET', 1), ('CMD_MOVE_XY', 2), ('CMD_FOLLOWING', 3), ('CMD_TURING', 4),
    ('CMD_SPECIAL_MOVE', 5), ('CMD_ARRIVED', 100), ('CMD_BLOCKED', 101), ('CMD_IN_PROGRESS', 102), ('CMD_ERROR', 103),
    ('BULLET_HITTED', 1), ('BULLET_APPROACHING', 0), ('BULLET_DESTROYED', -1),
    ('AGGREGATE_PRIORITY_MASK', 0x0F), ('AGGREGATE_CIRCLE', 0), ('AGGREGATE_RECTANGLE', 0x10), ('AGGREGATE_FAN', 0x20),
    ('AGGREGATE_RING', 0x30), ('AGGREGATE_SHAPE_MASK', 0xF0), ('AGGREGATE_FACTION_FRIENDLY', 0x100),
    ('AGGREGATE_FACTION_HOSTILE', 0x200), ('AGGREGATE_FACTION_BOTH', 0x300), ('AGGREGATE_DIST_SORT', 0x400),
    ('TERRAIN_DEFAULT', 0), ('TERRAIN_SNOW', 32), ('TERRAIN_MASK', 32), ('TERRAIN_BLOCKER', 16), ('TERRAIN_GRASS', 8),
    ('TERRAIN_HIGHLAND', 4), ('TERRAIN_GRASS_EX', 2),
    ('SMV_DEFAULT', 0), ('SMV_UNREACHABLE_REGION', 11), ('SMV_NO_CHECK', 12), ('SMV_ARCHIMEDEAN', 21), ('SMV_CIRCLE', 22),
    ('MAIN_ROAD_PATH_DEFAULT', 0), ('MAIN_ROAD_PATH_RANDOM', 1), ('MAIN_ROAD_OPT_DEFAULT', 0), ('MAIN_ROAD_OPT_CUT', 1),
    ('MAIN_ROAD_PATH_FINDING_SHORTEST', 0), ('MAIN_ROAD_PATH_FINDING_MAIN_ROAD', 1), ('MAIN_ROAD_MOVING_DEFAULT', 0),
    ('MAIN_ROAD_MOVING_NO_STOP', 1), ('MAIN_ROAD_MOVING_PREDICT', 2),
    ('CHECK_PROCESS_AI_STATE_CPP_RETURN', -1), ('CHECK_PROCESS_AI_STATE_INVALID', 0),
    ('CHECK_PROCESS_AI_STATE_PREPARE', 1), ('CHECK_PROCESS_AI_STATE_ACTION', 2),
    ('CHECK_PROCESS_AI_STATE_TARGET_SELF', 3), ('CHECK_PROCESS_AI_STATE_INVALID_NO_SPELL', 4),
    ('CHECK_PROCESS_AI_STATE_INVALID_DIE', 5), ('CHECK_PROCESS_AI_STATE_INVALID_BLOCKED', 6),
    ('CHECK_PROCESS_AI_STATE_INVALID_MOVE_FAIL', 7), ('CHECK_PROCESS_AI_STATE_INVALID_REORIENTATE_FAIL', 8),
    ('CHECK_PROCESS_AI_STATE_INVALID_SPELL_CAST_FAIL', 9), ('CHECK_PROCESS_AI_STATE_INVALID_INVISIBLE', 10),
    ('CHECK_PROCESS_AI_STATE_INVALID_CANNOT_GIVEITEM', 11),
    ('FACTION_WILD', 0),
    ('MOVEMENT_NONE', 0), ('MOVEMENT_WALK', 1), ('MOVEMENT_STOP', 2), ('MOVEMENT_TELE', 3), ('MOVEMENT_SYNC', 4),
    ('MOVEMENT_FRAME_SYNC', 5), ('MOVEMENT_AOI', 6),
    ('MEAURE_SIGHT', 1), ('TURNING_ST_NONE', 0), ('TURNING_ST_LEFT', 1), ('TURNING_ST_RIGHT', 2),
]

# Each function with arguments its format accepts.
CALLS = [
    ('AddUnit', ({},)), ('AddTree', ({},)), ('AddGadgets', ({},)), ('AddRegion', ({},)),
    ('RemoveTree', (1,)), ('RemoveGadgets', (1,)), ('RemoveRegion', (1,)),
    ('SetDynamicObstacleGroup', (1, 0)), ('GetDynamicObstacleGroup', (1,)), ('SetFlying', (1, True)),
    ('SetInvisible', (1, True)), ('SetTrueSight', (1, True)), ('SetNoObstacle', (1, True)),
    ('SetUnobstructedSight', (1, True)), ('SetSightRange', (1, 2, 3)), ('SetRadius', (1, 2)), ('SetSpeed', (1, 2)),
    ('SetTranslateSpeed', (1, 2)), ('SetSteeringSpeed', (1, 2.0)), ('SetFaction', (1, 2)), ('SetPriority', (1, 2)),
    ('SetSendClientMessage', (1, True)), ('InitRandomSeed', (5,)), ('SwitchFactionSightSharing', (1, True)),
    ('SetSightSharing', (1, 2, True)), ('SetSightSharingBetweenFactions', (1, 2, True)),
    ('AddSightSpot', (1, 1, 100, True, 100, 7)), ('AddSightSpot2', (0, 0, 1, 100, True, 100, 7)),
    ('RemoveSightSpot', (7,)), ('AddGlobalSightMask', (1,)), ('ShoveOut', (1,)), ('FleeTo', (1, 0.5, 10.0)),
    ('Spinning', (1, 1.0)), ('MockSetOrientation', (1, 1.0)), ('IncreasePathingPriority', (1,)),
    ('GetCommonConfiguration', ()), ('ApplyCommonConfiguration', ({},)), ('SwitchDayNightVision', (True,)),
    ('SwitchTerrainVision', (False,)), ('Update', (33,)), ('UpdateSyncInfo', (2,)),
    ('UpdateFrameSynchronizationInfo', ()), ('Optimize', ()), ('Exec', ('help',)), ('IsObstacle', (0.0, 0.0)),
    ('GetHeight', (0.0, 0.0)),
    ('GetUnitPos', (1,)), ('GetTerrainType', (1,)), ('GetStrategyMapType', (0.0, 0.0)), ('GetGrassId', (1,)),
    ('SwitchGrass', (0,)), ('TempRemoveGrass', (1, True)), ('GetWayPoints', (1,)), ('GetIntersection', (0.0, 0.0, 5.0)),
    ('CleanupMovementInfoPool', ()), ('GetAllMovementInfo', (1, False)), ('AggregateTrees', (0.0, 0.0, 5.0, 0)),
    ('HasTreeAround', (0.0, 0.0, 5.0)), ('NumTreesAround', (0.0, 0.0, 5.0)), ('IsMoving', (1,)),
    ('IsSameRegion', (0, 0, 1, 1)), ('GetAOIInformation', (1,)), ('map_type', ()), ('Initialized', ()),
    ('AddBullet', ({},)), ('AddBuilding', ({},)), ('RemoveBullet', (1,)), ('RemoveBuilding', (1,)),
    ('SetCommandNone', (1,)), ('MoveTo', (1, 10.0, 10.0)), ('MainRoadTo', (1, 10.0, 10.0)),
    ('MoveTo2', ([1], 10.0, 10.0, 30)), ('MoveOneStep', (1, 0.5, 33)), ('Translate', (1, 10.0, 10.0, 0)),
    ('SpiralMove', (1, 10.0, 10.0, 1.0, 2.0, 0)), ('SetTarget', (1, 2, 10.0)), ('PathFollowing', (1, 2, 10.0)),
    ('PathFollowingWithOffset', (1, 2, 1.0, 1.0)), ('PathFollowing2', ([1], 2, 10.0)), ('Latching', (1, 2, 10.0)),
    ('Transport', (1, 10.0, 10.0, 0.5, 12)), ('StopMove', (1,)), ('StopMoveReOrientate', (1, 2)),
    ('StopMoveReOrientate2', (1, 5.0, 5.0)), ('CalcNextWayPoint', (0.0, 0.0, 50.0, 50.0)),
    ('GetRandomPoint', (0.0, 0.0, 50.0)), ('GetRandomPoints', (0.0, 0.0, 50.0, 50.0, 4)),
    ('GetNearestPoint', (0.0, 0.0, 50.0)), ('GetNearestPoints', (0.0, 0.0, 50.0, 4)), ('RayCast', (0.0, 0.0, 0.5)),
    ('GetRegionID', (0.0, 0.0)), ('GetCurrentPositionInfo', (1,)),
    ('Aggregate', (0.0, 0.0, 100.0, 0.0, 0.0, 1, 0)), ('AggregateByFaction', (0.0, 0.0, 100.0, 0.0, 0.0, 0, 0)),
    ('GetBulletStatus', (1,)), ('IsInSightOf', (1, 2)), ('IsInSightOfByFaction', (0, 1)), ('UpdateTrigger', ()),
    ('GetCurrentUnitCommand', (1,)), ('IsUnitInDistance', (1, 2, 10.0)), ('IsUnitInDistance2', (1, 0.0, 0.0, 10.0)),
    ('IsTargetInAttackArc', (1, 2, 1.0)), ('IsTargetLocationInAttackArc', (1, 0.0, 0.0, 1.0)),
    ('GetDistance', (1, 0.0, 0.0)), ('GetDistance2', (1, 2)), ('IsTurning', (1,)), ('GetTurningStatus', (1,)),
    ('IsUnitMovingState', (1,)), ('CheckMoveTarget', (1, 2, 10.0, False, False)), ('StopMoveWithAI', (1, False)),
    ('CheckProcessAttackAI', (1, 2, 10.0, False, False)), ('CheckProcessAttackAIFacingArea', (1, 2, False, False)),
    ('CheckMoveLocation', (1, 0.0, 0.0, 10.0, False, False)),
    ('CheckProcessAttackAIToLocation', (1, 0.0, 0.0, 10.0, 30.0, False, False, False)),
    ('RemoveUnit', (1,)),
]

DOCS = [
    ('AddUnit', 'function bool AddUnit(const UnitRegistrationInfo& info)'),
    ('SetFlying', 'function bool SetFlying(int idbool flying)'),
    ('AddSightSpot2', 'function bool AddSightSpot2(int xint zint factionint sightbool occlusionint timerint spot_id)'),
    ('GetUnitPos', 'function float GetUnitPos(int id)'),
    ('GetAllMovementInfo', 'function list[MovementInfo] GetAllMovementInfo(uint8 factionbool unreliable)'),
    ('Create', 'function bool Create(const string& game_data_pathconst string& map_typeint map_level)'),
    ('Break', 'function void Break()'),
    ('SetDynamicObstacleGroup', None), ('GetDynamicObstacleGroup', None), ('ShoveOut', None),
]


def assertBare(test, call, *args):
    with test.assertRaises(SystemError) as raised:
        call(*args)
    test.assertEqual(str(raised.exception), BARE, (call, args))


class Test1BeforeTheFirstCreate(unittest.TestCase):
    def test_every_function_fails_bare(self):
        for name, args in CALLS:
            assertBare(self, getattr(mapper, name), *args)

    def test_break_answers_none_whatever_it_is_given(self):
        self.assertIsNone(mapper.Break())
        self.assertIsNone(mapper.Break(1, 'two', [3]))

    def test_arguments_are_checked_before_the_battlefield(self):
        with self.assertRaises(TypeError):
            mapper.RemoveUnit('one')


class Test2Module(unittest.TestCase):
    def test_constants_in_order_of_the_table(self):
        self.assertEqual(len(CONSTANTS), 87)
        for name, value in CONSTANTS:
            self.assertIs(type(getattr(mapper, name)), int, name)
            self.assertEqual(getattr(mapper, name), value, name)

    def test_doc_strings(self):
        self.assertEqual(mapper.__doc__, 'mapper_interface')
        for name, doc in DOCS:
            self.assertEqual(getattr(mapper, name).__doc__, doc, name)

    def test_functions_take_no_keywords(self):
        with self.assertRaises(TypeError):
            mapper.RemoveUnit(id=1)


class Test3Create(unittest.TestCase):
    def test_a_missing_map_keeps_the_current_battlefield(self):
        self.assertIs(mapper.Create('data/', 'open', 2), True)
        self.assertIs(mapper.AddUnit({'id': 1}), True)
        log.clear()
        assertBare(self, mapper.Create, 'data/', 'missing', 0)
        self.assertEqual(log.count('Could not open map file data/maps\\missing.map'), 1)
        self.assertEqual(mapper.GetUnitPos(1), {'x': 0.0, 'z': 0.0})
        self.assertEqual(mapper.map_type(), 'data/')

    def test_a_rejected_map_leaves_no_battlefield_until_the_next_create(self):
        self.assertIs(mapper.Create('data/', 'open', 0), True)
        self.assertIs(mapper.Create('data/', 'broken', 0), False)
        for name, args in CALLS:
            assertBare(self, getattr(mapper, name), *args)
        self.assertIs(mapper.Create('data/', 'hills', 0), True)
        self.assertIs(mapper.Initialized(), True)
        assertBare(self, mapper.GetUnitPos, 1)

    def test_a_record_key_that_creates_a_battlefield_leaves_the_call_its_own(self):
        class Recreating(object):
            def __init__(self, key):
                self.key = key

            def __hash__(self):
                return hash(self.key)

            def __eq__(self, other):
                mapper.Create('data/', 'hills', 0)
                return False

        for add, key in [(mapper.AddUnit, 'id'), (mapper.AddTree, 'id'),
                         (mapper.ApplyCommonConfiguration, 'sight_fade_away_time')]:
            self.assertIs(mapper.Create('data/', 'open', 0), True)
            record = {Recreating(key): 0}  # probed first when the key is looked up
            record[key] = 9
            add(record)
            self.assertIs(mapper.Initialized(), True)
            assertBare(self, mapper.GetUnitPos, 9)

    def test_parser_errors(self):
        for args in [('data/', 'open'), ('data/', 'open', 'one'), (1, 'open', 0)]:
            with self.assertRaises(TypeError):
                mapper.Create(*args)


class Test4Functions(unittest.TestCase, FlatCensus):
    def setUp(self):
        self.assertIs(mapper.Create('data/', 'open', 0), True)
        mapper.InitRandomSeed(7)

    def test_every_function_answers_on_a_battlefield(self):
        mapper.AddUnit({'id': 1})
        for name, args in CALLS:
            getattr(mapper, name)(*args)

    def test_flag_bytes(self):
        mapper.AddUnit({'id': 1})
        self.assertIs(mapper.SetFlying(1, True), True)
        self.assertIs(mapper.SetFlying(1, False), True)
        self.assertIs(mapper.SetFlying(1, 255), True)
        for value in [256, -1]:
            with self.assertRaises(OverflowError):
                mapper.SetFlying(1, value)
        with self.assertRaises(TypeError):
            mapper.SetFlying(1, 'yes')

    def test_units_and_their_positions(self):
        self.assertIs(mapper.AddUnit({'id': 4, 'x': 160.0, 'z': -32.0, 'radius': 10}), True)
        self.assertEqual(mapper.GetUnitPos(4), {'x': 160.0, 'z': -32.0})
        assertBare(self, mapper.GetUnitPos, 5)
        self.assertIs(mapper.IsMoving(4), False)
        self.assertIs(mapper.SetSpeed(5, 100), False)
        self.assertIsNone(mapper.GetWayPoints(5))
        self.assertEqual(mapper.GetWayPoints(4), [])
        self.assertIs(mapper.RemoveUnit(4), True)
        self.assertIs(mapper.RemoveUnit(4), False)

    def test_movement_records(self):
        self.assertEqual(mapper.GetAllMovementInfo(0xff, False), [])
        mapper.AddUnit({'id': 2, 'x': 0.0, 'z': 0.0, 'radius': 10, 'speed': 600})
        self.assertIs(mapper.FleeTo(2, 0.0, 300.0), True)
        for _ in range(5):
            mapper.Update(100)
        records = mapper.GetAllMovementInfo(0xff, False)
        self.assertTrue(records)
        for record in records:
            self.assertEqual(sorted(record), ['id', 'o', 'type', 'x1', 'y1', 'z1'])
            self.assertEqual(record['id'], 2)
            self.assertIn(record['type'], (mapper.MOVEMENT_WALK, mapper.MOVEMENT_STOP))
            for key in ['x1', 'y1', 'z1', 'o']:
                self.assertIs(type(record[key]), float)
        self.assertIs(mapper.IsMoving(2), True)
        mapper.CleanupMovementInfoPool()

    def test_trees_before_and_after_the_first(self):
        self.assertEqual((mapper.HasTreeAround(0.0, 0.0, 5.0), mapper.NumTreesAround(0.0, 0.0, 5.0)), (True, 1))
        self.assertEqual(mapper.AggregateTrees(0.0, 0.0, 5.0, 0), [])
        self.assertIs(mapper.AddTree({'id': 3, 'x': 100.0, 'z': 0.0, 'radius': 8.0}), True)
        self.assertEqual(mapper.AggregateTrees(95.0, 0.0, 10.0, 0), [3])
        self.assertEqual(mapper.NumTreesAround(95.0, 0.0, 10.0), 1)
        self.assertIs(mapper.HasTreeAround(-500.0, 0.0, 10.0), False)
        self.assertIsNone(mapper.AggregateTrees(5000.0, 0.0, 10.0, 0))
        self.assertIs(mapper.RemoveTree(3), True)

    def test_queries_on_the_map(self):
        self.assertEqual(mapper.GetHeight(0.0, 0.0), 0.0)
        # Open ground, the border ring and beyond the map.
        self.assertEqual([mapper.IsObstacle(x, 0.0) for x in (0.0, -1020.0, 5000.0)], [False, True, True])
        self.assertIs(type(mapper.GetIntersection(0.0, 0.0, 32.0)), float)
        self.assertIs(mapper.IsSameRegion(0, 0, 100, 100), True)
        self.assertEqual(mapper.GetAOIInformation(9), 1)
        self.assertIs(type(mapper.Exec('help')), str)
        self.assertEqual(mapper.map_type(), 'data/')

    def records_of(self, script):
        """The movement records of a fresh battlefield that runs the script, step by step."""
        self.assertIs(mapper.Create('data/', 'rooms', 0), True)
        mapper.InitRandomSeed(11)
        mapper.AddUnit({'id': 1, 'x': -600.0, 'z': -450.0, 'radius': 8, 'speed': 400})
        mapper.AddUnit({'id': 2, 'x': -560.0, 'z': -450.0, 'radius': 8})
        return records_per_step(mapper, script, 50)

    def test_optional_arguments_take_their_defaults(self):
        pairs = [
            ([lambda: mapper.MainRoadTo(1, 300.0, 200.0)], [lambda: mapper.MainRoadTo(1, 300.0, 200.0, 0)]),
            ([lambda: mapper.MoveTo(1, 300.0, 200.0), lambda: mapper.StopMove(1)],
             [lambda: mapper.MoveTo(1, 300.0, 200.0), lambda: mapper.StopMove(1, False)]),
        ]
        for short, full in pairs:
            shorter = self.records_of(short * 5)
            self.assertEqual(shorter, self.records_of(full * 5))
            self.assertTrue(any(shorter))
        self.assertIs(mapper.Create('data/', 'open', 0), True)
        for args in [(100.0, 50.0, 0.5), (100.0, 50.0, 0.5, 20.0)]:
            self.assertEqual(mapper.RayCast(*args), mapper.RayCast(*(args + (0.0, -1.0)[len(args) - 3:])))
        self.assertEqual(sorted(mapper.RayCast(0.0, 0.0, 1.0, 2.0, 300.0)), ['x', 'z'])
        for args in [(0.0, 0.0), (0.0, 0.0, 0.5, 0.0, -1.0, 9.0)]:
            assertBare(self, mapper.RayCast, *args)

    def test_moves_arrive(self):
        mapper.AddUnit({'id': 1, 'x': -500.0, 'z': -500.0, 'radius': 8, 'speed': 600})
        mapper.CleanupMovementInfoPool()
        self.assertIs(mapper.MoveTo(1, 400.0, 300.0), True)
        self.assertIs(mapper.IsMoving(1), True)
        self.assertEqual(mapper.GetCurrentUnitCommand(1), {'type': mapper.CMD_MOVE_XY, 'param1': 400, 'param2': 300})
        stops = []
        for _ in range(200):
            mapper.Update(50)
            stops += [record for record in mapper.GetAllMovementInfo(0xff, False) if record['type'] == 2]
            mapper.CleanupMovementInfoPool()
            if stops:
                break
        self.assertTrue(stops)
        self.assertIs(mapper.IsMoving(1), False)
        self.assertEqual(mapper.GetDistance(1, 400.0, 300.0) <= 16, True)
        self.assertIsNone(mapper.GetCurrentUnitCommand(9))
        self.assertIsNone(mapper.GetCurrentPositionInfo(9))
        self.assertEqual(sorted(mapper.GetCurrentPositionInfo(1)), ['o', 'r', 'x', 'z'])
        self.assertIn(mapper.GetTurningStatus(1), (0, 1))

    def test_group_commands_take_a_list_of_ints(self):
        mapper.AddUnit({'id': 1, 'radius': 8})
        mapper.AddUnit({'id': 2, 'x': 100.0, 'radius': 8})
        self.assertIs(type(mapper.MoveTo2([], 10.0, 10.0, 30)), bool)
        self.assertIs(mapper.MoveTo2([1, 2], 300.0, 10.0, 30), True)
        self.assertIs(type(mapper.PathFollowing2([1], 2, 50.0)), bool)
        for ids in [(1, 2), 1, [1, 'two'], [1, 2.0], [2 ** 40], None]:
            for call, args, name in [(mapper.MoveTo2, (ids, 1.0, 1.0, 30), 'MoveTo2'),
                                     (mapper.PathFollowing2, (ids, 2, 1.0), 'PathFollowing2')]:
                with self.assertRaises(TypeError) as raised:
                    call(*args)
                self.assertEqual(str(raised.exception), '%s expects a list of int' % name)

    def test_triggers_report_entering_and_leaving_units(self):
        self.assertEqual(mapper.UpdateTrigger(), {'triggers': []})
        square = [{'x': -100.0, 'z': -100.0}, {'x': 100.0, 'z': -100.0}, {'x': 100.0, 'z': 100.0},
                  {'x': -100.0, 'z': 100.0}]
        # Without a radius the trigger is its polygon.
        self.assertIs(mapper.AddGadgets({'id': 30, 'type': mapper.GADGET_TRIGGER, 'faction': -1, 'obs': square}), True)
        self.assertIs(mapper.AddRegion({'id': 40, 'obs': square}), True)
        self.assertEqual((mapper.GetRegionID(0.0, 0.0), mapper.GetRegionID(500.0, 500.0)), (40, 0))
        mapper.AddUnit({'id': 5, 'x': 0.0, 'z': 0.0, 'radius': 8})
        mapper.AddUnit({'id': 6, 'x': 50.0, 'z': 0.0, 'radius': 8})
        mapper.Update(50)
        self.assertEqual(mapper.UpdateTrigger(), {'triggers': [{'id': 30, 'enter': [5, 6], 'leave': []}]})
        self.assertIs(mapper.Transport(5, 500.0, 500.0, 0.0, 12), True)
        mapper.Update(50)
        self.assertEqual(mapper.UpdateTrigger(), {'triggers': [{'id': 30, 'enter': [], 'leave': [5]}]})
        self.assertEqual(mapper.UpdateTrigger(), {'triggers': []})

    def test_repeated_calls_leave_nothing(self):
        mapper.AddUnit({'id': 6})
        self.assertCallsLeaveNothing([
            ('GetUnitPos', lambda: mapper.GetUnitPos(6)),
            ('missing GetUnitPos', lambda: self.assertRaises(SystemError, mapper.GetUnitPos, 60)),
            ('GetCommonConfiguration', mapper.GetCommonConfiguration),
            ('GetAllMovementInfo', lambda: mapper.GetAllMovementInfo(0xff, True)),
            ('parser error', lambda: self.assertRaises(TypeError, mapper.SetSpeed, 'six', 1)),
            ('Exec', lambda: mapper.Exec('help')),
        ])


if __name__ == '__main__':
    unittest.main()
