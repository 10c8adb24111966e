# Published vectors: FIPS 197 and SP 800-38A for AES and its modes, FIPS 81 for DES, RFC 2268 for
# RC2, RFC 2144 for CAST-128, Schneier's set for Blowfish and RFC 6229 for RC4.
import unittest

from Crypto.Cipher import _AES, _ARC2, _ARC4, _Blowfish, _CAST, _DES
from Crypto.Util import _counter

h = lambda text: text.replace(' ', '').decode('hex')

SP800_KEY = h('2b7e151628aed2a6abf7158809cf4f3c')
SP800_IV = h('000102030405060708090a0b0c0d0e0f')
SP800_PLAIN = h('6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51'
                '30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710')
SP800_CIPHER = {
    'ECB': '3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf'
           '43b1cd7f598ece23881b00e3ed030688 7b0c785e27e8ad3f8223207104725dd4',
    'CBC': '7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2'
           '73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7',
    'CFB128': '3b3fd92eb72dad20333449f8e83cfb4a c8a64537a0b3a93fcde3cdad9f1ce58b'
              '26751f67a3cbb140b1808cf187a4f4df c04b05357c5d1c0eeac4c66f9ff7f2e6',
    'OFB': '3b3fd92eb72dad20333449f8e83cfb4a 7789508d16918f03f53c52dac54ed825'
           '9740051e9c5fecf64344f7a82260edcc 304c6528f659c77866a510d9c1d6ae5e',
    'CTR': '874d6191b620e3261bef6864990db6ce 9806f66b7970fdff8617187bb9fffdff'
           '5ae4df3edbd5d35e5b4f09020db03eab 1e031dda2fbe03d1792170a0f3009cee',
}


def sp800_ciphers():
    return {
        'ECB': _AES.new(SP800_KEY, _AES.MODE_ECB),
        'CBC': _AES.new(SP800_KEY, _AES.MODE_CBC, SP800_IV),
        'CFB128': _AES.new(SP800_KEY, _AES.MODE_CFB, SP800_IV, segment_size=128),
        'OFB': _AES.new(SP800_KEY, _AES.MODE_OFB, SP800_IV),
        'CTR': _AES.new(SP800_KEY, _AES.MODE_CTR, counter=_counter._newBE('', '', h('f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff'))),
    }


class AesTest(unittest.TestCase):
    def test_fips_197_appendix_c(self):
        plain = h('00112233445566778899aabbccddeeff')
        for size, cipher in [(16, '69c4e0d86a7b0430d8cdb78070b4c55a'), (24, 'dda97ca4864cdfe06eaf70a0ec0d7191'),
                             (32, '8ea2b7ca516745bfeafc49904b496089')]:
            key = ''.join(chr(i) for i in range(size))
            self.assertEqual(_AES.new(key).encrypt(plain), h(cipher), size)
            self.assertEqual(_AES.new(key).decrypt(h(cipher)), plain, size)

    def test_sp_800_38a_modes_whole(self):
        for mode, cipher in sp800_ciphers().items():
            self.assertEqual(cipher.encrypt(SP800_PLAIN), h(SP800_CIPHER[mode]), mode)
        for mode, cipher in sp800_ciphers().items():
            self.assertEqual(cipher.decrypt(h(SP800_CIPHER[mode])), SP800_PLAIN, mode)

    def test_sp_800_38a_modes_block_by_block(self):
        for mode, cipher in sp800_ciphers().items():
            pieces = [cipher.encrypt(SP800_PLAIN[i:i + 16]) for i in range(0, 64, 16)]
            self.assertEqual(''.join(pieces), h(SP800_CIPHER[mode]), mode)

    def test_sp_800_38a_cfb8(self):
        plain = h('6bc1bee22e409f96e93d7e117393172aae2d')
        cipher = h('3b79424c9c0dd436bace9e0ed4586a4f32b9')
        self.assertEqual(_AES.new(SP800_KEY, _AES.MODE_CFB, SP800_IV).encrypt(plain), cipher)
        decryptor = _AES.new(SP800_KEY, _AES.MODE_CFB, SP800_IV, segment_size=8)
        self.assertEqual(''.join(decryptor.decrypt(c) for c in cipher), plain)

    def test_iv_follows_the_chain(self):
        ciphers = sp800_ciphers()
        ciphers['CBC'].encrypt(SP800_PLAIN[:32])
        self.assertEqual(ciphers['CBC'].IV, h(SP800_CIPHER['CBC'])[16:32])
        ciphers['CFB128'].decrypt(h(SP800_CIPHER['CFB128'])[:16])
        self.assertEqual(ciphers['CFB128'].IV, h(SP800_CIPHER['CFB128'])[:16])
        self.assertEqual(ciphers['ECB'].IV, '\0' * 16)


class OtherBlockCiphersTest(unittest.TestCase):
    def test_fips_81_des(self):
        key = h('0123456789abcdef')
        plain = 'Now is the time for all '
        self.assertEqual(_DES.new(key).encrypt(plain[:8]), h('3fa40e8a984d4815'))
        cbc = h('e5c7cdde872bf27c 43e934008c389c0f 683788499a7c05f6')
        self.assertEqual(_DES.new(key, _DES.MODE_CBC, h('1234567890abcdef')).encrypt(plain), cbc)
        self.assertEqual(_DES.new(key, _DES.MODE_CBC, h('1234567890abcdef')).decrypt(cbc), plain)
        self.assertEqual(_DES.new(h('133457799bbcdff1')).encrypt(h('0123456789abcdef')), h('85e813540f0ab405'))

    def test_rfc_2268_rc2(self):
        for key, bits, plain, cipher in [
                ('0000000000000000', 63, '0000000000000000', 'ebb773f993278eff'),
                ('ffffffffffffffff', 64, 'ffffffffffffffff', '278b27e42e2f0d49'),
                ('3000000000000000', 64, '1000000000000001', '30649edf9be7d2c2'),
                ('88', 64, '0000000000000000', '61a8a244adacccf0'),
                ('88bca90e90875a', 64, '0000000000000000', '6ccf4308974c267f'),
                ('88bca90e90875a7f0f79c384627bafb2', 64, '0000000000000000', '1a807d272bbe5db1'),
                ('88bca90e90875a7f0f79c384627bafb2', 128, '0000000000000000', '2269552ab0f85ca6'),
                ('88bca90e90875a7f0f79c384627bafb216f80a6f85920584c42fceb0be255daf1e', 129, '0000000000000000',
                 '5b78d3a43dfff1f1')]:
            self.assertEqual(_ARC2.new(h(key), _ARC2.MODE_ECB, effective_keylen=bits).encrypt(h(plain)), h(cipher),
                             (key, bits))
            self.assertEqual(_ARC2.new(h(key), effective_keylen=bits).decrypt(h(cipher)), h(plain), (key, bits))

    def test_rfc_2144_cast_128(self):
        plain = h('0123456789abcdef')
        for key, cipher in [('0123456712345678234567893456789a', '238b4fe5847e44b2'),
                            ('01234567123456782345', 'eb6a711a2c02271b'), ('0123456712', '7ac816d16e9b302e')]:
            self.assertEqual(_CAST.new(h(key)).encrypt(plain), h(cipher), key)
            self.assertEqual(_CAST.new(h(key)).decrypt(h(cipher)), plain, key)

    def test_blowfish(self):
        for key, plain, cipher in [('0000000000000000', '0000000000000000', '4ef997456198dd78'),
                                   ('ffffffffffffffff', 'ffffffffffffffff', '51866fd5b85ecb8a')]:
            self.assertEqual(_Blowfish.new(h(key)).encrypt(h(plain)), h(cipher), key)


class Arc4Test(unittest.TestCase):
    def test_rfc_6229(self):
        for key, first, second in [
                ('0102030405', 'b2396305f03dc027ccc3524a0a1118a8', '6982944f18fc82d589c403a47a0d0919'),
                ('0102030405060708090a0b0c0d0e0f10', '9ac7cc9a609d1ef7b2932899cde41b97',
                 '5248c4959014126a6e8a84f11d1a9e1c')]:
            stream = _ARC4.new(h(key))
            self.assertEqual(stream.encrypt('\0' * 16), h(first), key)
            self.assertEqual(''.join(stream.encrypt('\0') for _ in range(16)), h(second), key)
            self.assertEqual(_ARC4.new(h(key)).decrypt(h(first)), '\0' * 16)


if __name__ == '__main__':
    unittest.main()
