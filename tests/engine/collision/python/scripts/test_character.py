# collision.Character: a fresh character, queries outside a world, landing, falling and position callbacks
# as the world steps, failing callbacks reported and cleared, the sphere flag, None clearing, and every
# argument and attribute message.
import gc
import sys
import unittest

import collision
import math3d
import _collision_test as probe
from script_checks import assign, raised

V = math3d.vector
STEP = 1.0 / 60
NAN = float('nan')
SIZES = 'Character: radius, height and step height must be finite and not negative!'


def solid(kind, size, position):
    """A static object characters stand on (their filter sees groups 1 and 2)."""
    made = collision.col_object(kind, size, 0xFFFF, 1)
    made.position = position
    return made


def steps(count):
    for _ in range(count):
        probe.step(STEP)


class Recorder(object):
    def __init__(self):
        self.calls = []

    def __call__(self, *arguments):
        self.calls.append(arguments)


class FreshCharacterTest(unittest.TestCase):
    def test_a_fresh_character(self):
        c = collision.Character(0.3, 1.0, 0.35)
        self.assertEqual(type(c).__name__, 'Character')
        position = c.position
        self.assertEqual((position.x, position.y, position.z), (0, 0, 0))
        self.assertIs(c.onGround(), False)
        self.assertIs(c.canJump(), False)
        self.assertAlmostEqual(c.getGravity(), 29.4, places=5)
        self.assertAlmostEqual(c.getMaxSlope(), 0.785398, places=5)
        self.assertAlmostEqual(c.getPadding(), 0.1, places=6)
        self.assertAlmostEqual(c.getAddedMargin(), 0.02, places=6)
        self.assertEqual((c.filter, c.group, c.verticalVelocity, c.verticalOffset), (3, 32, 0.0, 0.0))
        self.assertIs(c.enableFollow, False)
        c.jump()
        self.assertEqual(c.verticalVelocity, 10.0)
        self.assertIn('Character', c.ToString())

    def test_queries_outside_a_world(self):
        c = collision.Character(0.3, 1.0, 0.35)
        box = solid(collision.BOX, V(1, 1, 1), V(0, 0, 0))
        self.assertIs(c.staticTest(1, 0xFFFF), False)
        self.assertEqual(c.staticPairTest(box), (False, None, None))
        self.assertEqual(c.sweepTest(V(0, 5, 0), V(0, -10, 0)), (False, None, None, None))

    def test_setters_reach_the_controller(self):
        c = collision.Character(0.3, 1.0, 0.35)
        c.setGravity(9.8)
        c.setMaxSlope(0.5)
        c.setPadding(0.05)
        c.setAddedMargin(0.01)
        c.setJumpSpeed(4)
        c.setFallSpeed(20)
        c.setMaxJumpHeight(2)
        c.setStepHeight(0.1)
        c.filter = 0x10007
        c.group = 64
        c.enableFollow = 2
        self.assertAlmostEqual(c.getGravity(), 9.8, places=5)
        self.assertAlmostEqual(c.getMaxSlope(), 0.5, places=6)
        self.assertAlmostEqual(c.getPadding(), 0.05, places=6)
        self.assertAlmostEqual(c.getAddedMargin(), 0.01, places=6)
        self.assertEqual((c.filter, c.group, c.enableFollow), (7, 64, True))
        c.jump()
        self.assertEqual(c.verticalVelocity, 4.0)
        c.position = V(1, 2, 3)
        self.assertEqual((c.position.x, c.position.y, c.position.z), (1, 2, 3))

    def test_argument_and_attribute_messages(self):
        c = collision.Character(0.3, 1.0, 0.35)
        box = solid(collision.BOX, V(1, 1, 1), V(0, 0, 0))
        cases = [
            (collision.Character, (-1.0, 1.0, 0.3), SIZES),
            (collision.Character, (0.3, NAN, 0.3), SIZES),
            (collision.Character, (0.3, 1.0, float('inf')), SIZES),
            (c.setWalkDirection, (), 'Character.setWalkDirection: Wrong arguments'),
            (c.setWalkDirection, (1,), 'Character.setWalkDirection: a math3d.vector is required!'),
            (c.setWalkDirection, (V(NAN, 0, 0),), 'Character.setWalkDirection: the vector must be finite!'),
            (c.setVelocityForTimeInterval, (V(1, 0, 0),), 'Character.setVelocityForTimeInterval: Wrong arguments'),
            (c.setVelocityForTimeInterval, ((1, 0, 0), 0.5),
             'Character.setVelocityForTimeInterval: a math3d.vector is required!'),
            (c.sweepTest, (V(0, 0, 0),), 'Character.sweepTest: Wrong arguments'),
            (c.sweepTest, (V(0, 0, 0), 1), 'Character.sweepTest: a math3d.vector is required!'),
            (c.staticPairTest, (), 'Check sweep_intersect input parameters, please!'),
            (c.staticPairTest, (c,), 'Check sweep_intersect input parameters, please!'),
            (c.staticPairTest, (box, 'a'), 'Check sweep_intersect input parameters, please!'),
            (c.ignoreCollision, (None, True), 'Character.ignoreCollision: a collision.col_object is required!'),
            (c.ignoreCollision, (box,), 'ignoreCollision() expects 2 arguments of types PyObject, bool'),
            (c.ignoreCollision, (box, 'x'), '() argument 2 must be set to a bool'),
            (c.setFallSpeed, (), 'setFallSpeed() expects 1 argument of type float'),
            (c.setGravity, ('x',), '() argument 1 must be set to a float'),
            (c.setStepHeight, (-0.5,), 'Character.setStepHeight: the step height must be finite and not negative!'),
            (c.getGravity, (1,), 'getGravity() brooks no arguments.'),
            (c.jump, (1,), 'jump() brooks no arguments.'),
            (c.staticTest, (1,), 'staticTest() expects 2 arguments of types int, int'),
            (c.staticTest, (1, 'x'), '() argument 2 must be set to an int'),
            (c.setPositionChangedCallback, (3,), 'Argument callable is not a python callable.'),
            (c.setOnJumpCallback, ('x',), 'Argument callable is not a python callable.'),
            (c.setOnTouchGroundCallback, (1.5,), 'Argument callable is not a python callable.'),
            (c.setOnTouchGroundCallback, (), 'setOnTouchGroundCallback() expects 1 argument of type PyObject '),
            (c.setOnFallCallback, (3, -5.0), 'Argument callback is not callable.'),
            (c.setOnFallCallback, (None,), 'setOnFallCallback() expects 2 arguments of types PyObject , float'),
            (assign, (c, 'position', (1, 2, 3)), 'a math3d.vector is required!'),
            (assign, (c, 'position', V(0, NAN, 0)), 'a finite math3d.vector is required!'),
            (assign, (c, 'filter', 1.5), 'an int is required!'),
            (assign, (c, 'group', 2 ** 70), 'an int is required!'),
            (assign, (c, 'enableFollow', 'yes'), 'an int is required!'),
            (assign, (c, 'verticalVelocity', 1.0), 'Sorry, the attribute verticalVelocity in collision.Character '
                                                   'is read-only'),
            (assign, (c, 'verticalOffset', 1.0), 'Sorry, the attribute verticalOffset in collision.Character '
                                                 'is read-only'),
        ]
        for call, arguments, text in cases:
            self.assertEqual(raised(TypeError, call, *arguments), text, (call.__name__, arguments))
        self.assertRaises(TypeError, collision.Character, 'a', 1.0, 0.3)
        self.assertEqual((c.filter, c.group, c.enableFollow), (3, 32, False))

    def test_callback_setters_keep_one_reference_and_none_clears(self):
        c = collision.Character(0.3, 1.0, 0.35)
        held = Recorder()
        before = sys.getrefcount(held)
        for setter in (c.setPositionChangedCallback, c.setOnJumpCallback, c.setOnTouchGroundCallback):
            setter(held)
            self.assertEqual(sys.getrefcount(held), before + 1, setter.__name__)
            setter(held)
            self.assertEqual(sys.getrefcount(held), before + 1, setter.__name__)
            self.assertIsNone(raised(TypeError, setter, None))
            self.assertEqual(sys.getrefcount(held), before, setter.__name__)
        c.setOnFallCallback(held, -5.0)
        self.assertEqual(sys.getrefcount(held), before + 1)
        self.assertIsNotNone(raised(TypeError, c.setOnFallCallback, 7, -5.0))
        self.assertEqual(sys.getrefcount(held), before + 1, 'the refused callable leaves the old one')
        c.setOnFallCallback(None, 123.0)
        self.assertEqual(sys.getrefcount(held), before)
        c.setOnJumpCallback(held)
        c.jump()
        self.assertEqual(held.calls, [()])
        del c, setter
        gc.collect()
        self.assertEqual(sys.getrefcount(held), before)


class SteppedCharacterTest(unittest.TestCase):
    def setUp(self):
        self.space = collision.scene_col()
        self.floor = solid(collision.BOX, V(20, 1, 20), V(0, -1, 0))
        self.assertTrue(self.space.add_object(self.floor))
        self.c = collision.Character(0.3, 1.0, 0.35)

    def tearDown(self):
        self.space.remove_character(self.c)

    def test_the_world_holds_one_reference_while_the_character_is_in(self):
        before = sys.getrefcount(self.c)
        self.assertIs(self.space.add_character(self.c), True)
        self.assertEqual(sys.getrefcount(self.c), before + 1)
        self.assertIs(self.space.add_character(self.c), True)
        self.assertEqual(sys.getrefcount(self.c), before + 1, 'a second add is ignored')
        self.assertIs(self.space.remove_character(self.c), True)
        self.assertEqual(sys.getrefcount(self.c), before)
        self.assertIs(self.space.remove_character(self.c), True)
        self.assertEqual(sys.getrefcount(self.c), before)

    def test_landing_once_and_hovering_by_the_padding(self):
        landings = Recorder()
        self.c.setOnTouchGroundCallback(landings)
        self.space.add_character(self.c)
        self.c.position = V(0, 3, 0)
        steps(90)
        self.assertEqual(len(landings.calls), 1)
        speed, point, normal = landings.calls[0]
        self.assertIs(type(speed), float)
        self.assertGreater(speed, 5.0)
        self.assertAlmostEqual(point.y, 0.0, places=3)
        self.assertEqual((round(normal.x, 4), round(normal.y, 4), round(normal.z, 4)), (0, 1, 0))
        self.assertAlmostEqual(self.c.position.y, 0.3 + 0.5 + 0.1, delta=0.01)
        self.assertIs(self.c.onGround(), True)
        self.assertIs(self.c.canJump(), True)

    def test_the_fall_callback_fires_once_a_fall(self):
        falls = Recorder()
        self.c.setOnFallCallback(falls, -5.0)
        self.space.add_character(self.c)
        self.c.position = V(0, 10, 0)
        steps(120)
        self.assertEqual(falls.calls, [()])
        self.c.position = V(0, 10, 0)
        steps(120)
        self.assertEqual(falls.calls, [(), ()], 'armed again by the landing')
        self.c.setOnFallCallback(None, -5.0)
        self.c.position = V(0, 10, 0)
        steps(120)
        self.assertEqual(len(falls.calls), 2)

    def test_position_reports_past_a_tenth_of_a_millimetre(self):
        moves = Recorder()
        self.c.setPositionChangedCallback(moves)
        self.c.position = V(0.00005, 0, -0.00009)
        self.assertEqual(moves.calls, [])
        self.c.position = V(0, 0.0002, 0)
        self.assertEqual(len(moves.calls), 1)
        self.assertAlmostEqual(moves.calls[0][0].y, 0.0002, places=7)
        self.c.reset()
        self.assertEqual(len(moves.calls), 1)
        self.c.position = V(0, 3, 0)
        self.space.add_character(self.c)
        steps(10)
        self.assertGreater(len(moves.calls), 5)
        self.assertLess(moves.calls[-1][0].y, 3)

    def test_walking_and_velocity_in_the_engine_frame(self):
        self.space.add_character(self.c)
        self.c.position = V(0, 1, 0)
        steps(20)
        self.c.setWalkDirection(V(0, 0, 0.05))
        steps(20)
        self.assertAlmostEqual(self.c.position.z, 1.0, delta=0.01)
        self.c.setVelocityForTimeInterval(V(2, 0, 0), 0.5)
        steps(60)
        self.assertAlmostEqual(self.c.position.x, 1.0, delta=0.02)
        self.assertAlmostEqual(self.c.position.z, 1.0, delta=0.01)

    def test_the_sphere_flag_makes_a_sphere_of_the_height(self):
        sphere = collision.Character(5.0, 0.5, 0.1, 1)
        capsule = collision.Character(0.5, 1.0, 0.1)
        for character, reach in ((sphere, 0.5), (capsule, 1.0)):
            self.space.add_character(character)
            hit, point, normal, fraction = character.sweepTest(V(0, 3, 0), V(0, -3, 0))
            self.assertIs(hit, True)
            # The library's sweep stops a little short of the contact.
            self.assertAlmostEqual(fraction, (3 - reach) / 3.0, delta=0.05)
            self.assertAlmostEqual(point.y, 0.0, places=3)
            self.space.remove_character(character)

    def test_static_tests_and_ignored_objects(self):
        self.space.add_character(self.c)
        self.c.position = V(0, 0.5, 0)
        self.assertIs(self.c.staticTest(1, 0xFFFF), True)
        self.assertIs(self.c.staticTest(1, 0), False)
        hit, point, normal = self.c.staticPairTest(self.floor)
        self.assertIs(hit, True)
        self.assertEqual(self.c.staticPairTest(self.floor), self.c.staticPairTest(self.floor, 1, 0xFFFF)[:1] +
                         self.c.staticPairTest(self.floor)[1:])
        self.assertAlmostEqual(point.y, 0.0, places=3)
        # The ghost ignores the floor: nothing pushes it out while it sinks.
        self.c.ignoreCollision(self.floor, True)
        self.c.position = V(0, 0.2, 0)
        probe.step(STEP)
        ignored = self.c.position.y
        self.c.ignoreCollision(self.floor, False)
        self.c.position = V(0, 0.2, 0)
        probe.step(STEP)
        self.assertGreater(self.c.position.y, ignored)

    def test_a_callback_may_end_its_world_and_the_next_world_still_steps(self):
        worlds = [collision.scene_col()]
        floor = solid(collision.BOX, V(20, 1, 20), V(0, -1, 0))
        worlds[0].add_object(floor)
        later = Recorder()
        self.c.setOnTouchGroundCallback(lambda *arguments: worlds.pop())
        worlds[0].add_character(self.c)
        other = collision.Character(0.3, 1.0, 0.35)
        other.setOnTouchGroundCallback(later)
        self.space.add_character(other)
        self.c.position = V(0, 2, 0)
        other.position = V(0, 2, 0)
        steps(90)
        self.assertEqual(worlds, [])
        self.assertIs(self.c.staticTest(1, 0xFFFF), False, 'in no world any more')
        self.assertEqual(len(later.calls), 1)
        self.space.remove_character(other)

    def test_failing_callbacks_are_reported_and_the_next_still_runs(self):
        def fail(*arguments):
            raise ValueError('callback')
        other = collision.Character(0.3, 1.0, 0.35)
        landings = Recorder()
        other.setOnTouchGroundCallback(landings)
        for character in (self.c, other):
            self.space.add_character(character)
        self.c.setPositionChangedCallback(fail)
        self.c.setOnTouchGroundCallback(fail)
        self.c.setOnFallCallback(fail, -1.0)
        self.c.setOnJumpCallback(fail)
        self.c.position = V(0, 3, 0)
        other.position = V(5, 3, 0)
        self.assertIsNone(self.c.jump())
        self.assertEqual(sys.exc_info(), (None, None, None))
        steps(90)
        self.assertEqual(len(landings.calls), 1, 'the second character still reports')
        for text in ('Character.updatePosition: error!', 'Character.onJump: error!',
                     'Character.setTouchGroundCallback: error!', 'Character.onFall: error!'):
            self.assertGreaterEqual(probe.logged(text), 1, text)
        self.assertEqual(probe.logged('Character.onJump: error!'), 1)
        self.assertEqual(probe.logged('Character.setTouchGroundCallback: error!'), 1)
        self.assertEqual(probe.logged('Character.onFall: error!'), 1)
        self.space.remove_character(other)


if __name__ == '__main__':
    unittest.main()
