# The empty _tinyxml module exists once the host has started, before the game's init is imported.
import sys
import types
import unittest


class TinyXmlModuleTest(unittest.TestCase):
    def test_created_at_start_up(self):
        module = sys.modules['_tinyxml']
        self.assertIsInstance(module, types.ModuleType)
        self.assertEqual(module.__name__, '_tinyxml')

    def test_module_is_empty(self):
        import _tinyxml
        self.assertEqual(sorted(name for name in vars(_tinyxml) if not name.startswith('__')), [])


if __name__ == '__main__':
    unittest.main()
