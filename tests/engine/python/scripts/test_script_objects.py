# The script-object framework: conversions of script values to native variables with their fixed
# messages, the standard wrong-arguments error, and the base script types of engine objects.
import re
import unittest

import _script_test as harness


def warnings():
    return [text for channel, level, text in harness.log_lines() if text.startswith('[WARNING] ')]


class IntConversionTest(unittest.TestCase):
    def setUp(self):
        harness.clear_log()

    def test_ints_floats_and_longs(self):
        cases = [(5, 5), (True, 1), (-7L, -7), (3.9, 3), (-3.9, -3),
                 (2 ** 31 - 1, 2 ** 31 - 1), (-2 ** 31, -2 ** 31),
                 (float(2 ** 40 + 5), 5), (float(-(2 ** 32) - 2), -2)]
        for value, expected in cases:
            self.assertEqual(harness.convert('int', value), expected, repr(value))
        self.assertEqual(warnings(), [])

    def test_a_value_above_the_int_range_keeps_its_bits_with_a_warning(self):
        for value in (3000000000, 3000000000L):
            harness.clear_log()
            self.assertEqual(harness.convert('int', value, 'speed') & 0xFFFFFFFF, 0xB2D05E00)
            self.assertEqual(warnings(), [
                '[WARNING] Assigning value 3000000000 (greater than 2147483647) to an INT32 '
                'variable (speed) is deprecated\n'])

    def test_values_that_do_not_fit_fail_with_the_variables_name(self):
        for value in (2 ** 64, 2 ** 32, -2 ** 31 - 1, 'x', None, 1e30, -1e19,
                      float('nan'), float('inf')):
            with self.assertRaises(TypeError) as raised:
                harness.convert('int', value, 'count')
            self.assertEqual(str(raised.exception), 'count must be set to an int', repr(value))


class UnsignedConversionTest(unittest.TestCase):
    def setUp(self):
        harness.clear_log()

    def test_a_negative_int_keeps_its_bits_with_a_warning(self):
        self.assertEqual(harness.convert('uint', -1, 'mask'), 0xFFFFFFFF)
        self.assertEqual(warnings(), [
            '[WARNING] Assigning -1 (negative value) to a UINT32 variable (mask) is deprecated\n'])

    def test_longs_and_floats(self):
        self.assertEqual(harness.convert('uint', -1L), 0xFFFFFFFF)
        self.assertEqual(harness.convert('uint', 4294967295L), 0xFFFFFFFF)
        self.assertEqual(harness.convert('uint', 7.9), 7)
        self.assertEqual(warnings(), [])

    def test_values_that_do_not_fit_fail(self):
        for value in (2 ** 32, -2 ** 31 - 1, 'x', 1e20):
            with self.assertRaises(TypeError) as raised:
                harness.convert('uint', value, 'mask')
            self.assertEqual(str(raised.exception), 'mask must be set to an uint')


class FloatConversionTest(unittest.TestCase):
    def test_numbers(self):
        self.assertEqual(harness.convert('double', 2), 2.0)
        self.assertEqual(harness.convert('double', 2 ** 31), 2147483648.0)
        self.assertEqual(harness.convert('double', 2L ** 31), 2147483648.0)
        self.assertEqual(harness.convert('double', -5L), -5.0)
        self.assertEqual(harness.convert('float', 0.25), 0.25)
        self.assertEqual(harness.convert('float', 1e300), float('inf'))
        self.assertEqual(harness.convert('float', -1e300), float('-inf'))

    def test_others_fail(self):
        for kind in ('float', 'double'):
            for value in ('1.0', None, 10 ** 400):
                with self.assertRaises(TypeError) as raised:
                    harness.convert(kind, value, 'scale')
                self.assertEqual(str(raised.exception), 'scale must be set to a float')


class TextAndBoolConversionTest(unittest.TestCase):
    def test_any_object_converts_through_str(self):
        self.assertEqual(harness.convert('string', 12), '12')
        self.assertEqual(harness.convert('string', 'with\x00zero'), 'with\x00zero')
        self.assertEqual(harness.convert('cstring', 3.5), '3.5')

    def test_an_object_whose_str_fails_does_not_convert(self):
        class Broken(object):
            def __str__(self):
                raise ValueError('no text')
        for kind in ('string', 'cstring'):
            with self.assertRaises(TypeError) as raised:
                harness.convert(kind, Broken(), 'title')
            self.assertEqual(str(raised.exception), 'title must be set to a string.')

    def test_only_ints_and_bools_are_bools(self):
        self.assertIs(harness.convert('bool', True), True)
        self.assertIs(harness.convert('bool', 5), True)
        self.assertIs(harness.convert('bool', 0), False)
        for value in (1.0, 'yes', None):
            with self.assertRaises(TypeError) as raised:
                harness.convert('bool', value, 'visible')
            self.assertEqual(str(raised.exception), 'visible must be set to a bool')

    def test_an_object_slot_replaces_its_object_with_a_warning(self):
        harness.convert('object', None)
        harness.clear_log()
        first = object()
        self.assertIs(harness.convert('object', first), first)
        self.assertEqual(warnings(), [])
        self.assertIsNone(harness.convert('object', None))
        self.assertEqual(warnings(), [
            '[WARNING] Script::setData( pObject , rPyObject ): rPyObject is not NULL and is '
            'DECREFed and replaced by pObject\n'])


class ArgumentErrorTest(unittest.TestCase):
    def check(self, expected, *arguments):
        with self.assertRaises(TypeError) as raised:
            harness.raise_argument_error(*arguments)
        self.assertEqual(str(raised.exception), expected)

    def test_messages(self):
        self.check('f() expects 1 argument of type Model', 'f', 1, 1, ['SmartPointer<Model>'])
        self.check('g() expects 2 arguments of types Model, Texture', 'g', 2, 2,
                   ['ModelPtr', 'Texture**'])
        self.check('h() brooks no arguments.', 'h', 0, 0, [])
        self.check('k() expects between 1 and 3 arguments of types int, float, Ptr', 'k', 1, 3,
                   ['int', 'float', 'Ptr'])
        self.check('m() expects 1 argument of type A', 'm', 1, 1, ['A', 'B'])


class ObjectPlusTest(unittest.TestCase):
    def test_scripts_cannot_construct_engine_types(self):
        for cls in (harness.Animator, harness.PyObjectPlus):
            with self.assertRaises(TypeError) as raised:
                cls()
            self.assertEqual(str(raised.exception),
                             '%s() Cannot directly construct objects of this type' % cls.__name__)
        with self.assertRaises(TypeError) as raised:
            harness.PyMetaClassPlus('Made', (object,), {})
        self.assertEqual(str(raised.exception),
                         'PyMetaClassPlus() Cannot directly construct objects of this type')

    def test_objects_compare_and_hash_by_identity(self):
        objects = [harness.new_animator() for _ in range(5)]
        first, second = objects[0], objects[1]
        self.assertTrue(first == first)
        self.assertFalse(first == second)
        self.assertTrue(first != second)
        self.assertEqual(sorted(objects), sorted(objects, key=id))
        self.assertEqual({first: 1, second: 2}[first], 1)
        self.assertEqual(hash(first), hash(first))
        self.assertIsInstance(first, harness.PyObjectPlus)

    def test_text_is_the_type_name_and_the_address(self):
        animator = harness.new_animator()
        text = repr(animator)
        self.assertTrue(re.match(r'^Animator at 0x[0-9a-f]+$', text), text)
        self.assertEqual(int(text.split('0x')[1], 16), id(animator))
        self.assertEqual(str(animator), text)
        self.assertEqual(animator.ToString(), text)
        plain = harness.new_object_plus()
        self.assertTrue(repr(plain).startswith('PyObjectPlus at 0x'))

    def test_attributes_go_through_the_generic_lookup(self):
        animator = harness.new_animator()
        self.assertTrue(callable(animator.ToString))
        self.assertRaises(AttributeError, getattr, animator, 'missing')
        self.assertRaises(AttributeError, setattr, animator, 'missing', 1)

    def test_the_metaclass_is_a_kind_of_type(self):
        self.assertTrue(issubclass(harness.PyMetaClassPlus, type))
        self.assertEqual(repr(harness.PyMetaClassPlus), "<type 'PyMetaClassPlus'>")


if __name__ == '__main__':
    unittest.main()
