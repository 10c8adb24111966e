# Every entry of the plug-in table, called by its position from a plug-in built without the
# interpreter's headers (api_probe.call), held against what the interpreter itself gives. The
# addresses a script cannot see are checked by the test that runs this file.
import __builtin__
import sys
import types
import unittest
import warnings
import weakref

import api_probe
import math3d

call = api_probe.call


def a_function():
    pass


class Classic:
    shade = 'blue'


class Modern(object):
    def method(self):
        return 1


class Objects(unittest.TestCase):
    def test_objects(self):
        expected = {
            3: None, 6: int, 9: long, 15: float, 19: True, 20: False, 21: dict, 34: list, 42: tuple, 52: str,
            70: AttributeError, 71: IOError, 72: IndexError, 73: MemoryError, 74: NameError,
            75: NotImplementedError, 76: OverflowError, 77: RuntimeError, 78: StopIteration, 79: SyntaxError,
            80: SystemError, 81: TypeError, 82: ValueError, 83: ZeroDivisionError, 84: None,
            85: NotImplemented, 86: type(len), 87: types.ClassType, 89: types.InstanceType, 95: type,
            119: type(weakref.proxy(a_function)), 120: type(weakref.proxy(Modern())), 134: types.FunctionType,
            136: Exception, 151: bool, 152: types.MethodType, 157: unicode, 185: KeyError, 186: slice,
            212: RuntimeWarning,
        }
        for index, value in sorted(expected.items()):
            self.assertIs(call(index), value, index)
        self.assertEqual(call(180).__name__, 'PyCObject')

    def test_add_reference(self):
        item = object()
        before = sys.getrefcount(item)
        self.assertIs(call(139, item), item)
        self.assertEqual(sys.getrefcount(item), before)

    def test_destructor_does_nothing(self):
        self.assertIsNone(call(0))
        self.assertIs(call(3), None)


class Building(unittest.TestCase):
    def test_build_and_parse(self):
        self.assertEqual(call(1, 7, 'abc', 2.5), (7, 'ab', 2.5))
        self.assertEqual(call(4, (5, 'xy\0z')), (5, 'xy\0z', 4))
        self.assertRaises(TypeError, call, 4, ('five', 'x'))
        self.assertEqual(call(5, (1,), None), (1, -1))
        self.assertEqual(call(5, (), {'first': 3, 'second': 4}), (3, 4))
        self.assertRaises(TypeError, call, 5, (), {'third': 1})
        self.assertEqual(call(162), [7, 'seven'])

    def test_init_module(self):
        module = call(2, 'made_by_plugin')
        self.assertIs(sys.modules['made_by_plugin'], module)
        self.assertEqual(module.__doc__, 'made by a plug-in')


class Numbers(unittest.TestCase):
    def test_ints_and_longs(self):
        self.assertEqual(call(7, 42), 42)
        self.assertEqual(call(8, -5), -5)
        self.assertEqual(call(10, 2 ** 70), float(2 ** 70))
        self.assertEqual(call(11, 10 ** 12), 10 ** 12)
        self.assertRaises(OverflowError, call, 11, 2 ** 70)
        self.assertEqual(call(12, 2 ** 63), 2 ** 63)
        self.assertRaises(OverflowError, call, 12, -1)
        self.assertEqual(call(13, 2.0 ** 40), 2 ** 40)
        self.assertEqual(type(call(13, 3.0)), long)
        self.assertEqual(call(164, -2 ** 62), -2 ** 62)
        self.assertEqual(call(165, 2 ** 64 - 1), 2 ** 64 - 1)
        self.assertEqual(call(188, -12345.0), -12345)
        self.assertEqual(call(194, -7), -7)
        self.assertIs(type(call(194, 7)), long)
        self.assertEqual(call(197, 2.0 ** 63), 2 ** 63)

    def test_unsigned_32(self):
        for value, kind in ((0, int), (2 ** 31 - 1, int), (2 ** 31, long), (2 ** 32 - 1, long)):
            result = call(14, value)
            self.assertEqual(result, value)
            self.assertIs(type(result), kind)

    def test_floats_and_bools(self):
        self.assertEqual(call(16, 2.25), 2.25)
        self.assertEqual(call(16, 3), 3.0)
        self.assertEqual(call(17, -0.5), -0.5)
        self.assertIs(call(18, 5), True)
        self.assertIs(call(18, 0), False)

    def test_subtract_and_compare(self):
        self.assertEqual(call(206, 10, 3), 7)
        self.assertEqual(call(206, set([1, 2]), set([2])), set([1]))
        self.assertEqual(call(183, 1, 2), cmp(1, 2))
        self.assertEqual(call(183, 'b', 'a'), cmp('b', 'a'))


class Dicts(unittest.TestCase):
    def test_dict_entries(self):
        d = {'a': 1}
        self.assertEqual(call(28, d, 'b', 2), 0)
        self.assertEqual(call(29, d, 'c', 3), 0)
        self.assertEqual(d, {'a': 1, 'b': 2, 'c': 3})
        self.assertEqual(call(24, d, 'a'), 1)
        self.assertIsNone(call(24, d, 'zz'))
        self.assertEqual(call(25, d, 'b'), 2)
        self.assertEqual(sorted(call(26, d)), sorted(d.keys()))
        self.assertEqual(sorted(call(30, d)), sorted(d.values()))
        self.assertEqual(call(31, d), 3)
        self.assertEqual(sorted(call(33, d)), sorted(d.items()))
        self.assertEqual(call(23, d, 'a'), 0)
        self.assertRaises(KeyError, call, 23, d, 'a')
        self.assertEqual(call(201, d, 'b'), 0)
        self.assertRaises(KeyError, call, 201, d, 'b')
        call(22, d)
        self.assertEqual(d, {})
        self.assertEqual(call(27), {})

    def test_checks(self):
        class SubDict(dict):
            pass
        for index, kind in ((32, dict), (41, list), (43, tuple), (53, str)):
            for value in ({}, SubDict(), [], (), '', u'', 1):
                self.assertEqual(bool(call(index, value)), isinstance(value, kind), (index, value))
        for value in ([], 'x', (), {}, 1, xrange(2)):
            self.assertEqual(call(48, value), 1 if hasattr(type(value), '__getitem__') and not isinstance(value, dict)
                             else 0, value)


class Sequences(unittest.TestCase):
    def test_lists(self):
        items = [1]
        self.assertEqual(call(35, items, 2), 0)
        self.assertEqual(call(40, items, 0, 'first'), 0)
        self.assertEqual(items, ['first', 1, 2])
        self.assertEqual(call(36, items, 1), 1)
        self.assertRaises(IndexError, call, 36, items, 9)
        self.assertEqual(call(38, items, 2, 'last'), 0)
        self.assertEqual(items, ['first', 1, 'last'])
        self.assertEqual(call(39, items), 3)
        self.assertEqual(call(37, 3), [0, 1, 2])

    def test_tuples(self):
        self.assertEqual(call(44, (1, 2, 3)), 3)
        self.assertEqual(call(45, (4, 5), 1), 5)
        self.assertRaises(IndexError, call, 45, (4,), 3)
        self.assertEqual(call(47, 2), (0, 1))
        self.assertRaises(SystemError, call, 46, (1, 2), 0, 'x')

    def test_sequence_protocol(self):
        self.assertEqual(call(49, 'abc', -1), 'c')
        items = [1, 2, 3]
        self.assertEqual(call(50, items, 0), 0)
        self.assertEqual(items, [2, 3])
        self.assertEqual(call(51, items), 2)
        self.assertRaises(TypeError, call, 51, 5)

    def test_slices(self):
        self.assertEqual(call(190, slice(None, None, -2), 10), (9, -1, -2, 5))
        self.assertEqual(call(196, slice(1, 8, 3), 10), (0, 1, 8, 3))
        self.assertEqual(call(196, slice(1, 20, 3), 10)[0], -1)
        self.assertEqual(call(196, slice(1, 8, 'x'), 10)[0], -1)


class Strings(unittest.TestCase):
    def test_string_entries(self):
        self.assertEqual(call(54, 'text'), 'text')
        self.assertRaises(TypeError, call, 54, 5)
        self.assertEqual(call(55, 'ab', 'cd'), 'abcd')
        self.assertEqual(call(56, '%s-%d', ('x', 4)), 'x-4')
        self.assertEqual(call(57, 'name', -3), 'name=-3 (x)')
        self.assertEqual(call(58, 'plain'), 'plain')
        self.assertEqual(call(59, 'abcdef', 3), 'abc')
        self.assertEqual(call(133, 'a\0b'), ('a\0b', 3))
        self.assertRaises(TypeError, call, 133, 5)
        self.assertEqual(call(168, 'four'), 4)
        self.assertEqual(call(184, 'read'), 'read')
        self.assertEqual(call(198, 'abc', 'hex'), 'abc'.encode('hex'))
        self.assertEqual(call(109, 12), '12')
        self.assertEqual(call(191, 'q'), repr('q'))

    def test_unicode(self):
        self.assertEqual(call(159, u'abc\u20ac'), 4)
        self.assertEqual(call(160), u'w\xe9de')
        self.assertEqual(call(161, u'\u20acuro'), u'\u20acuro')
        self.assertEqual(call(182, 'caf\xc3\xa9', 'utf-8'), u'caf\xe9')
        self.assertEqual(call(193, u'caf\xe9', 'latin-1'), 'caf\xe9')
        self.assertEqual(call(199, 'caf\xc3\xa9'), u'caf\xe9')
        self.assertRaises(UnicodeDecodeError, call, 199, '\xff')
        self.assertEqual(call(208, u'\xe9'), '\xc3\xa9')


class Errors(unittest.TestCase):
    def test_raising(self):
        self.assertIs(call(60, KeyError), KeyError)
        self.assertRaisesRegexp(KeyError, 'given', call, 61, KeyError, 'given')
        self.assertIs(call(62, ValueError), True)
        self.assertEqual(call(63, IndexError, 'fetched'), (IndexError, 'fetched'))
        kind, value = call(65, IndexError, 'normal')
        self.assertIs(kind, IndexError)
        self.assertIsInstance(value, IndexError)
        self.assertRaisesRegexp(TypeError, 'what #9', call, 64, TypeError, 'what', 9)
        self.assertRaisesRegexp(KeyError, 'restored', call, 67, KeyError, 'restored')
        self.assertRaises(StopIteration, call, 68, StopIteration)
        self.assertRaisesRegexp(ValueError, 'object', call, 69, ValueError, 'object')
        self.assertRaises(MemoryError, call, 203)

    def test_matches_and_print(self):
        self.assertEqual(call(205, KeyError, LookupError), 1)
        self.assertEqual(call(205, KeyError, ValueError), 0)
        captured = []

        class Sink(object):
            def write(self, text):
                captured.append(text)
        saved = sys.stderr
        sys.stderr = Sink()
        try:
            self.assertIsNone(call(66, ValueError, 'printed'))
            self.assertIsNone(call(189, 'unraisable'))
        finally:
            sys.stderr = saved
        self.assertIn('printed', ''.join(captured))
        self.assertIn('unraisable', ''.join(captured))

    def test_warning(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter('always')
            self.assertEqual(call(213, RuntimeWarning, 'careful'), 0)
        self.assertEqual(str(caught[0].message), 'careful')
        with warnings.catch_warnings():
            warnings.simplefilter('error')
            self.assertRaises(RuntimeWarning, call, 213, RuntimeWarning, 'fatal')


class ObjectsAndTypes(unittest.TestCase):
    def test_calls(self):
        self.assertEqual(call(99, max, (3, 9), None), 9)
        self.assertEqual(call(99, dict, (), {'k': 1}), {'k': 1})
        self.assertEqual(call(100, max, 4, 8), 8)
        self.assertEqual(call(101, min, (4, 8)), 4)
        self.assertEqual(call(88, len), 1)
        self.assertEqual(call(88, 3), 0)

    def test_attributes_and_items(self):
        item = Modern()
        self.assertEqual(call(103, 'abc', 'upper')(), 'ABC')
        self.assertRaises(AttributeError, call, 104, item, 'missing')
        self.assertEqual(call(105, item, 'method'), 1)
        self.assertEqual(call(105, item, 'missing'), 0)
        self.assertEqual(call(108, item, 'colour', 'red'), 0)
        self.assertEqual(item.colour, 'red')
        self.assertEqual(call(111, item), {'colour': 'red'})
        self.assertIsNone(call(111, 5))
        self.assertEqual(call(107, []), 0)
        self.assertEqual(call(107, [0]), 1)
        box = {'k': 1}
        self.assertEqual(call(142, box, 'j', 2), 0)
        self.assertEqual(call(143, box, 'j'), 2)
        self.assertEqual(call(141, box, 'k'), 0)
        self.assertEqual(box, {'j': 2})

    def test_types(self):
        self.assertEqual(call(97, bool, int), 1)
        self.assertEqual(call(97, int, bool), 0)
        self.assertEqual(call(98, int), 0)
        self.assertEqual(call(110, True, int), 1)
        self.assertEqual(call(110, 1, bool), 0)
        self.assertEqual(call(158, []), type([]).__flags__)
        self.assertIs(call(163, 2.5), float)
        self.assertIs(call(195, 'x'), str)
        self.assertEqual(call(209, True, int), 1)
        self.assertEqual(call(209, 1, (str, bool)), 0)
        self.assertEqual(call(209, Classic(), Classic), 1)
        self.assertIs(type(call(140, object)), object)
        self.assertIs(call(169, Modern), Modern)
        self.assertIs(call(170, Modern), Modern)
        made = call(106, object, object.__basicsize__)
        self.assertIs(type(made), object)

    def test_classic_classes_and_methods(self):
        raw = call(90, Classic, {'size': 3})
        self.assertIsInstance(raw, Classic)
        self.assertEqual(raw.size, 3)
        self.assertEqual(call(91, raw, 'shade'), 'blue')
        self.assertIsNone(call(91, raw, 'nothing'))
        bound = Modern().method
        self.assertEqual(call(153, bound), 1)
        self.assertEqual(call(153, len), 0)
        self.assertIs(call(154, bound), Modern)
        self.assertIs(call(155, bound), Modern.__dict__['method'])
        self.assertIs(call(156, bound), bound.__self__)

    def test_iteration_and_weak_references(self):
        iterator = call(192, [1, 2])
        self.assertEqual(call(187, iterator), 1)
        self.assertEqual(call(187, iterator), 2)
        self.assertIsNone(call(187, iterator))
        self.assertRaises(SystemError, call, 181, Modern())

    def test_memory(self):
        self.assertEqual(call(112), 'from the pool')
        self.assertEqual(call(113), 'from the pool')

    def test_cobjects(self):
        made, pointer = call(92)
        holder = types.ModuleType('cobject_holder')
        holder.pointer = made
        sys.modules['cobject_holder'] = holder
        try:
            self.assertEqual(call(94, 'cobject_holder', 'pointer'), pointer)
        finally:
            del sys.modules['cobject_holder']
        self.assertEqual(type(call(93)).__name__, 'PyCObject')
        self.assertEqual(call(211, 'cStringIO.cStringIO_CAPI'), call(94, 'cStringIO', 'cStringIO_CAPI'))
        self.assertRaises(AttributeError, call, 211, 'cStringIO.nothing')


class Modules(unittest.TestCase):
    def test_module_entries(self):
        module = call(122, 'plugin_added')
        self.assertIs(sys.modules['plugin_added'], module)
        self.assertEqual(call(114, module, 'value', [1]), 0)
        self.assertEqual(call(115, module, 'count', 12), 0)
        self.assertEqual((module.value, module.count), ([1], 12))
        self.assertIs(call(116, module), module.__dict__)
        self.assertIs(call(123, 'math3d'), math3d)
        self.assertRaises(ImportError, call, 123, 'no_such_module_here')
        executed = call(124, 'plugin_executed', 'answer = 6 * 7\n')
        self.assertEqual(executed.answer, 42)
        self.assertIs(sys.modules['plugin_executed'], executed)

    def test_code(self):
        scope = {'x': 4}
        self.assertEqual(call(117, 'x * 2', scope), 8)
        self.assertEqual(eval(call(118, 'x + 1'), scope), 5)
        self.assertEqual(call(126, 'x - 1', scope), 3)
        self.assertRaises(SyntaxError, call, 118, '(', )

    def test_frames(self):
        self.assertIs(call(144), __builtin__.__dict__)
        self.assertIs(call(145), globals())
        self.assertIn('self', call(146))

    def test_traceback_print(self):
        captured = []

        class Sink(object):
            def write(self, text):
                captured.append(text)
        try:
            raise KeyError('traced')
        except KeyError:
            traceback = sys.exc_info()[2]
        self.assertEqual(call(125, traceback, Sink()), 0)
        self.assertIn('api_table_checks', ''.join(captured))

    def test_flush_line_and_at_exit(self):
        self.assertEqual(call(135), 0)
        self.assertEqual(call(121), 0)


class Threads(unittest.TestCase):
    def test_recursion_guard(self):
        self.assertEqual(call(200), 0)
        self.assertEqual(call(200), 0)


class EngineTypes(unittest.TestCase):
    def test_math3d(self):
        for new, check, kind in ((127, 128, math3d.vector), (166, 167, math3d.vector2),
                                 (147, 148, math3d.matrix), (149, 150, math3d.rotation)):
            made = call(new)
            self.assertIs(type(made), kind)
            self.assertIs(call(check, made), True)
            self.assertIs(call(check, 5), False)
        matrix = call(147)
        matrix.translation = math3d.vector(1, 2, 3)
        self.assertEqual(matrix.translation, math3d.vector(1, 2, 3))

        class Sub(math3d.vector):
            pass
        self.assertIs(call(128, Sub(1, 2, 3)), True)

    def test_game3d(self):
        made = call(177)
        self.assertEqual(type(made).__name__, 'shared_object')
        self.assertIs(call(178, made), True)
        self.assertIs(call(178, []), False)
        task = call(179)
        self.assertEqual(type(task).__name__, 'async_task')

    def test_render_types_not_built(self):
        for new in (129, 171, 173, 174):
            self.assertRaises(SystemError, call, new)
        for check in (130, 131, 172, 175, 176, 214):
            self.assertIs(call(check, object()), False)


if __name__ == '__main__':
    unittest.main()
