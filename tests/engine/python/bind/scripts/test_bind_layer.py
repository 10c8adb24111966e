# The binding layer's typed policy (converted positional arguments, the argument error naming
# the C++ signature, int-derived enumerations, subclassable classes with a back reference,
# properties, defaults, variadic methods, C++ exceptions at the boundary), its parsed policy, its
# calls and properties on a target and the instances the engine makes.
import gc
import sys
import unittest
import weakref

import _bind_test as bound
import _bind_parsed_test as parsed
import _bind_engine_test as engine
from object_census import FlatCensus, raising


class ArgumentErrorTest(unittest.TestCase):
    def assertArgumentError(self, call, *args):
        with self.assertRaises(bound.ArgumentError) as raised:
            call(*args)
        return str(raised.exception)

    def test_the_error_is_a_type_error_naming_both_sides(self):
        self.assertTrue(issubclass(bound.ArgumentError, TypeError))
        text = self.assertArgumentError(bound.add, 1, 'two')
        self.assertEqual(text, 'Python argument types in\n    _bind_test.add(int, str)\n'
                               'did not match C++ signature:\n    add(int, int)')

    def test_wrong_counts_are_refused(self):
        for args in [(), (1,), (1, 2, 3)]:
            text = self.assertArgumentError(bound.add, *args)
            self.assertIn('add(int, int)', text)

    def test_keyword_arguments_are_refused(self):
        with self.assertRaises(TypeError):
            bound.add(a=1, b=2)

    def test_wrong_types_are_refused_before_the_call(self):
        cases = [
            (bound.add, (1.5, 2)),
            (bound.echo_unsigned, ('1',)),
            (bound.echo_unsigned, (1.0,)),
            (bound.echo_double, ('1.0',)),
            (bound.echo_string, (u'text',)),
            (bound.echo_string, (None,)),
            (bound.echo_view, (u'text',)),
            (bound.echo_view, (None,)),
            (bound.negate, ('yes',)),
            (bound.negate, (1L,)),
            (bound.colour_value, (1,)),
            (bound.fail, ('0',)),
        ]
        for function, args in cases:
            self.assertArgumentError(function, *args)
        self.assertIn('echo_view(std::string)', self.assertArgumentError(bound.echo_view, 1))

    def test_defaults_fill_trailing_arguments(self):
        self.assertEqual(bound.with_default(3), 307)
        self.assertEqual(bound.with_default(3, 4), 304)
        text = self.assertArgumentError(bound.with_default)
        self.assertIn('with_default(int, [int])', text)


class ConversionTest(unittest.TestCase):
    def test_int_and_long_at_two_to_the_31(self):
        for value in [2 ** 31, long(2 ** 31), 2 ** 32 - 1, long(2 ** 32 - 1)]:
            result = bound.echo_unsigned(value)
            self.assertEqual(result, value)
            self.assertIs(type(result), long)
        for value in [0, 1L, 2 ** 31 - 1, long(2 ** 31 - 1)]:
            result = bound.echo_unsigned(value)
            self.assertEqual(result, value)
            self.assertIs(type(result), int)
        self.assertEqual(bound.add(2 ** 31 - 1, 0), 2 ** 31 - 1)
        self.assertEqual(bound.add(long(-2 ** 31), 0), -2 ** 31)

    def test_values_the_cpp_type_cannot_hold_overflow(self):
        cases = [
            (bound.echo_unsigned, 2 ** 32), (bound.echo_unsigned, -1), (bound.echo_unsigned, -1L),
            (bound.echo_unsigned64, 2 ** 64), (bound.echo_unsigned64, -1),
            (bound.echo_signed64, 2 ** 63), (bound.add, 2 ** 31),
        ]
        for function, value in cases:
            with self.assertRaises(OverflowError):
                function(value, 0) if function is bound.add else function(value)
        self.assertEqual(bound.echo_unsigned64(2 ** 64 - 1), 2 ** 64 - 1)
        self.assertEqual(bound.echo_signed64(-2 ** 63), -2 ** 63)

    def test_doubles_take_ints_and_longs(self):
        self.assertEqual(bound.echo_double(2), 2.0)
        self.assertEqual(bound.echo_double(2L ** 70), float(2 ** 70))
        self.assertEqual(bound.echo_double(0.25), 0.25)

    def test_bool_takes_none_bool_and_int_and_answers_a_bool(self):
        self.assertIs(bound.negate(True), False)
        self.assertIs(bound.negate(0), True)
        self.assertIs(bound.negate(None), True)

    def test_an_int_whose_truth_test_raises_raises_that_error(self):
        class Untestable(int):
            def __nonzero__(self):
                raise ValueError('no truth value')
        with self.assertRaises(ValueError):
            bound.negate(Untestable(1))

    def test_byte_strings_keep_every_byte(self):
        self.assertEqual(bound.echo_string('a\0b\xff'), 'a\0b\xff')
        self.assertEqual(bound.echo_view('a\0b\xff'), 'a\0b\xff')

    def test_objects_pass_as_they_are(self):
        marker = object()
        self.assertIs(bound.identity(marker), marker)


class EnumerationTest(unittest.TestCase):
    def test_values_are_ints_of_the_type_on_the_type_alone(self):
        self.assertEqual(bound.colour.blue, 4)
        self.assertIsInstance(bound.colour.blue, int)
        self.assertIs(type(bound.colour.green), bound.colour)
        self.assertFalse(hasattr(bound, 'blue'))
        self.assertEqual(repr(bound.colour.green), '_bind_test.colour.green')
        self.assertEqual('%d' % bound.colour.red, '1')

    def test_only_values_of_the_type_are_taken(self):
        self.assertEqual(bound.colour_value(bound.colour.green), 2)
        self.assertEqual(bound.colour_value(bound.colour(4)), 4)
        self.assertIs(type(bound.brightest()), bound.colour)
        self.assertEqual(bound.brightest(), bound.colour.blue)


class FailureTest(unittest.TestCase):
    def test_cpp_exceptions_become_script_exceptions(self):
        cases = [(0, MemoryError, None), (1, IndexError, 'index beyond the end'),
                 (2, ValueError, 'not a valid name'), (3, OverflowError, 'too large'),
                 (4, RuntimeError, 'the native side failed'), (5, KeyError, None),
                 (6, RuntimeError, 'unidentifiable C++ exception')]
        for kind, error, text in cases:
            with self.assertRaises(error) as raised:
                bound.fail(kind)
            if text is not None:
                self.assertEqual(str(raised.exception), text)


class Derived(bound.counter):
    def __init__(self, start):
        bound.counter.__init__(self)
        self.start = start

    def describe(self):
        return 'derived from %d' % self.start


class SkipsTheBase(bound.counter):
    def __init__(self):
        self.note = 'no native object'


class ClassTest(unittest.TestCase):
    def test_methods_properties_and_defaults(self):
        counter = bound.counter()
        self.assertEqual(counter.add(), 1)
        self.assertEqual(counter.add(5), 6)
        counter.step = 10
        self.assertEqual(counter.step, 10)
        self.assertEqual(counter.add(2), 26)
        self.assertEqual(counter.total, 26)
        with self.assertRaises(AttributeError):
            counter.total = 3
        with self.assertRaises(bound.ArgumentError):
            counter.step = 'ten'
        self.assertEqual(counter.sum(1, 2, 3, 4), 10)
        self.assertEqual(counter.sum(), 0)

    def test_a_derived_class_reaches_its_own_methods_through_the_back_reference(self):
        derived = Derived(3)
        self.assertEqual(derived.add(4), 4)
        self.assertEqual(derived.ask_script(), 'derived from 3')
        derived.extra = [derived]
        self.assertEqual(derived.extra[0].total, 4)

    def test_a_callback_that_calls_init_again_leaves_the_running_method_its_object(self):
        class Reinitialising(bound.counter):
            def describe(self):
                bound.counter.__init__(self)
                return 'renewed'
        renewed = Reinitialising()
        renewed.add(3)
        self.assertEqual(renewed.ask_script(), 'renewed')
        self.assertEqual(renewed.total, 0)

    def test_an_instance_whose_init_skipped_the_base_raises_the_argument_error(self):
        skipped = SkipsTheBase()
        with self.assertRaises(bound.ArgumentError) as raised:
            skipped.add(1)
        self.assertEqual(str(raised.exception),
                         'Python argument types in\n    counter.add(SkipsTheBase, int)\n'
                         'did not match C++ signature:\n    add(Counter {lvalue}, [int])')
        for call in [lambda: skipped.total, lambda: setattr(skipped, 'step', 2), skipped.ask_script,
                     lambda: skipped.sum(1)]:
            self.assertRaises(bound.ArgumentError, call)
        self.assertEqual(skipped.note, 'no native object')

    def test_methods_refuse_foreign_instances_and_bad_arguments(self):
        self.assertRaises(TypeError, bound.counter.add, object(), 1)
        self.assertRaises(bound.ArgumentError, bound.counter().add, 'one')
        self.assertRaises(bound.ArgumentError, bound.counter, 1)
        self.assertRaises(bound.ArgumentError, bound.counter, step=1)

    def test_cycles_through_the_instance_dictionary_are_collected(self):
        import weakref
        derived = Derived(1)
        derived.me = derived
        watcher = weakref.ref(derived)
        del derived
        gc.collect()
        self.assertIsNone(watcher())


class ParsedPolicyTest(unittest.TestCase):
    def test_the_format_converts_and_the_module_error_reports(self):
        self.assertEqual(parsed.scale(1.5, 2), 3.0)
        for args in [(), ('1', 2), (1.0, 2.5), (1.0, 2, 3)]:
            with self.assertRaises(ValueError) as raised:
                parsed.scale(*args)
            self.assertEqual(str(raised.exception), 'invalid parameter!')



class TargetCallTest(unittest.TestCase):
    def test_the_letters_take_what_the_parser_takes(self):
        # B and H keep the low bits of any int; I and k take negatives modulo their width.
        self.assertEqual(engine.letters(255, 65535, 4294967295, 18446744073709551615, 0.5),
                         (255, 65535, 4294967295, 18446744073709551615, 0.5))
        self.assertEqual(engine.letters(-1, -1, -1, -1, 1), (255, 65535, 4294967295, 18446744073709551615, 1.0))
        self.assertEqual(engine.letters(256, 65536, 4294967296, 0, -2.0), (0, 0, 0, 0, -2.0))
        self.assertEqual(engine.letters(True, 1L, 2L, 3L, 4L), (1, 1, 2, 3, 4.0))
        for args, text in [((1.5, 0, 0, 0, 0), 'integer argument expected, got float'),
                           ((0, 0, 0, 0, 'x'), 'a float is required'),
                           ((0, 0, 0, 0), 'function takes exactly 5 arguments (4 given)')]:
            with self.assertRaises(TypeError) as raised:
                engine.letters(*args)
            self.assertEqual(str(raised.exception), text)
        with self.assertRaises(TypeError) as raised:
            engine.letters(0, 0, 0, None, 0)
        self.assertEqual(str(raised.exception), 'argument 4 must be an integer, not None')

    def test_the_letters_answer_as_the_interpreters_own_parser(self):
        # PyArg_ParseTuple itself, called through ctypes, on the same tuples: the same values or the same
        # error.
        import ctypes
        values = [ctypes.c_ubyte(), ctypes.c_ushort(), ctypes.c_uint(), ctypes.c_ulong(), ctypes.c_double()]

        def interpreter(args):
            ctypes.pythonapi.PyArg_ParseTuple(ctypes.py_object(args), b'BHIkd', *[ctypes.byref(v) for v in values])
            return tuple(v.value for v in values)

        def outcome(parse, args):
            try:
                return parse(args)
            except (TypeError, OverflowError) as error:
                return type(error), str(error)

        for args in [(255, 65535, 4294967295, 18446744073709551615, 0.5), (-1, -1, -1, -1, 1),
                     (256, 65536, 4294967296, 0, -2.0), (-129, -32769, -2147483649, -(1 << 63), 1e308),
                     (1 << 70, 1 << 70, 1 << 70, 1 << 70, 0), (True, 1L, 2L, 3L, 4L), (1.5, 0, 0, 0, 0),
                     (0, 0, 0, 0, 'x'), (0, 0, 0, None, 0), (0, 0, 0, 0)]:
            self.assertEqual(outcome(lambda a: engine.letters(*a), args), outcome(interpreter, args), args)


class EngineInstanceTest(unittest.TestCase):
    def test_the_engine_makes_instances_scripts_cannot(self):
        gauge = engine.make_gauge(3)
        self.assertEqual((gauge.level, gauge.raise_level(), gauge.raise_level(4)), (3, 4, 8))
        with self.assertRaises(RuntimeError) as raised:
            engine.gauge()
        self.assertEqual(str(raised.exception), 'gauges come from make_gauge')
        with self.assertRaises(TypeError):
            type('Derived', (engine.gauge,), {})
        self.assertNotEqual(engine.gauge.__weakrefoffset__, 0)

    def test_properties_go_through_the_owner_and_the_setters_checks(self):
        gauge = engine.make_gauge(1)
        gauge.level = 5
        self.assertEqual(gauge.level_read_only, 5)
        gauge.level_write_only = 6
        self.assertEqual(gauge.level, 6)
        with self.assertRaises(TypeError) as raised:
            gauge.level = 'high'
        self.assertEqual(str(raised.exception), 'a level is an int')
        with self.assertRaises(AttributeError):
            gauge.level_read_only = 1
        with self.assertRaises(AttributeError):
            gauge.level_write_only
        with self.assertRaises(AttributeError):
            del gauge.level
        self.assertEqual(gauge.level, 6)

    def test_a_detached_instance_raises_the_owners_error_and_goes_quietly(self):
        before = engine.released_gauges()
        gauge = engine.make_gauge(1)
        watcher = weakref.ref(gauge)
        engine.detach(gauge)
        self.assertEqual(engine.released_gauges(), before + 1)
        for use in (lambda g: g.raise_level(), lambda g: g.level, lambda g: setattr(g, 'level', 1)):
            with self.assertRaises(RuntimeError) as raised:
                use(gauge)
            self.assertEqual(str(raised.exception), "the gauge's object is gone")
        # The last exception's traceback holds this frame, and the gauge with it.
        sys.exc_clear()
        del gauge
        self.assertIsNone(watcher())
        self.assertEqual(engine.released_gauges(), before + 1)

    def test_an_instance_that_goes_gives_its_reference_back(self):
        before = engine.released_gauges()
        engine.make_gauge(2)
        self.assertEqual(engine.released_gauges(), before + 1)


class ValueInstanceTest(unittest.TestCase):
    def test_the_record_starts_cleared_and_init_fills_it(self):
        self.assertEqual((engine.point.__new__(engine.point).x, engine.point.__new__(engine.point).sum()), (0, 0))
        point = engine.point(3, 4)
        self.assertEqual((point.x, point.y, point.sum()), (3, 4, 7))
        with self.assertRaises(TypeError):
            engine.point('a', 4)

    def test_each_instance_holds_its_own_record(self):
        first, second = engine.point(1, 2), engine.point(1, 2)
        first.x = 10
        self.assertEqual((first.x, second.x), (10, 1))
        with self.assertRaises(TypeError) as raised:
            first.x = 'far'
        self.assertEqual(str(raised.exception), 'x is an int')
        with self.assertRaises(AttributeError):
            first.y = 3
        self.assertEqual(first.sum(), 12)

    def test_derived_instances_carry_the_record_and_others_do_not(self):
        class Named(engine.point):
            pass
        named = Named(5, 6)
        named.label = 'here'
        self.assertEqual((named.sum(), named.label), (11, 'here'))
        self.assertEqual([engine.has_point(o) for o in (named, engine.point(0, 0), 5, engine.make_gauge(1))],
                         [True, True, False, False])
        with self.assertRaises(TypeError):
            engine.point.sum(5)


class DocStringTest(unittest.TestCase):
    def test_one_declaration_is_spaced_and_followed_by_its_description(self):
        self.assertEqual(bound.get_instance.__doc__,
                         'static Director * getInstance ( ) ;\nreturns a shared instance of the director')

    def test_overloads_are_counted_and_separated_by_empty_lines(self):
        self.assertEqual(bound.counter.set_position.__doc__,
                         '2 function overloads\n\n\n'
                         'virtual void setPosition ( const Vec2 & position ) ;\n'
                         'Sets the position (x,y) of the node in its parent\'s frame.\n\n'
                         'virtual void setPosition ( float x , float y ) ;')
        self.assertEqual(bound.counter().set_position.__doc__, bound.counter.set_position.__doc__)

    def test_declarations_split_into_cpp_tokens(self):
        cases = [
            ('static Director* getInstance();', 'static Director * getInstance ( ) ;'),
            ('  static   Director  *  getInstance ( ) ;', 'static Director * getInstance ( ) ;'),
            ('const cocos2d::Vec2& getPosition() const;', 'const cocos2d :: Vec2 & getPosition ( ) const ;'),
            ('void setScale(float s = 1.5f, int n = -1);', 'void setScale ( float s = 1.5f , int n = - 1 ) ;'),
            ('void f(double e = 1e-3);', 'void f ( double e = 1e-3 ) ;'),
            ('void log(const char* text = "a, b");', 'void log ( const char * text = "a, b" ) ;'),
            ("void put(char c = ',');", "void put ( char c = ',' ) ;"),
            ('std::vector<std::pair<int,int>> get();', 'std :: vector < std :: pair < int , int >> get ( ) ;'),
            ('void call(Node&& node, ...);', 'void call ( Node && node , ... ) ;'),
            ('', ''),
        ]
        for declaration, spaced in cases:
            self.assertEqual(bound.space_declaration(declaration), spaced)


class ObjectCensus(FlatCensus, unittest.TestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        marker = object()
        text = 'a\0b\xff'

        def counted():
            counter = bound.counter()
            counter.add(5)
            counter.step = 2

        self.assertCallsLeaveNothing([
            ('functions', lambda: (bound.add(1, 2), bound.echo_string(text), bound.echo_view(text),
                                   bound.identity(marker))),
            ('a class', counted),
            ('an engine instance', lambda: engine.make_gauge(1).raise_level(2)),
            ('the letters', lambda: engine.letters(-1, -1, -1, -1, 1)),
            ('a subclass', lambda: Derived(3).describe()),
            ('refused arguments', raising(lambda: bound.add(1, text), bound.ArgumentError)),
            ('a native failure', raising(lambda: bound.fail(4), RuntimeError)),
        ], held=[marker, text])


if __name__ == '__main__':
    unittest.main()
