# -*- coding: utf-8 -*-
# The script module zbapp over the process's orientation plug-in, fed size messages of a window the
# platform does not know: the orientation and its events, the callback and its references, the help
# texts. The plug-in keeps its state from test to test, so the orientation's story is one test.
import sys
import unittest

import _zbapp_test as test
import zbapp


class Heard(object):
    def __init__(self, fails=False):
        self.calls = []
        self.fails = fails

    def __call__(self, orient, inverse):
        self.calls.append((orient, inverse))
        if self.fails:
            raise ValueError('the callback fails')


class Orientation(unittest.TestCase):
    def tearDown(self):
        zbapp.set_orient_changed_callback(None)

    def test_the_window_shape_and_its_events(self):
        self.assertEqual(zbapp.current_orient(), zbapp.LANDSCAPE)
        self.assertEqual(zbapp.current_directed_orient(), (zbapp.LANDSCAPE, False))
        self.assertIs(zbapp.request_orient(zbapp.LANDSCAPE), True)
        self.assertIs(zbapp.request_orient(zbapp.PORTRAIT), False, 'no window yet')
        heard = Heard()
        zbapp.set_orient_changed_callback(heard)
        test.size(720, 1280)
        test.deliver()
        self.assertEqual(heard.calls, [], 'the first size is no change')
        self.assertEqual(zbapp.current_orient(), zbapp.PORTRAIT)
        test.size(1280, 720)
        test.size(800, 1280)
        test.size(0, 0)
        self.assertEqual(heard.calls, [], 'delivered only by the hook')
        test.deliver()
        self.assertEqual(heard.calls, [(0, False), (1, False)])
        self.assertIs(type(heard.calls[0][1]), bool)
        self.assertEqual(test.count('Process App Event 0'), 2)
        self.assertEqual(zbapp.current_directed_orient(), (zbapp.PORTRAIT, False), 'minimised keeps the size')
        self.assertIs(zbapp.request_orient(zbapp.PORTRAIT), True)
        # The window is none of the platform's: its client area cannot be read.
        self.assertIs(zbapp.request_orient(zbapp.LANDSCAPE), False)
        self.assertIs(zbapp.request_orient(2), False)
        test.size(800, 800)
        self.assertIs(zbapp.request_orient(zbapp.PORTRAIT), False, 'a square window')
        test.deliver()
        self.assertEqual(heard.calls[2:], [(0, False)], 'a square is landscape')

        # A failing callback is printed and cleared, and the next event still reaches it.
        failing = Heard(fails=True)
        zbapp.set_orient_changed_callback(failing)
        test.size(700, 900)
        test.size(900, 700)
        test.deliver()
        self.assertEqual(failing.calls, [(1, False), (0, False)])
        self.assertEqual(test.count('ValueError: the callback fails'), 2)

        # Without a callback the events go unheard; one set later hears only what comes after it.
        zbapp.set_orient_changed_callback(None)
        test.size(700, 900)
        test.deliver()
        self.assertEqual(test.count('Process App Event 0'), 6)
        zbapp.set_orient_changed_callback(heard)
        test.size(900, 700)
        test.deliver()
        self.assertEqual(heard.calls[3:], [(0, False)])

        # A callback that replaces itself: the next event reaches the new one.
        later = Heard()

        def first(orient, inverse):
            zbapp.set_orient_changed_callback(later)

        zbapp.set_orient_changed_callback(first)
        del first
        test.size(600, 900)
        test.size(900, 600)
        test.deliver()
        self.assertEqual(later.calls, [(0, False)])
        self.assertEqual(heard.calls[4:], [])

    def test_arguments(self):
        self.assertRaises(TypeError, zbapp.request_orient, 'portrait')
        self.assertRaises(TypeError, zbapp.request_orient)
        self.assertRaises(TypeError, zbapp.current_orient, 1)
        self.assertRaises(TypeError, zbapp.set_orient_changed_callback)


class Callback(unittest.TestCase):
    def tearDown(self):
        zbapp.set_orient_changed_callback(None)

    def test_none_a_callable_and_a_number(self):
        self.assertIsNone(zbapp.get_orient_changed_callback())
        heard = Heard()
        before = sys.getrefcount(heard)
        self.assertIsNone(zbapp.set_orient_changed_callback(heard))
        self.assertEqual(sys.getrefcount(heard), before + 1)
        got = zbapp.get_orient_changed_callback()
        self.assertIs(got, heard)
        self.assertEqual(sys.getrefcount(heard), before + 2, 'a new reference')
        del got
        self.assertRaises(TypeError, zbapp.set_orient_changed_callback, 5)
        self.assertIs(zbapp.get_orient_changed_callback(), heard, 'the old one kept')
        self.assertIsNone(zbapp.set_orient_changed_callback(None))
        self.assertIsNone(zbapp.get_orient_changed_callback())
        self.assertEqual(sys.getrefcount(heard), before)

    def test_the_prerelease_lets_the_callback_go(self):
        heard = Heard()
        before = sys.getrefcount(heard)
        zbapp.set_orient_changed_callback(heard)
        test.prerelease()
        self.assertIsNone(zbapp.get_orient_changed_callback())
        self.assertEqual(sys.getrefcount(heard), before)


class Module(unittest.TestCase):
    def test_constants_and_help_texts(self):
        self.assertEqual((zbapp.LANDSCAPE, zbapp.PORTRAIT), (0, 1))
        self.assertEqual(zbapp.__doc__, 'zbapp module')
        texts = {
            'current_orient': u'current_orient()\n当前的Orient，返回值为zbapp.LANDSCAPE/zbapp.PORTRAIT \n',
            'current_directed_orient':
                u'current_directed_orient()\n当前的Orient，返回值为(zbapp.LANDSCAPE/zbapp.PORTRAIT, bool inverse) \n',
            'request_orient': u'request_orient(orient)\n设置当前的Orient，orient可取值为zbapp.LANDSCAPE/zbapp.PORTRAIT \n'
                              u'返回是否设置成功True/False \n',
            'set_orient_changed_callback':
                u'set_orient_changed_callback(callback)\ncallback: callback(orient, inverse), 可为None\n',
            'get_orient_changed_callback': u'get_orient_changed_callback\n',
        }
        for name, text in texts.items():
            self.assertEqual(getattr(zbapp, name).__doc__, text.encode('gbk'), name)


if __name__ == '__main__':
    unittest.main()
