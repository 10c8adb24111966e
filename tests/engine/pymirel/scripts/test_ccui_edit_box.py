# The edit box of `ccui` as scripts see it: its factories, the texts it keeps, its fonts and input
# settings, the scripts' handle, the keyboard notices no value converts to, and the tap that opens
# the input dialog (answered by the test module's player at the display).
import os
import shutil
import subprocess
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccui
from ui_checks import error_of, own_methods, running_scene

METHODS = ('create getMaxLength getPlaceHolder getScriptEditBoxHandler getText initWithSizeAndBackgroundSprite '
           'keyboardDidHide keyboardDidShow keyboardWillHide keyboardWillShow registerScriptEditBoxHandler setFont '
           'setFontColor setFontName setFontSize setInputFlag setInputMode setMaxLength setPlaceHolder '
           'setPlaceholderFont setPlaceholderFontColor setPlaceholderFontName setPlaceholderFontSize setReturnType '
           'setText touchDownAction unregisterScriptEditBoxHandler visitHelper_visitImpl')
ANSWER = 'Stra\xc3\x9fe \xc3\xb1'
folder = None


def picture():
    return os.path.join(folder, 'back.png')


def setUpModule():
    global folder
    folder = tempfile.mkdtemp(prefix='ccui-edit-box-')
    subprocess.check_call(['convert', '-size', '30x20', 'xc:#2080e0', 'PNG32:' + picture()])


def tearDownModule():
    shutil.rmtree(folder)


class EditBoxTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def box(self):
        return ccui.EditBox.create(cc.Size(200, 40), picture())

    def test_the_method_table(self):
        own = own_methods(ccui.EditBox)
        self.assertEqual(own, sorted(METHODS.split()))
        self.assertEqual(len(own), 28)
        self.assertEqual(error_of(ccui.EditBox), 'RuntimeError: Use EditBox::create() instead')

    def test_factory_and_initialiser_forms(self):
        self.assertIs(type(self.box()), ccui.EditBox)
        self.assertIs(type(ccui.EditBox.create(cc.Size(10, 10), picture(), 0)), ccui.EditBox)
        sprite = ccui.Scale9Sprite.create(picture())
        for extra in ((), (sprite,), (sprite, sprite)):
            self.assertIs(type(ccui.EditBox.create(cc.Size(10, 10), sprite, *extra)), ccui.EditBox)
        self.assertIsNone(ccui.EditBox.create(cc.Size(10, 10), os.path.join(folder, 'missing.png')))
        self.assertEqual(error_of(ccui.EditBox.create, cc.Size(10, 10)),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_EditBox_create_static')
        box = self.box()
        self.assertTrue(box.initWithSizeAndBackgroundSprite(cc.Size(50, 20), ccui.Scale9Sprite.create(picture())))
        self.assertTrue(box.initWithSizeAndBackgroundSprite(cc.Size(50, 20), picture(), 0))
        self.assertFalse(box.initWithSizeAndBackgroundSprite(cc.Size(50, 20), os.path.join(folder, 'missing.png')))
        self.assertEqual(error_of(box.initWithSizeAndBackgroundSprite, 3),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_EditBox_initWithSizeAndBackgroundSprite')

    def test_texts_are_kept_after_the_scripts_strings_go(self):
        box = self.box()
        text, hint = ''.join(['na', 'me \xc3\xa9']), ''.join(['your ', 'name'])
        box.setText(text)
        box.setPlaceHolder(hint)
        box.setFontName(''.join(['DejaVu ', 'Sans']))
        del text, hint
        self.assertEqual((box.getText(), box.getPlaceHolder()), ('name \xc3\xa9', 'your name'))
        self.assertEqual(error_of(box.setText, None), 'RuntimeError: cannot convert argument 1 to char*')
        self.assertEqual(error_of(box.setText, 3), 'RuntimeError: cannot convert argument 1 to char*')
        box.setFont('DejaVu Sans', 20)
        box.setFontSize(18)
        box.setPlaceholderFont('DejaVu Serif', 12)
        box.setPlaceholderFontName('DejaVu Sans')
        box.setPlaceholderFontSize(11)
        box.setFontColor(cc.Color3B(1, 2, 3))
        box.setPlaceholderFontColor(cc.Color3B(4, 5, 6))
        box.setMaxLength(12)
        self.assertEqual(box.getMaxLength(), 12)

    def test_input_settings_take_their_constants(self):
        box = self.box()
        box.setInputMode(ccui.EDITBOX_INPUTMODE_EMAIL_ADDRESS)
        box.setInputFlag(ccui.EDITBOX_INPUTFLAG_PASSWORD)
        box.setReturnType(ccui.EDITBOX_KEYBOARDRETURNTYPE_GO)
        for call, kind in ((box.setInputMode, 'InputMode'), (box.setInputFlag, 'InputFlag'),
                           (box.setReturnType, 'KeyboardReturnType')):
            self.assertEqual(error_of(call, 'x'),
                             'RuntimeError: cannot convert argument 1 to mirel2d::ui::EditBox::%s' % kind)

    def test_the_script_handle(self):
        box = self.box()
        self.assertEqual(box.getScriptEditBoxHandler(), 0)
        box.registerScriptEditBoxHandler(5)
        self.assertEqual(box.getScriptEditBoxHandler(), 5)
        box.unregisterScriptEditBoxHandler()
        self.assertEqual(box.getScriptEditBoxHandler(), 0)

    def test_keyboard_notices_never_convert(self):
        box = self.box()
        for name in ('keyboardWillShow', 'keyboardDidShow', 'keyboardWillHide', 'keyboardDidHide'):
            self.assertEqual(error_of(getattr(box, name), 1),
                             'RuntimeError: cannot convert argument 1 to mirel2d::IMEKeyboardNotificationInfo')
            self.assertEqual(error_of(getattr(box, name))[:10], 'TypeError:')

    @unittest.skipUnless(os.environ.get('DISPLAY'), 'the input dialog needs an X display')
    def test_a_released_tap_edits_through_the_dialog(self):
        self.assertTrue(probe.dialog_display_ready(), 'the display and a window manager')
        scene = running_scene()
        box = self.box()
        scene.addChild(box)
        box.setText('old')
        # Played from before the touch begins: a dialog opened then would end with the answer too.
        probe.play_input_dialog(True, ANSWER)
        box.touchDownAction(box, 0)
        self.assertEqual(box.getText(), 'old')
        box.touchDownAction(box, 2)
        self.assertEqual(probe.finish_input_dialog(), 'Enter value\nold')
        self.assertEqual(box.getText(), ANSWER)
        self.assertEqual(error_of(box.touchDownAction, box, 'x'),
                         'RuntimeError: cannot convert argument 2 to mirel2d::ui::Widget::TouchEventType')

    def test_the_visit_step_needs_a_renderer_no_script_has(self):
        self.assertEqual(error_of(self.box().visitHelper_visitImpl, None, cc.Mat4(), 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')


if __name__ == '__main__':
    unittest.main()
