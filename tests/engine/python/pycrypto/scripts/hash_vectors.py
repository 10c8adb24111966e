# Published vectors (RFC 1319, RFC 1320, FIPS 180-4, the RIPEMD-160 authors' set), PEP 247's calls,
# and random data against `openssl dgst`.
import os
import random
import subprocess
import unittest

from Crypto.Hash import _MD2, _MD4, _RIPEMD160, _SHA224, _SHA256, _SHA384, _SHA512

RFC_MESSAGES = ['', 'a', 'abc', 'message digest', 'abcdefghijklmnopqrstuvwxyz',
                'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789', '1234567890' * 8]

VECTORS = {
    _MD2: ['8350e5a3e24c153df2275c9f80692773', '32ec01ec4a6dac72c0ab96fb34c0b5d1', 'da853b0d3f88d99b30283a69e6ded6bb',
           'ab4f496bfb2a530b219ff33031fe06b0', '4e8ddff3650292ab5a4108c3aa47940b', 'da33def2a42df13975352846c30338cd',
           'd5976f79d83d3a0dc9806c3c66f3efd8'],
    _MD4: ['31d6cfe0d16ae931b73c59d7e0c089c0', 'bde52cb31de33e46245e05fbdbd6fb24', 'a448017aaf21d8525fc10ae87aa6729d',
           'd9130a8164549fe818874806e1c7014b', 'd79e1c308aa5bbcdeea8ed63df412da9', '043f8582f241db351ce627e153e7f0e4',
           'e33b4ddc9c38f2199c3e7b164fcc0536'],
    _RIPEMD160: ['9c1185a5c5e9fc54612808977ee8f548b2258d31', '0bdc9d2d256b3ee9daae347be6f4dc835a467ffe',
                 '8eb208f7e05d987a9b044a8e98c6b087f15a0bfc', '5d0689ef49d2fae572b881b123a85ffa21595f36',
                 'f71c27109c692c1b56bbdceb5b9d2865b3708dbc', 'b0e20b6e3116640286ed3a87a5713079b21f5189',
                 '9b752e45573d4b39f4dbd3323cab82bf63326bfb'],
}

FIPS_MESSAGES = ['abc', 'abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq',
                 'abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs'
                 'mnopqrstnopqrstu']
FIPS_VECTORS = {
    _SHA224: ['23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7',
              '75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525'],
    _SHA256: ['ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad',
              '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
    _SHA384: ['cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7',
              '09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039'],
    _SHA512: ['ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd'
              '454d4423643ce80e2a9ac94fa54ca49f',
              '8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433a'
              'c7d329eeb6dd26545e96e55b874be909'],
}
MILLION_A = {
    _RIPEMD160: '52783243c1697bdbe16d37f97f68f08325dc1528',
    _SHA256: 'cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0',
}
OPENSSL_NAMES = {_MD4: 'md4', _RIPEMD160: 'ripemd160', _SHA224: 'sha224', _SHA256: 'sha256', _SHA384: 'sha384',
                 _SHA512: 'sha512'}


class HashTest(unittest.TestCase):
    def test_rfc_vectors(self):
        for module, digests in VECTORS.items():
            for message, digest in zip(RFC_MESSAGES, digests):
                self.assertEqual(module.new(message).hexdigest(), digest, (module.__name__, message))

    def test_fips_180_4_vectors(self):
        for module, digests in FIPS_VECTORS.items():
            short, long_digest = digests
            self.assertEqual(module.new(FIPS_MESSAGES[0]).hexdigest(), short, module.__name__)
            message = FIPS_MESSAGES[1] if module.digest_size <= 32 else FIPS_MESSAGES[2]
            self.assertEqual(module.new(message).hexdigest(), long_digest, module.__name__)

    def test_a_million_a_fed_in_pieces(self):
        for module, digest in MILLION_A.items():
            hashed = module.new()
            for _ in xrange(1000):
                hashed.update('a' * 1000)
            self.assertEqual(hashed.hexdigest(), digest)

    def test_pep_247_calls(self):
        for module in VECTORS.keys() + FIPS_VECTORS.keys():
            hashed = module.new('ab')
            copy = hashed.copy()
            hashed.update('c')
            self.assertEqual(hashed.digest(), module.new('abc').digest())
            self.assertEqual(copy.digest(), module.new('ab').digest())
            self.assertEqual(hashed.digest(), hashed.digest())
            self.assertEqual(len(hashed.digest()), module.digest_size)
            self.assertEqual(hashed.digest_size, module.digest_size)
            self.assertEqual(hashed.block_size, module.block_size)
            self.assertEqual(module.new(buffer('abc')).digest(), module.new('abc').digest())
            self.assertRaises(TypeError, module.new, 5)
            self.assertRaises(TypeError, hashed.update, None)

    def test_random_data_equals_openssl_dgst(self):
        rng = random.Random(5)
        openssl = os.environ['ZUBO_OPENSSL']
        for module, name in OPENSSL_NAMES.items():
            for size in [0, 1, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, rng.randrange(5000)]:
                data = os.urandom(size)
                tool = subprocess.Popen([openssl, 'dgst', '-' + name, '-provider', 'legacy', '-provider', 'default',
                                         '-r'], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                out, _ = tool.communicate(data)
                self.assertEqual(out.split()[0], module.new(data).hexdigest(), (name, size))


if __name__ == '__main__':
    unittest.main()
