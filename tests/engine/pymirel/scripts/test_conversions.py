# Every parameter and result rule of the wrapper functions as one table: what each accepts, what
# the operation receives, and the conversion error naming the parameter's type.
import unittest

import _pymirel_test as probe
import cc

CONVERSION = 'cannot convert argument %d to %s'


class ParameterTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def assertRefused(self, call, arguments, text, number=1):
        try:
            call(*arguments)
        except RuntimeError as error:
            self.assertEqual(str(error), CONVERSION % (number, text))
        else:
            self.fail('%s%r was accepted' % (call.__name__, arguments))

    def test_accepted_values(self):
        cases = [
            (probe.echo_bool, True, True),
            (probe.echo_bool, False, False),
            (probe.echo_int, 3.9, 3),
            (probe.echo_int, -3.9, -3),
            (probe.echo_int, True, 1),
            (probe.echo_int, 2 ** 31 - 1, 2 ** 31 - 1),
            (probe.echo_int, long(-2 ** 31), -2 ** 31),
            (probe.echo_long, 7L, 7),
            (probe.echo_short, 65537, 1),
            (probe.echo_unsigned, -1, -1),
            (probe.echo_unsigned, 2 ** 31, -2 ** 31),
            (probe.echo_unsigned, 1.5, 1),
            (probe.echo_unsigned_short, 65536 + 5, 5),
            (probe.echo_unsigned_char, 256, 0),
            (probe.echo_unsigned_char, 511, 255),
            (probe.echo_float, 1, 1.0),
            (probe.echo_float, 0.1, 0.10000000149011612),
            (probe.echo_double, 0.1, 0.1),
            (probe.echo_string, 'a\0b', 'a'),
            (probe.echo_string, u'abc', 'abc'),
            (probe.echo_chars, 'text', 'text'),
            (probe.echo_key_code, cc.EVENTKEYBOARD_KEYCODE_KEY_F1, 47),
            (probe.blend_codes, (4, 5), 4005),
            (probe.points_x, [], 0.0),
            (probe.node_tags, [], 0),
        ]
        for function, argument, expected in cases:
            result = function(argument)
            self.assertEqual(result, expected, (function.__name__, argument))
            self.assertIs(type(result), type(expected), (function.__name__, argument))

    def test_refused_values(self):
        node = probe.new_node()
        cases = [
            (probe.echo_bool, 1, 'bool'),
            (probe.echo_bool, 0, 'bool'),
            (probe.echo_bool, None, 'bool'),
            (probe.echo_int, 'x', 'int'),
            (probe.echo_int, 2 ** 31, 'int'),
            (probe.echo_int, None, 'int'),
            (probe.echo_long, 2 ** 40, 'long'),
            (probe.echo_short, 'x', 'short'),
            (probe.echo_unsigned, 'x', 'unsigned int'),
            (probe.echo_unsigned_short, None, 'unsigned short'),
            (probe.echo_unsigned_char, 'x', 'unsigned char'),
            (probe.echo_float, 'x', 'float'),
            (probe.echo_double, None, 'double'),
            (probe.echo_string, 3, 'std::string'),
            (probe.echo_chars, None, 'char*'),
            (probe.echo_key_code, 'F1', 'mirel2d::EventKeyboard::KeyCode'),
            (probe.echo_vec2, (1, 2), 'mirel2d::Vec2'),
            (probe.echo_vec2, node, 'mirel2d::Vec2'),
            (probe.echo_size, probe.with_value_default(0), 'mirel2d::Size'),
            (probe.write_vec3, probe.with_value_default(0), 'mirel2d::Vec3*'),
            (probe.echo_node, None, 'mirel2d::Node*'),
            (probe.echo_node, probe.files(), 'mirel2d::Node*'),
            (probe.as_scene, node, 'mirel2d::Scene*'),
            (probe.blend_codes, [1, 2], 'mirel2d::BlendFunc'),
            (probe.blend_codes, (1, 2, 3), 'mirel2d::BlendFunc'),
            (probe.node_tags, (node,), 'mirel2d::Vector<mirel2d::Node *>'),
            (probe.node_tags, [node, None], 'mirel2d::Vector<mirel2d::Node *>'),
            (probe.points_x, (probe.with_value_default(0),), 'std::vector<mirel2d::Vec2>'),
            (probe.points_x, [probe.with_value_default(0), 1], 'std::vector<mirel2d::Vec2>'),
        ]
        for function, argument, text in cases:
            self.assertRefused(function, (argument,), text)

    def test_types_without_a_conversion_always_refuse(self):
        cases = [
            (probe.take_value_map, {}, 'std::unordered_map<std::basic_string<char>, mirel2d::Value, '
             'std::hash<string>, std::equal_to<std::basic_string<char> >, std::allocator<std::pair<const '
             'std::basic_string<char>, mirel2d::Value> > >'),
            (probe.take_strings, ['a'], 'std::vector<std::basic_string<char>, '
             'std::allocator<std::basic_string<char> > >'),
            (probe.take_value, 1, 'mirel2d::Value'),
            (probe.take_font, None, 'mirel2d::FontDefinition'),
            (probe.take_attributes, None, 'GLContextAttrs'),
            (probe.take_keyboard_info, None, 'mirel2d::IMEKeyboardNotificationInfo'),
            (probe.take_unsigned_long_long, 1, 'unsigned long long'),
        ]
        for function, argument, text in cases:
            self.assertRefused(function, (argument,), text)
        self.assertTrue(probe.take_optional_output(1))
        self.assertRefused(probe.take_optional_output, (1, 2.0), 'float*', 2)

    def test_counts_are_the_parsers_and_defaults_fill_the_rest(self):
        self.assertEqual(probe.with_default(1), 107)
        self.assertEqual(probe.with_default(1, 2), 102)
        for arguments in ((), (1, 2, 3)):
            with self.assertRaises(TypeError):
                probe.with_default(*arguments)
        with self.assertRaises(TypeError):
            probe.new_node(1)
        self.assertRefused(probe.with_default, (1, 'x'), 'int', 2)

    def test_a_value_by_pointer_is_written_in_place(self):
        vector = probe.zero_vec3()
        self.assertIs(type(vector), cc.Vec3)
        self.assertIsNone(probe.write_vec3(vector))
        self.assertEqual(probe.vec3_sum(vector), 6.0)

    def test_a_list_of_objects_holds_them_for_the_call(self):
        first = probe.new_node()
        second = probe.new_node()
        self.assertEqual(probe.node_tags([first, second]), -2)
        self.assertEqual(probe.count(first), 1)


class ResultTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_results(self):
        self.assertIsNone(probe.null_chars())
        self.assertIsNone(probe.null_colour())
        self.assertIsNone(probe.drain())
        first = probe.with_value_default(0)
        second = probe.with_value_default(0)
        self.assertIsNot(first, second)
        self.assertNotEqual(first, second)
        self.assertIs(type(probe.echo_vec2(first)), cc.Vec2)
        self.assertIsNot(probe.echo_vec2(first), first)

    def test_a_vector_of_objects_is_a_new_list_of_their_wrappers(self):
        first = probe.new_scene()
        second = probe.new_node()
        nodes = probe.two_nodes(first, second)
        self.assertEqual(nodes, [first, second])
        self.assertIs(nodes[0], first)
        self.assertIsNot(probe.two_nodes(first, second), nodes)


if __name__ == '__main__':
    unittest.main()
