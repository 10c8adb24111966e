# Crafted and mutated bindict buffers: every one either reads or fails with the reader's
# errors; none crashes, loops or expands far beyond its size. CTest runs this file under a
# memory ceiling (hard_rss_limit_mb, max_allocation_size_mb), so an amplification fails it.
import random
import struct
import unittest

import bindict
import taggeddict
from bindict_support import pool_of, root_table

LAZY_FAILURE = "failed to deserialize value for key: 'k'!"


def varint(value):
    out = ''
    while True:
        byte, value = value & 0x7F, value >> 7
        out += chr(byte | (0x80 if value else 0))
        if not value:
            return out


def buffer_of(body, strings=()):
    return pool_of(list(strings)) + body


class CraftedTest(unittest.TestCase):
    def assertFails(self, buf, message=None):
        with self.assertRaises(RuntimeError) as raised:
            bindict.bindict(buf)
        if message is not None:
            self.assertEqual(str(raised.exception), message)
        self.assertRaises(RuntimeError, bindict.parse, buf)

    def test_reference_cycles(self):
        # A root list holding a reference to itself, and two lists referring to each other.
        self.assertFails(buffer_of(struct.pack('<I', 4) + '\x87\x01\x0b\x04'))
        self.assertFails(buffer_of(struct.pack('<I', 4) + '\x87\x01\x0b\x08' + '\x87\x01\x0b\x04'))

    def test_lazy_lookup_of_a_cycle(self):
        hashes = {}
        for key in ('k', 'other'):
            (hashes[key], _), = root_table(bindict.build({key: 0}, 8))
        # Lists at 4 and 8 refer to each other; the root map at 12 holds 'k' -> list at 4.
        table = ''.join(struct.pack('<II', h, offset) for h, offset in sorted([(hashes['k'], 31),
                                                                               (hashes['other'], 34)]))
        body = struct.pack('<I', 12) + '\x87\x01\x0b\x08' + '\x87\x01\x0b\x04' + '\x56\x05\x02' + table
        body += '\x00\x0b\x04' + '\x01\x01\x02'
        d = bindict.bindict(buffer_of(body, ['k', 'other']))
        self.assertEqual(d['other'], 2)
        with self.assertRaises(RuntimeError) as raised:
            d['k']
        self.assertEqual(str(raised.exception), LAZY_FAILURE)
        d['added'] = 1
        self.assertRaises(RuntimeError, d.deserialize_all)
        self.assertTrue(taggeddict.is_tagged_dict_locked())

    def test_nesting_past_the_bound(self):
        # 3000 lists, each referring to the next through a four-byte varint.
        body = struct.pack('<I', 4)
        for level in range(3000):
            target = 4 + 7 * (level + 1)
            wide = ''.join(chr((target >> shift) & 0x7F | 0x80) for shift in (0, 7, 14)) + chr(target >> 21)
            body += '\x87\x01\x0b' + wide
        self.assertFails(buffer_of(body + '\x87\x00'))

    def test_counts_beyond_the_bytes(self):
        cases = [
            '\x87' + varint(2 ** 60) + '\x04\x04',  # a list of 2^60 elements in 2 bytes
            '\xa7\x04' + varint(10 ** 9),  # a billion Nones of common type
            '\xa7\x04' + varint(2 ** 63),
            '\xc7' + varint(2 ** 40) + '\x00' * 16,  # an element table past the end
            '\x06' + varint(2 ** 50) + '\x01\x01',  # a map of 2^50 entries
            '\x36\x04\x04' + varint(10 ** 9),  # a billion None: None entries
            '\x88' + varint(2 ** 62) + '\x01\x01',
            '\x87\x01\x0b' + varint(2 ** 40),  # a reference past the body
            '\x87\x01\x0b' + '\xff' * 11,  # a varint of eleven bytes
            '\x87\x01\x0d',  # an invalid kind
            '\x87\x01\x32\x00\x00\x00\x00',  # a float flag that is neither single nor double
            '\x87\x01\x0b\x09' + '\x86\x40' + varint(2 ** 30),  # a struct definition past the end
        ]
        for case in cases:
            self.assertFails(buffer_of(struct.pack('<I', 4) + case), 'failed to deserialize the root value!')

    def test_lazy_root_with_table_past_the_end(self):
        self.assertFails(buffer_of(struct.pack('<I', 4) + '\x76\x05\x01' + varint(2 ** 40), ['k']))

    def test_bad_pools(self):
        good = bindict.build({'ab': 'cd', 'ef': 1}, 8)
        count_huge = struct.pack('<I', 0xFFFFFFFF) + good[4:]
        past_data = good[:16] + struct.pack('<I', 0x7FFFFFFF) + good[20:]
        for buf in (count_huge, past_data, '\x00\x00', ''):
            self.assertFails(buf, 'failed to deserialize string pool info!')
        self.assertFails(pool_of(['a']) + '\x01\x00', 'failed to read root_offset!')
        # String 1 ends before it starts. Opening stays O(1): the offsets are checked on use.
        third = struct.unpack_from('<I', good, 12)[0]
        decreasing = good[:8] + struct.pack('<I', third + 1) + good[12:]
        d = bindict.bindict(decreasing)
        self.assertRaises(RuntimeError, d.deserialize_all)
        with self.assertRaises(RuntimeError) as raised:
            d.set_string_pool(decreasing[:4 * 5 + 6])
        self.assertEqual(str(raised.exception), 'failed to deserialize string pool info!')
        self.assertRaises(RuntimeError, bindict.parse, decreasing)
        for pool in (decreasing, past_data):
            self.assertRaises(ValueError, bindict.generate_string_pool, pool, {})

    def test_string_index_past_the_pool(self):
        self.assertFails(buffer_of(struct.pack('<I', 4) + '\x05\x03', ['a', 'b']))

    def test_shared_containers_do_not_multiply(self):
        shared = [1]
        for _ in range(64):
            shared = [shared, shared]
        buf = bindict.build({'k': shared}, 8)
        self.assertLess(len(buf), 2000)
        d = bindict.bindict(buf)
        d.set_cache_size(0)
        got = d['k']
        self.assertIs(got[0], got[1])
        self.assertTrue(bindict.parse(buf))


class MutationTest(unittest.TestCase):
    def test_mutated_buffers_fail_cleanly(self):
        rng = random.Random(57)
        sources = [
            {'k': [1, 2, {'a': 1.5, 'b': None}], 'n': -5, 's': set([1, 2]), 't': (u'x'.encode('utf-8'), 2 ** 40)},
            [{'a': 1, 'b': 2}, {'a': 3}, {'c': [None] * 20}] * 3,
            dict(('key%d' % i, {'x': i, 'y': [i] * (i % 4)}) for i in range(40)),
        ]
        buffers = [bindict.build(source, 8) for source in sources]
        for attempt in range(3000):
            data = bytearray(rng.choice(buffers))
            for _ in range(rng.randrange(1, 4)):
                spot = rng.randrange(len(data))
                kind = rng.randrange(4)
                if kind == 0:
                    data[spot] = rng.randrange(256)
                elif kind == 1:
                    data[spot] ^= 1 << rng.randrange(8)
                elif kind == 2:
                    del data[spot:]
                    if not data:
                        data.append(0)
                else:
                    data[spot:spot] = chr(rng.randrange(256))
            buf = str(data)
            try:
                bindict.parse(buf)
            except RuntimeError:
                pass
            try:
                d = bindict.bindict(buf)
            except RuntimeError:
                continue
            for key in ('k', 'n', 'a', 'key3', 0, 'zz'):
                try:
                    d.get(key)
                except (RuntimeError, AttributeError):
                    pass
            try:
                d.deserialize_all()
            except RuntimeError:
                pass


if __name__ == '__main__':
    unittest.main()
