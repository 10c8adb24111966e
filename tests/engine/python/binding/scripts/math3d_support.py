# Shared helpers of the math3d script tests: components of the math3d objects as lists and
# assertions within a tolerance.
import math
import unittest

import math3d

TOLERANCE = 1e-4


def components(value):
    """The floats of a math3d object (matrices row by row), a list or a single number."""
    if isinstance(value, math3d.vector):
        return [value.x, value.y, value.z]
    if isinstance(value, math3d.vector2):
        return [value.x, value.y]
    if isinstance(value, math3d.rotation):
        return [value.x, value.y, value.z, value.w]
    if isinstance(value, math3d.matrix):
        return [value.get(i, j) for i in range(4) for j in range(4)]
    if isinstance(value, (int, long, float)):
        return [float(value)]
    return [float(v) for v in value]


def vector(values):
    return math3d.vector(*values)


def matrix(values):
    m = math3d.matrix()
    m.set_all(tuple(values))
    return m


def rotation(values):
    return math3d.rotation(*values)


class Math3dTestCase(unittest.TestCase):
    def assertNear(self, actual, expected, tolerance=TOLERANCE, msg=None):
        """Every component within tolerance (relative beyond magnitude 1)."""
        got, want = components(actual), components(expected)
        self.assertEqual(len(got), len(want), msg)
        for a, e in zip(got, want):
            if math.isnan(e):
                self.assertTrue(math.isnan(a), '%r is not nan (%s)' % (got, msg))
                continue
            limit = tolerance * max(1.0, abs(e))
            self.assertTrue(abs(a - e) <= limit, '%r != %r within %g (%s)' % (got, want, tolerance, msg))

    def assertNearUpToSign(self, actual, expected, msg=None):
        """A quaternion and its negation are the same rotation."""
        got, want = components(actual), components(expected)
        if sum(a * e for a, e in zip(got, want)) < 0:
            want = [-e for e in want]
        self.assertNear(got, want, msg=msg)

    def assertRaisesWith(self, kind, message, action, *args):
        with self.assertRaises(kind) as raised:
            action(*args)
        self.assertEqual(str(raised.exception), message)
