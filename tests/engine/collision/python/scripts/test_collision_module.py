# The module collision: its constants in order, its seven functions with their doc strings, and what each
# sets in the collision system (read back through _collision_test).
import unittest

import collision
import math3d
import _collision_test as probe

CONSTANTS = [('IS_PHYSX', 0), ('SPHERE', 0), ('BOX', 1), ('CAPSULE', 2), ('CYLINDER', 3), ('MESH', 4),
             ('INCLUDE_FILTER', 0), ('EXCLUDE_FILTER', 1), ('INEQUAL_FILTER', 2), ('EQUAL_FILTER', 3),
             ('STATIC_OBJECT', 1), ('KINEMATIC_OBJECT', 2), ('ACTIVE_TAG', 1), ('ISLAND_SLEEPING', 2),
             ('WANTS_DEACTIVATION', 3), ('DISABLE_DEACTIVATION', 4), ('DISABLE_SIMULATION', 5)]

CALL_FORMS = [('set_default_group_and_filter', 'collision.set_default_group_and_filter(group, filter, color = 0)'),
              ('set_default_margin', 'set_default_margin(margin)'),
              ('remove_triangles_by_color', 'collision.remove_triangles_by_color(color)'),
              ('write_mask_and_group', 'collision.write_mask_and_group(flag)'),
              ('set_default_invisible_model_group_and_filter',
               'collision.set_default_invisible_model_group_and_filter(group, filter)'),
              ('set_default_visible_model_group_and_filter',
               'collision.set_default_visible_model_group_and_filter(group, filter)'),
              ('enable_collision_group', 'collision.enable_collision_group(flag)')]


class ModuleTest(unittest.TestCase):
    def test_constants_and_tolerance(self):
        for name, value in CONSTANTS:
            self.assertIs(type(getattr(collision, name)), int, name)
            self.assertEqual(getattr(collision, name), value, name)
        self.assertIs(type(collision.tolerance), float)
        self.assertEqual(collision.tolerance, 10.0)
        self.assertEqual(collision.__doc__, 'collision manager.')
        self.assertEqual(collision.col_object.__name__, 'col_object')
        self.assertEqual(collision.scene_col.__name__, 'scene_col')

    def test_each_function_documents_its_call_form(self):
        for name, form in CALL_FORMS:
            self.assertTrue(getattr(collision, name).__doc__.startswith(form), name)
            self.assertGreater(len(getattr(collision, name).__doc__), len(form) + 10, name)

    def test_defaults(self):
        collision.set_default_group_and_filter(3, 5, 0x77)
        self.assertEqual(probe.defaults()[0], (3, 5, 0x77))
        # Without the colour the default colour goes back to 0; words keep their low 16 bits.
        collision.set_default_group_and_filter(0x10003, 6)
        self.assertEqual(probe.defaults()[0], (3, 6, 0))
        collision.set_default_visible_model_group_and_filter(7, 8)
        collision.set_default_invisible_model_group_and_filter(9, 10)
        self.assertEqual(probe.defaults()[1:3], ((7, 8), (9, 10)))
        collision.remove_triangles_by_color(0x40)
        self.assertEqual(probe.defaults()[3], 0x40)
        collision.remove_triangles_by_color(0)
        self.assertEqual(probe.defaults()[3], 0)
        collision.write_mask_and_group(1)
        collision.enable_collision_group(True)
        self.assertEqual(probe.defaults()[4:], (True, True))
        collision.write_mask_and_group(0)
        collision.enable_collision_group(False)
        self.assertEqual(probe.defaults()[4:], (False, False))

    def test_new_objects_take_the_defaults(self):
        collision.set_default_group_and_filter(0x21, 0x42)
        box = collision.col_object(collision.BOX, math3d.vector(1, 1, 1), 0, 0)
        # The constructor's mask and group (0 by default) replace the system's.
        self.assertEqual((box.mask, box.group), (0, 0))

    def test_margin_goes_to_shapes_made_afterwards(self):
        collision.set_default_margin(0.4)
        self.assertAlmostEqual(probe.default_margin(), 0.4, places=6)

    def test_a_parse_failure_keeps_the_parsers_error_and_changes_nothing(self):
        collision.set_default_group_and_filter(1, 2, 3)
        cases = [(collision.set_default_group_and_filter, ('a', 2)),
                 (collision.set_default_group_and_filter, (1,)),
                 (collision.set_default_margin, ('wide',)),
                 (collision.remove_triangles_by_color, (None,)),
                 (collision.write_mask_and_group, ()),
                 (collision.enable_collision_group, (1, 2))]
        for function, arguments in cases:
            self.assertRaises(TypeError, function, *arguments)
        self.assertEqual(probe.defaults()[0], (1, 2, 3))


if __name__ == '__main__':
    unittest.main()
