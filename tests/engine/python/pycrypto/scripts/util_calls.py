# strxor and winrandom as pycrypto's Python layer calls them.
import unittest

import winrandom
from Crypto.Util import strxor


class StrxorTest(unittest.TestCase):
    def test_strxor(self):
        self.assertEqual(strxor.strxor('\x00\xff\x0f', '\xff\xff\xf0'), '\xff\x00\xff')
        self.assertEqual(strxor.strxor('', ''), '')
        self.assertRaises(ValueError, strxor.strxor, 'ab', 'a')
        self.assertRaises(TypeError, strxor.strxor, u'ab', 'ab')

    def test_strxor_c(self):
        self.assertEqual(strxor.strxor_c('\x00\x01\xff', 0x5a), '\x5a\x5b\xa5')
        for bad in [-1, 256]:
            self.assertRaises(ValueError, strxor.strxor_c, 'a', bad)


class WinrandomTest(unittest.TestCase):
    def test_get_bytes(self):
        source = winrandom.new()
        self.assertEqual(source.get_bytes(0), '')
        blocks = [source.get_bytes(64) for _ in xrange(4)]
        self.assertEqual(set(len(block) for block in blocks), set([64]))
        self.assertEqual(len(set(blocks)), 4)
        self.assertRaises(ValueError, source.get_bytes, -1)


if __name__ == '__main__':
    unittest.main()
