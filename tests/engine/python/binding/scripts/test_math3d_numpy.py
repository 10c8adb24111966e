# Every computing operation of math3d checked against values numpy computed from random float32
# inputs (tests/fixtures/math3d/make_math3d_script_expectations.py, run at build time).
import json
import os

import math3d
from math3d_support import Math3dTestCase, matrix, rotation, vector

with open(os.environ['ZUBO_MATH3D_EXPECTATIONS']) as _fixture:
    CASES = json.load(_fixture)['cases']


def rows3(values):
    """The rows of a 4x4 list as three-component vectors (rows 0 to 2)."""
    return [values[4 * i:4 * i + 3] for i in range(3)]


class VectorTest(Math3dTestCase):
    def test_operators_and_methods(self):
        for case in CASES['vector']:
            a, b = vector(case['a']), vector(case['b'])
            self.assertNear(a + b, case['add'])
            self.assertNear(a - b, case['sub'])
            self.assertNear(a * b, case['mul'])
            self.assertNear(a / b, case['div'])
            self.assertNear(a * case['s'], case['scaled'])
            self.assertNear(-a, case['neg'])
            self.assertNear(a.dot(b), case['dot'])
            self.assertNear(a.cross(b), case['cross'])
            v = math3d.vector(0, 0, 0)
            v.intrp(a, b, case['u'])
            self.assertNear(v, case['intrp'])

    def test_attributes_and_normalising(self):
        for case in CASES['vector']:
            a = vector(case['a'])
            self.assertNear(a.length, case['length'])
            self.assertNear(abs(a), case['length'])
            self.assertNear(a.length_sqr, case['length_sqr'])
            self.assertNear(a.yaw, case['yaw'])
            self.assertNear(a.pitch, case['pitch'])
            a.normalize()
            self.assertNear(a, case['normalized'])


class Vector2Test(Math3dTestCase):
    def test_operators_methods_and_attributes(self):
        for case in CASES['vector2']:
            a, b = math3d.vector2(*case['a']), math3d.vector2(*case['b'])
            self.assertNear(a + b, case['add'])
            self.assertNear(a - b, case['sub'])
            self.assertNear(a * b, case['mul'])
            self.assertNear(a / b, case['div'])
            self.assertNear(a * case['s'], case['scaled'])
            self.assertNear(-a, case['neg'])
            self.assertNear(a.dot(b), case['dot'])
            self.assertNear(a.length, case['length'])
            self.assertNear(abs(a), case['length'])
            self.assertNear(a.length_sqr, case['length_sqr'])
            v = math3d.vector2(0, 0)
            v.intrp(a, b, case['u'])
            self.assertNear(v, case['intrp'])
            a.normalize(case['to_length'])
            self.assertNear(a, case['normalized'])


class MatrixTest(Math3dTestCase):
    def test_arithmetic_and_transforms(self):
        for case in CASES['matrix']:
            a, b, v = matrix(case['a']), matrix(case['b']), vector(case['v'])
            self.assertNear(a + b, case['add'])
            self.assertNear(a - b, case['sub'])
            self.assertNear(a * b, case['mul'])
            self.assertNear(a * case['s'], case['scaled'])
            self.assertNear(-a, case['neg'])
            self.assertNear(v * a, case['v_times_a'])
            self.assertNear(a.mulvec3x3(v), case['mulvec3x3'])
            a.transpose()
            self.assertNear(a, case['transpose'])

    def test_inverse(self):
        for case in CASES['inverse']:
            m = matrix(case['m'])
            m.inverse()
            self.assertNear(m, case['inverse'])

    def test_constructors(self):
        for case in CASES['constructors']:
            angle = case['angle']
            self.assertNear(math3d.matrix.make_rotation_x(angle), case['rotation_x'])
            self.assertNear(math3d.matrix.make_rotation_y(angle), case['rotation_y'])
            self.assertNear(math3d.matrix.make_rotation_z(angle), case['rotation_z'])
            self.assertNear(math3d.matrix.make_rotation(vector(case['axis']), angle), case['rotation_axis'])
            self.assertNear(math3d.matrix.make_translation(*case['translation']), case['translation_matrix'])

    def test_rotation_between_turns_the_first_direction_into_the_second(self):
        for case in CASES['rotation_between']:
            source, target = vector(case['from']), vector(case['to'])
            m = math3d.matrix.make_rotation_between(source, target)
            self.assertNear(m, case['matrix'])
            source.normalize()
            target.normalize()
            self.assertNear(source * m, target)

    def test_orient(self):
        for case in CASES['orient']:
            m = math3d.matrix.make_orient(vector(case['forward']), vector(case['up']))
            self.assertNear(m, case['matrix'])

    def test_reflection_mirrors_points_in_the_plane(self):
        for case in CASES['reflection']:
            m = math3d.matrix.make_reflection(vector(case['normal']), vector(case['origin']))
            points = case['points']
            mirrored = case['mirrored']
            for k in range(3):
                self.assertNear(vector(points[3 * k:3 * k + 3]) * m, mirrored[3 * k:3 * k + 3])

    def test_scale_rotation_and_translation_split_also_for_mirrored_bases(self):
        for case in CASES['decompose']:
            m = matrix(case['m'])
            scale, turn = m.scale, m.rotation
            self.assertNear(scale, case['scale'])
            self.assertNear(turn, case['rotation'])
            self.assertNear(m.translation, case['translation'])
            # The parts rebuild the matrix, and the rotation is proper (determinant +1).
            rebuilt = math3d.matrix(turn)
            rebuilt.do_scale(scale)
            self.assertNear([rebuilt.get(i, j) for i in range(3) for j in range(3)],
                            [m.get(i, j) for i in range(3) for j in range(3)])
            r = [turn.right, turn.up, turn.forward]
            self.assertNear(r[0].cross(r[1]).dot(r[2]), 1.0)

    def test_yaw_pitch_and_roll(self):
        for case in CASES['angles']:
            m = matrix(case['m'])
            self.assertNear(m.yaw, case['yaw'])
            self.assertNear(m.pitch, case['pitch'])
            self.assertNear(m.roll, case['roll'])

    def test_normalize(self):
        for case in CASES['orthonormalize']:
            m = matrix(case['m'])
            m.normalize()
            self.assertNear(m, case['normalized'])


class RotationTest(Math3dTestCase):
    def test_operators_and_methods(self):
        for case in CASES['rotation']:
            a, b, v = rotation(case['a']), rotation(case['b']), vector(case['v'])
            self.assertNear(a + b, case['add'])
            self.assertNear(a - b, case['sub'])
            self.assertNear(a * b, case['mul'])
            self.assertNear(a * case['s'], case['scaled'])
            self.assertNear(a.rotate_vector(v), case['rotated'])
            self.assertNear(a.get_right(), case['right'])
            self.assertNear(a.get_up(), case['up'])
            self.assertNear(a.get_forward(), case['forward'])
            axis, angle = a.get_axis_angle()
            self.assertNear(axis, case['a'][:3])
            self.assertNear(angle, case['angle'])
            s = math3d.rotation(0, 0, 0, 1)
            s.slerp(a, b, case['u'])
            self.assertNear(s, case['slerp'])

    def test_axis_angle(self):
        for case in CASES['axis_angle']:
            q = math3d.rotation(0, 0, 0, 1)
            q.set_axis_angle(vector(case['axis']), case['angle'])
            self.assertNear(q, case['rotation'])
            self.assertNear(math3d.rotation_to_matrix(q), case['matrix'])


class ModuleFunctionTest(Math3dTestCase):
    def test_rotation_and_matrix(self):
        for case in CASES['rotation']:
            q = rotation(case['a'])
            m = math3d.rotation_to_matrix(q)
            self.assertNear(m, case['matrix'])
            self.assertNearUpToSign(math3d.matrix_to_rotation(m), case['a'])

    def test_euler_angles(self):
        for case in CASES['euler']:
            e = vector(case['euler'])
            self.assertNear(math3d.euler_to_matrix(e), case['matrix'])
            self.assertNearUpToSign(math3d.euler_to_rotation(e), case['rotation'])
            self.assertNear(math3d.matrix_to_euler(matrix(case['matrix'])), case['euler'])
            self.assertNear(math3d.rotation_to_euler(rotation(case['rotation'])), case['euler'])

    def test_direction_to_euler(self):
        for case in CASES['direction']:
            self.assertNear(math3d.vector_to_euler(vector(case['direction'])), case['euler'])
