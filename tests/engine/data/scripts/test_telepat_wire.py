# The bytes of every parameter kind, against the documented encodings and against
# python3-protobuf's varints and struct packing (made at build time).
import binascii
import json
import math
import os
import random
import struct
import unittest

import spawned
import telepat
from bson.objectid import ObjectId
from telepat_defs import MESSAGES, MESSAGES_TEXT, TYPES_TEXT

PI = math.pi

# Every scalar kind and a list in one message, written by python3-protobuf's own encoder.
MOVE = {'param_1': {'param_type': 'SInt32'}, 'param_2': {'param_type': 'UInt32'}, 'param_3': {'param_type': 'Str'},
        'param_4': {'param_type': 'Bool'}, 'param_5': {'param_type': 'Float'}, 'param_6': {'param_type': 'Double'},
        'param_7': {'param_type': 'List', 'param_type_inst': 'Ints'}}
PROTOBUF_WRITER = """
import json, struct, sys
from google.protobuf.internal import encoder, wire_format
def varint(n):
    return encoder._VarintBytes(n)
def sint(n):
    return varint(wire_format.ZigZagEncode(n))
out = []
for case in json.load(sys.stdin):
    text = bytes.fromhex(case['str'])
    data = (sint(case['sint']) + varint(case['uint']) + varint(len(text)) + text + bytes([case['bool']]) +
            struct.pack('<f', case['float']) + struct.pack('<d', case['double']) + varint(len(case['ints'])) +
            b''.join(sint(n) for n in case['ints']))
    out.append(data.hex().upper())
json.dump(out, sys.stdout)
"""


class Ints(list):
    pass


def hexed(data):
    return binascii.hexlify(data).upper()


def unhexed(text):
    return binascii.unhexlify(text.replace(' ', ''))


def number(value):
    return float(value) if isinstance(value, basestring) else value


def load_expectations():
    with open(os.environ['ZUBO_TELEPAT_EXPECTATIONS']) as source:
        return json.load(source)


class WireTest(unittest.TestCase):
    def setUp(self):
        telepat.load_defs(TYPES_TEXT, MESSAGES_TEXT)

    def assertEncodeFails(self, text, *args):
        with self.assertRaises(RuntimeError) as raised:
            telepat.encode_message(*args)
        # Texts are cut to 2047 characters.
        self.assertEqual(str(raised.exception), ('Encode msg failed: ' + text)[:2047])

    def assertDecodeFails(self, text, name, data):
        with self.assertRaises(RuntimeError) as raised:
            telepat.decode_message(name, data)
        self.assertEqual(str(raised.exception), 'Decode msg failed err=Parse message param error: ' + text)

    def test_worked_encodings(self):
        cases = [
            ('sint', -3, '05'), ('sint', 300, 'D8 04'), ('sint', -2147483648, 'FF FF FF FF 0F'),
            ('sint', 2147483647, 'FE FF FF FF 0F'), ('sint', -1, '01'),
            ('uint', 300, 'AC 02'), ('uint', 4294967295L, 'FF FF FF FF 0F'), ('str', 'abc', '03 61 62 63'),
            ('str', 'a\0b', '03 61 00 62'), ('bool', True, '01'), ('bool', False, '00'),
            ('float', 1.5, '00 00 C0 3F'), ('double', 1.5, '00 00 00 00 00 00 F8 3F'),
            ('higho', PI, 'FF 7F'), ('higho', -PI / 2, 'FF BF'), ('lowo', PI, '7F'),
            ('mappos', 12.34, '69 80'), ('mappos', 0.0, 'EE 7F'), ('mappos', 3275.0, 'DC FF'),
            ('mappos', -3275, '00 00'), ('mappos', -5000.0, 'FF FF 78 EC'),
            ('kind', 'npc', '01'), ('kind', 'npc\0x', '01'), ('pos', (1.0, 2.0), 'F8 7F 02 80'), ('ints', [1, -1], '02 02 01'),
            ('ints', (), '00'), ('names', 'ab', '02 01 61 01 62'),
            ('oid', ObjectId('abcdefghijkl'), '61 62 63 64 65 66 67 68 69 6A 6B 6C'),
            ('unit', {'kind': 'npc', 'pos': (1.0, 2.0)}, '02 01 01 02 F8 7F 02 80'),
            ('unit', {'hp': 100, 'kind': 'pet', 'pos': [0, 0], 'other': 1}, '03 00 64 01 02 02 EE 7F EE 7F'),
        ]
        for name, value, expected in cases:
            self.assertEqual(hexed(telepat.encode_message(name, value)), expected.replace(' ', ''), (name, value))

    def test_default_mask(self):
        cases = [((-3, 0.0), '02 05'), ((-3, PI), '00 05 FF 7F'), ((-3, 5e-7), '02 05'), ((-3, 0), '02 05')]
        for args, expected in cases:
            self.assertEqual(hexed(telepat.encode_message('mask', *args)), expected.replace(' ', ''), args)
        self.assertEqual(telepat.decode_message('mask', unhexed('02 05')), [-3, 0.0])
        self.assertEqual(telepat.decode_message('mask', unhexed('00 05 FF 7F')), [-3, 32767 * (2 * PI / 65535)])

    def test_all_defaults_encode_to_the_mask_alone(self):
        data = telepat.encode_message('defaults', 7, -7, True, 0.5, 1.0, 2.0, 0.25, 'x')
        self.assertEqual(hexed(data), '7F0178')
        values = telepat.decode_message('defaults', data)
        self.assertEqual(values, [7, -7, True, 0.5, 1.0, 2.0, 0.25, 'x'])
        self.assertEqual(type(values[0]), long)
        self.assertEqual(hexed(telepat.encode_message('defaults', 7L, -7, False, 0.5, 1.0, 2.0, 0.25, '')), '7B0000')

    def test_out_of_range_unsigned_is_never_sent_as_its_default(self):
        for value in (-1, -1L, 2 ** 32 + 7):
            self.assertEncodeFails('Uint type exceed limit limit=4294967295', 'defaults', value, -7, True, 0.5,
                                   1.0, 2.0, 0.25, '')
        self.assertEncodeFails('Uint type exceed limit limit=4294967295', 'uint', 2 ** 32)

    def test_a_long_beyond_64_bits_raises_its_own_error(self):
        with self.assertRaises(OverflowError):
            telepat.encode_message('uint', 2 ** 70)

    def test_protobuf_varints(self):
        expectations = load_expectations()
        for value, expected in expectations['uint32']:
            self.assertEqual(hexed(telepat.encode_message('uint', value)), expected.upper(), value)
            self.assertEqual(telepat.decode_message('uint', unhexed(expected)), [value])
            self.assertEqual(type(telepat.decode_message('uint', unhexed(expected))[0]),
                             int if value < 2 ** 31 else long)
        for value, expected in expectations['sint32']:
            self.assertEqual(hexed(telepat.encode_message('sint', value)), expected.upper(), value)
            self.assertEqual(telepat.decode_message('sint', unhexed(expected)), [value])

    def test_long_varints_decode_as_protobuf_does(self):
        for data, expected in load_expectations()['varint_decode']:
            if expected is None:
                self.assertDecodeFails('Get param error msg=uint err=ReadVarint32 error in UInt', 'uint',
                                       unhexed(data))
            else:
                self.assertEqual(telepat.decode_message('uint', unhexed(data)), [expected], data)

    def test_struct_packed_numbers(self):
        expectations = load_expectations()
        for kind in ('float', 'double', 'higho', 'lowo', 'mapposition'):
            name = 'mappos' if kind == 'mapposition' else kind
            for value, expected in expectations[kind]:
                self.assertEqual(hexed(telepat.encode_message(name, number(value))), expected.upper(), (kind, value))

    def test_decoded_values(self):
        cases = [
            ('float', '00 00 C0 3F', 1.5), ('float', 'CD CC CC 3D', 0.10000000149011612),
            ('higho', 'FF 7F', 3.1415447159587018), ('lowo', 'FF', 2 * PI), ('mappos', '69 80', 12.300000000000182),
            ('mappos', 'FF FF FF 0C', 3327.0), ('mappos', 'FF FF 40 9C', -25536.0), ('bool', '02', True),
            ('kind', '02', 'pet'), ('str', '00', ''), ('ints', '00', []), ('empties', '03', [(), (), ()]),
            ('mixed', '01 01 61 00 6162636465666768696A6B6C', (True, 'a', 'hero', ObjectId('abcdefghijkl'))),
        ]
        for name, data, expected in cases:
            self.assertEqual(telepat.decode_message(name, unhexed(data)), [expected], (name, data))

    def test_fix_dict_decoding(self):
        decoded = telepat.decode_message('unit', unhexed('02 01 01 02 F8 7F 02 80'))
        self.assertEqual(decoded, [{'hp': 100, 'kind': 'npc', 'pos': (1.0, 2.0)}])
        twice = telepat.decode_message('unit', unhexed('03 01 01 01 02 02 F8 7F 02 80'))
        self.assertEqual(twice[0]['kind'], 'pet')
        # A field without default that never came fails the FixDict without a text of its own.
        with self.assertRaises(RuntimeError) as raised:
            telepat.decode_message('unit', unhexed('01 01 02'))
        self.assertTrue(str(raised.exception).startswith(
            'Decode msg failed err=Parse message param error: Get param error msg=unit err='))

    def test_round_trips_quantise(self):
        unit = {'kind': 'hero', 'pos': (1, 2)}
        cases = [
            ('sint', 0, 0), ('uint', 0, 0), ('str', 'x' * 16384, 'x' * 16384), ('float', 3, 3.0), ('double', 1e39, 1e39),
            ('higho', -2e-6, 65534 * (2 * PI / 65535)), ('lowo', 7.0, (7.0 - 2 * PI) // (2 * PI / 255) * (2 * PI / 255)),
            ('mappos', 3275.5, 3275.0), ('mappos', 40000.0, -25536.0), ('mappos', -0.06, -0.1),
            ('units', [unit] * 3, [{'hp': 100, 'kind': 'hero', 'pos': (1.0, 2.0)}] * 3),
        ]
        for name, value, expected in cases:
            decoded = telepat.decode_message(name, telepat.encode_message(name, value))
            if isinstance(expected, float):
                self.assertAlmostEqual(decoded[0], expected, places=9, msg=name)
            else:
                self.assertEqual(decoded, [expected], name)

    def test_extra_bytes_are_ignored(self):
        self.assertEqual(telepat.decode_message('sint', '\x05\x99\x99'), [-3])
        self.assertEqual(telepat.decode_message('none', '\x01'), [])
        self.assertEqual(telepat.decode_message('none', ''), [])
        self.assertEqual(telepat.encode_message('none'), '')

    def test_check_refusals(self):
        refused = [
            ('uint', True, 3), ('sint', True, 7), ('sint', 2 ** 31, 7), ('sint', -2 ** 31 - 1, 7), ('sint', 1L, 7),
            ('float', True, 5), ('double', False, 6), ('lowo', True, 8), ('higho', 1L, 256),
            ('mappos', True, 257), ('bool', 1, 4), ('str', u'abc', 1), ('str', 'x' * 16385, 1),
            ('pos', (1.0,), 4099), ('pos', 5, 4099), ('kind', u'npc', 4098), ('unit', [], 4097),
            ('ints', 5, 4096), ('oid', 'abc', 2), ('ndict', [], 258),
        ]
        for name, value, code in refused:
            self.assertEncodeFails('Python arg type check failed msg=%s, arg_seq=0, arg_type=%d, elem=%s'
                                   % (name, code, repr(value)), name, value)

    def test_kind_failures(self):
        cases = [
            (('float', 1e39), 'Float exceeds the limit'),
            (('float', float('inf')), 'Float exceeds the limit'),
            (('mappos', float('nan')), 'MapPosition value is not a finite number'),
            (('mappos', float('-inf')), 'MapPosition value is not a finite number'),
            (('kind', 'cat'), 'Cannot find str=cat in ConstString'),
            (('ints', [1, 'a']), 'Check elem type for List failed. name=Ints idx=1'),
            (('units', [{'kind': 'cat', 'pos': (0, 0)}]), 'Serialize list elem failed. name=Units idx=0'),
            (('mixed', (True, 'a', 'dog', ObjectId('abcdefghijkl'))), 'Serialize list elem failed. name=Mixed idx=2'),
            (('mixed', (True, 5, 'hero', ObjectId('abcdefghijkl'))), 'Check elem type for Tuple(name=Mixed) failed. idx=1'),
            (('unit', {'pos': (0, 0)}), 'Cannot find non-default in FixDict. Attribute=kind'),
            (('unit', {'kind': 5, 'pos': (0, 0)}), 'Type of fixData attribute=kind is wrong'),
            (('unit', {'kind': 'cat', 'pos': (0, 0)}), 'Cannot find str=cat in ConstString'),
            (('ndict', {}), "Haven't specified normal dict encode python function."),
            (('sint',), 'Number of argument is wrong param msg=sint arg_need=1 arg_give=0'),
            (('nothing', 1), 'Cannot find method with name=nothing'),
            ((5,), 'First argument must be string'),
            ((), 'At least need one argument for Encode'),
        ]
        for args, text in cases:
            self.assertEncodeFails(text, *args)

    def test_object_ids(self):
        class Short(object):
            _ObjectId__id = 'abc'

        class Wide(object):
            _ObjectId__id = u'abcdefghijkl'

        self.assertEncodeFails('Wrong ObjectId size=3 right_size=12', 'oid', Short())
        self.assertEncodeFails('Need ObjectId type', 'oid', Wide())
        self.assertDecodeFails('Get param error msg=oid err=ReadRaw error in parse ObjectId', 'oid', 'abcdefghijk')

    def test_decode_failures(self):
        cases = [
            ('mask', '', 'Read default tag error, [mask]'),
            ('str', '', 'Get param error msg=str err=ReadVarint32 in str error'),
            ('str', '\x81\x80\x01', 'Get param error msg=str err=String size is exceed limit size=16385 limit=16384'),
            ('str', '\x03ab', 'Get param error msg=str err=ReadString in str error'),
            ('sint', '\x80', 'Get param error msg=sint err=ReadVarint32 error in Int.'),
            ('bool', '', 'Get param error msg=bool err=ReadRaw error in Bool.'),
            ('float', '\0\0\0', 'Get param error msg=float err=ReadRaw error in Float.'),
            ('double', '\0' * 7, 'Get param error msg=double err=ReadRaw error in Double.'),
            ('lowo', '', 'Get param error msg=lowo err=ReadRaw error in LowO.'),
            ('higho', '\0', 'Get param error msg=higho err=ReadRaw error in HighO.'),
            ('mappos', '\xff\xff\x01', 'Get param error msg=mappos err=ReadRaw error in MapPosition.'),
            ('kind', '', 'Get param error msg=kind err=Read const string error inst_name=Kind'),
            ('kind', '\x03', 'Get param error msg=kind err=Cannot find const string idx=3 inst_name=Kind'),
            ('unit', '', 'Get param error msg=unit err=FixDict::ParseFromString read item_num error. inst_name=Unit'),
            ('unit', '\x01', 'Get param error msg=unit err=Read item_idx error. inst_name=Unit'),
            ('unit', '\x01\x03', 'Get param error msg=unit err=Cannot find fixdict obj. inst_name=Unit idx=3'),
            ('ints', '', 'Get param error msg=ints err=ReadVarint32 error in List. name=Ints'),
            ('ndict', '\x00', "Get param error msg=ndict err=Haven't specified normal dict decode python function."),
        ]
        for name, data, text in cases:
            self.assertDecodeFails(text, name, data)

    def test_random_messages_equal_protobufs_encoding(self):
        telepat.load_defs(TYPES_TEXT, json.dumps(dict(MESSAGES, move=MOVE)))
        rng = random.Random(70)

        def sint():
            return rng.choice([rng.randint(-64, 64), rng.randint(-2 ** 31, 2 ** 31 - 1)])

        cases = []
        # Some messages outgrow the encoder's stack block of 1024 bytes and are written again.
        for _ in range(300):
            long_message = rng.random() < 0.2
            ints = [sint() for _ in range(rng.randint(100, 300) if long_message else rng.randint(0, 20))]
            text = os.urandom(rng.randint(200, 700) if long_message else rng.randint(0, 40)).encode('hex')
            cases.append({'sint': sint(), 'uint': rng.choice([rng.randint(0, 300), rng.randint(0, 2 ** 32 - 1)]),
                          'str': text, 'bool': rng.randint(0, 1),
                          'float': rng.uniform(-1e30, 1e30) * rng.choice([1, 1e-30]),
                          'double': rng.uniform(-1e300, 1e300) * rng.choice([1, 1e-300]), 'ints': ints})
        expected = spawned.output([os.environ['ZUBO_PYTHON3'], '-c', PROTOBUF_WRITER], json.dumps(cases))
        for case, data in zip(cases, json.loads(expected)):
            ints = rng.choice([list, tuple, Ints])(case['ints'])
            values = (case['sint'], case['uint'], case['str'].decode('hex'), bool(case['bool']), case['float'],
                      case['double'], ints)
            self.assertEqual(hexed(telepat.encode_message('move', *values)), data, case)
            single = struct.unpack('<f', struct.pack('<f', case['float']))[0]
            decoded = telepat.decode_message('move', unhexed(data))
            self.assertEqual(decoded, list(values[:4]) + [single, case['double'], case['ints']], case)

    def test_wire_counts_are_held_to_the_bytes_given(self):
        cases = [
            ('ints', '\xff\xff\xff\xff\x0f', 'Ints', 4294967295),
            ('ints', '\x04\x01\x01\x01', 'Ints', 4),
            ('units', '\xff\xff\xff\xff\x07', 'Units', 2147483647),
            ('empties', '\x81\x80\x04', 'Empties', 65537),
        ]
        for name, data, instance, count in cases:
            self.assertDecodeFails('Get param error msg=%s err=List count exceeds the bytes left. name=%s count=%d'
                                   % (name, instance, count), name, data)
        self.assertEqual(len(telepat.decode_message('empties', '\x80\x80\x04')[0]), 65536)


if __name__ == '__main__':
    unittest.main()
