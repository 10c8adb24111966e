# zjson: the encoding and decoding rules case by case, then random documents checked against
# Python 2.7's own json module, Python 3's json and jq.
import calendar
import cStringIO
import datetime
import decimal
import gc
import json
import math
import os
import random
import struct
import tempfile
import unittest

import spawned
import taggeddict
import zjson
from bson.objectid import ObjectId
from object_census import FlatCensus, raising

ID_TEXT = '5f1d7a3b9c2e4d6f8a0b1c2d'


class Offset(datetime.tzinfo):
    def __init__(self, minutes):
        self.minutes = minutes

    def utcoffset(self, dt):
        return datetime.timedelta(minutes=self.minutes)

    def dst(self, dt):
        return datetime.timedelta(0)


class UnwritableKey(object):
    def __str__(self):
        return str(1 / 0)


class Encoding(unittest.TestCase):
    def check(self, cases, **options):
        for value, expected in cases:
            self.assertEqual(zjson.dumps(value, **options), expected, repr(value))

    def test_values_of_each_kind(self):
        self.check([
            ({'a': [1, 2.5, None, True]}, '{"a":[1,2.5,null,true]}'),
            (u'\xe9', '"\\u00e9"'),
            (u'\U0001f600', '"\\ud83d\\ude00"'),
            ((1, False), '[1,false]'),
            (2 ** 40, '1099511627776'),
            (-2 ** 63, '-9223372036854775808'),
            (2 ** 64 - 1, '18446744073709551615'),
            (decimal.Decimal('1.5'), '1.5'),
            ({1: 2}, '{"1":2}'),
            ({u'\xe9': 1}, '{"\\u00e9":1}'),
            (iter([1, 2]), '[1,2]'),
            (xrange(3), '[0,1,2]'),
        ])
        self.assertEqual(zjson.dumps(u'\xe9', ensure_ascii=False), '"\xc3\xa9"')
        self.assertEqual(zjson.__version__, '1.35')

    def test_doubles(self):
        cases = [
            (10, [(1.5, '1.5'), (1.0, '1.0'), (100.0, '100.0'), (-0.5, '-0.5'), (1 / 3.0, '0.3333333333'),
                  (1e-11, '0.0'), (-1e-11, '-0.0'), (1e17, '1.000000000000000e+17'), (-1e17, '-1.000000000000000e+17'),
                  (1e16, '10000000000000000.0'), (1e300, '1.000000000000000e+300'), (2.0 ** 70, '1.180591620717411e+21')]),
            (1, [(0.95, '1.0'), (0.25, '0.2'), (0.05, '0.1')]),
            (0, [(2.5, '2'), (3.5, '4'), (1.6, '2')]),
            (20, [(0.1, '0.1'), (1 / 3.0, '0.333333333333333')]),
            (-1, [(1 / 3.0, '0.333333333333333')]),
        ]
        for precision, table in cases:
            self.check(table, double_precision=precision)

    def test_digits_at_the_edges_of_their_counts_and_places(self):
        # Integers at every digit count, and doubles at every precision against the rounding
        # written out here in Python's doubles: whole part, scaled fraction, halves to even, carry.
        for k in range(20):
            for n in [10 ** k - 1, 10 ** k, 10 ** k + 1, 2 ** (3 * k + 3) - 1]:
                for value in [n, -n]:
                    if -2 ** 63 <= value < 2 ** 64:
                        self.assertEqual(zjson.dumps(value), str(value))
        # Random integers of every digit count, as ints and longs, and whole doubles of every size.
        rng = random.Random(274)
        values = [rng.randrange(10 ** k, 10 ** (k + 1)) for k in range(20) for _ in range(200)]
        values = [v for v in values if v < 2 ** 64] + [-v for v in values if v <= 2 ** 63]
        self.assertEqual(zjson.dumps(values), json.dumps(values, separators=(',', ':')))
        wholes = [float(v) for v in values if abs(v) <= 10 ** 16]
        for places in [0, 1, 10, 15]:
            expected = [('%d' % w) + ('.0' if places else '') for w in wholes]
            self.assertEqual(zjson.dumps(wholes, double_precision=places), '[%s]' % ','.join(expected))

        def written(x, places):
            negative = x < 0
            x = abs(x)
            if x > 1e16:
                return '%.15e' % (-x if negative else x)
            whole = int(x)
            scaled = (x - float(whole)) * float(10 ** places)
            frac = int(scaled)
            diff = scaled - float(frac)
            if diff > 0.5 or (diff == 0.5 and (frac == 0 or frac & 1)):
                frac += 1
            if places >= 1 and frac >= 10 ** places:
                frac, whole = 0, whole + 1
            sign = '-' if negative else ''
            if places == 0:
                diff = x - float(whole)
                if diff > 0.5 or (diff == 0.5 and whole & 1):
                    whole += 1
                return sign + str(whole)
            if frac == 0:
                return sign + str(whole) + '.0'
            return sign + str(whole) + '.' + str(frac).rjust(places, '0').rstrip('0')

        rng = random.Random(274)
        values = [0.0, -0.0, 0.5, 2.5, 1e16, 1e16 - 2, 1e16 + 2, 2.0 ** 53, 2.0 ** 53 + 2, 4294967295.5,
                  4294967296.25, 0.99999999995, 9.9999999999999, 0.999999999999999, 123456789.987654321]
        for places in range(1, 16):
            for k in [1, 5, 9, 10, 99, 101, 12345678, 99999999, 100000001, 123456789012345]:
                values += [k / 10.0 ** places, k / 10.0 ** places + 1, -k / 10.0 ** places]
            values += [(10 ** places - 1) / 10.0 ** places, 0.5 / 10.0 ** places, 1.5 / 10.0 ** places]
        values += [rng.uniform(-1e6, 1e6) for _ in range(300)] + [rng.random() * 1e-5 for _ in range(100)]
        values += [rng.randint(0, 2 ** 52) / 2.0 ** rng.randint(1, 60) for _ in range(300)]

        # One step of the last bit either side of powers of ten, where the digit words carry and
        # their trailing zeros change count; and denormals.
        def step(x, by):
            return struct.unpack('<d', struct.pack('<q', struct.unpack('<q', struct.pack('<d', x))[0] + by))[0]

        for k in range(-16, 17):
            values += [step(10.0 ** k, by) for by in (-1, 0, 1)]
        values += [5e-324, 2.2250738585072014e-308, -2.2250738585072009e-308, 0.1, 0.7, 0.30000000000000004]
        for places in range(16):
            for x in values:
                self.assertEqual(zjson.dumps(x, double_precision=places), written(x, places), (x, places))
                self.assertEqual(zjson.dumps([x, {'k': x}], double_precision=places),
                                 '[%s,{"k":%s}]' % ((written(x, places),) * 2), (x, places))

    def test_loaded_containers_join_the_collector(self):
        # The containers are kept out of the collector while the value is built, and all join it
        # once it is whole: a cycle made afterwards is collected, a repeated name's replaced
        # container and a failed decoding's part-built ones are let go.
        # A dict of plain values stays out of it, as with Python's json.
        text = '[{"a": [1, {"b": {}}], "c": {"d": 1.5}, "e": {"f": {"g": 1}}}, [], {}, {"h": "i"}]'
        def containers(value):
            return [value, value[0], value[0]['a'], value[0]['a'][1], value[0]['a'][1]['b'], value[0]['c'],
                    value[0]['e'], value[0]['e']['f'], value[1], value[2], value[3]]
        self.assertEqual([gc.is_tracked(c) for c in containers(zjson.loads(text))],
                         [gc.is_tracked(c) for c in containers(json.loads(text))])
        self.assertEqual([gc.is_tracked(c) for c in containers(json.loads(text))],
                         [True, True, True, True, False, False, True, False, True, False, False])
        deep = zjson.loads('[' * 1022 + '{"k": [1]}' + ']' * 1022)
        inner = deep
        for _ in range(1022):
            self.assertTrue(gc.is_tracked(inner))
            inner = inner[0]
        self.assertTrue(gc.is_tracked(inner) and gc.is_tracked(inner['k']))
        gc.collect()
        cyclic = zjson.loads('{"a": {"b": [1, 2]}}')
        cyclic['a']['b'].append(cyclic)
        del cyclic
        self.assertGreaterEqual(gc.collect(), 3)
        self.assertEqual(zjson.loads('{"a": {"x": [1]}, "a": [{"y": {}}], "b": {"a": {}, "a": 2}}'),
                         {'a': [{'y': {}}], 'b': {'a': 2}})
        for text in ['[{"a": [1, 2], "b": {"c": [', '{"a": [{}], "b": ]', '[[], [{}], {"x": tru']:
            self.assertRaises(ValueError, zjson.loads, text)
        self.assertEqual(zjson.loads('[[1], {"a": []}]'), [[1], {'a': []}])

    def test_names_met_again_write_as_first_written(self):
        # Names of every length around the copying blocks, escaped and not, each key object met in
        # many members: every member writes as Python's json does.
        keys = [u'k' * n for n in range(0, 50)] + ['b' * n for n in range(1, 40)]
        keys += [u'\xe9\u20ac' * 9, u'"\\/\n' * 5, 'tab\there', u'\U0001f600' * 8, u'\x01\x00' * 9]
        rows = [dict((key, i) for key in keys[i % 7::3]) for i in range(40)]
        for ascii in [True, False]:
            expected = json.dumps(rows, separators=(',', ':'), ensure_ascii=ascii)
            if isinstance(expected, unicode):
                expected = expected.encode('utf-8')
            self.assertEqual(zjson.dumps(rows, ensure_ascii=ascii, escape_forward_slashes=False), expected)
            self.assertEqual(zjson.loads(zjson.dumps(rows, ensure_ascii=ascii)), rows)

    def test_escapes(self):
        self.check([('a/b', '"a\\/b"'), ('\t"\\\b\f\n\r', '"\\t\\"\\\\\\b\\f\\n\\r"'), ('\x01\x00', '"\\u0001\\u0000"'),
                    ('<&>', '"<&>"')])
        self.assertEqual(zjson.dumps('a/b', escape_forward_slashes=False), '"a/b"')
        self.assertEqual(zjson.dumps('<&>', encode_html_chars=True), '"\\u003c\\u0026\\u003e"')

    def test_ascii_output_of_bytes(self):
        self.check([
            ('\xc3\xa9', '"\\u00e9"'),
            ('\xf0\x9f\x98\x80', '"\\ud83d\\ude00"'),
            # Bytes that begin no valid sequence are escaped one by one, as the decoder reads them.
            ('\xc3a', '"\\u00c3a"'),
            ('\x80z', '"\\u0080z"'),
            ('\xfe\xff', '"\\u00fe\\u00ff"'),
            ('\xf4\x90\x80\x80', '"\\u00f4\\u0090\\u0080\\u0080"'),
        ])
        for text in ['\xc3a', '\x80z', '\xfe\xff', '\xf4\x90\x80\x80']:
            self.assertEqual(zjson.loads(zjson.dumps(text)), text.decode('latin-1'))
        self.assertEqual(zjson.dumps('\xc3a', ensure_ascii=False), '"\xc3a"')
        for text, message in [
            ('a\xc3', 'Unterminated UTF-8 sequence when encoding string'),
            ('\xe2\x82', 'Unterminated UTF-8 sequence when encoding string'),
            ('\xc1\xbf', 'Overlong 2 byte UTF-8 sequence detected when encoding string'),
            ('\xe0\x9f\xbf', 'Overlong 3 byte UTF-8 sequence detected when encoding string'),
            ('\xf0\x8f\xbf\xbf', 'Overlong 4 byte UTF-8 sequence detected when encoding string'),
            ('\xf8\x88\x80\x80\x80', 'Unsupported UTF-8 sequence length when encoding string'),
        ]:
            with self.assertRaises(OverflowError) as caught:
                zjson.dumps([text])
            self.assertEqual(str(caught.exception), message, repr(text))

    def test_indentation(self):
        self.check([
            ({'a': [1, 2]}, '{\n  "a": [\n    1,\n    2\n  ]\n}'),
            ([], '[\n\n]'),
            ([[]], '[\n  [\n\n  ]\n]'),
        ], indent=2)
        self.check([({'a': [1, 2]}, '{"a": [1,2]}')], indent=-1)

    def test_sorted_keys(self):
        self.assertEqual(zjson.dumps({'b': 1, 'a': {'d': 1, 'c': 2}}, sort_keys=True), '{"a":{"c":2,"d":1},"b":1}')

        class TupleKeys(dict):
            def keys(self):
                return tuple(dict.keys(self))

        with self.assertRaises(ValueError) as caught:
            zjson.dumps(TupleKeys(a=1), sort_keys=True)
        self.assertEqual(str(caught.exception), 'keys must return list')

    def test_nesting_limit(self):
        def nested(depth):
            value = []
            for _ in range(depth):
                value = [value]
            return value

        self.assertEqual(zjson.dumps(nested(1024)), '[' * 1025 + ']' * 1025)
        with self.assertRaises(OverflowError) as caught:
            zjson.dumps(nested(1025))
        self.assertEqual(str(caught.exception), 'Maximum recursion level reached')

    def test_refused_values(self):
        for value, error, message in [
            (float('nan'), OverflowError, 'Invalid Nan value when encoding double'),
            ([float('inf')], OverflowError, 'Invalid Inf value when encoding double'),
            (-float('inf'), OverflowError, 'Invalid Inf value when encoding double'),
            (10 ** 20, OverflowError, None),
            (-2 ** 63 - 1, OverflowError, None),
            (2 ** 64, OverflowError, None),
        ]:
            with self.assertRaises(error) as caught:
                zjson.dumps(value)
            if message is not None:
                self.assertEqual(str(caught.exception), message)

    def test_large_text_grows_past_the_stack_buffer(self):
        value = {'k' * 70000: [u'\u20ac' * 50000, 'x' * 200000]}
        self.assertEqual(zjson.loads(zjson.dumps(value)), value)
        self.assertEqual(zjson.dumps(value), json.dumps(value, separators=(',', ':')))

    def test_texts_either_side_of_each_growth(self):
        # The text grows inside the result string: its length, bytes and end must match at every
        # step of growth, and a failure after growing must release it (the leak check sees that).
        for size in [65534, 65535, 65536, 65537, 131071, 131072, 131073, 262145, 600000]:
            value = ['x' * (size - 4)]
            text = zjson.dumps(value)
            self.assertEqual(len(text), size)
            self.assertEqual(text, json.dumps(value, separators=(',', ':')))
            self.assertEqual(hash(text), hash(json.dumps(value, separators=(',', ':'))))
            self.assertEqual(zjson.loads(text + ' '), value)
            with self.assertRaises(OverflowError):
                zjson.dumps(value + [float('nan')])
            with self.assertRaises(ZeroDivisionError):
                zjson.dumps(value + [{UnwritableKey(): 1}])


class DatesAndNumbers(unittest.TestCase):
    def test_datetimes_count_seconds_as_calendar_timegm(self):
        naive = [datetime.datetime(1970, 1, 2), datetime.datetime(1969, 12, 31, 23, 59, 59, 999999),
                 datetime.datetime(2038, 1, 19, 3, 14, 8), datetime.datetime(1, 1, 1), datetime.datetime(9999, 12, 31, 23, 59, 59),
                 datetime.datetime(2000, 2, 29, 12, 30, 1, 500)]
        aware = [datetime.datetime(2020, 5, 17, 13, 45, 30, 123, tzinfo=Offset(120)),
                 datetime.datetime(1970, 1, 1, tzinfo=Offset(-330)), datetime.datetime(2000, 3, 1, 0, 30, tzinfo=Offset(60))]
        for value in naive + aware:
            self.assertEqual(zjson.dumps(value), str(calendar.timegm(value.utctimetuple())), repr(value))
        self.assertEqual(zjson.dumps(datetime.datetime(1970, 1, 2)), '86400')
        for value in [datetime.date(1970, 1, 3), datetime.date(1600, 2, 29), datetime.date(9999, 12, 31)]:
            self.assertEqual(zjson.dumps(value), str(calendar.timegm(value.timetuple())))
        # Moving year 1 back by a positive offset leaves the calendar: the interpreter's error.
        with self.assertRaises(OverflowError):
            zjson.dumps(datetime.datetime(1, 1, 1, tzinfo=Offset(60)))

        class BrokenZone(Offset):
            def utcoffset(self, dt):
                raise KeyError('zone')

        with self.assertRaises(KeyError):
            zjson.dumps(datetime.datetime(2000, 1, 1, tzinfo=BrokenZone(0)))


class ScriptObjects(unittest.TestCase):
    def test_object_identifiers(self):
        oid = ObjectId(ID_TEXT)
        self.assertEqual(zjson.dumps(oid), 'O' + ID_TEXT)
        self.assertEqual(zjson.dumps([oid, oid]), '[O%s,O%s]' % (ID_TEXT, ID_TEXT))
        self.assertEqual(zjson.loads(zjson.dumps({'id': [oid]})), {u'id': [oid]})

        class ShortId(object):
            _ObjectId__id = 'x'

            def __init__(self, text):
                self.text = text

            def __str__(self):
                return self.text

        with self.assertRaises(OverflowError) as caught:
            zjson.dumps(ShortId('abc'))
        self.assertEqual(str(caught.exception), 'object id encoding error')
        self.assertEqual(zjson.dumps(ShortId(u'x')), 'null')
        for text in ['O' + ID_TEXT[:23], 'O' + 'z' * 24, '[O' + ID_TEXT[:20] + ']']:
            with self.assertRaises(ValueError) as caught:
                zjson.loads(text)
            self.assertEqual(str(caught.exception), 'Cannot create object id')

    def test_tagged_dictionaries_write_objects_and_read_back_as_dicts(self):
        taggeddict.unlock_tagged_dict()
        try:
            tagged = taggeddict.taggeddict()
            tagged['a'] = [1, {'b': None}]
            tagged[u'\xe9'] = 2
        finally:
            taggeddict.lock_tagged_dict()
        decoded = zjson.loads(zjson.dumps(tagged))
        self.assertEqual(type(decoded), dict)
        self.assertEqual(decoded, {u'a': [1, {u'b': None}], u'\xe9': 2})

    def test_script_hooks(self):
        class Raw(object):
            def __init__(self, text):
                self.text = text

            def __json__(self):
                return self.text

        class Converted(object):
            def __init__(self, result):
                self.result = result

            def toDict(self):
                return self.result

        class Plain(object):
            clazz = 'shared'

            def __init__(self):
                self.a, self._hidden = 1, 2

            def method(self):
                return 0

            @property
            def broken(self):
                raise AttributeError('no')

        class Pairs(object):
            def __init__(self, pairs):
                self.pairs = pairs

            def __tagged_dict__(self):
                return True

            def iteritems(self):
                return iter(self.pairs)

        self.assertEqual(zjson.dumps(Raw('[1]')), '[1]')
        self.assertEqual(zjson.dumps([Raw(u'"\xe9"')]), '["\xc3\xa9"]')
        self.assertEqual(zjson.dumps(Converted({'x': 1})), '{"x":1}')
        self.assertEqual(zjson.dumps(Converted([1])), 'null')
        self.assertEqual(zjson.dumps(Plain()), '{"a":1,"clazz":"shared"}')
        self.assertEqual(zjson.dumps(Pairs([('a', 1), ['b', 2]])), '{"a":1,"b":2}')
        with self.assertRaises(TypeError) as caught:
            zjson.dumps(Raw(5))
        self.assertEqual(str(caught.exception), 'expected string')
        with self.assertRaises(ValueError) as caught:
            zjson.dumps(Pairs([('a', 1, 2)]))
        self.assertEqual(str(caught.exception), 'dictionary update sequence element has length 3; 2 is required')

        class Failing(object):
            def toDict(self):
                raise ZeroDivisionError('toDict')

        for failing in [Failing(), {'k': [Failing()]}, Raw(None)]:
            self.assertRaises((ZeroDivisionError, TypeError), zjson.dumps, failing)

    def test_callbacks_changing_what_is_being_written(self):
        target = []

        class Clearing(object):
            def __json__(self):
                del target[:]
                return '0'

        target.extend([Clearing(), ['a' * 100], {'b': [1] * 50}])
        self.assertEqual(zjson.dumps(target), '[0]')

        outer = {}

        class Emptying(object):
            def toDict(self):
                outer.clear()
                return {'x': [2] * 10}

        outer.update(a=Emptying(), b=['only here'])
        self.assertIn(zjson.dumps(outer), ['{"a":{"x":[2,2,2,2,2,2,2,2,2,2]}}', '{"b":["only here"],"a":{"x":[2,2,2,2,2,2,2,2,2,2]}}'])

        class Fresh(object):
            def __tagged_dict__(self):
                return True

            def iteritems(self):
                for i in range(3):
                    yield ('k%d' % i, [str(i) * 40] * 3)

        self.assertEqual(zjson.loads(zjson.dumps(Fresh())), {u'k%d' % i: [unicode(i) * 40] * 3 for i in range(3)})


class Decoding(unittest.TestCase):
    def test_values_and_their_types(self):
        for text, expected, kind in [
            ('-', 0, int), ('007', 7, int), ('1.', 1.0, float), ('1e', 1.0, float), ('1E2', 100.0, float),
            ('2147483647', 2147483647, int), ('-2147483647', -2147483647, int), ('2147483648', 2147483648, long),
            ('-2147483648', -2147483648, long), ('9223372036854775808', 2 ** 63, long),
            ('18446744073709551615', 2 ** 64 - 1, long), ('-9223372036854775808', -2 ** 63, long),
            ('"abc"', u'abc', unicode), ('"\\ud83d\\ude00"', u'\U0001f600', unicode),
            ('"\xf0\x9f\x98\x80\xc3\xa9"', u'\U0001f600\xe9', unicode), ('"a\\ud800"', u'a\ud800', unicode),
            ('"\\udc00"', u'\udc00', unicode), ('"\x80\tb"', u'\x80\tb', unicode), ('"\\/\\b\\u00E9"', u'/\b\xe9', unicode),
            ('0.12345678901234567890', 0.123456789012345, float), ('{"a":1,}', {u'a': 1}, dict),
            ('{"a":1,"a":2}', {u'a': 2}, dict), ('[1,2]  \n', [1, 2], list), ('[]', [], list), ('{}', {}, dict),
            ('"a\x00b"', None, None), ('true\x00garbage', True, bool),
        ]:
            if kind is None:
                self.assertRaises(ValueError, zjson.loads, text)
                continue
            value = zjson.loads(text)
            self.assertEqual(value, expected, repr(text))
            self.assertIs(type(value), kind, repr(text))
        self.assertEqual(zjson.loads(u'["\xe9"]'), [u'\xe9'])
        self.assertTrue(all(type(k) is unicode for k in zjson.loads('{"a":{"b":1}}')['a']))

    def test_errors(self):
        for text, message in [
            ('', 'Expected object or value'), ('   ', 'Expected object or value'), ('True', 'Expected object or value'),
            ('tru', "Unexpected character found when decoding 'true'"),
            ('fals', "Unexpected character found when decoding 'false'"),
            ('nul', "Unexpected character found when decoding 'null'"),
            ('[1,]', 'Unexpected character found when decoding array value (1)'),
            ('[1 2]', 'Unexpected character found when decoding array value (2)'),
            ('[1', 'Unexpected character found when decoding array value (2)'),
            ('{"a" 1}', "No ':' found when decoding object value"),
            ('{1:2}', "Key name of object must be 'string' when decoding 'object'"),
            ('{"a":1 "b":2}', 'Unexpected character in found when decoding object value'),
            ('18446744073709551616', 'Value is too big!'), ('-9223372036854775809', 'Value is too small'),
            ('"abc', 'Unmatched \'\'"\' when when decoding \'string\''),
            ('"\\', "Unterminated escape sequence when decoding 'string'"),
            ('"\\x"', "Unrecognized escape sequence when decoding 'string'"),
            ('"\\u12', "Unterminated unicode escape sequence when decoding 'string'"),
            ('"\\u12g4"', "Unexpected character in unicode escape sequence when decoding 'string'"),
            ('"\\ud83d\\u0041"', "Unpaired high surrogate when decoding 'string'"),
            ('"\xc3a"', "Invalid octet in UTF-8 sequence when decoding 'string'"),
            ('"\xc1\xbf"', "Overlong 2 byte UTF-8 sequence detected when decoding 'string'"),
            ('"\xf0\x8f\xbf\xbf"', "Overlong 4 byte UTF-8 sequence detected when decoding 'string'"),
            ('"\xf8"', "Invalid UTF-8 sequence length when decoding 'string'"),
            ('"\xf4\x90\x80\x80"', "Code point beyond U+10FFFF when decoding 'string'"),
            ('[1,2] x', 'Trailing data'),
            ('[' * 1025 + ']' * 1025, 'Reached object decoding depth limit'),
            ('{"a":' * 1025 + '1' + '}' * 1025, 'Reached object decoding depth limit'),
        ]:
            with self.assertRaises(ValueError) as caught:
                zjson.loads(text)
            self.assertEqual(str(caught.exception), message, repr(text))
        self.assertRaises(ValueError, zjson.loads, '"\xe0\x9f\xbf"')
        value = zjson.loads('[' * 1024 + ']' * 1024)
        for _ in range(1023):
            self.assertEqual(len(value), 1)
            value = value[0]
        self.assertEqual(value, [])
        with self.assertRaises(TypeError) as caught:
            zjson.loads(5)
        self.assertEqual(str(caught.exception), 'Expected String or Unicode')

    def test_precise_float(self):
        for text in ['0.12345678901234567890', '1.7976931348623157e308', '2.2250738585072014e-308', '-2.5E+3', '123456.789e-2']:
            self.assertEqual(zjson.loads(text, precise_float=True), float(text))
        self.assertRaises(ValueError, zjson.loads, '1e400', precise_float=True)
        self.assertRaises(ValueError, zjson.loads, '1e', precise_float=True)


class Files(unittest.TestCase):
    def test_dump_and_load(self):
        stream = cStringIO.StringIO()
        self.assertIsNone(zjson.dump({'a': '/'}, stream, escape_forward_slashes=False, indent=1))
        self.assertEqual(stream.getvalue(), '{\n "a": "/"\n}')
        self.assertEqual(zjson.load(cStringIO.StringIO('[1.25]'), precise_float=True), [1.25])
        for call in [lambda: zjson.dump(1, object()), lambda: zjson.load(object())]:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(str(caught.exception), 'expected file')

        class Failing(object):
            def write(self, text):
                raise IOError('full')

        self.assertRaises(IOError, zjson.dump, [1], Failing())


def random_text(rng):
    alphabet = [unichr(c) for c in range(0, 0x80)] + [u'\xe9', u'\u20ac', u'\U0001f600', u'\u4e2d', u'\x7f']
    return u''.join(rng.choice(alphabet) for _ in range(rng.randint(0, 12)))


def random_float(rng):
    if rng.random() < 0.5:
        return rng.uniform(-1e6, 1e6)
    return rng.uniform(1, 10) * 10 ** rng.choice(range(-300, -20) + range(20, 300)) * rng.choice([-1, 1])


def random_document(rng, depth=0):
    choice = rng.randint(0, 9 if depth < 5 else 5)
    if choice == 0:
        return rng.choice([None, True, False])
    if choice == 1:
        return rng.choice([rng.randint(-2 ** 31, 2 ** 31), rng.randint(-2 ** 63, 2 ** 64 - 1), 0])
    if choice == 2:
        return random_float(rng)
    if choice in (3, 4, 5):
        return random_text(rng)
    if choice in (6, 7):
        return [random_document(rng, depth + 1) for _ in range(rng.randint(0, 5))]
    return dict((random_text(rng), random_document(rng, depth + 1)) for _ in range(rng.randint(0, 5)))


def same(a, b, tolerance):
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(a, float) and isinstance(b, float) and abs(a - b) <= tolerance(a)
    if isinstance(a, list):
        return isinstance(b, list) and len(a) == len(b) and all(same(x, y, tolerance) for x, y in zip(a, b))
    if isinstance(a, dict):
        return isinstance(b, dict) and set(a) == set(b) and all(same(a[k], b[k], tolerance) for k in a)
    if isinstance(a, bool) or isinstance(b, bool):
        return type(a) is type(b) and a == b
    if isinstance(a, (int, long)):
        return isinstance(b, (int, long)) and a == b
    return type(a) is type(b) and a == b


class Differential(unittest.TestCase):
    DOCUMENTS = 400

    def documents(self, seed):
        rng = random.Random(seed)
        return [random_document(rng) for _ in range(self.DOCUMENTS)]

    def assertSame(self, expected, actual, tolerance, text):
        self.assertTrue(same(expected, actual, tolerance), text)

    def test_reads_as_python_json_does(self):
        rng = random.Random(7)
        relative = lambda x: 1e-14 * abs(x)
        for document in self.documents(1):
            indent = rng.choice([None, 0, 2])
            text = json.dumps(document, indent=indent, ensure_ascii=rng.random() < 0.5)
            if isinstance(text, unicode):
                text = text.encode('utf-8')
            expected = json.loads(text)
            self.assertSame(expected, zjson.loads(text), relative, text)
            self.assertSame(expected, zjson.loads(text, precise_float=True), lambda x: 0, text)

    def test_repeated_short_strings_read_as_python_json_does(self):
        # Short names and values repeat from record to record, more of them than the decoder keeps
        # at once, around the longest length it keeps and with characters beyond 16 bits.
        rng = random.Random(70)
        pool = [random_text(rng) for _ in range(1500)]
        pool += [u'k' * length for length in range(28, 36)] + [u'\U0001f600' * 3, u'\ud83d']
        for _ in range(20):
            records = [dict((rng.choice(pool), rng.choice([rng.choice(pool), rng.randint(0, 9)]))
                            for _ in range(rng.randint(0, 8))) for _ in range(rng.randint(1, 300))]
            text = json.dumps(records, ensure_ascii=rng.random() < 0.5)
            if isinstance(text, unicode):
                text = text.encode('utf-8')
            expected = json.loads(text)
            self.assertSame(expected, zjson.loads(text), lambda x: 0, text)

    def test_subtypes_and_decimals_write_as_their_plain_values(self):
        # The same documents with values swapped for subtypes, Decimals and raw writers of their
        # own text: the output stays byte for byte that of the plain values (keys sorted, as rebuilt
        # dicts may order them otherwise).
        class Text(str):
            pass

        class RawText(str):
            ascii = True

            def __json__(self):
                return zjson.dumps(str(self), ensure_ascii=self.ascii)

        class Mapping(dict):
            pass

        class Sequence(list):
            pass

        rng = random.Random(71)

        def disguise(value):
            if isinstance(value, dict):
                items = dict((key, disguise(item)) for key, item in value.items())
                return Mapping(items) if rng.random() < 0.5 else items
            if isinstance(value, list):
                items = [disguise(item) for item in value]
                return rng.choice([Sequence(items), tuple(items), items])
            if isinstance(value, float) and rng.random() < 0.5:
                return decimal.Decimal(repr(value))
            if isinstance(value, unicode) and rng.random() < 0.5:
                text = value.encode('utf-8')
                return rng.choice([Text(text), RawText(text), text])
            return value

        for document in self.documents(71):
            plain = json.loads(json.dumps(document))
            for ascii in [True, False]:
                RawText.ascii = ascii
                options = {'sort_keys': True, 'ensure_ascii': ascii}
                self.assertEqual(zjson.dumps(disguise(plain), **options), zjson.dumps(plain, **options))

    def test_writes_as_python_json_does(self):
        # Documents whose floats Python writes in full (multiples of 1/64), whose texts mix ASCII,
        # controls, escapes, two-, three- and four-byte characters and lone surrogates, and whose
        # numbers stay within 64 bits: Python 2.7's json writes the same bytes. (DEL is left out:
        # Python escapes it in ASCII output, zjson escapes only what lies beyond ASCII.)
        rng = random.Random(72)
        alphabet = [unichr(c) for c in range(0, 0x7f)] + [u'\xe9', u'\u20ac', u'\U0001f600', u'\ud800', u'\udfff']

        def text():
            return u''.join(rng.choice(alphabet) for _ in range(rng.randint(0, 40)))

        def document(depth=0):
            choice = rng.randint(0, 9 if depth < 5 else 5)
            if choice == 0:
                return rng.choice([None, True, False])
            if choice == 1:
                return rng.choice([rng.randint(-2 ** 31, 2 ** 31), rng.randint(-2 ** 63, 2 ** 63 - 1), 0])
            if choice == 2:
                return rng.randint(-2 ** 20, 2 ** 20) / 64.0
            if choice in (3, 4):
                return text()
            if choice == 5:
                return text().encode('ascii', 'replace')
            if choice in (6, 7):
                items = [document(depth + 1) for _ in range(rng.randint(0, 6))]
                return tuple(items) if rng.random() < 0.2 else items
            return dict((text(), document(depth + 1)) for _ in range(rng.randint(0, 6)))

        for _ in range(600):
            value = document()
            for ascii in [True, False]:
                expected = json.dumps(value, separators=(',', ':'), ensure_ascii=ascii)
                if isinstance(expected, unicode):
                    expected = expected.encode('utf-8')
                self.assertEqual(zjson.dumps(value, ensure_ascii=ascii, escape_forward_slashes=False), expected,
                                 repr(value))

    def test_round_trip_and_outside_readers(self):
        lines = []
        for precision in [15, 10, 4]:
            absolute = lambda x: 10.0 ** -precision + 1e-15 * abs(x)
            for document in self.documents(precision):
                for ascii in [True, False]:
                    text = zjson.dumps(document, double_precision=precision, ensure_ascii=ascii)
                    self.assertSame(document, zjson.loads(text), absolute, text)
                    lines.append(text)
        checked = os.environ.get('ZUBO_PYTHON3'), os.environ.get('ZUBO_JQ')
        self.assertTrue(all(checked), 'ZUBO_PYTHON3 and ZUBO_JQ name the outside readers')
        handle, path = tempfile.mkstemp(suffix='.jsonl')
        try:
            os.write(handle, '\n'.join(lines) + '\n')
            os.close(handle)
            reader = ('import json,sys\n'
                      'n=0\n'
                      'for line in open(sys.argv[1], encoding="utf-8"):\n'
                      '    json.loads(line); n+=1\n'
                      'print(n)\n')
            self.assertEqual(spawned.output([checked[0], '-c', reader, path]).strip(), str(len(lines)))
            count = spawned.output([checked[1], '-c', '-s', 'length', path]).strip()
            self.assertEqual(count, str(len(lines)))
        finally:
            os.remove(path)



class ObjectCensus(FlatCensus, unittest.TestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        document = {'a': [1, 2.5, None, True, u'\xe9', 'b\xc3\xa9'], 'b': {'c': (1, 'x')}, 'd': decimal.Decimal('1.5'),
                    'e': ObjectId(ID_TEXT), 'f': 2 ** 64 - 1}
        text = zjson.dumps(document)
        stream = cStringIO.StringIO()
        self.assertCallsLeaveNothing([
            ('dumps', lambda: zjson.dumps(document, ensure_ascii=False)),
            ('loads', lambda: zjson.loads(text)),
            ('dump', lambda: zjson.dump(document, stream)),
            ('a string that is no UTF-8', raising(lambda: zjson.dumps(['a', 'b\xc3']))),
            ('a cut document', raising(lambda: zjson.loads(text[:-2]))),
        ], held=[document, text])


if __name__ == '__main__':
    unittest.main()
