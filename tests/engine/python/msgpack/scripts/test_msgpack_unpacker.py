# Streaming, hooks, the Packer's calls, and bad input: crafted counts and depths, unhashable keys,
# short and trailing bytes.
import struct
import sys
import unittest
from StringIO import StringIO

import msgpack
from msgpack.exceptions import BufferFull, ExtraData, OutOfData, UnpackValueError
from object_census import FlatCensus, raising

SAMPLE = [{'a': [1, 2.5, None], 'b': (True, False)}, 'text', u'\u00e9t\u00e9', -70000, 2 ** 64 - 1,
          msgpack.ExtType(5, 'xyz'), [], {}]


class StreamTest(unittest.TestCase):
    def test_modules_created_at_start_up(self):
        self.assertIs(sys.modules['msgpack._packer'].Packer, msgpack.Packer)
        self.assertIs(sys.modules['msgpack._unpacker'].Unpacker, msgpack.Unpacker)

    def test_feed_split_at_every_byte(self):
        stream = ''.join(msgpack.packb(value, use_bin_type=True) for value in SAMPLE)
        expected = list(msgpack.Unpacker(StringIO(stream), encoding='utf-8'))
        self.assertEqual(len(expected), len(SAMPLE))
        for cut in xrange(len(stream) + 1):
            unpacker = msgpack.Unpacker(encoding='utf-8')
            got = []
            for piece in (stream[:cut], stream[cut:]):
                unpacker.feed(piece)
                got.extend(unpacker)
            self.assertEqual(got, expected, cut)

    def test_feed_one_byte_at_a_time(self):
        stream = ''.join(msgpack.packb(value) for value in SAMPLE)
        unpacker = msgpack.Unpacker()
        got = []
        for byte in stream:
            unpacker.feed(byte)
            got.extend(unpacker)
        self.assertEqual(got, [msgpack.unpackb(msgpack.packb(value)) for value in SAMPLE])

    def test_unpack_without_data_raises_out_of_data(self):
        unpacker = msgpack.Unpacker()
        unpacker.feed('\x92\x01')
        with self.assertRaises(OutOfData):
            unpacker.unpack()
        unpacker.feed('\x02')
        self.assertEqual(unpacker.unpack(), [1, 2])

    def test_file_like_and_unpack_function(self):
        stream = StringIO(msgpack.packb([1, 'two']) * 3)
        self.assertEqual(list(msgpack.Unpacker(stream, read_size=1)), [[1, 'two']] * 3)
        self.assertEqual(msgpack.unpack(StringIO(msgpack.packb({'k': 1}))), {'k': 1})

    def test_max_buffer_size_bounds_feed(self):
        unpacker = msgpack.Unpacker(max_buffer_size=4)
        unpacker.feed('\x01\x02')
        with self.assertRaises(BufferFull):
            unpacker.feed('\x01\x02\x03')
        self.assertEqual(list(unpacker), [1, 2])

    def test_feed_between_single_values(self):
        # Used bytes stay until they are half the buffer; they never count against max_buffer_size.
        unpacker = msgpack.Unpacker(max_buffer_size=8)
        unpacker.feed('\x01\x02\x03\x04\x05\x06\x07\x08')
        got = []
        for value in xrange(9, 40):
            got.append(unpacker.unpack())
            unpacker.feed(chr(value))
        got.extend(unpacker)
        self.assertEqual(got, range(1, 40))


class HookTest(unittest.TestCase):
    def test_hooks(self):
        data = msgpack.packb({'a': [1, 2], 'b': {'c': 3}})
        self.assertEqual(msgpack.unpackb(data, object_hook=lambda d: sorted(d.items())),
                         [('a', [1, 2]), ('b', [('c', 3)])])
        self.assertEqual(msgpack.unpackb(data, object_pairs_hook=lambda pairs: sorted(pairs)),
                         [('a', [1, 2]), ('b', [('c', 3)])])
        self.assertEqual(msgpack.unpackb(data, list_hook=lambda items: 'list%d' % len(items)),
                         {'a': 'list2', 'b': {'c': 3}})
        self.assertEqual(msgpack.unpackb(msgpack.packb(msgpack.ExtType(-3, 'ab')), ext_hook=lambda c, d: (d, c)),
                         ('ab', -3))
        self.assertEqual(msgpack.unpackb(data, use_list=False), {'a': (1, 2), 'b': {'c': 3}})

    def test_hook_errors_reach_the_caller(self):
        def fail(_):
            raise KeyError('hook')
        data = msgpack.packb([[{'a': 1}], [1]])
        for options in [dict(object_hook=fail), dict(list_hook=fail), dict(object_pairs_hook=fail)]:
            with self.assertRaises(KeyError):
                msgpack.unpackb(data, **options)
        with self.assertRaises(ValueError):
            msgpack.unpackb(data, object_hook=dict, object_pairs_hook=dict)
        with self.assertRaises(TypeError):
            msgpack.unpackb(data, list_hook=3)

    def test_hooks_cannot_touch_the_unpacker_mid_value(self):
        data = msgpack.packb([{'a': 1}, [2]])
        calls = [lambda u: u.feed(b'\x00' * 4096), lambda u: u.unpack(), lambda u: u.__init__()]
        for call in calls:
            unpacker = msgpack.Unpacker(object_hook=lambda d, c=call: c(unpacker))
            unpacker.feed(data)
            with self.assertRaises(RuntimeError):
                unpacker.unpack()
        unpacker = msgpack.Unpacker()
        unpacker.feed(data)
        self.assertEqual(unpacker.unpack(), [{'a': 1}, [2]])

    def test_default_hook_and_packer_calls(self):
        class Point(object):
            def __init__(self, x):
                self.x = x
        self.assertEqual(msgpack.unpackb(msgpack.packb([Point(4)], default=lambda p: {'x': p.x})), [{'x': 4}])
        with self.assertRaises(TypeError):
            msgpack.packb(Point(1))
        with self.assertRaises(TypeError):
            msgpack.packb(u'x', encoding=None)
        packer = msgpack.Packer(autoreset=False)
        packer.pack_array_header(2)
        packer.pack(1)
        packer.pack_ext_type(1, 'z')
        self.assertEqual(msgpack.unpackb(packer.bytes()), [1, msgpack.ExtType(1, 'z')])
        packer.reset()
        self.assertEqual(packer.bytes(), '')
        self.assertEqual(msgpack.Packer().pack_map_header(1) + msgpack.packb(1) + msgpack.packb(2),
                         msgpack.packb({1: 2}))

    def test_cycles_and_huge_numbers_raise(self):
        cycle = []
        cycle.append(cycle)
        with self.assertRaises(ValueError):
            msgpack.packb(cycle)
        with self.assertRaises(OverflowError):
            msgpack.packb(2 ** 64)
        with self.assertRaises(OverflowError):
            msgpack.packb(-2 ** 63 - 1)


class HostileInputTest(unittest.TestCase):
    def test_counts_never_reserve_ahead_of_their_bytes(self):
        for header in ['\xdd\xff\xff\xff\xff', '\xdf\xff\xff\xff\xff', '\xdb\xff\xff\xff\xff',
                       '\xc6\xff\xff\xff\xff', '\xc9\xff\xff\xff\xfe\x01']:
            with self.assertRaises(UnpackValueError):
                msgpack.unpackb(header + '\x01' * 64)
            unpacker = msgpack.Unpacker()
            unpacker.feed(header + '\x00' * 64)
            self.assertEqual(list(unpacker), [])

    def test_extension_length_that_wraps_raises(self):
        for data in ['\xc9\xff\xff\xff\xff\x01' + '\x00' * 64, '\xc9\xff\xff\xff\xff']:
            with self.assertRaises(ValueError):
                msgpack.unpackb(data)

    def test_nesting_past_1024_raises(self):
        value = msgpack.unpackb('\x91' * 1023 + '\x90')
        for _ in xrange(1023):
            self.assertEqual(len(value), 1)
            value = value[0]
        self.assertEqual(value, [])
        for data in ['\x91' * 1024 + '\x90', '\x81\x01' * 1025 + '\x01', '\x91' * 100000]:
            with self.assertRaises(ValueError):
                msgpack.unpackb(data)

    def test_unhashable_keys_raise_and_release(self):
        for data in ['\x81\x91\x01\x02', '\x82\x01\x02\x80\x03', '\x91\x81\x92\x01\x02\x03']:
            with self.assertRaises(TypeError):
                msgpack.unpackb(data)
        self.assertEqual(msgpack.unpackb('\x81\x91\x01\x02', use_list=False), {(1,): 2})

    def test_failure_part_way_releases_what_was_built(self):
        marker = object()
        before = sys.getrefcount(marker)
        def hook(value):
            if value == [3]:
                raise RuntimeError('stop')
            return marker
        data = msgpack.packb([[1], {'a': [2]}, [[3]]])
        with self.assertRaises(RuntimeError):
            msgpack.unpackb(data, list_hook=hook)
        self.assertEqual(sys.getrefcount(marker), before)
        unpacker = msgpack.Unpacker(list_hook=lambda items: marker)
        unpacker.feed(data[:-1])
        self.assertEqual(list(unpacker), [])
        del unpacker
        self.assertEqual(sys.getrefcount(marker), before)

    def test_short_trailing_and_reserved_bytes(self):
        with self.assertRaises(UnpackValueError):
            msgpack.unpackb('\x92\x01')
        with self.assertRaises(ExtraData) as raised:
            msgpack.unpackb('\x01\x02\x03')
        self.assertEqual((raised.exception.unpacked, raised.exception.extra), (1, '\x02\x03'))
        with self.assertRaises(ValueError):
            msgpack.unpackb('\xc1')
        with self.assertRaises(UnicodeDecodeError):
            msgpack.unpackb('\xa2\xff\xfe', encoding='utf-8')
        self.assertEqual(msgpack.unpackb('\xa2\xff\xfe', encoding='utf-8', unicode_errors='replace'),
                         u'\ufffd\ufffd')

    def test_every_truncation_and_mutation(self):
        data = msgpack.packb(SAMPLE, use_bin_type=True)
        for cut in xrange(len(data)):
            with self.assertRaises(ValueError):
                msgpack.unpackb(data[:cut])
        for index in xrange(len(data)):
            for byte in ['\x00', '\xff', '\xdf', '\xc1']:
                try:
                    msgpack.unpackb(data[:index] + byte + data[index + 1:], encoding='utf-8')
                except (ValueError, TypeError, UnicodeDecodeError):
                    pass



class ObjectCensus(FlatCensus, unittest.TestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        data = msgpack.packb(SAMPLE, use_bin_type=True)

        def stream():
            unpacker = msgpack.Unpacker(encoding='utf-8', list_hook=tuple, object_hook=dict)
            unpacker.feed(data[:7])
            list(unpacker)
            unpacker.feed(data[7:])
            list(unpacker)

        self.assertCallsLeaveNothing([
            ('packb', lambda: msgpack.packb(SAMPLE, use_bin_type=True)),
            ('a packer', lambda: msgpack.Packer(use_bin_type=True).pack(SAMPLE)),
            ('unpackb', lambda: msgpack.unpackb(data, encoding='utf-8')),
            ('a fed unpacker', stream),
            ('trailing bytes', raising(lambda: msgpack.unpackb(data + '\x01'), ExtraData)),
            ('an unhashable key', raising(lambda: msgpack.unpackb('\x81\x90\x01'))),
            ('a value no packer takes', raising(lambda: msgpack.packb([1, object()]), TypeError)),
        ], held=[data, SAMPLE])


if __name__ == '__main__':
    unittest.main()
