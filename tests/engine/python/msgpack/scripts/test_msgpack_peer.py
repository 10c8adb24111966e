# Random values packed by our packer equal what Debian's python3-msgpack writes for them, and our
# unpacker reads our bytes back to the same values.
import json
import os
import random
import unittest

import msgpack
import spawned

INT_EDGES = [0, 1, 127, 128, 255, 256, 65535, 65536, 2 ** 32 - 1, 2 ** 32, 2 ** 63 - 1, 2 ** 63, 2 ** 64 - 1,
             -1, -32, -33, -128, -129, -32768, -32769, -2 ** 31, -2 ** 31 - 1, -2 ** 63]


def random_scalar(rng):
    kind = rng.randrange(9)
    if kind == 0:
        return rng.choice(INT_EDGES)
    if kind == 1:
        return rng.randint(-2 ** 63, 2 ** 64 - 1)
    if kind == 2:
        return rng.choice([None, True, False])
    if kind == 3:
        return rng.uniform(-1e30, 1e30) if rng.random() < 0.5 else float(rng.randint(-1000, 1000)) / 8
    if kind == 4:
        return ''.join(chr(rng.randrange(256)) for _ in xrange(rng.choice([0, 5, 31, 32, 255, 256])))
    if kind == 5:
        return u''.join(unichr(rng.choice([rng.randrange(0x20, 0x7f), rng.randrange(0x80, 0xd800),
                                           rng.randrange(0xe000, 0xfffe)])) for _ in xrange(rng.randrange(40)))
    if kind == 6:
        return msgpack.ExtType(rng.randrange(128), os.urandom(rng.choice([1, 2, 4, 8, 16, 3, 300])))
    if kind == 7:
        return rng.randint(-2 ** 31, 2 ** 31)
    return 'k%d' % rng.randrange(100)


def random_value(rng, depth=0):
    kind = rng.randrange(6) if depth < 3 else 0
    if kind <= 2:
        return random_scalar(rng)
    size = rng.choice([0, 1, 2, 3, 15, 16])
    if kind == 3:
        return [random_value(rng, depth + 1) for _ in xrange(size)]
    if kind == 4:
        return tuple(random_value(rng, depth + 1) for _ in xrange(size))
    return dict((rng.choice([rng.randint(-1000, 1000), 'key%d' % rng.randrange(1000)]), random_value(rng, depth + 1))
                for _ in xrange(size))


def as_lists(value):
    if isinstance(value, (list, tuple)) and not isinstance(value, msgpack.ExtType):
        return [as_lists(item) for item in value]
    if isinstance(value, dict):
        return dict((key, as_lists(item)) for key, item in value.items())
    return value


def encoded(value):
    if isinstance(value, unicode):
        return value.encode('utf-8')
    if isinstance(value, list):
        return [encoded(item) for item in value]
    if isinstance(value, dict):
        return dict((encoded(key), encoded(item)) for key, item in value.items())
    return value


def repacked_by_peer(cases):
    python3, helper = os.environ.get('ZUBO_PYTHON3'), os.environ.get('ZUBO_MSGPACK_REPACK')
    assert python3 and helper, 'ZUBO_PYTHON3 and ZUBO_MSGPACK_REPACK name the peer'
    out = spawned.output([python3, helper], json.dumps(cases))
    return [str(text) for text in json.loads(out)]


OPTION_SETS = [dict(use_bin_type=False, use_single_float=False), dict(use_bin_type=True, use_single_float=False),
               dict(use_bin_type=False, use_single_float=True), dict(use_bin_type=True, use_single_float=True)]


class PeerTest(unittest.TestCase):
    def test_bytes_equal_python3_msgpack(self):
        rng = random.Random(20261217)
        values = [random_value(rng) for _ in xrange(300)] + [[edge] for edge in INT_EDGES]
        values += ['x' * 65535, 'y' * 65536, {u'\u00e9': 'z' * 70000}, [0] * 65536]
        cases, packed = [], []
        for options in OPTION_SETS:
            for value in values:
                data = msgpack.packb(value, **options)
                packed.append((value, options, data))
                cases.append({'hex': data.encode('hex'), 'bin': options['use_bin_type'],
                              'single': options['use_single_float']})
        for (value, options, data), peer_hex in zip(packed, repacked_by_peer(cases)):
            ours = data.encode('hex')
            if peer_hex != ours:
                at = next(i for i in xrange(min(len(ours), len(peer_hex)) + 1) if ours[i:i + 1] != peer_hex[i:i + 1])
                self.fail('%s: at byte %d ours %s, peer %s' % (options, at // 2, ours[at - 20:at + 40],
                                                               peer_hex[at - 20:at + 40]))

    def test_our_bytes_read_back(self):
        rng = random.Random(7)
        for _ in xrange(300):
            value = random_value(rng)
            back = msgpack.unpackb(msgpack.packb(value, use_bin_type=True), encoding='utf-8')
            self.assertEqual(back, as_lists(value))
            self.assertEqual(msgpack.unpackb(msgpack.packb(value)), encoded(as_lists(value)))
            self.assertEqual(msgpack.unpackb(msgpack.packb(value), use_list=False),
                             msgpack.unpackb(msgpack.packb(value), list_hook=tuple))


if __name__ == '__main__':
    unittest.main()
