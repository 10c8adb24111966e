# bindict buffers: the bytes build writes, the values the reader gives back, key hashes and
# sharing. protobuf's encoder stands behind the integer bytes (ZUBO_BINDICT_EXPECTATIONS) and
# the interpreter's own float hash behind the float key hashes.
import json
import math
import os
import random
import struct
import unittest

import bindict
import taggeddict
from bindict_support import hexbytes, number_hash, root_table, split


def decoded(value, max_struct_len=8):
    return bindict.bindict(bindict.build(value, max_struct_len)).deserialize_all()


class WorkedBytesTest(unittest.TestCase):
    def test_single_entry_root_map(self):
        self.assertEqual(bindict.build({'a': 1}, 8), hexbytes(
            '01000000 00000000 01000000 61'
            '04000000 76 05 01 01 1EA5F492 10000000 00 01'))

    def test_empty_root_map(self):
        strings, body = split(bindict.build({}, 8))
        self.assertEqual((strings, body), ([], hexbytes('04000000 46 00')))

    def test_scalar_roots(self):
        cases = [(5, '01 05'), (-1, '11 01'), (1, '01 01'), (-2 ** 63, '11 ffffffffffffffffff01'),
                 (0.5, '12 0000003f'), (True, '03 01'), (None, '04')]
        for value, payload in cases:
            self.assertEqual(split(bindict.build(value, 8))[1], hexbytes('04000000' + payload), value)
        body = split(bindict.build(0.1, 8))[1]
        self.assertEqual(body[:5], hexbytes('04000000 22'))
        self.assertEqual(struct.unpack('<d', body[5:])[0], 0.1)
        self.assertEqual(split(bindict.build(float('nan'), 8))[1][4], '\x22')
        self.assertEqual(bindict.bindict(bindict.build('text', 8)).deserialize_all(), 'text')

    def test_integer_bytes_equal_protobufs(self):
        with open(os.environ['ZUBO_BINDICT_EXPECTATIONS']) as source:
            cases = json.load(source)['integers']
        self.assertGreater(len(cases), 200)
        for text, payload in cases:
            value = int(text)
            body = split(bindict.build(value, 8))[1]
            self.assertEqual(body[4], '\x11' if value < 0 else '\x01', text)
            self.assertEqual(body[5:].encode('hex'), payload, text)
            self.assertEqual(decoded(value), value)

    def test_struct_family_shares_one_definition(self):
        buf = bindict.build([{'a': 1, 'b': 2}, {'a': 3}], 8)
        strings, body = split(buf)
        self.assertEqual(strings, ['a', 'b'])
        # Definition at offset 4: two fields, one optional: "b" (index 1), then "a" (index 0).
        self.assertEqual(body[4:10], hexbytes('02 01 01 01 00 01'))
        self.assertIn(hexbytes('86 04 01 02 01'), body)
        self.assertIn(hexbytes('86 04 00 03'), body)
        self.assertEqual(decoded([{'a': 1, 'b': 2}, {'a': 3}]), [{'a': 1, 'b': 2}, {'a': 3}])


class ValuesTest(unittest.TestCase):
    def test_int_long_split(self):
        cases = [(2147483646, int), (-2147483647, int), (2147483647, long), (-2147483648, long),
                 (2 ** 63 - 1, long), (-2 ** 63, long), (0, int)]
        for value, kind in cases:
            got = decoded([value])[0]
            self.assertEqual((got, type(got)), (value, kind))

    def test_single_and_double(self):
        for value, flag in [(0.5, 0x12), (0.1, 0x22), (-0.0, 0x12), (1e300, 0x22), (float('inf'), 0x12),
                            (3.4028234663852886e38, 0x12)]:
            body = split(bindict.build(value, 8))[1]
            self.assertEqual(ord(body[4]), flag, value)
            self.assertEqual(repr(decoded(value)), repr(value))
        self.assertTrue(math.isnan(decoded(float('nan'))))

    def test_kinds_round_trip(self):
        taggeddict.unlock_tagged_dict()
        try:
            tagged = taggeddict.taggeddict({'t': 1, 'u': [2]})
        finally:
            taggeddict.lock_tagged_dict()
        value = {'list': [1, 'x', None, 2.5], 'tuple': (1, (2,)), 'set': set([1, 2]),
                 'frozen': frozenset(['a']), 'nested': {1: {'deep': True}}, 'tagged': tagged,
                 (1, 2): 'tuple key', 3.5: 'float key', None: 'none key', -7: u'x'.encode('utf-8'),
                 'empty': {}, 'nones': [None] * 1000, 'big': 10 ** 18}
        for max_len in (0, 1, 8, 64):
            got = decoded(value, max_len)
            for k in value:
                if k != 'tagged':
                    self.assertEqual(got[k], value[k], (max_len, k, got[k]))
            self.assertEqual(dict(got, tagged=got['tagged'].copy()), dict(value, tagged={'t': 1, 'u': [2]}), max_len)
            self.assertIs(type(got['tuple']), tuple)
            self.assertIs(type(got['list']), list)
            self.assertIs(type(got['frozen']), frozenset)
            self.assertIs(type(got['set']), set)
            self.assertIs(type(got['tagged']), taggeddict.taggeddict)
            self.assertEqual(got['tagged'].copy(), {'t': 1, 'u': [2]})

    def test_markers_survive(self):
        taggeddict.unlock_tagged_dict()
        try:
            empty_tagged = taggeddict.taggeddict()
        finally:
            taggeddict.lock_tagged_dict()
        got = decoded([[1], (1,), frozenset([2]), set([2]), empty_tagged])
        self.assertEqual([type(v) for v in got], [list, tuple, frozenset, set, taggeddict.taggeddict])
        # Equal maps share one node whatever their tags: the first one built decides.
        self.assertEqual([type(v) for v in decoded([{}, empty_tagged])], [dict, dict])

    def test_many_alike_struct_maps_round_trip(self):
        rng = random.Random(3)
        fields = ['f%d' % i for i in range(40)]
        rows = [dict((f, rng.choice([i, 'v', 1.5, None])) for f in rng.sample(fields, rng.randrange(1, 40)))
                for i in range(1000)]
        for max_len in (8, 64):
            buf = bindict.build({'rows': rows}, max_len)
            self.assertTrue(bindict.parse(buf))
            self.assertEqual(bindict.bindict(buf)['rows'], rows)

    def test_equal_containers_written_once(self):
        buf = bindict.build({'k': [1, 2], 'j': [1, 2]}, 8)
        self.assertEqual(split(buf)[1].count(hexbytes('a7 01 02 01 02')), 1)
        lazy = bindict.bindict(buf)
        self.assertIs(lazy['k'], lazy['j'])

    def test_unrepresentable_values_fail(self):
        class Thing(object):
            pass

        loop = []
        loop.append(loop)
        deep = []
        for _ in range(2000):
            deep = [deep]
        for value in (Thing(), {'a': Thing()}, [u'unicode'], 2 ** 64, {Thing(): 1}, {frozenset(): 1},
                      loop, deep, set([frozenset()]) if False else [object()]):
            with self.assertRaises(RuntimeError) as raised:
                bindict.build(value, 8)
            self.assertEqual(str(raised.exception), 'failed to build node tree!')

    def test_parse_accepts_built_buffers(self):
        for value in ({'a': [1, {'b': 2}]}, [1, 2], 5, {}, [{'a': 1, 'b': 2}, {'a': 3}] * 3):
            self.assertTrue(bindict.parse(bindict.build(value, 8)))
        with self.assertRaises(RuntimeError) as raised:
            bindict.parse('\x01')
        self.assertEqual(str(raised.exception), 'failed to build node tree!')


class KeyHashTest(unittest.TestCase):
    def test_float_key_hashes_follow_the_interpreters_hash(self):
        rng = random.Random(5)
        for _ in range(300):
            value = rng.uniform(-1e6, 1e6) * 10 ** rng.randrange(-30, 30)
            if value == int(value):
                continue
            (entry_hash, _), = root_table(bindict.build({value: 1}, 8))
            self.assertEqual(entry_hash, number_hash(hash(value) % 2 ** 64), value)

    def test_numbers_hash_by_value_but_bools_do_not(self):
        lazy = bindict.bindict(bindict.build({1: 'one', 'a': 'x', 2 ** 40: 'big', 2.5: 'f'}, 8))
        self.assertEqual((lazy[1.0], lazy[1L], lazy[2.0 ** 40], lazy[2.5]), ('one', 'one', 'big', 'f'))
        self.assertNotIn(2 ** 70, lazy)
        self.assertNotIn(2.0 ** 70, lazy)
        self.assertNotIn(True, lazy)
        self.assertEqual(lazy[u'a'], 'x')
        self.assertNotIn(object(), lazy)
        self.assertNotIn([1], lazy)
        with self.assertRaises(KeyError):
            lazy[object()]

    def test_sequence_keys(self):
        lazy = bindict.bindict(bindict.build({(1, 'a'): 1, (): 2, ((1,), None): 3}, 8))
        self.assertEqual((lazy[(1, 'a')], lazy[()], lazy[((1,), None)]), (1, 2, 3))
        self.assertNotIn(('a', 1), lazy)


if __name__ == '__main__':
    unittest.main()
