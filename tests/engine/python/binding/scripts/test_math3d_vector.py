# math3d.vector and math3d.vector2: construction, attributes, methods, operators, text forms and
# comparisons, with their fixed messages.
import math

import math3d
from math3d_support import Math3dTestCase

VECTOR_REQUIRED = 'a math3d.vector is required!'
VECTOR2_REQUIRED = 'a math3d.vector2 is required!'
FLOAT_OR_INT = 'a float or int is required!'


class Number(object):
    def __float__(self):
        return 2.5


class VectorConstructionTest(Math3dTestCase):
    def test_three_numbers_or_a_vector(self):
        self.assertNear(math3d.vector(1, 2L, 3.5), [1, 2, 3.5])
        self.assertNear(math3d.vector(Number(), True, -0.0), [2.5, 1, 0])
        original = math3d.vector(1, 2, 3)
        copy = math3d.vector(original)
        copy.x = 7
        self.assertNear(original, [1, 2, 3])

    def test_anything_else_raises_the_fixed_message(self):
        for args in ((), (1, 2), (1, 2, 3, 4), ('a', 2, 3), (None,), (math3d.vector2(1, 2),),
                     (math3d.matrix(),), ((1, 2, 3),)):
            self.assertRaisesWith(TypeError, 'a math3d.vector or float3 is required!',
                                  math3d.vector, *args)

    def test_a_subclass_is_a_vector_and_results_are_plain_vectors(self):
        class Point(math3d.vector):
            pass
        p = Point(1, 2, 3)
        self.assertIsInstance(p, math3d.vector)
        for result in (p + p, p - p, p * 2, p * p, p / p, -p, +p, p.cross(p), math3d.vector(1, 0, 0) + p):
            self.assertIs(type(result), math3d.vector)
        self.assertNear(math3d.vector(p), [1, 2, 3])

    def test_documentation(self):
        self.assertTrue(math3d.vector.__doc__)
        for name in ('x', 'y', 'z', 'length', 'length_sqr', 'is_zero', 'yaw', 'pitch', 'set', 'dot',
                     'normalize', 'cross', 'intrp', 'from_string', 'to_string'):
            self.assertTrue(getattr(math3d.vector, name).__doc__, name)


class VectorAttributeTest(Math3dTestCase):
    def test_components_read_and_write_floats_and_ints(self):
        v = math3d.vector(0, 0, 0)
        v.x, v.y, v.z = 1.5, -3, True
        self.assertEqual((v.x, v.y, v.z), (1.5, -3.0, 1.0))
        self.assertIs(type(v.x), float)

        class Ratio(float):
            pass
        v.y = Ratio(0.25)
        self.assertEqual(v.y, 0.25)

    def test_a_long_or_other_object_raises_and_leaves_zero(self):
        for value in (5L, '1', None, Number(), math3d.vector(1, 2, 3)):
            v = math3d.vector(9, 9, 9)
            with self.assertRaises(TypeError) as raised:
                v.x = value
            self.assertEqual(str(raised.exception), FLOAT_OR_INT)
            self.assertEqual(v.x, 0.0)
            self.assertEqual((v.y, v.z), (9.0, 9.0))

    def test_deleting_a_component_raises(self):
        v = math3d.vector(1, 2, 3)
        with self.assertRaises(ValueError) as raised:
            del v.x
        self.assertEqual(str(raised.exception), 'cannot be null!')
        self.assertEqual(v.x, 1.0)

    def test_derived_values_are_read_only(self):
        v = math3d.vector(3, 4, 0)
        self.assertEqual((v.length, v.length_sqr), (5.0, 25.0))
        for name in ('length', 'length_sqr', 'is_zero', 'yaw', 'pitch'):
            self.assertRaises((AttributeError, TypeError), setattr, v, name, 1.0)

    def test_is_zero_within_the_tolerance(self):
        self.assertIs(math3d.vector(0.00005, -0.0001, 0).is_zero, True)
        self.assertIs(math3d.vector(0, 0, 0.0002).is_zero, False)

    def test_yaw_and_pitch(self):
        self.assertNear(math3d.vector(0, 0, 1).yaw, 0.0)
        self.assertNear(math3d.vector(1, 0, 0).yaw, math.pi / 2)
        self.assertNear(math3d.vector(0, 1, 0).pitch, -math.pi / 2)
        self.assertNear(math3d.vector(0, -1, 1).pitch, math.pi / 4)


class VectorMethodTest(Math3dTestCase):
    def test_set_dot_and_cross(self):
        v = math3d.vector(0, 0, 0)
        self.assertIsNone(v.set(1, 2, 3))
        self.assertNear(v, [1, 2, 3])
        self.assertEqual(v.dot(math3d.vector(4, 5, 6)), 32.0)
        self.assertNear(math3d.vector(1, 0, 0).cross(math3d.vector(0, 1, 0)), [0, 0, 1])

    def test_normalize(self):
        v = math3d.vector(0, 3, 4)
        self.assertIsNone(v.normalize())
        self.assertNear(v, [0, 0.6, 0.8])
        # The length argument is accepted; a vector always becomes unit length.
        v = math3d.vector(0, 3, 4)
        v.normalize(10)
        self.assertNear(v, [0, 0.6, 0.8])
        self.assertRaises(TypeError, v.normalize, 'long')

    def test_normalizing_a_zero_vector_raises(self):
        v = math3d.vector(0.00005, 0, 0)
        self.assertRaisesWith(ValueError, 'Attemp to normalize a zero vector!', v.normalize)
        self.assertNear(v, [0.00005, 0, 0], tolerance=1e-9)

    def test_normalizing_an_infinite_vector_gives_nan(self):
        v = math3d.vector(float('inf'), 0, 0)
        v.normalize()
        self.assertTrue(math.isnan(v.x))

    def test_intrp(self):
        v = math3d.vector(0, 0, 0)
        self.assertIsNone(v.intrp(math3d.vector(0, 0, 0), math3d.vector(2, 4, 6), 0.5))
        self.assertNear(v, [1, 2, 3])

    def test_vector_arguments_are_checked(self):
        v = math3d.vector(1, 2, 3)
        for call in (lambda: v.dot((1, 2, 3)), lambda: v.cross(None), lambda: v.dot(math3d.vector2(1, 2)),
                     lambda: v.intrp(v, 1, 0.5), lambda: v.intrp(1, v, 0.5)):
            self.assertRaisesWith(TypeError, VECTOR_REQUIRED, call)
        self.assertNear(v, [1, 2, 3])

    def test_wrong_argument_counts_raise_the_parsers_error(self):
        v = math3d.vector(1, 2, 3)
        self.assertRaises(TypeError, v.set, 1, 2)
        self.assertRaises(TypeError, v.dot)
        self.assertRaises(TypeError, v.to_string, 1)


class VectorTextTest(Math3dTestCase):
    def test_str_and_repr(self):
        v = math3d.vector(1, -2.5, 1e-7)
        self.assertEqual(str(v), '<1.000000, -2.500000, 0.000000>')
        self.assertEqual(repr(v), '<1.000000, -2.500000, 0.000000>')
        self.assertEqual(str(math3d.vector(3e38, 0, 0)),
                         '<%f, 0.000000, 0.000000>' % math3d.vector(3e38, 0, 0).x)

    def test_to_string(self):
        self.assertEqual(math3d.vector(0.00001, 1, -2.5).to_string(), '0.000000,1.000000,-2.500000')
        self.assertEqual(math3d.vector(-0.00009, 0.0001, 123.4567891).to_string(),
                         '0.000000,0.000100,123.456787')

    def test_from_string(self):
        v = math3d.vector(0, 0, 0)
        self.assertIsNone(v.from_string('1.5, -2,3e2'))
        self.assertNear(v, [1.5, -2, 300])
        v.from_string('abc,,7 and more')
        self.assertNear(v, [0, 0, 7])
        v.from_string('4,5,6,7')
        self.assertNear(v, [4, 5, 6])

    def test_from_string_with_fewer_than_two_commas_changes_nothing(self):
        v = math3d.vector(1, 2, 3)
        for text in ('', '9', '9,9'):
            v.from_string(text)
            self.assertNear(v, [1, 2, 3])

    def test_from_string_refuses_over_long_pieces(self):
        v = math3d.vector(1, 2, 3)
        v.from_string('1' * 64 + ',2,3')
        v.from_string('1,' + '2' * 100 + ',3')
        self.assertNear(v, [1, 2, 3])
        # 63 characters still fit, and the last piece has no limit.
        v.from_string('0' * 62 + '5,' + '0' * 62 + '6,' + '0' * 300 + '7')
        self.assertNear(v, [5, 6, 7])

    def test_round_trip(self):
        v = math3d.vector(1.25, -7.5, 1000.125)
        w = math3d.vector(0, 0, 0)
        w.from_string(v.to_string())
        self.assertEqual(w, v)


class VectorOperatorTest(Math3dTestCase):
    def test_sums_products_and_quotients(self):
        a, b = math3d.vector(1, 2, 3), math3d.vector(4, 5, 6)
        self.assertNear(a + b, [5, 7, 9])
        self.assertNear(a - b, [-3, -3, -3])
        self.assertNear(a * b, [4, 10, 18])
        self.assertNear(b / a, [4, 2.5, 2])
        self.assertEqual(str(a * 2), '<2.000000, 4.000000, 6.000000>')
        self.assertNear(a * 2L, [2, 4, 6])
        self.assertNear(a * True, [1, 2, 3])
        self.assertNear(a * 0.5, [0.5, 1, 1.5])

    def test_sums_and_quotients_need_two_vectors(self):
        a = math3d.vector(1, 2, 3)
        for call in (lambda: a + 1, lambda: 1 + a, lambda: a - (1, 2, 3), lambda: a / 2, lambda: 2 / a,
                     lambda: a + math3d.vector2(1, 2)):
            self.assertRaisesWith(TypeError, VECTOR_REQUIRED, call)

    def test_a_number_on_the_left_is_not_supported(self):
        a = math3d.vector(1, 2, 3)
        for call in (lambda: 2 * a, lambda: 2.0 * a, lambda: a * None, lambda: a * object()):
            with self.assertRaises(TypeError) as raised:
                call()
            self.assertIn('unsupported operand type(s) for *', str(raised.exception))
        # A sequence on the right is the interpreter's repeat, which refuses the vector.
        self.assertRaises(TypeError, lambda: a * 'x')
        self.assertRaises(TypeError, lambda: a * (1, 2, 3))

    def test_a_factor_that_does_not_convert_raises_its_own_error(self):
        self.assertRaises(OverflowError, lambda: math3d.vector(1, 2, 3) * 10 ** 400)

    def test_division_by_zero_components_gives_infinities(self):
        q = math3d.vector(1, -1, 0) / math3d.vector(0, 0, 0)
        self.assertEqual((q.x, q.y), (float('inf'), float('-inf')))
        self.assertTrue(math.isnan(q.z))

    def test_unary_operators(self):
        a = math3d.vector(1, 0, -3)
        negated = -a
        self.assertNear(negated, [-1, 0, 3])
        self.assertEqual(math.copysign(1, negated.y), -1.0)
        copy = +a
        self.assertIsNot(copy, a)
        self.assertEqual(copy, a)
        self.assertEqual(abs(math3d.vector(3, 4, 0)), 5.0)

    def test_in_place_operators_make_new_objects(self):
        a = math3d.vector(1, 2, 3)
        b = a
        a += math3d.vector(1, 1, 1)
        self.assertNear(b, [1, 2, 3])
        self.assertNear(a, [2, 3, 4])


class VectorComparisonTest(Math3dTestCase):
    def test_near_equality(self):
        a = math3d.vector(1, 2, 3)
        self.assertTrue(a == math3d.vector(1.00005, 2, 3))
        self.assertFalse(a != math3d.vector(1.00005, 2, 3))
        self.assertTrue(a != math3d.vector(1.0002, 2, 3))

    def test_order_reports_greater_whenever_they_differ(self):
        a, b = math3d.vector(1, 2, 3), math3d.vector(5, 5, 5)
        self.assertFalse(a < b)
        self.assertFalse(b < a)
        self.assertTrue(a > b and b > a)
        self.assertFalse(a <= b)
        self.assertTrue(a <= math3d.vector(1, 2, 3))
        self.assertTrue(a >= b)
        self.assertEqual(cmp(a, b), 1)
        self.assertEqual(cmp(a, math3d.vector(1, 2, 3)), 0)

    def test_not_hashable(self):
        self.assertRaises(TypeError, hash, math3d.vector(1, 2, 3))
        self.assertRaises(TypeError, set, [math3d.vector(1, 2, 3)])

    def test_other_types_are_never_equal(self):
        self.assertFalse(math3d.vector(1, 2, 3) == (1, 2, 3))
        self.assertFalse(math3d.vector(1, 2, 0) == math3d.vector2(1, 2))


class Vector2Test(Math3dTestCase):
    def test_construction(self):
        self.assertNear(math3d.vector2(1, 2L), [1, 2])
        v = math3d.vector2(3, 4)
        copy = math3d.vector2(v)
        copy.x = 0
        self.assertNear(v, [3, 4])
        for arg in (5, math3d.vector(1, 2, 3), None):
            self.assertRaisesWith(TypeError, VECTOR2_REQUIRED, math3d.vector2, arg)
        for args in ((), (1, 2, 3), ('a', 2)):
            with self.assertRaises(TypeError) as raised:
                math3d.vector2(*args)
            self.assertIn('argument', str(raised.exception))

    def test_it_cannot_be_subclassed(self):
        def subclass():
            class Point2(math3d.vector2):
                pass
        self.assertRaises(TypeError, subclass)

    def test_attributes(self):
        v = math3d.vector2(3, 4)
        self.assertEqual((v.x, v.y, v.length, v.length_sqr), (3.0, 4.0, 5.0, 25.0))
        self.assertIs(math3d.vector2(0.00005, 0).is_zero, False)
        self.assertIs(math3d.vector2(0, -0.0).is_zero, True)
        v.y = True
        self.assertEqual(v.y, 1.0)
        with self.assertRaises(TypeError) as raised:
            v.x = 3L
        self.assertEqual(str(raised.exception), FLOAT_OR_INT)
        self.assertEqual(v.x, 0.0)
        with self.assertRaises(ValueError) as raised:
            del v.y
        self.assertEqual(str(raised.exception), 'cannot be null!')

    def test_methods(self):
        v = math3d.vector2(0, 0)
        self.assertIsNone(v.set(3, 4))
        self.assertEqual(v.dot(math3d.vector2(2, 1)), 10.0)
        self.assertIsNone(v.normalize(10))
        self.assertEqual(str(v), '<6.000000, 8.000000>')
        v.normalize()
        self.assertNear(v, [0.6, 0.8])
        tiny = math3d.vector2(0.00005, 0)
        tiny.normalize()
        self.assertNear(tiny, [1, 0])
        self.assertRaisesWith(ValueError, 'Attemp to normalize a zero vector2!', math3d.vector2(0, 0).normalize)
        v.intrp(math3d.vector2(0, 0), math3d.vector2(2, 4), 0.25)
        self.assertNear(v, [0.5, 1])
        for call in (lambda: v.dot(math3d.vector(1, 2, 3)), lambda: v.intrp(v, None, 0)):
            self.assertRaisesWith(TypeError, VECTOR2_REQUIRED, call)
        for name in ('cross', 'from_string', 'to_string', 'yaw', 'pitch'):
            self.assertFalse(hasattr(v, name), name)

    def test_operators(self):
        a, b = math3d.vector2(1, 2), math3d.vector2(4, 8)
        self.assertNear(a + b, [5, 10])
        self.assertNear(a - b, [-3, -6])
        self.assertNear(a * b, [4, 16])
        self.assertNear(b / a, [4, 4])
        self.assertNear(a * 3, [3, 6])
        self.assertNear(a * 3L, [3, 6])
        self.assertNear(-a, [-1, -2])
        self.assertEqual(abs(math3d.vector2(3, 4)), 5.0)
        for call in (lambda: a + 1, lambda: a / 2, lambda: a - math3d.vector(1, 2, 3)):
            self.assertRaisesWith(TypeError, VECTOR2_REQUIRED, call)
        for call in (lambda: 2 * a, lambda: +a, lambda: a * 'x'):
            self.assertRaises(TypeError, call)

    def test_text_and_comparison(self):
        self.assertEqual(repr(math3d.vector2(1, -0.5)), '<1.000000, -0.500000>')
        self.assertTrue(math3d.vector2(1, 2) != math3d.vector2(1.00001, 2))
        self.assertTrue(math3d.vector2(1, 2) == math3d.vector2(1, 2))
        self.assertFalse(math3d.vector2(1, 2) < math3d.vector2(3, 3))
        self.assertRaises(TypeError, hash, math3d.vector2(1, 2))
        self.assertTrue(math3d.vector2.__doc__)
        for name in ('x', 'y', 'length', 'length_sqr', 'is_zero', 'set', 'dot', 'normalize', 'intrp'):
            self.assertTrue(getattr(math3d.vector2, name).__doc__, name)
