# Modules of the game's script file system: sources, our compiled scripts and packages.
import imp
import marshal
import struct
import sys
import unittest

import _script_test as harness

HEADER = struct.pack('<H', 62212) + '\r\n' + '\x00' * 4


def compiled(source, name):
    return marshal.dumps(compile(source, name, 'exec'))


class ImporterTest(unittest.TestCase):
    def test_a_package_and_its_submodule(self):
        harness.add_script_file('pkg_a/__init__.py', 'x = 1\n')
        harness.add_script_file('pkg_a/sub.py', 'from pkg_a import x\ny = x + 1\n')
        import pkg_a.sub
        self.assertEqual(pkg_a.sub.y, 2)
        self.assertEqual(len(pkg_a.__path__), 1)
        self.assertTrue(pkg_a.__path__[0].endswith('/pkg_a'))
        self.assertTrue(pkg_a.sub.__file__.endswith('/pkg_a/sub.py'))

    def test_a_compiled_script_with_our_header(self):
        harness.add_script_file('ours.pyc', HEADER + compiled('value = 6 * 7\n', 'ours'))
        import ours
        self.assertEqual(ours.value, 42)

    def test_a_compiled_script_with_another_magic_is_refused(self):
        harness.add_script_file('theirs.pyc', imp.get_magic() + '\x00' * 4 +
                                compiled('value = 1\n', 'theirs'))
        with self.assertRaises(ImportError) as raised:
            import theirs
        self.assertIn('Bad magic number', str(raised.exception))
        self.assertNotIn('theirs', sys.modules)

    def test_a_failing_module_leaves_nothing_behind(self):
        harness.add_script_file('broken_syntax.py', 'def (:\n')
        self.assertRaises(SyntaxError, __import__, 'broken_syntax')
        self.assertNotIn('broken_syntax', sys.modules)
        harness.add_script_file('raising.py', 'raise KeyError("on import")\n')
        self.assertRaises(KeyError, __import__, 'raising')
        self.assertNotIn('raising', sys.modules)

    def test_source_with_a_zero_byte_is_refused(self):
        harness.add_script_file('zero.py', 'a = 1\x00\n')
        self.assertRaises(ImportError, __import__, 'zero')

    def test_windows_line_ends_are_read(self):
        harness.add_script_file('crlf.py', 'a = 1\r\nb = a + 1\r\n')
        import crlf
        self.assertEqual(crlf.b, 2)


if __name__ == '__main__':
    unittest.main()
