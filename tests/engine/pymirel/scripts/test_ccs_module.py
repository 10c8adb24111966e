# The module `ccs` as scripts see it: its types with their bases, kinds and refusing initialisers,
# the type map's entries for its counted types, and its constants.
import os
import sys
import unittest

import _pymirel_test as probe
import cc
import ccs
from ui_checks import error_of

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel')


def read_rows(name):
    with open(os.path.join(FIXTURES, name)) as rows:
        return [line.split() for line in rows if line.strip()]


def module_of(name):
    scope, _, short = name.partition('.')
    return getattr({'cc': cc, 'ccs': ccs}[scope], short)


class ModuleTest(unittest.TestCase):
    def test_the_module_is_the_one_of_the_parent_and_of_sys_modules(self):
        self.assertIs(probe.ccs, sys.modules['ccs'])
        self.assertIs(probe.ccs, ccs)
        self.assertEqual(ccs.__doc__, 'Mirel2d UI System: ccs')

    def test_every_type_with_its_base_kind_and_initialiser(self):
        rows = read_rows('ccs_types.txt')
        self.assertEqual(len(rows), 58)
        types = [value for value in vars(ccs).values() if isinstance(value, type)]
        self.assertEqual(sorted(t.__name__ for t in types), sorted(row[0] for row in rows))
        for name, base, kind, _ in rows:
            made = getattr(ccs, name)
            self.assertEqual(made.__module__ + '.' + made.__name__, 'ccs.' + name)
            self.assertIs(made.__base__, object if base == '-' else module_of(base), name)
            self.assertEqual(error_of(made), 'RuntimeError: Use %s::create() instead' % name)
            if kind == 'object':
                self.assertEqual(made.__basicsize__, cc.Node.__basicsize__, name)
                self.assertNotEqual(made.__dictoffset__, 0, name)
            elif kind == 'plain':
                self.assertEqual(made.__basicsize__, cc.FileUtils.__basicsize__, name)
                self.assertEqual(made.__dictoffset__, 0, name)
        self.assertEqual(ccs.RotationSkewFrame.__mro__[:4], (ccs.RotationSkewFrame, ccs.SkewFrame, ccs.Frame, cc.Ref))
        self.assertIn(cc.Action, ccs.ActionTimeline.__mro__)
        self.assertIn(cc.Node, ccs.Armature.__mro__)

        # A script's own subclass still meets the refusal.
        class Mine(ccs.Timeline):
            pass
        self.assertEqual(error_of(Mine), 'RuntimeError: Use Timeline::create() instead')

    def test_the_type_map_holds_every_counted_type(self):
        counted = [row for row in read_rows('ccs_types.txt') if row[2] == 'object']
        self.assertEqual(len(counted), 54)
        # Beside ccs's: cc's 244 with the particle presets' 11 run-time names, ccui's 31, ccext's 37 and
        # the layout loader.
        self.assertEqual(probe.type_map_size(), 244 + 11 + 31 + 37 + 54 + 1)

    def test_every_constant(self):
        rows = read_rows('ccs_constants.txt')
        self.assertEqual(len(rows), 98)
        constants = dict((name, value) for name, value in vars(ccs).items() if isinstance(value, int))
        self.assertEqual(constants, dict((name, int(value)) for name, value in rows))
        self.assertEqual(ccs.ANIMATIONTYPE_ANIMATION_NO_LOOP, -3)
        self.assertEqual(ccs.FRAMEEASETYPE_LINERAR, 0)
        self.assertEqual(ccs.SCENEREADER_ATTACHCOMPONENTTYPE_EMPTY_NODE, 0)
        for name in ('NODE_FLAGS_DIRTY_MASK', 'NODE_TOUCHEVENTTYPE_CANCELED'):
            self.assertEqual(getattr(ccs, name), getattr(cc, name))


if __name__ == '__main__':
    unittest.main()
