# The math3d module: its creation and its conversion functions between rotation matrices,
# quaternions and Euler angles (order YZX).
import math

import math3d
from math3d_support import Math3dTestCase
from object_census import FlatCensus, raising

FUNCTIONS = {
    'matrix_to_rotation': 'a math3d.matrix is required!',
    'rotation_to_matrix': 'a math3d.rotation is required!',
    'euler_to_rotation': 'a math3d.vector is required!',
    'rotation_to_euler': 'a math3d.rotation is required!',
    'euler_to_matrix': 'a math3d.vector is required!',
    'matrix_to_euler': 'a math3d.matrix is required!',
    'vector_to_euler': 'a math3d.vector is required!',
}
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


class ModuleTest(Math3dTestCase):
    def test_creation(self):
        self.assertEqual(math3d.__doc__, 'Module math3d includes all the 3d math objects.')
        self.assertEqual(sorted(name for name in dir(math3d) if not name.startswith('__')),
                         sorted(list(FUNCTIONS) + ['vector', 'vector2', 'matrix', 'rotation']))
        for name in ('vector', 'vector2', 'matrix', 'rotation'):
            self.assertEqual(getattr(math3d, name).__module__, 'math3d')
        for name in FUNCTIONS:
            self.assertTrue(getattr(math3d, name).__doc__, name)

    def test_wrong_arguments_raise_each_functions_message(self):
        others = [None, 1, (0, 0, 0), math3d.vector(0, 0, 0), math3d.vector2(0, 0), math3d.matrix(),
                  math3d.rotation(0, 0, 0, 1)]
        accepted = {'a math3d.matrix is required!': math3d.matrix,
                    'a math3d.rotation is required!': math3d.rotation,
                    'a math3d.vector is required!': math3d.vector}
        for name, message in FUNCTIONS.items():
            function = getattr(math3d, name)
            for value in others:
                if isinstance(value, accepted[message]):
                    continue
                self.assertRaisesWith(TypeError, message, function, value)
            self.assertRaises(TypeError, function)
            self.assertRaises(TypeError, function, others[-1], others[-1])

    def test_subtypes_are_accepted(self):
        class Angles(math3d.vector):
            pass

        class Transform(math3d.matrix):
            pass
        self.assertNear(math3d.euler_to_matrix(Angles(0, 0, 0)), IDENTITY)
        self.assertNear(math3d.matrix_to_euler(Transform()), [0, 0, 0])


class EulerTest(Math3dTestCase):
    def test_zero_angles_give_the_identity(self):
        m = math3d.euler_to_matrix(math3d.vector(0, 0, 0))
        self.assertNear(m, IDENTITY)
        # The result is a whole transform: it inverts and composes like one.
        m.inverse()
        self.assertNear(m, IDENTITY)
        self.assertNear(math3d.euler_to_rotation(math3d.vector(0, 0, 0)), [0, 0, 0, 1])

    def test_single_angles_match_the_elementary_rotations(self):
        self.assertNear(math3d.euler_to_matrix(math3d.vector(0.3, 0, 0)), math3d.matrix.make_rotation_x(0.3))
        self.assertNear(math3d.euler_to_matrix(math3d.vector(0, 0.3, 0)), math3d.matrix.make_rotation_y(0.3))
        self.assertNear(math3d.euler_to_matrix(math3d.vector(0, 0, 0.3)), math3d.matrix.make_rotation_z(0.3))

    def test_order_is_y_then_z_then_x(self):
        e = math3d.vector(0.4, -1.2, 0.7)
        expected = (math3d.matrix.make_rotation_y(e.y) * math3d.matrix.make_rotation_z(e.z) *
                    math3d.matrix.make_rotation_x(e.x))
        self.assertNear(math3d.euler_to_matrix(e), expected)
        self.assertNear(math3d.rotation_to_matrix(math3d.euler_to_rotation(e)), expected)

    def test_round_trips(self):
        for angles in ((0.1, 0.2, 0.3), (-3.0, 3.1, 1.5), (2.0, -0.5, -1.5), (3.1, 0, 0)):
            e = math3d.vector(*angles)
            self.assertNear(math3d.matrix_to_euler(math3d.euler_to_matrix(e)), e)
            self.assertNear(math3d.rotation_to_euler(math3d.euler_to_rotation(e)), e)

    def test_at_the_poles_the_whole_turn_goes_to_y(self):
        for z, y in ((math.pi / 2, 0.7), (-math.pi / 2, -0.4)):
            m = math3d.euler_to_matrix(math3d.vector(0.5, y, z))
            e = math3d.matrix_to_euler(m)
            self.assertEqual(e.x, 0.0)
            self.assertNear(e.z, z)
            # The same rotation, read as a turn about y alone.
            self.assertNear(math3d.euler_to_matrix(e), m)
        m = math3d.matrix()
        m.set_all(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
        e = math3d.matrix_to_euler(m)
        self.assertEqual(e.x, 0.0)
        self.assertNear(e.z, math.pi / 2)

    def test_direction_to_euler(self):
        self.assertNear(math3d.vector_to_euler(math3d.vector(1, 0, 0)), [0, 0, 0])
        self.assertNear(math3d.vector_to_euler(math3d.vector(0, 1, 0)), [0, 0, math.pi / 2])
        self.assertNear(math3d.vector_to_euler(math3d.vector(0, 0, 0)), [0, 0, 0])
        self.assertNear(math3d.vector_to_euler(math3d.vector(0, 0, 2)), [0, -math.pi / 2, 0])


class QuaternionMatrixTest(Math3dTestCase):
    def test_rotation_to_matrix_has_no_translation_and_one_in_the_corner(self):
        q = math3d.rotation(0, 0, 0, 1)
        q.set_axis_angle(math3d.vector(0, 1, 0), math.pi / 2)
        m = math3d.rotation_to_matrix(q)
        self.assertNear(m, math3d.matrix.make_rotation_y(math.pi / 2))
        self.assertEqual((m.get(3, 3), m.get(0, 3)), (1.0, 0.0))

    def test_matrix_to_rotation_ignores_the_translation(self):
        m = math3d.matrix.make_rotation_x(1.0)
        m.translation = math3d.vector(4, 5, 6)
        q = math3d.matrix_to_rotation(m)
        self.assertNear(q, [math.sin(0.5), 0, 0, math.cos(0.5)])
        # Every branch: the trace, then the largest diagonal element of x, y and z.
        for axis in ((1, 0, 0), (0, 1, 0), (0, 0, 1)):
            half_turn = math3d.matrix.make_rotation(math3d.vector(*axis), math.pi)
            q = math3d.matrix_to_rotation(half_turn)
            self.assertNear(math3d.rotation_to_matrix(q), half_turn)



class ObjectCensus(FlatCensus, Math3dTestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        v = math3d.vector(1, 2, 3)
        m = math3d.matrix()
        r = math3d.rotation(0, 0, 0, 1)

        def arithmetic():
            v + v, v * 2, v.cross(v), -v, m * m, math3d.vector(v), math3d.matrix(m)

        self.assertCallsLeaveNothing([
            ('arithmetic', arithmetic),
            ('conversions', lambda: (math3d.euler_to_matrix(v), math3d.matrix_to_rotation(m),
                                     math3d.rotation_to_euler(r), math3d.vector_to_euler(v))),
            ('a wrong argument', raising(lambda: math3d.matrix_to_rotation(v), TypeError)),
        ], held=[v, m, r])
