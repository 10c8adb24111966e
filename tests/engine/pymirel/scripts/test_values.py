# The value types as scripts make and use them: construction forms, members, text, identity
# against value equality, in-place changes and dst objects, and the Vec2 formulas the bindings
# compute themselves against numpy's float32 results (tests/fixtures/pymirel/make_vec2_expectations.py).
import os
import struct
import unittest
import warnings

import _pymirel_test as probe
import cc
from ui_checks import error_of

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel')


def f32(value):
    return struct.unpack('f', struct.pack('f', value))[0]


class ConstructionTest(unittest.TestCase):
    def test_forms(self):
        cases = [
            (cc.Vec2, (3,), ('x', 'y'), (3, 0)),
            (cc.Vec2, (), ('x', 'y'), (0, 0)),
            (cc.Size, (1.5, 2), ('width', 'height'), (1.5, 2)),
            (cc.Vec3, (1, 2), ('x', 'y', 'z'), (1, 2, 0)),
            (cc.Vec4, (1, 2, 3, 4), ('x', 'y', 'z', 'w'), (1, 2, 3, 4)),
            (cc.Quaternion, (), ('x', 'y', 'z', 'w'), (0, 0, 0, 0)),
            (cc.Rect, (1, 2, 3, 4), ('x', 'y', 'width', 'height'), (1, 2, 3, 4)),
            (cc.Color3B, (1, 2, 255), ('r', 'g', 'b'), (1, 2, 255)),
            (cc.Color4B, (1, 2, 3, 4), ('r', 'g', 'b', 'a'), (1, 2, 3, 4)),
            (cc.Color4F, (0.5, 1, 0, 0.25), ('r', 'g', 'b', 'a'), (0.5, 1, 0, 0.25)),
        ]
        for kind, arguments, members, expected in cases:
            value = kind(*arguments)
            self.assertEqual(tuple(getattr(value, name) for name in members), expected, kind)
            copy = kind(value)
            self.assertEqual(tuple(getattr(copy, name) for name in members), expected, kind)
        self.assertEqual(cc.Quaternion.identity().w, 1.0)
        self.assertEqual(tuple(getattr(cc.Quaternion.zero(), n) for n in 'xyzw'), (0, 0, 0, 0))

    def test_the_copy_form_gives_the_error(self):
        for kind, arguments in ((cc.Vec2, ('x',)), (cc.Color3B, (1, 2, 300)), (cc.Color3B, (1, 2)),
                                (cc.Color3B, ()), (cc.Mat4, (1, 2)), (cc.Size, (cc.Vec2(),))):
            self.assertEqual(error_of(kind, *arguments)[:9], 'TypeError', (kind, arguments))

    def test_matrices(self):
        identity = cc.Mat4()
        self.assertEqual(repr(identity),
                         'Mat4([1.000000, 0.000000, 0.000000, 0.000000]; [0.000000, 1.000000, 0.000000, 0.000000]; '
                         '[0.000000, 0.000000, 1.000000, 0.000000]; [0.000000, 0.000000, 0.000000, 1.000000])')
        self.assertTrue(identity.isIdentity())
        numbers = cc.Mat4(*range(16))
        self.assertEqual([getattr(numbers, 'm%d%d' % (i // 4 + 1, i % 4 + 1)) for i in range(16)], range(16))

    def test_subclasses_are_accepted(self):
        class Point(cc.Vec2):
            pass

        self.assertTrue(cc.Vec2(1, 2).equals(Point(1, 2)))
        self.assertEqual(repr(Point(1, 2)), 'Vec2(1.000000, 2.000000)')


class MemberAndTextTest(unittest.TestCase):
    def test_members_write_into_the_value(self):
        vector = cc.Vec2(1, 2)
        vector.x = 0.1
        self.assertEqual(vector.x, f32(0.1))
        with self.assertRaises(TypeError):
            vector.y = 'x'
        with self.assertRaises(AttributeError):
            vector.z = 1

    def test_a_byte_out_of_range_is_cut_with_the_interpreters_warning(self):
        colour = cc.Color3B(1, 2, 3)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter('always')
            colour.r = 256
        self.assertEqual(colour.r, 0)
        self.assertEqual([str(w.message) for w in caught], ['Truncation of value to unsigned char'])

    def test_text_is_the_float32_values_in_percent_f(self):
        values = (0.1, -2.5, 1e7, 3.333)
        cases = [(cc.Vec2(*values[:2]), 'Vec2', 2), (cc.Vec3(*values[:3]), 'Vec3', 3), (cc.Vec4(*values), 'Vec4', 4),
                 (cc.Quaternion(*values), 'Quaternion', 4), (cc.Size(*values[:2]), 'Size', 2),
                 (cc.Rect(*values), 'Rect', 4), (cc.Color4F(*values), 'Color4F', 4)]
        for value, name, count in cases:
            self.assertEqual(repr(value), '%s(%s)' % (name, ', '.join('%f' % f32(v) for v in values[:count])))
            self.assertEqual(str(value), repr(value))
        self.assertEqual(repr(cc.Color3B(1, 2, 3)), 'Color3B(1, 2, 3)')
        self.assertEqual(repr(cc.Color4B(1, 2, 3, 255)), 'Color4B(1, 2, 3, 255)')
        matrix = cc.Mat4(*[v * 1.5 for v in range(16)])
        rows = ['[%s]' % ', '.join('%f' % (f32(1.5 * (4 * r + c))) for c in range(4)) for r in range(4)]
        self.assertEqual(repr(matrix), 'Mat4(%s)' % '; '.join(rows))


class MethodTest(unittest.TestCase):
    def test_identity_and_value_equality(self):
        a, b = cc.Vec2(1, 2), cc.Vec2(1, 2)
        self.assertNotEqual(a, b)
        self.assertTrue(a.equals(b))
        self.assertTrue(cc.Size(1, 2).equals(cc.Size(1, 2)))

    def test_in_place_changes_and_new_results(self):
        vector = cc.Vec2(3, 4)
        normalized = vector.getNormalized()
        self.assertEqual((vector.x, vector.y), (3, 4))
        self.assertIsNone(vector.normalize())
        self.assertEqual((vector.x, vector.y), (normalized.x, normalized.y))
        self.assertIsNot(normalized, vector)
        vector.set(1, 2)
        vector.set(cc.Vec2(5, 6))
        self.assertEqual((vector.x, vector.y), (5, 6))
        vector.set(cc.Vec2(1, 1), cc.Vec2(4, 5))
        self.assertEqual((vector.x, vector.y), (3, 4))
        vector.scale(cc.Vec2(2, 3))
        self.assertEqual((vector.x, vector.y), (6, 12))
        vector.scale(0.5)
        self.assertEqual((vector.x, vector.y), (3, 6))

    def test_dst_objects_are_written_in_place(self):
        matrix = cc.Mat4()
        self.assertIsNone(cc.Mat4.createRotationX(0.5, matrix))
        self.assertFalse(matrix.isIdentity())
        point = cc.Vec3(1, 2, 3)
        translation = cc.Mat4()
        cc.Mat4.createTranslation(10, 20, 30, translation)
        self.assertIsNone(translation.transformPoint(point))
        self.assertEqual((point.x, point.y, point.z), (11, 22, 33))
        up = cc.Vec3()
        cc.Mat4().getUpVector(up)
        self.assertEqual((up.x, up.y, up.z), (0, 1, 0))
        s, e = cc.Vec2(), cc.Vec2()
        self.assertTrue(cc.Vec2.isSegmentOverlap(cc.Vec2(0, 0), cc.Vec2(4, 0), cc.Vec2(2, 0), cc.Vec2(6, 0), s, e))
        self.assertEqual((s.x, e.x), (2, 4))

    def test_refused_forms(self):
        a = cc.Vec2(1, 2)
        self.assertEqual(error_of(a.set, [1, 2]),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Vec2_set')
        self.assertEqual(error_of(cc.Vec2.add, a, cc.Vec2(), cc.Vec2())[:9], 'TypeError')
        self.assertTrue(cc.Vec2.isLineIntersect(cc.Vec2(0, 0), cc.Vec2(1, 1), cc.Vec2(0, 1), cc.Vec2(1, 0)))
        self.assertEqual(error_of(cc.Vec2.isLineIntersect, a, a, a, a, 0.5),
                         'RuntimeError: cannot convert argument 5 to float*')
        self.assertEqual(error_of(cc.Mat4().scale, 'x'),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Mat4_scale')
        self.assertEqual(error_of(a.add, (1, 2)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')

    def test_the_bindings_vec2_formulas_against_numpy(self):
        with open(os.path.join(FIXTURES, 'vec2_expectations.txt')) as lines:
            rows = [line.split() for line in lines]
        self.assertEqual(len(rows), 45)
        for row in rows:
            name = row[0]
            ax, ay, bx, by = [float(v) for v in row[1:5]]
            expected = [float(v) for v in row[5:]]
            a, b = cc.Vec2(ax, ay), cc.Vec2(bx, by)
            if name == 'lerp':
                result = a.lerp(b, 0.25)
            elif name == 'getClampPoint':
                result = a.getClampPoint(b, cc.Vec2(-bx, -by))
            elif name == 'getAngle':
                result = a.getAngle()
            elif name == 'forAngle':
                result = cc.Vec2.forAngle(ax)
            elif name in ('getLength', 'getLengthSq', 'getPerp', 'getRPerp'):
                result = getattr(a, name)()
            else:
                result = getattr(a, name)(b)
            got = [result] if isinstance(result, float) else [result.x, result.y]
            for value, wanted in zip(got, expected):
                self.assertAlmostEqual(value, wanted, delta=abs(wanted) * 1e-6 + 1e-6, msg=row)


if __name__ == '__main__':
    unittest.main()
