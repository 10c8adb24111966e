# math3d.rotation: construction, components, methods, operators, text forms and comparison, with
# their fixed messages.
import math

import math3d
from math3d_support import Math3dTestCase

ROTATION_REQUIRED = 'a math3d.rotation is required!'
VECTOR_REQUIRED = 'a math3d.vector is required!'
QUARTER_ABOUT_Y = (0, math.sin(math.pi / 4), 0, math.cos(math.pi / 4))


class RotationConstructionTest(Math3dTestCase):
    def test_exactly_four_numbers(self):
        self.assertNear(math3d.rotation(1, 2L, True, 0.5), [1, 2, 1, 0.5])
        for args in ((), (0, 0, 1), (0, 0, 0, 1, 0), (math3d.rotation(0, 0, 0, 1),), ('a', 0, 0, 1)):
            with self.assertRaises(TypeError) as raised:
                math3d.rotation(*args)
            self.assertNotIn('math3d', str(raised.exception))

    def test_it_cannot_be_subclassed(self):
        def subclass():
            class Turn(math3d.rotation):
                pass
        self.assertRaises(TypeError, subclass)

    def test_documentation(self):
        self.assertTrue(math3d.rotation.__doc__)
        for name in ('x', 'y', 'z', 'w', 'set', 'set_axis_angle', 'slerp', 'get_up', 'get_forward',
                     'get_right', 'get_axis_angle', 'rotate_vector', 'from_string', 'to_string'):
            self.assertTrue(getattr(math3d.rotation, name).__doc__, name)


class RotationComponentTest(Math3dTestCase):
    def test_read_and_write(self):
        q = math3d.rotation(0, 0, 0, 1)
        q.x, q.y, q.z, q.w = 0.5, 1, False, -2.5
        self.assertEqual((q.x, q.y, q.z, q.w), (0.5, 1.0, 0.0, -2.5))

    def test_wrong_values_store_zero(self):
        for name in ('x', 'y', 'z', 'w'):
            q = math3d.rotation(1, 1, 1, 1)
            with self.assertRaises(TypeError) as raised:
                setattr(q, name, 1L)
            self.assertEqual(str(raised.exception), 'a float or int is required!')
            self.assertEqual(getattr(q, name), 0.0)
            with self.assertRaises(ValueError) as raised:
                delattr(q, name)
            self.assertEqual(str(raised.exception), 'cannot be null!')


class RotationMethodTest(Math3dTestCase):
    def test_set_and_axis_angle(self):
        q = math3d.rotation(0, 0, 0, 1)
        self.assertIsNone(q.set(1, 2, 3, 4))
        self.assertNear(q, [1, 2, 3, 4])
        self.assertIsNone(q.set_axis_angle(math3d.vector(0, 1, 0), math.pi / 2))
        self.assertNear(q, QUARTER_ABOUT_Y)
        # The axis is used as given: not normalised, and zero is accepted.
        q.set_axis_angle(math3d.vector(0, 2, 0), math.pi / 2)
        self.assertNear(q, [0, 2 * QUARTER_ABOUT_Y[1], 0, QUARTER_ABOUT_Y[3]])
        q.set_axis_angle(math3d.vector(0, 0, 0), 1.0)
        self.assertNear(q, [0, 0, 0, math.cos(0.5)])
        self.assertRaisesWith(TypeError, VECTOR_REQUIRED, q.set_axis_angle, (0, 1, 0), 1.0)

    def test_axes_turn_like_the_matrix_rotations(self):
        q = math3d.rotation(*QUARTER_ABOUT_Y)
        self.assertNear(q.get_forward(), [1, 0, 0])
        self.assertNear(q.get_right(), [0, 0, -1])
        self.assertNear(q.get_up(), [0, 1, 0])
        self.assertNear(q.rotate_vector(math3d.vector(0, 0, 1)), [1, 0, 0])
        m = math3d.matrix.make_rotation_y(math.pi / 2)
        self.assertNear(q.get_forward(), m.forward)
        self.assertNear(q.get_right(), m.right)
        self.assertRaisesWith(TypeError, VECTOR_REQUIRED, q.rotate_vector, math3d.vector2(1, 2))

    def test_get_axis_angle(self):
        axis, angle = math3d.rotation(0, 0, 0, 1).get_axis_angle()
        self.assertIs(type(axis), math3d.vector)
        self.assertNear(axis, [0, 0, 0])
        self.assertEqual(angle, 0.0)
        axis, angle = math3d.rotation(0.6, 0, 0, 0).get_axis_angle()
        self.assertNear(axis, [0.6, 0, 0])
        self.assertNear(angle, math.pi)
        # w beyond 1 or -1 counts as 1 or -1.
        self.assertEqual(math3d.rotation(0, 0, 0, 3).get_axis_angle()[1], 0.0)
        self.assertNear(math3d.rotation(0, 0, 0, -3).get_axis_angle()[1], 2 * math.pi)

    def test_slerp(self):
        q = math3d.rotation(9, 9, 9, 9)
        identity = math3d.rotation(0, 0, 0, 1)
        quarter = math3d.rotation(*QUARTER_ABOUT_Y)
        self.assertIsNone(q.slerp(identity, quarter, 0.5))
        self.assertNear(q, [0, math.sin(math.pi / 8), 0, math.cos(math.pi / 8)])
        q.slerp(identity, quarter, 0.5, 0)
        self.assertNear(q, [0, math.sin(math.pi / 8), 0, math.cos(math.pi / 8)])
        # The far end is taken with its sign flipped, and nearly equal ends blend linearly.
        q.slerp(identity, math3d.rotation(0, 0, 0, -1), 0.5)
        self.assertNear(q, [0, 0, 0, 1])
        q.slerp(identity, quarter, 0)
        self.assertNear(q, identity)
        for call in (lambda: q.slerp(identity, None, 0.5), lambda: q.slerp(math3d.vector(0, 0, 1), quarter, 0)):
            self.assertRaisesWith(TypeError, ROTATION_REQUIRED, call)
        self.assertRaises(TypeError, q.slerp, identity, quarter)

    def test_to_string(self):
        self.assertEqual(math3d.rotation(0.00001, 0, 0, 1).to_string(), '0.000000,0.000000,0.000000,1.000000')
        self.assertEqual(math3d.rotation(-0.5, 0.25, 1e-5, -1).to_string(), '-0.500000,0.250000,0.000000,-1.000000')

    def test_from_string(self):
        q = math3d.rotation(0, 0, 0, 1)
        self.assertIsNone(q.from_string('0.5,-0.5, 0.5 ,-0.5'))
        self.assertNear(q, [0.5, -0.5, 0.5, -0.5])
        q.from_string('1,2,3,4,5')
        self.assertNear(q, [1, 2, 3, 4])

    def test_from_string_with_too_few_commas_or_long_pieces_changes_nothing(self):
        q = math3d.rotation(1, 2, 3, 4)
        for text in ('', '5', '5,6', '5,6,7', '0' * 20 + ',1,1,1', '1,' + '0' * 20 + ',1,1',
                     '1,1,' + '0' * 25 + ',1'):
            q.from_string(text)
            self.assertNear(q, [1, 2, 3, 4], msg=text)
        # 19 characters still fit, and the last piece has no limit.
        q.from_string('0' * 18 + '5,6,7,' + '0' * 100 + '8')
        self.assertNear(q, [5, 6, 7, 8])


class RotationOperatorTest(Math3dTestCase):
    def test_sums_and_products(self):
        a, b = math3d.rotation(1, 2, 3, 4), math3d.rotation(0.5, 0.5, 0.5, 0.5)
        self.assertNear(a + b, [1.5, 2.5, 3.5, 4.5])
        self.assertNear(a - b, [0.5, 1.5, 2.5, 3.5])
        self.assertNear(a * 2, [2, 4, 6, 8])
        self.assertNear(a * 2L, [2, 4, 6, 8])
        self.assertNear(a * 0.5, [0.5, 1, 1.5, 2])
        i, j = math3d.rotation(1, 0, 0, 0), math3d.rotation(0, 1, 0, 0)
        self.assertNear(i * j, [0, 0, 1, 0])
        self.assertNear(j * i, [0, 0, -1, 0])

    def test_products_compose_like_matrices_in_reverse(self):
        a = math3d.rotation(0, 0, 0, 1)
        a.set_axis_angle(math3d.vector(1, 0, 0), 0.3)
        b = math3d.rotation(0, 0, 0, 1)
        b.set_axis_angle(math3d.vector(0, 1, 0), 1.1)
        self.assertNear(math3d.rotation_to_matrix(b * a),
                        math3d.rotation_to_matrix(a) * math3d.rotation_to_matrix(b))

    def test_wrong_operands(self):
        a = math3d.rotation(0, 0, 0, 1)
        for call in (lambda: a + 1, lambda: 1 - a, lambda: a + math3d.vector(0, 0, 0)):
            self.assertRaisesWith(TypeError, ROTATION_REQUIRED, call)
        for call in (lambda: 2 * a, lambda: a * math3d.vector(1, 0, 0), lambda: a * None, lambda: -a,
                     lambda: abs(a), lambda: a / a, lambda: +a):
            self.assertRaises(TypeError, call)


class RotationComparisonTest(Math3dTestCase):
    def test_near_equality(self):
        a = math3d.rotation(0, 0, 0, 1)
        self.assertTrue(a == math3d.rotation(0.00009, 0, 0, 1))
        self.assertTrue(a != math3d.rotation(0, 0, 0, -1))
        self.assertFalse(a < math3d.rotation(1, 1, 1, 1))
        self.assertTrue(a > math3d.rotation(1, 1, 1, 1))
        self.assertRaises(TypeError, hash, a)

    def test_text(self):
        self.assertEqual(str(math3d.rotation(0, 0.5, 0, 1)), '<0.000000, 0.500000, 0.000000, 1.000000>')
        self.assertEqual(repr(math3d.rotation(-1, 0, 0, 0)), '<-1.000000, 0.000000, 0.000000, 0.000000>')
