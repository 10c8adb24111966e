# The text field of `ccui` as scripts see it: its factories, its text, placeholder and password
# rows, and the four input-method flags its update turns into listener calls.
import sys
import unittest

import _pymirel_test as probe
import cc
import ccui
from ui_checks import error_of, own_methods, running_scene

METHODS = ('addEventListener attachWithIME create createInstance didNotSelectSelf getAttachWithIME '
           'getAutoRenderSize getDeleteBackward getDetachWithIME getFontName getFontSize getInsertText getMaxLength '
           'getPasswordStyleText getPlaceHolder getPlaceHolderColor getString getStringLength getTouchSize '
           'getVirtualRenderer hitTest isMaxLengthEnabled isPasswordEnabled setAttachWithIME setDeleteBackward '
           'setDetachWithIME setFontName setFontSize setInsertText setMaxLength setMaxLengthEnabled '
           'setPasswordEnabled setPasswordStyleText setPlaceHolder setPlaceHolderColor setString setTextAreaSize '
           'setTextColor setTextHorizontalAlignment setTextVerticalAlignment setTouchAreaEnabled setTouchSize')
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
FLAGS = ('DetachWithIME', 'AttachWithIME', 'InsertText', 'DeleteBackward')


class TextFieldTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_method_table(self):
        own = own_methods(ccui.TextField)
        self.assertEqual(own, sorted(METHODS.split()))
        self.assertEqual(len(own), 42)
        self.assertEqual(error_of(ccui.TextField), 'RuntimeError: Use TextField::create() instead')

    def test_factory_forms(self):
        field = ccui.TextField.create('name?', FONT, 18)
        self.assertIs(type(field), ccui.TextField)
        self.assertEqual((field.getPlaceHolder(), field.getFontName(), field.getFontSize()), ('name?', FONT, 18))
        self.assertEqual(field.getString(), '')
        self.assertEqual(field.getStringLength(), 0)
        self.assertIs(type(ccui.TextField.create()), ccui.TextField)
        self.assertIs(type(ccui.TextField.createInstance()), ccui.TextField)
        self.assertEqual(error_of(ccui.TextField.create, 'name?', FONT),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_TextField_create_static')
        self.assertIs(type(field.getVirtualRenderer()), cc.Label)
        self.assertIs(field.getVirtualRenderer(), field.getVirtualRenderer())

    def test_text_password_and_limits(self):
        field = ccui.TextField.create('name?', FONT, 18)
        field.setString(u'h\u00e9llo'.encode('utf-8'))
        self.assertEqual(field.getString(), u'h\u00e9llo'.encode('utf-8'))
        self.assertEqual(field.getStringLength(), 5)
        field.setPasswordEnabled(True)
        self.assertTrue(field.isPasswordEnabled())
        # One printable ASCII character is taken; anything else leaves the style text.
        for given, kept in (('ab', '*'), ('\x7f', '*'), ('#', '#'), ('', '#'), ('~', '~')):
            field.setPasswordStyleText(given)
            self.assertEqual(field.getPasswordStyleText(), kept, repr(given))
        field.setMaxLengthEnabled(True)
        field.setMaxLength(3)
        self.assertEqual((field.isMaxLengthEnabled(), field.getMaxLength()), (True, 3))
        field.setPlaceHolder('other')
        self.assertEqual(field.getPlaceHolder(), 'other')

    def test_placeholder_colour_forms(self):
        field = ccui.TextField.create('name?', FONT, 18)
        field.setPlaceHolderColor(cc.Color4B(1, 2, 3, 4))
        colour = field.getPlaceHolderColor()
        self.assertEqual((colour.r, colour.g, colour.b, colour.a), (1, 2, 3, 4))
        field.setPlaceHolderColor(cc.Color3B(5, 6, 7))
        colour = field.getPlaceHolderColor()
        self.assertEqual((colour.r, colour.g, colour.b), (5, 6, 7))
        self.assertEqual(error_of(field.setPlaceHolderColor, (1, 2, 3)),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_TextField_setPlaceHolderColor')
        self.assertEqual(error_of(field.setTextColor, cc.Color3B(0, 0, 0)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Color4B')

    def test_touch_area_and_sizes(self):
        field = ccui.TextField.create('name?', FONT, 18)
        field.setTouchSize(cc.Size(40, 30))
        size = field.getTouchSize()
        self.assertEqual((size.width, size.height), (40.0, 30.0))
        field.setTouchAreaEnabled(True)
        self.assertIsInstance(field.hitTest(cc.Vec2(0, 0)), bool)
        field.setTextAreaSize(cc.Size(120, 30))
        field.setTextHorizontalAlignment(cc.TEXTHALIGNMENT_CENTER)
        field.setTextVerticalAlignment(cc.TEXTVALIGNMENT_CENTER)
        self.assertEqual(error_of(field.setTextHorizontalAlignment, 'middle'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::TextHAlignment')
        self.assertGreater(field.getAutoRenderSize().width, 0)

    def test_the_flags_dispatch_in_order_within_one_update(self):
        scene = running_scene()
        field = ccui.TextField.create('name?', FONT, 18)
        scene.addChild(field)
        heard = []
        field.addEventListener(lambda sender, event: heard.append((sender is field, event)))
        for flag in FLAGS:
            getattr(field, 'set' + flag)(True)
            self.assertIs(getattr(field, 'get' + flag)(), True)
        probe.frame()
        self.assertEqual(heard, [(True, ccui.TEXTFIELD_EVENT_DETACH_WITH_IME), (True, ccui.TEXTFIELD_EVENT_ATTACH_WITH_IME),
                                 (True, ccui.TEXTFIELD_EVENT_INSERT_TEXT), (True, ccui.TEXTFIELD_EVENT_DELETE_BACKWARD)])
        self.assertEqual([getattr(field, 'get' + flag)() for flag in FLAGS], [False] * 4)
        del heard[:]
        field.setInsertText(True)
        probe.frame()
        probe.frame()
        self.assertEqual(heard, [(True, ccui.TEXTFIELD_EVENTTYPE_INSERT_TEXT)])
        self.assertIs(field.getInsertText(), False)
        self.assertEqual(error_of(field.setInsertText, 1), 'RuntimeError: cannot convert argument 1 to bool')

    def test_a_refused_listener_keeps_the_earlier_one(self):
        scene = running_scene()
        field = ccui.TextField.create('name?', FONT, 18)
        scene.addChild(field)
        heard = []

        def listener(sender, event):
            heard.append(event)

        before = sys.getrefcount(listener)
        field.addEventListener(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        self.assertEqual(error_of(field.addEventListener, None),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, '
                         'mirel2d::ui::TextField::EventType)>')
        field.setDeleteBackward(True)
        probe.frame()
        self.assertEqual(heard, [ccui.TEXTFIELD_EVENT_DELETE_BACKWARD])
        field.addEventListener(lambda sender, event: None)
        self.assertEqual(sys.getrefcount(listener), before)

    def test_a_dead_field_names_its_row(self):
        field = ccui.TextField.create()
        probe.drain()
        self.assertEqual(error_of(field.addEventListener, lambda sender, event: None),
                         'RuntimeError: self == NULL in pymirel_mirel2d_ui_TextField_addEventListener')


if __name__ == '__main__':
    unittest.main()
