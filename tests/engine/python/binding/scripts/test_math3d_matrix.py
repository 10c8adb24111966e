# math3d.matrix: construction, elements, attributes, methods, constructors, operators, text and
# comparison, with their fixed messages.
import math

import math3d
from math3d_support import Math3dTestCase, components

MATRIX_REQUIRED = 'a math3d.matrix is required!'
VECTOR_REQUIRED = 'a math3d.vector is required!'
PRODUCTS = 'matrix * matrix, vecotr * matrix or matirx * int/float is allowed!'
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
IDENTITY_TEXT = ('(1.000000, 0.000000, 0.000000, 0.000000) (0.000000, 1.000000, 0.000000, 0.000000) '
                 '(0.000000, 0.000000, 1.000000, 0.000000) (0.000000, 0.000000, 0.000000, 1.000000)')


def counting():
    m = math3d.matrix()
    m.set_all(tuple(range(1, 17)))
    return m


def rows(*values):
    """A matrix with the given first three rows (3 values each) and the identity's last row."""
    m = math3d.matrix()
    for i in range(3):
        for j in range(3):
            m.set(i, j, values[i][j])
    return m


class MatrixConstructionTest(Math3dTestCase):
    def test_identity_by_default_and_copies(self):
        m = math3d.matrix()
        self.assertNear(m, IDENTITY)
        self.assertEqual(str(m), IDENTITY_TEXT)
        self.assertEqual(repr(m), IDENTITY_TEXT)
        original = counting()
        copy = math3d.matrix(original)
        copy.set(0, 0, -1)
        self.assertNear(original, range(1, 17))
        self.assertEqual(copy.get(0, 0), -1.0)

    def test_wrong_arguments(self):
        for arg in (None, 1, math3d.vector(1, 2, 3), [1] * 16):
            self.assertRaisesWith(TypeError, 'arg must be a math3d.matrix!', math3d.matrix, arg)
        with self.assertRaises(TypeError) as raised:
            math3d.matrix(math3d.matrix(), math3d.matrix())
        self.assertIn('argument', str(raised.exception))

    def test_a_subclass_is_a_matrix_and_results_are_plain_matrices(self):
        class Transform(math3d.matrix):
            def __init__(self):
                pass  # skips the base's initialisation: the block exists all the same
        t = Transform()
        self.assertIsInstance(t, math3d.matrix)
        t.set_identity()
        for result in (t * t, t + t, -t, t.rotation, math3d.matrix.make_translation(1, 2, 3)):
            self.assertIs(type(result), math3d.matrix)
        self.assertIs(+t, t)

    def test_documentation(self):
        self.assertTrue(math3d.matrix.__doc__)
        for name in ('translation', 'rotation', 'right', 'up', 'forward', 'scale', 'yaw', 'pitch', 'roll',
                     'get', 'set', 'set_all', 'set_identity', 'do_scale', 'do_rotation', 'do_translate',
                     'inverse', 'transpose', 'normalize', 'mulvec3x3', 'make_translation',
                     'make_rotation_x', 'make_rotation_y', 'make_rotation_z', 'make_rotation',
                     'make_rotation_between', 'make_orient', 'make_reflection'):
            self.assertTrue(getattr(math3d.matrix, name).__doc__, name)


class MatrixElementTest(Math3dTestCase):
    def test_get_and_set(self):
        m = counting()
        self.assertEqual(m.get(1, 2), 7.0)
        self.assertIsNone(m.set(3, 0, 2.5))
        self.assertEqual(m.get(3, 0), 2.5)

    def test_indices_outside_0_to_3(self):
        m = math3d.matrix()
        for i, j in ((4, 0), (-1, 0), (0, 4), (0, -1)):
            self.assertRaisesWith(ValueError, 'index must be in [0,3]!', m.get, i, j)
            self.assertRaisesWith(ValueError, 'index must be in [0,3]!', m.set, i, j, 1.0)
        self.assertNear(m, IDENTITY)

    def test_set_all_takes_a_tuple_or_sixteen_numbers(self):
        m = math3d.matrix()
        self.assertIsNone(m.set_all(tuple(range(16))))
        self.assertNear(m, range(16))
        m.set_all(*range(100, 116))
        self.assertNear(m, range(100, 116))
        # The parser's tuple format takes any sequence.
        m.set_all(range(200, 216))
        self.assertNear(m, range(200, 216))

    def test_set_all_refuses_anything_else_and_keeps_the_matrix(self):
        m = counting()
        for args in ((), (tuple(range(15)),), ('x' * 16,), tuple(range(15)), tuple(range(17)),
                     (tuple(range(15)) + ('x',),), tuple(range(15)) + (None,)):
            self.assertRaisesWith(TypeError, 'a tuple or 16 floats is required!', m.set_all, *args)
            self.assertNear(m, range(1, 17))

    def test_set_identity_transpose(self):
        m = counting()
        m.transpose()
        self.assertEqual((m.get(0, 1), m.get(1, 0), m.get(3, 2)), (5.0, 2.0, 12.0))
        self.assertIsNone(m.set_identity())
        self.assertNear(m, IDENTITY)


class MatrixAttributeTest(Math3dTestCase):
    def test_axes_and_translation_as_stored(self):
        m = counting()
        self.assertNear(m.right, [1, 2, 3])
        self.assertNear(m.up, [5, 6, 7])
        self.assertNear(m.forward, [9, 10, 11])
        self.assertNear(m.translation, [13, 14, 15])
        m.translation = math3d.vector(-1, -2, -3)
        self.assertNear(m, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, -3, 16])
        for name in ('right', 'up', 'forward', 'yaw', 'pitch', 'roll'):
            self.assertRaises((AttributeError, TypeError), setattr, m, name, math3d.vector(0, 0, 1))

    def test_scale(self):
        m = rows((3, 0, 0), (0, 3, 0), (0, 0, 3))
        self.assertNear(m.scale, [3, 3, 3])
        m.scale = math3d.vector(2, 2, 2)
        for axis in (m.right, m.up, m.forward):
            self.assertNear(axis.length, 2.0)
        m = math3d.matrix.make_rotation_y(0.5)
        m.translation = math3d.vector(1, 2, 3)
        m.scale = math3d.vector(1, 2, -3)
        self.assertNear(m.up, [0, 2, 0])
        self.assertNear(m.forward, [-3 * math.sin(0.5), 0, -3 * math.cos(0.5)])
        self.assertNear(m.translation, [1, 2, 3])

    def test_rotation_reads_the_pure_rotation_and_writes_it_under_the_scale(self):
        turn = math3d.matrix.make_rotation_z(0.3)
        m = math3d.matrix(turn)
        m.do_scale(math3d.vector(2, 3, 4))
        m.translation = math3d.vector(5, 6, 7)
        m.set(0, 3, 0.5)
        self.assertNear(m.rotation, turn)
        self.assertNear(m.scale, [2, 3, 4])
        other = math3d.matrix.make_rotation_x(1.0)
        doubled = other * 2
        m.rotation = doubled
        self.assertNear(m.rotation, other)
        self.assertNear(m.scale, [2, 3, 4])
        self.assertNear(m.translation, [5, 6, 7])
        self.assertEqual(m.get(0, 3), 0.5)

    def test_wrong_values(self):
        m = math3d.matrix()
        for name in ('translation', 'scale'):
            for value in ((1, 2, 3), math3d.matrix(), None):
                self.assertRaisesWith(TypeError, VECTOR_REQUIRED, setattr, m, name, value)
        for value in (math3d.vector(1, 2, 3), None):
            self.assertRaisesWith(TypeError, MATRIX_REQUIRED, setattr, m, 'rotation', value)
        self.assertRaises(TypeError, delattr, m, 'translation')
        self.assertNear(m, IDENTITY)

    def test_angles(self):
        m = math3d.matrix.make_rotation_y(math.pi / 2)
        self.assertNear(m.forward, [1, 0, 0])
        self.assertNear(m.yaw, math.pi / 2)
        self.assertNear(math3d.matrix.make_rotation_x(0.4).pitch, 0.4)
        self.assertNear(math3d.matrix.make_rotation_z(0.4).roll, 0.4)
        self.assertNear(math3d.matrix.make_rotation_z(-0.4).roll, -0.4)
        # Forward straight up: the roll has no heading to measure against.
        up = rows((1, 0, 0), (0, 0, -1), (0, 1, 0))
        self.assertEqual(up.roll, 0.0)
        self.assertNear(up.pitch, -math.pi / 2)


class MatrixMethodTest(Math3dTestCase):
    def test_do_scale_rotation_and_translate(self):
        m = counting()
        self.assertIsNone(m.do_scale(math3d.vector(2, 0, -1)))
        self.assertNear(m, [2, 4, 6, 4, 0, 0, 0, 8, -9, -10, -11, 12, 13, 14, 15, 16])
        m = math3d.matrix.make_translation(1, 0, 0)
        turn = math3d.matrix.make_rotation_y(math.pi / 2)
        turn.translation = math3d.vector(100, 100, 100)
        self.assertIsNone(m.do_rotation(turn))
        # The translation turns too; the argument's own translation is not used.
        self.assertNear(m.translation, [0, 0, -1])
        self.assertIsNone(m.do_translate(math3d.vector(1, 2, 3)))
        self.assertNear(m.translation, [1, 2, 2])

    def test_inverse(self):
        m = math3d.matrix.make_rotation_x(0.7) * math3d.matrix.make_translation(1, 2, 3)
        inverse = math3d.matrix(m)
        self.assertIsNone(inverse.inverse())
        self.assertNear(m * inverse, IDENTITY)

    def test_a_singular_matrix_stays_as_it_is(self):
        m = rows((1, 2, 3), (2, 4, 6), (0, 0, 1))
        m.inverse()
        self.assertNear(m, rows((1, 2, 3), (2, 4, 6), (0, 0, 1)))
        zero = math3d.matrix() * 0
        zero.inverse()
        self.assertNear(zero, [0] * 16)

    def test_normalize_keeps_forward_and_translation(self):
        m = rows((2, 0.1, 0), (0.3, 5, 0), (0, 0.2, 3))
        m.translation = math3d.vector(4, 5, 6)
        forward = m.forward
        self.assertIsNone(m.normalize())
        forward.normalize()
        self.assertNear(m.forward, forward)
        self.assertNear(m.translation, [4, 5, 6])
        self.assertNear(m.right.dot(m.up), 0.0)
        self.assertNear(m.right.cross(m.up).dot(m.forward), 1.0)

    def test_mulvec3x3_leaves_out_the_translation(self):
        m = math3d.matrix.make_translation(5, 5, 5)
        self.assertNear(m.mulvec3x3(math3d.vector(1, 2, 3)), [1, 2, 3])
        self.assertNear(math3d.vector(1, 2, 3) * m, [6, 7, 8])

    def test_vector_and_matrix_arguments_are_checked(self):
        m = math3d.matrix()
        for call in (lambda: m.do_scale(2), lambda: m.do_translate((1, 2, 3)), lambda: m.mulvec3x3(m)):
            self.assertRaisesWith(TypeError, VECTOR_REQUIRED, call)
        self.assertRaisesWith(TypeError, MATRIX_REQUIRED, m.do_rotation, math3d.vector(1, 2, 3))
        self.assertNear(m, IDENTITY)


class MatrixConstructorTest(Math3dTestCase):
    def test_translation_and_axis_rotations(self):
        self.assertNear(math3d.vector(1, 0, 0) * math3d.matrix.make_translation(1, 2, 3), [2, 2, 3])
        c, s = math.cos(0.5), math.sin(0.5)
        self.assertNear(math3d.matrix.make_rotation_x(0.5), [1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1])
        self.assertNear(math3d.matrix.make_rotation_y(0.5), [c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1])
        self.assertNear(math3d.matrix.make_rotation_z(0.5), [c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])
        self.assertNear(math3d.matrix.make_rotation(math3d.vector(0, 1, 0), 0.5),
                        math3d.matrix.make_rotation_y(0.5))
        # Also callable on an instance, as static methods are.
        self.assertNear(math3d.matrix().make_rotation_z(0.5), math3d.matrix.make_rotation_z(0.5))

    def test_make_rotation_checks_its_axis(self):
        self.assertRaisesWith(TypeError, VECTOR_REQUIRED, math3d.matrix.make_rotation, (0, 1, 0), 1.0)
        self.assertRaisesWith(TypeError, 'axis must be a non-zero vector!', math3d.matrix.make_rotation,
                              math3d.vector(0.00005, 0, 0), 1.0)

    def test_rotation_between(self):
        between = math3d.matrix.make_rotation_between
        self.assertNear(between(math3d.vector(1, 0, 0), math3d.vector(-1, 0, 0)),
                        [-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1])
        self.assertNear(between(math3d.vector(1, 0, 0), math3d.vector(2, 0, 0)), IDENTITY)
        for a in (math3d.vector(0, 3, 0), math3d.vector(0, 0, -2), math3d.vector(1, 1, 1)):
            turned = math3d.vector(a)
            turned.normalize()
            self.assertNear(turned * between(a, -a), -turned)
        zero = math3d.vector(0, 0, 0)
        for pair in ((zero, math3d.vector(1, 0, 0)), (math3d.vector(1, 0, 0), zero)):
            self.assertRaisesWith(TypeError, 'vec1 and vec2 must be a non-zero vector!', between, *pair)
        self.assertRaisesWith(TypeError, VECTOR_REQUIRED, between, math3d.vector(1, 0, 0), None)

    def test_orient(self):
        orient = math3d.matrix.make_orient
        m = orient(math3d.vector(0, 0, 2), math3d.vector(0, 3, 0))
        self.assertNear(m, IDENTITY)
        # Forward along the up hint: the hint becomes the world axis along f's smallest component.
        m = orient(math3d.vector(0, 1, 0), math3d.vector(0, 1, 0))
        self.assertNear(m.forward, [0, 1, 0])
        self.assertNear(m.right, [0, 0, 1])
        self.assertNear(m.up, [1, 0, 0])
        zero = math3d.vector(0, 0, 0)
        for pair in ((zero, math3d.vector(0, 1, 0)), (math3d.vector(0, 0, 1), zero)):
            self.assertRaisesWith(TypeError, 'forward or up must be a non-zero vector!', orient, *pair)
        self.assertRaisesWith(TypeError, VECTOR_REQUIRED, orient, 1, math3d.vector(0, 1, 0))

    def test_reflection(self):
        reflect = math3d.matrix.make_reflection
        m = reflect(math3d.vector(0, 1, 0), math3d.vector(0, 2, 0))
        self.assertNear(math3d.vector(3, 5, 1) * m, [3, -1, 1])
        # The origin may be zero, the normal not.
        self.assertNear(reflect(math3d.vector(1, 0, 0), math3d.vector(0, 0, 0)).right, [-1, 0, 0])
        self.assertRaisesWith(TypeError, 'normal must be a non-zero vector!', reflect,
                              math3d.vector(0, 0, 0), math3d.vector(1, 1, 1))
        self.assertRaisesWith(TypeError, VECTOR_REQUIRED, reflect, math3d.vector(0, 1, 0), None)

    def test_argument_formats(self):
        self.assertRaises(TypeError, math3d.matrix.make_translation, 1, 2)
        self.assertRaises(TypeError, math3d.matrix.make_rotation_x, 'a')
        self.assertRaises(TypeError, math3d.matrix.make_orient, math3d.vector(0, 0, 1))


class MatrixOperatorTest(Math3dTestCase):
    def test_sums_and_differences(self):
        a, b = counting(), math3d.matrix()
        self.assertNear(a + b, [v + (1 if v in (1, 6, 11, 16) else 0) for v in range(1, 17)])
        self.assertNear(a - a, [0] * 16)
        for call in (lambda: a + 1, lambda: 1 + a, lambda: a - math3d.vector(1, 2, 3)):
            self.assertRaisesWith(TypeError, MATRIX_REQUIRED, call)

    def test_products(self):
        a = math3d.matrix.make_rotation_y(math.pi / 2)
        b = math3d.matrix.make_translation(0, 0, 5)
        # a * b applies a first, then b.
        self.assertNear(math3d.vector(0, 0, 1) * (a * b), [1, 0, 5])
        self.assertNear(math3d.vector(0, 0, 1) * (b * a), [6, 0, 0])
        self.assertNear(counting() * 2, [2 * v for v in range(1, 17)])
        self.assertNear(counting() * True, range(1, 17))
        self.assertNear(counting() * 0.5, [0.5 * v for v in range(1, 17)])

    def test_other_products_raise_the_fixed_message(self):
        m = counting()
        for call in (lambda: 2 * m, lambda: m * 2L, lambda: m * math3d.vector(1, 2, 3), lambda: 2.5 * m,
                     lambda: m * None, lambda: m * 'x', lambda: math3d.vector2(1, 2) * m,
                     lambda: math3d.rotation(0, 0, 0, 1) * m):
            self.assertRaisesWith(TypeError, PRODUCTS, call)

    def test_unary_operators(self):
        m = counting()
        self.assertNear(-m, [-v for v in range(1, 17)])
        self.assertIs(+m, m)
        self.assertRaises(TypeError, abs, m)
        self.assertRaises(TypeError, lambda: m / 2)


class MatrixComparisonTest(Math3dTestCase):
    def test_near_equality_per_element(self):
        a = counting()
        b = counting()
        b.set(3, 3, 16.00009)
        self.assertTrue(a == b)
        b.set(3, 3, 16.0002)
        self.assertTrue(a != b)
        self.assertFalse(a < b)
        self.assertTrue(a >= b)

    def test_not_hashable(self):
        self.assertRaises(TypeError, hash, math3d.matrix())

    def test_text_of_every_row(self):
        self.assertEqual(str(counting()),
                         '(1.000000, 2.000000, 3.000000, 4.000000) (5.000000, 6.000000, 7.000000, 8.000000) '
                         '(9.000000, 10.000000, 11.000000, 12.000000) '
                         '(13.000000, 14.000000, 15.000000, 16.000000)')
        self.assertEqual(len(components(counting())), 16)
