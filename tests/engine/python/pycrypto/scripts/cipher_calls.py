# The cipher modules as pycrypto's Python layer calls them: random keys, IVs and data against
# `openssl enc -nopad`, calls split at random points, the counters, and every rejected argument.
import os
import random
import subprocess
import unittest

from Crypto.Cipher import _AES, _ARC2, _ARC4, _Blowfish, _CAST, _DES, _DES3, _XOR
from Crypto.Util import _counter

BLOCK_MODULES = [_AES, _ARC2, _Blowfish, _CAST, _DES, _DES3]

# (module, key length, openssl's name without the mode, modes it has under `enc`)
OPENSSL_CIPHERS = [
    (_AES, 16, 'aes-128', ['ecb', 'cbc', 'ofb', 'cfb', 'cfb8', 'ctr']),
    (_AES, 24, 'aes-192', ['ecb', 'cbc', 'ofb', 'cfb', 'cfb8', 'ctr']),
    (_AES, 32, 'aes-256', ['ecb', 'cbc', 'ofb', 'cfb', 'cfb8', 'ctr']),
    (_ARC2, 16, 'rc2', ['ecb', 'cbc', 'ofb', 'cfb']),
    (_Blowfish, 16, 'bf', ['ecb', 'cbc', 'ofb', 'cfb']),
    (_CAST, 16, 'cast5', ['ecb', 'cbc', 'ofb', 'cfb']),
    (_DES, 8, 'des', ['ecb', 'cbc', 'ofb', 'cfb', 'cfb8']),
    (_DES3, 16, 'des-ede', ['ecb', 'cbc', 'ofb', 'cfb']),
    (_DES3, 24, 'des-ede3', ['ecb', 'cbc', 'ofb', 'cfb', 'cfb8']),
]


def openssl_enc(name, key, iv, data):
    command = [os.environ['ZUBO_OPENSSL'], 'enc', '-e', '-' + name, '-nopad', '-K', key.encode('hex'),
               '-provider', 'legacy', '-provider', 'default']
    if iv is not None:
        command += ['-iv', iv.encode('hex')]
    tool = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    out, _ = tool.communicate(data)
    assert tool.returncode == 0, command
    return out


def our_cipher(module, key, iv, mode):
    block = module.block_size
    extra = {'effective_keylen': 128} if module is _ARC2 else {}  # openssl's default for RC2
    if mode == 'ecb':
        return module.new(key, module.MODE_ECB, **extra)
    if mode == 'ctr':
        return module.new(key, module.MODE_CTR, counter=_counter._newBE('', '', iv), **extra)
    number, segment = {'cbc': (module.MODE_CBC, 0), 'ofb': (module.MODE_OFB, 0), 'cfb': (module.MODE_CFB, block * 8),
                       'cfb8': (module.MODE_CFB, 8)}[mode]
    return module.new(key, number, iv, segment_size=segment, **extra)


def split(data, unit, rng):
    pieces, at = [], 0
    while at < len(data):
        step = unit * rng.randrange(0, 5)
        pieces.append(data[at:at + step])
        at += step
    return pieces


class OpensslTest(unittest.TestCase):
    def test_random_cases_equal_openssl_enc(self):
        rng = random.Random(60)
        for module, key_length, name, modes in OPENSSL_CIPHERS:
            block = module.block_size
            for mode in modes:
                for blocks in [1, rng.randrange(2, 40), 1025]:
                    key, iv, data = os.urandom(key_length), os.urandom(block), os.urandom(blocks * block)
                    if mode == 'ctr':
                        data = data[:-rng.randrange(0, block)] or data
                    expected = openssl_enc('%s-%s' % (name, mode), key, None if mode == 'ecb' else iv, data)
                    case = (name, mode, len(data))
                    self.assertEqual(our_cipher(module, key, iv, mode).encrypt(data), expected, case)
                    unit = 1 if mode in ('ctr', 'cfb8') else block
                    encryptor = our_cipher(module, key, iv, mode)
                    pieces = [encryptor.encrypt(piece) for piece in split(data, unit, rng)]
                    self.assertEqual(''.join(pieces), expected, case)
                    decryptor = our_cipher(module, key, iv, mode)
                    pieces = [decryptor.decrypt(piece) for piece in split(expected, unit, rng)]
                    self.assertEqual(''.join(pieces), data, case)

    def test_ctr_carries_across_the_low_64_bits_like_openssl(self):
        key, iv, data = os.urandom(16), os.urandom(7) + '\xfe' + '\xff' * 7 + '\xf0', os.urandom(50 * 16 + 5)
        expected = openssl_enc('aes-128-ctr', key, iv, data)
        self.assertEqual(our_cipher(_AES, key, iv, 'ctr').encrypt(data), expected)
        # Calls of whole blocks carry on where the last one left the counter, across the carry too;
        # a call of a few bytes in between starts the next run afresh.
        rng = random.Random(80)
        for trial in range(20):
            cipher = our_cipher(_AES, key, iv, 'ctr')
            pieces = split(data, 16 if trial % 2 == 0 else 1, rng)
            self.assertEqual(''.join(cipher.encrypt(piece) for piece in pieces), expected, trial)

    def test_arc4_equals_openssl_enc(self):
        for size in [1, 100, 70000]:
            key, data = os.urandom(16), os.urandom(size)
            self.assertEqual(_ARC4.new(key).encrypt(data), openssl_enc('rc4', key, None, data))


class ModuleShapeTest(unittest.TestCase):
    def test_constants(self):
        for module in BLOCK_MODULES:
            self.assertEqual((module.MODE_ECB, module.MODE_CBC, module.MODE_CFB, module.MODE_OFB, module.MODE_CTR),
                             (1, 2, 3, 5, 6))
        self.assertEqual([m.block_size for m in BLOCK_MODULES], [16, 8, 8, 8, 8, 8])
        self.assertEqual([m.key_size for m in BLOCK_MODULES], [0, 0, 0, 0, 8, 0])
        self.assertEqual((_ARC4.block_size, _XOR.block_size), (1, 1))

    def test_cipher_attributes(self):
        cipher = _DES3.new('k' * 24, _DES3.MODE_CBC, 'i' * 8)
        self.assertEqual((cipher.mode, cipher.block_size, cipher.IV), (2, 8, 'i' * 8))
        cipher = _AES.new('k' * 16, IV='i' * 16)
        self.assertEqual((cipher.mode, cipher.IV), (1, 'i' * 16))
        self.assertEqual(_AES.new('k' * 16, mode=_AES.MODE_ECB, IV=None).IV, '\0' * 16)

    def test_keyword_and_buffer_arguments(self):
        key, iv = 'k' * 16, 'i' * 16
        expected = _AES.new(key, _AES.MODE_OFB, iv).encrypt('x' * 32)
        self.assertEqual(_AES.new(key=key, mode=_AES.MODE_OFB, IV=iv).encrypt(buffer('x' * 32)), expected)


class RejectedArgumentsTest(unittest.TestCase):
    def test_key_lengths(self):
        for module, bad in [(_AES, [0, 15, 17, 33]), (_ARC2, [0, 129]), (_Blowfish, [3, 57]), (_CAST, [4, 17]),
                            (_DES, [7, 9, 16]), (_DES3, [8, 15, 17, 32])]:
            for length in bad:
                self.assertRaises(ValueError, module.new, 'k' * length)
        for module, bad in [(_ARC4, [0, 257]), (_XOR, [0, 33])]:
            for length in bad:
                self.assertRaises(ValueError, module.new, 'k' * length)
        for length in [1, 128]:
            _ARC2.new('k' * length)
        _ARC4.new('k' * 256)
        _XOR.new('k' * 32)

    def test_effective_keylen(self):
        for bits in [0, -1, 1025]:
            self.assertRaises(ValueError, _ARC2.new, 'k' * 16, effective_keylen=bits)
        self.assertRaises(TypeError, _AES.new, 'k' * 16, effective_keylen=128)
        self.assertEqual(_ARC2.new('k' * 16).encrypt('x' * 8), _ARC2.new('k' * 16, effective_keylen=1024).encrypt('x' * 8))

    def test_modes_and_ivs(self):
        for mode in [0, 4, 7, -1]:
            self.assertRaises(ValueError, _AES.new, 'k' * 16, mode, 'i' * 16)
        for mode in [2, 3, 5]:
            self.assertRaises(ValueError, _AES.new, 'k' * 16, mode)
            self.assertRaises(ValueError, _AES.new, 'k' * 16, mode, 'i' * 15)
            self.assertRaises(ValueError, _DES.new, 'k' * 8, mode, 'i' * 16)
        self.assertRaises(ValueError, _AES.new, 'k' * 16, 1, 'i' * 17)

    def test_segment_sizes(self):
        for bits in [0, 4, 12, 136, -8]:
            self.assertRaises(ValueError, _AES.new, 'k' * 16, _AES.MODE_CFB, 'i' * 16, segment_size=bits)
        self.assertRaises(ValueError, _DES.new, 'k' * 8, _DES.MODE_CFB, 'i' * 8, segment_size=72)
        cipher = _AES.new('k' * 16, _AES.MODE_CFB, 'i' * 16, segment_size=24)
        self.assertEqual(len(cipher.encrypt('x' * 9)), 9)
        self.assertRaises(ValueError, cipher.encrypt, 'x' * 10)

    def test_input_lengths(self):
        for mode, args in [(1, ()), (2, ('i' * 16,)), (5, ('i' * 16,))]:
            cipher = _AES.new('k' * 16, mode, *args)
            for size in [1, 15, 17]:
                self.assertRaises(ValueError, cipher.encrypt, 'x' * size)
                self.assertRaises(ValueError, cipher.decrypt, 'x' * size)
            self.assertEqual(cipher.encrypt(''), '')
        self.assertRaises(TypeError, _AES.new('k' * 16).encrypt, None)

    def test_counter_arguments(self):
        self.assertRaises(TypeError, _AES.new, 'k' * 16, _AES.MODE_CTR)
        self.assertRaises(TypeError, _AES.new, 'k' * 16, _AES.MODE_CTR, counter='not callable')
        self.assertRaises(ValueError, _AES.new, 'k' * 16, _AES.MODE_ECB, counter=lambda: 'x' * 16)
        self.assertRaises(ValueError, _AES.new, 'k' * 16, _AES.MODE_CTR, counter=_counter._newBE('', '', '\0' * 8))
        for bad in [lambda: 'x' * 15, lambda: 'x' * 17, lambda: None, lambda: u'x' * 16]:
            cipher = _AES.new('k' * 16, _AES.MODE_CTR, counter=bad)
            self.assertRaises(TypeError, cipher.encrypt, 'data')

        def failing():
            raise KeyError('from the counter')
        self.assertRaises(KeyError, _AES.new('k' * 16, _AES.MODE_CTR, counter=failing).encrypt, 'data')


class CounterTest(unittest.TestCase):
    def test_big_and_little_endian_fields(self):
        counter = _counter._newBE('P', 'S', '\x00\xfe')
        self.assertEqual([counter() for _ in range(3)], ['P\x00\xfeS', 'P\x00\xffS', 'P\x01\x00S'])
        self.assertEqual(counter.next_value(), 0x101)
        counter = _counter._newLE('pp', '', '\xfe\x00')
        self.assertEqual([counter() for _ in range(3)], ['pp\xfe\x00', 'pp\xff\x00', 'pp\x00\x01'])
        self.assertEqual(counter.next_value(), 0x101)

    def test_fields_longer_than_eight_bytes(self):
        counter = _counter._newBE('', '', '\x00' * 7 + '\x01' + '\xff' * 8)
        self.assertEqual([counter(), counter()], ['\x00' * 7 + '\x01' + '\xff' * 8, '\x00' * 7 + '\x02' + '\x00' * 8])
        counter = _counter._newLE('', 'S', '\xff' * 9 + '\x07')
        self.assertEqual([counter(), counter()], ['\xff' * 9 + '\x07S', '\x00' * 9 + '\x08S'])
        counter = _counter._newBE('', '', '\xff' * 16)
        counter()
        self.assertRaises(OverflowError, counter)

    def test_wraparound(self):
        counter = _counter._newBE('', '', '\xff\xfe')
        self.assertEqual([counter(), counter()], ['\xff\xfe', '\xff\xff'])
        self.assertEqual(counter.carry, 1)
        self.assertRaises(OverflowError, counter)
        self.assertRaises(OverflowError, counter)
        counter = _counter._newLE('', '', '\xff', allow_wraparound=True)
        self.assertEqual([counter(), counter(), counter()], ['\xff', '\x00', '\x01'])
        self.assertTrue(counter.allow_wraparound)

    def test_a_wrapping_counter_stops_ctr(self):
        counter = _counter._newBE('n' * 15, '', '\xfe')
        cipher = _AES.new('k' * 16, _AES.MODE_CTR, counter=counter)
        self.assertEqual(len(cipher.encrypt('x' * 20)), 20)
        self.assertRaises(OverflowError, cipher.encrypt, 'x' * 13)
        allowed = _AES.new('k' * 16, _AES.MODE_CTR, counter=_counter._newBE('n' * 15, '', '\xff', True))
        self.assertEqual(allowed.encrypt('\0' * 32)[16:], _AES.new('k' * 16).encrypt('n' * 15 + '\0'))

    def test_shortcut_and_calls_agree(self):
        key, data = 'k' * 16, os.urandom(1000)
        own = _AES.new(key, _AES.MODE_CTR, counter=_counter._newLE('ab', 'cdefgh', '\x05' * 8))
        called_counter = _counter._newLE('ab', 'cdefgh', '\x05' * 8, disable_shortcut=True)
        called = _AES.new(key, _AES.MODE_CTR, counter=lambda: called_counter())
        self.assertEqual(own.encrypt(data), called.encrypt(data))

    def test_counter_runs_agree_with_per_block_calls(self):
        # Big-endian fields ending the block go to OpenSSL's CTR in runs; random fields near their
        # wrap, suffixes and split calls must give what the per-block calls give.
        rng = random.Random(70)
        for case in range(200):
            key = os.urandom(rng.choice([16, 24, 32]))
            field = rng.randrange(1, 17)
            suffix = os.urandom(rng.randrange(0, 17 - field) if rng.random() < 0.2 else 0)
            prefix = os.urandom(16 - field - len(suffix))
            high = rng.choice(['\xff' * 15, os.urandom(15)])[:field - 1]
            initial = high + chr(rng.choice([0, 0xf0, 0xfe, 0xff, rng.randrange(256)]))
            wrap = rng.random() < 0.5
            own_counter = _counter._newBE(prefix, suffix, initial, allow_wraparound=wrap)
            called_counter = _counter._newBE(prefix, suffix, initial, allow_wraparound=wrap, disable_shortcut=True)
            own = _AES.new(key, _AES.MODE_CTR, counter=own_counter)
            called = _AES.new(key, _AES.MODE_CTR, counter=lambda: called_counter())
            data = os.urandom(rng.randrange(0, 16 * 300))
            pieces, at = [], 0
            while at < len(data):
                step = rng.choice([rng.randrange(0, 40), rng.randrange(0, 3000)])
                pieces.append(data[at:at + step])
                at += step
            for piece in pieces + [data[:rng.randrange(0, 100)]]:
                try:
                    expected = called.encrypt(piece)
                except OverflowError:
                    self.assertRaises(OverflowError, own.encrypt, piece)
                    break
                self.assertEqual(own.encrypt(piece), expected, (case, len(piece)))
                self.assertEqual(own_counter.next_value(), called_counter.next_value(), case)
                self.assertEqual(own_counter.carry, called_counter.carry, case)

    def test_rejected_fields(self):
        self.assertRaises(ValueError, _counter._newBE, '', '', '')
        self.assertRaises(ValueError, _counter._newLE, '', '', 'x' * 65536)
        self.assertRaises(TypeError, _counter._newBE, '', '', 5)
        self.assertRaises(TypeError, _counter._newBE('', '', 'x'), 1)


class XorTest(unittest.TestCase):
    def test_key_repeats_across_calls(self):
        cipher = _XOR.new('\x01\x02\x03')
        self.assertEqual(cipher.encrypt('\0\0'), '\x01\x02')
        self.assertEqual(cipher.encrypt('\0\0\0\0'), '\x03\x01\x02\x03')
        self.assertEqual(_XOR.new('ab').decrypt(_XOR.new('ab').encrypt('secret text')), 'secret text')


if __name__ == '__main__':
    unittest.main()
