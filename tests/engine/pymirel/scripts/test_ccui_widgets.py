# The basic widgets of `ccui` as scripts see them: the nine-patch sprite's forms and state, the
# button, check box, image view, text, text atlas, bitmap-font text, loading bar and slider, their
# factories' forms with their defaults, the title formats and the listeners.
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccui
from ui_checks import Captured, error_of, own_methods

# The method names of each type, as the bindings list them.
METHODS = {
    'Scale9Sprite': 'create createWithSpriteFrame createWithSpriteFrameName disableCascadeColor '
                    'disableCascadeOpacity getCapInsets getInsetBottom getInsetLeft getInsetRight getInsetTop '
                    'GetMemSize getOriginalSize getPreferredSize getSprite getState init initWithFile '
                    'initWithSpriteFrame initWithSpriteFrameName isFlippedX isFlippedY isScale9Enabled '
                    'resetGLProgram resizableSpriteWithCapInsets setCapInsets setFlippedX setFlippedY '
                    'setGLProgramState setInsetBottom setInsetLeft setInsetRight setInsetTop setPreferredSize '
                    'setScale9Enabled setSpriteFrame setState unloadSprite updateWithSprite',
    'Button': 'create createInstance getCapInsetsDisabledRenderer getCapInsetsNormalRenderer '
              'getCapInsetsPressedRenderer GetMemSize getNormalImage getTextureFilenameDisabled '
              'getTextureFilenameNormal getTextureFilenamePressed getTitleColor getTitleFontName getTitleFontSize '
              'getTitleRenderer getTitleText getUserDataStr getZoomScale isScale9Enabled loadTextureDisabled '
              'loadTextureNormal loadTexturePressed loadTextures setCapInsets setCapInsetsDisabledRenderer '
              'setCapInsetsNormalRenderer setCapInsetsPressedRenderer setPressedActionEnabled setScale9Enabled '
              'setTextureDisabled setTextureNormal setTexturePressed setTitleColor setTitleFontFormatDisabled '
              'setTitleFontFormatNormal setTitleFontFormatPressed setTitleFontName setTitleFontSize setTitleText '
              'setTitleTextFontNameAndSize setZoomScale',
    'CheckBox': 'addEventListener create createInstance GetMemSize getZoomScale isSelected loadTextureBackGround '
                'loadTextureBackGroundDisabled loadTextureBackGroundSelected loadTextureFrontCross '
                'loadTextureFrontCrossDisabled loadTextures setSelected setZoomScale',
    'ImageView': 'create createInstance getCapInsets GetMemSize getTextureFilename isScale9Enabled loadTexture '
                 'resetGLProgram setCapInsets setScale9Enabled setTexture setTextureRect',
    'Text': 'create createInstance disableEffect enableGlow enableOutline enableShadow getAutoRenderSize '
            'getClickEvent getFontName getFontSize getString getStringLength getTextAreaSize getTextColor '
            'getTextHorizontalAlignment getTextVerticalAlignment getType isTouchScaleChangeEnabled '
            'setCustomColorDef setFontName setFontSize setIconScale setRichMode setString setTextAreaSize '
            'setTextColor setTextFontNameAndSize setTextHorizontalAlignment setTextVerticalAlignment '
            'setTouchScaleChangeEnabled',
    'TextAtlas': 'adaptRenderers create createInstance getString getStringLength setProperty setString',
    'TextBMFont': 'create createInstance getString getStringLength setFntFile setString',
    'LoadingBar': 'addPercentChangedCallback create createInstance getCapInsets getDirection getPercent '
                  'isScale9Enabled loadTexture setCapInsets setDirection setPercent setScale9Enabled setTexture',
    'Slider': 'addEventListener create createInstance getCapInsetsBarRenderer getCapInsetsProgressBarRebderer '
              'getPercent getZoomScale isScale9Enabled loadBarTexture loadProgressBarTexture '
              'loadSlidBallTextureDisabled loadSlidBallTextureNormal loadSlidBallTexturePressed '
              'loadSlidBallTextures setCapInsetProgressBarRebderer setCapInsets setCapInsetsBarRenderer '
              'setPercent setScale9Enabled setZoomScale',
}
COUNTS = {'Scale9Sprite': 38, 'Button': 40, 'CheckBox': 14, 'ImageView': 12, 'Text': 30, 'TextAtlas': 7,
          'TextBMFont': 6, 'LoadingBar': 13, 'Slider': 20}
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
folder = None


def picture(name):
    return os.path.join(folder, name)


def setUpModule():
    # Pictures of distinct sizes, so that each widget image shows which file it took.
    global folder
    folder = tempfile.mkdtemp(prefix='ccui-widgets-')
    for name, size, colour in (('nine.png', '30x24', '#2080e0'), ('other.png', '12x10', '#e02080'),
                               ('back.png', '48x20', '#30c050'), ('back_on.png', '40x18', '#c03080'),
                               ('cross.png', '16x14', '#ffffff'), ('back_off.png', '36x16', '#808080'),
                               ('cross_off.png', '10x8', '#404040'), ('bar.png', '100x12', '#f0d020'),
                               ('ball.png', '14x14', '#10c040')):
        subprocess.check_call(['convert', '-size', size, 'xc:' + colour, 'PNG32:' + picture(name)])
    cache = cc.SpriteFrameCache.getInstance()
    texture = cc.Director.getInstance().getTextureCache().addImage(picture('nine.png'))
    cache.addSpriteFrame(cc.SpriteFrame.createWithTexture(texture, cc.Rect(2, 2, 20, 16)), 'nine_frame')


def tearDownModule():
    cc.SpriteFrameCache.getInstance().removeSpriteFrameByName('nine_frame')
    shutil.rmtree(folder)


def size_of(value):
    return (value.width, value.height)


def rect_of(value):
    return (value.x, value.y, value.width, value.height)


class TablesTest(unittest.TestCase):
    def test_every_method_table(self):
        for name, methods in METHODS.items():
            kind = getattr(ccui, name)
            own = own_methods(kind)
            self.assertEqual(own, sorted(methods.split()), name)
            self.assertEqual(len(own), COUNTS[name], name)
            self.assertEqual(error_of(kind), 'RuntimeError: Use %s::create() instead' % name)
        # The slider's misspelt rows exist as written, with no alias.
        self.assertFalse(hasattr(ccui.Slider, 'getCapInsetsProgressBarRenderer'))
        self.assertFalse(hasattr(ccui.Slider, 'setCapInsetsProgressBarRenderer'))

    def test_doc_texts(self):
        self.assertTrue(ccui.Scale9Sprite.create.__doc__.startswith('5 function overloads'))
        self.assertTrue(ccui.LoadingBar.create.__doc__.startswith('3 function overloads'))
        self.assertTrue(ccui.Button.create.__doc__.startswith('2 function overloads'))
        self.assertEqual(ccui.Slider.setPercent.__doc__, 'void setPercent ( float percent ) ;')
        self.assertFalse(ccui.Button.createInstance.__doc__)

    def test_reader_factories_give_their_own_type(self):
        for name in ('Button', 'CheckBox', 'ImageView', 'Text', 'TextAtlas', 'TextBMFont', 'LoadingBar', 'Slider'):
            kind = getattr(ccui, name)
            self.assertIs(type(kind.createInstance()), kind, name)
            self.assertIs(type(kind.create()), kind, name)
        probe.drain()


class NinePatchTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_create_forms_in_their_order(self):
        empty = ccui.Scale9Sprite.create()
        self.assertIs(type(empty), ccui.Scale9Sprite)
        self.assertEqual(size_of(empty.getOriginalSize()), (0.0, 0.0))
        whole = ccui.Scale9Sprite.create(picture('nine.png'))
        self.assertEqual(size_of(whole.getOriginalSize()), (30.0, 24.0))
        # A string first: the rectangle is the region of the texture.
        region = ccui.Scale9Sprite.create(picture('nine.png'), cc.Rect(0, 0, 10, 8))
        self.assertEqual(size_of(region.getOriginalSize()), (10.0, 8.0))
        # A rectangle first: it is the cap insets.
        capped = ccui.Scale9Sprite.create(cc.Rect(4, 5, 6, 7), picture('nine.png'))
        self.assertEqual(size_of(capped.getOriginalSize()), (30.0, 24.0))
        self.assertEqual(rect_of(capped.getCapInsets()), (4.0, 5.0, 6.0, 7.0))
        three = ccui.Scale9Sprite.create(picture('nine.png'), cc.Rect(0, 0, 20, 20), cc.Rect(2, 2, 4, 4))
        self.assertEqual(rect_of(three.getCapInsets()), (2.0, 2.0, 4.0, 4.0))
        for arguments in ((cc.Size(10, 10),), (1,), (picture('nine.png'), 1)):
            self.assertEqual(error_of(ccui.Scale9Sprite.create, *arguments),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_ui_Scale9Sprite_create_static')
        self.assertIsNone(ccui.Scale9Sprite.create(picture('missing.png')))

    def test_frame_factories(self):
        frame = cc.SpriteFrameCache.getInstance().getSpriteFrame('nine_frame')
        by_frame = ccui.Scale9Sprite.createWithSpriteFrame(frame, cc.Rect(1, 1, 2, 2))
        self.assertEqual(size_of(by_frame.getOriginalSize()), (20.0, 16.0))
        self.assertEqual(rect_of(by_frame.getCapInsets()), (1.0, 1.0, 2.0, 2.0))
        self.assertIs(type(ccui.Scale9Sprite.createWithSpriteFrame(frame)), ccui.Scale9Sprite)
        by_name = ccui.Scale9Sprite.createWithSpriteFrameName('nine_frame')
        self.assertEqual(size_of(by_name.getOriginalSize()), (20.0, 16.0))
        self.assertIsNone(ccui.Scale9Sprite.createWithSpriteFrameName('no_frame', cc.Rect()))
        self.assertEqual(error_of(ccui.Scale9Sprite.createWithSpriteFrame, None),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrame_static')

    def test_init_forms(self):
        patch = ccui.Scale9Sprite.create()
        sprite = cc.Sprite.create(picture('nine.png'))
        whole = cc.Rect(0, 0, 30, 24)
        self.assertIs(patch.init(sprite, whole, False, cc.Rect(3, 3, 4, 4)), True)
        self.assertEqual(rect_of(patch.getCapInsets()), (3.0, 3.0, 4.0, 4.0))
        self.assertIs(patch.init(sprite, whole, cc.Rect(5, 5, 2, 2)), True)
        self.assertEqual(rect_of(patch.getCapInsets()), (5.0, 5.0, 2.0, 2.0))
        self.assertIs(patch.init(sprite, whole, False, cc.Vec2(), cc.Size(30, 24), cc.Rect(6, 6, 1, 1)), True)
        self.assertIs(patch.init(), True)
        # Four arguments need a bool third one, three a rectangle third one.
        for arguments in ((sprite, whole, 1, cc.Rect()), (sprite, whole, True), (None, whole, cc.Rect())):
            self.assertEqual(error_of(patch.init, *arguments),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_Scale9Sprite_init')
        self.assertIs(patch.initWithFile(cc.Rect(1, 2, 3, 4), picture('nine.png')), True)
        self.assertEqual(rect_of(patch.getCapInsets()), (1.0, 2.0, 3.0, 4.0))
        self.assertIs(patch.initWithFile(picture('nine.png'), cc.Rect(0, 0, 8, 6)), True)
        self.assertEqual(size_of(patch.getOriginalSize()), (8.0, 6.0))
        self.assertIs(patch.initWithSpriteFrameName('nine_frame', cc.Rect(1, 1, 1, 1)), True)
        self.assertIs(patch.updateWithSprite(sprite, whole, False, cc.Rect(2, 2, 2, 2)), True)
        self.assertEqual(error_of(patch.updateWithSprite, sprite, whole, False),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_Scale9Sprite_updateWithSprite')

    def test_sprite_frame_insets_and_refusals(self):
        patch = ccui.Scale9Sprite.create(cc.Rect(4, 4, 2, 2), picture('nine.png'))
        frame = cc.SpriteFrameCache.getInstance().getSpriteFrame('nine_frame')
        patch.setSpriteFrame(frame)
        self.assertEqual(rect_of(patch.getCapInsets()), (0.0, 0.0, 0.0, 0.0))
        self.assertEqual(size_of(patch.getOriginalSize()), (20.0, 16.0))
        patch.setSpriteFrame(frame, cc.Rect(1, 2, 3, 4))
        self.assertEqual(rect_of(patch.getCapInsets()), (1.0, 2.0, 3.0, 4.0))
        for arguments, text in (((None,), 'argument 1 to mirel2d::SpriteFrame*'),
                                ((frame, None), 'argument 2 to mirel2d::Rect')):
            self.assertEqual(error_of(patch.setSpriteFrame, *arguments), 'RuntimeError: cannot convert ' + text)
        self.assertEqual(rect_of(patch.getCapInsets()), (1.0, 2.0, 3.0, 4.0))
        for call, argument, text in ((patch.setFlippedX, 1, 'bool'), (patch.setScale9Enabled, 0, 'bool'),
                                     (patch.setInsetLeft, 'x', 'float'), (patch.setCapInsets, (1, 2), 'mirel2d::Rect'),
                                     (patch.setPreferredSize, cc.Rect(), 'mirel2d::Size'),
                                     (patch.setState, 'gray', 'mirel2d::ui::Scale9Sprite::State'),
                                     (patch.setGLProgramState, None, 'mirel2d::GLProgramState*'),
                                     (patch.resizableSpriteWithCapInsets, None, 'mirel2d::Rect')):
            self.assertEqual(error_of(call, argument), 'RuntimeError: cannot convert argument 1 to ' + text)
        self.assertFalse(patch.isFlippedX())
        patch.setFlippedX(True)
        self.assertTrue(patch.isFlippedX())
        patch.setInsetLeft(2.5)
        self.assertEqual(patch.getInsetLeft(), 2.5)

    def test_a_resized_copy_leaves_the_receiver(self):
        patch = ccui.Scale9Sprite.create(cc.Rect(4, 4, 2, 2), picture('nine.png'))
        copy = patch.resizableSpriteWithCapInsets(cc.Rect(8, 6, 10, 10))
        self.assertIs(type(copy), ccui.Scale9Sprite)
        self.assertIsNot(copy, patch)
        self.assertEqual(rect_of(copy.getCapInsets()), (8.0, 6.0, 10.0, 10.0))
        self.assertEqual(rect_of(patch.getCapInsets()), (4.0, 4.0, 2.0, 2.0))
        self.assertEqual(size_of(copy.getOriginalSize()), (30.0, 24.0))

    def test_the_sprite_and_its_state(self):
        patch = ccui.Scale9Sprite.create(picture('nine.png'))
        self.assertIs(type(patch.getSprite()), cc.Sprite)
        self.assertEqual(patch.getState(), ccui.SCALE9SPRITE_STATE_NORMAL)
        patch.setState(ccui.SCALE9SPRITE_STATE_GRAY)
        self.assertEqual(patch.getState(), 1)
        # Outside the three states nothing changes.
        patch.setState(5)
        self.assertEqual(patch.getState(), 1)
        patch.setState(-1)
        self.assertEqual(patch.getState(), 1)
        patch.resetGLProgram()
        self.assertRaises(TypeError, patch.resetGLProgram, 1)
        patch.setPreferredSize(cc.Size(90, 48))
        self.assertEqual(size_of(patch.getPreferredSize()), (90.0, 48.0))
        self.assertIsInstance(patch.GetMemSize(), int)
        patch.unloadSprite()
        self.assertIsNone(patch.getSprite())
        patch.disableCascadeColor()
        patch.disableCascadeOpacity()

    def test_a_dead_patch_names_its_row(self):
        patch = ccui.Scale9Sprite.create()
        probe.drain()
        for name in ('disableCascadeColor', 'setSpriteFrame', 'init'):
            self.assertEqual(error_of(getattr(patch, name)),
                             'RuntimeError: self == NULL in pymirel_mirel2d_ui_Scale9Sprite_' + name)


class ButtonTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_factory_forms(self):
        one = ccui.Button.create(picture('back.png'))
        self.assertEqual((one.getTextureFilenameNormal(), one.getTextureFilenamePressed(),
                          one.getTextureFilenameDisabled()), (picture('back.png'), '', ''))
        self.assertEqual(size_of(one.getVirtualRendererSize()), (48.0, 20.0))
        three = ccui.Button.create(picture('back.png'), picture('back_on.png'), picture('back_off.png'))
        self.assertEqual(three.getTextureFilenameDisabled(), picture('back_off.png'))
        empty = ccui.Button.create()
        self.assertEqual(empty.getTextureFilenameNormal(), '')
        self.assertEqual(size_of(empty.getVirtualRendererSize()), (0.0, 0.0))
        for arguments in ((1,), (picture('back.png'), 2)):
            self.assertEqual(error_of(ccui.Button.create, *arguments),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_Button_create_static')

    def test_images_and_renderers(self):
        button = ccui.Button.create(picture('back.png'), picture('back_on.png'))
        normal = button.getNormalImage()
        self.assertIs(type(normal), ccui.Scale9Sprite)
        self.assertIs(button.getNormalImage(), normal)
        button.setHighlighted(True)
        pressed = button.getNormalImage()
        self.assertIsNot(pressed, normal)
        self.assertEqual(size_of(pressed.getSprite().getContentSize()), (40.0, 18.0))
        button.setHighlighted(False)
        button.setBrightStyle(ccui.WIDGET_BRIGHTSTYLE_NONE)
        self.assertIsNone(button.getNormalImage())
        button.loadTextures(picture('other.png'), picture('back_on.png'))
        self.assertEqual((button.getTextureFilenameNormal(), button.getTextureFilenameDisabled()),
                         (picture('other.png'), ''))
        button.loadTextureDisabled(picture('back_off.png'))
        self.assertEqual(button.getTextureFilenameDisabled(), picture('back_off.png'))
        # The deferred setter loads at once an image that is at hand.
        button.setTextureNormal(picture('back.png'))
        self.assertEqual(button.getTextureFilenameNormal(), picture('back.png'))
        self.assertFalse(button.isDelayLoadTexture())
        self.assertEqual(error_of(button.loadTextureNormal, picture('back.png'), 'plist'),
                         'RuntimeError: cannot convert argument 2 to mirel2d::ui::Widget::TextureResType')
        button.setCapInsetsPressedRenderer(cc.Rect(1, 2, 3, 4))
        self.assertEqual(rect_of(button.getCapInsetsPressedRenderer()), (1.0, 2.0, 3.0, 4.0))
        self.assertIsNot(button.getCapInsetsPressedRenderer(), button.getCapInsetsPressedRenderer())

    def test_title(self):
        button = ccui.Button.create(picture('back.png'))
        button.setTitleText('Go')
        title = button.getTitleRenderer()
        self.assertIs(type(title), cc.Label)
        self.assertEqual(button.getTitleText(), 'Go')
        button.setTitleColor(cc.Color3B(10, 20, 30))
        colour = button.getTitleColor()
        self.assertEqual((colour.r, colour.g, colour.b), (10, 20, 30))
        button.setTitleTextFontNameAndSize('Run', FONT, 18.5)
        self.assertEqual((button.getTitleText(), button.getTitleFontName()), ('Run', FONT))
        self.assertEqual(button.getTitleFontSize(), 18.0)
        self.assertEqual(error_of(button.setTitleColor, cc.Color4B(1, 2, 3, 4)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Color3B')

    def test_title_formats_keep_the_outline_sizes_low_byte(self):
        button = ccui.Button.create(picture('back.png'), picture('back_on.png'))
        button.setTitleTextFontNameAndSize('Go', FONT, 12)
        title = button.getTitleRenderer()
        button.setTitleFontFormatNormal(cc.Color4B(200, 100, 50, 255), cc.Color4B(0, 0, 255, 255), 300)
        button.setTitleFontFormatPressed(cc.Color4B(1, 2, 3, 255), cc.Color4B(0, 0, 0, 255), 2)
        # A format takes effect when the button enters its look.
        for highlighted, colour, size in ((True, (1, 2, 3), 2), (False, (200, 100, 50), 44)):
            button.setHighlighted(highlighted)
            text = title.getTextColor()
            self.assertEqual(((text.r, text.g, text.b), probe.label_outline_size(title)), (colour, size))
        self.assertEqual(probe.label_effect(title), cc.LABELEFFECT_OUTLINE)
        for name in ('setTitleFontFormatNormal', 'setTitleFontFormatPressed', 'setTitleFontFormatDisabled'):
            setter = getattr(button, name)
            self.assertRaises(TypeError, setter, cc.Color4B(0, 0, 0, 0), cc.Color4B(0, 0, 0, 0))
            for arguments, text in (((cc.Color3B(0, 0, 0), cc.Color4B(0, 0, 0, 0), 1), 'argument 1 to mirel2d::Color4B'),
                                    ((cc.Color4B(0, 0, 0, 0), None, 1), 'argument 2 to mirel2d::Color4B'),
                                    ((cc.Color4B(0, 0, 0, 0), cc.Color4B(0, 0, 0, 0), 'x'), 'argument 3 to int')):
                self.assertEqual(error_of(setter, *arguments), 'RuntimeError: cannot convert ' + text)
        probe.drain()
        self.assertEqual(error_of(button.setTitleFontFormatDisabled, cc.Color4B(0, 0, 0, 0), cc.Color4B(0, 0, 0, 0), 1),
                         'RuntimeError: self == NULL in pymirel_mirel2d_ui_Button_setTitleFontFormatDisabled')

    def test_the_rest(self):
        button = ccui.Button.create(picture('back.png'))
        button.setZoomScale(0.25)
        self.assertEqual(button.getZoomScale(), 0.25)
        button.setPressedActionEnabled(True)
        button.setScale9Enabled(True)
        self.assertTrue(button.isScale9Enabled())
        self.assertEqual(button.getUserDataStr(), '')
        self.assertIsInstance(button.GetMemSize(), int)
        self.assertGreater(button.GetMemSize(), ccui.Widget.create().GetMemSize())


class CheckBoxTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def images(self, box):
        return [size_of(child.getContentSize()) for child in probe.protected_children(box)]

    def test_factory_forms(self):
        five = ccui.CheckBox.create(picture('back.png'), picture('back_on.png'), picture('cross.png'),
                                    picture('back_off.png'), picture('cross_off.png'))
        self.assertEqual(sorted(self.images(five)), sorted([(48.0, 20.0), (40.0, 18.0), (16.0, 14.0), (36.0, 16.0),
                                                            (10.0, 8.0)]))
        # Two names: the background and the cross.
        two = ccui.CheckBox.create(picture('back.png'), picture('cross.png'))
        self.assertIn((16.0, 14.0), self.images(two))
        self.assertNotIn((40.0, 18.0), self.images(two))
        self.assertEqual(size_of(two.getVirtualRendererSize()), (48.0, 20.0))
        self.assertIs(type(ccui.CheckBox.create()), ccui.CheckBox)
        for arguments in ((picture('back.png'),), (picture('back.png'), picture('cross.png'), 'x')):
            self.assertEqual(error_of(ccui.CheckBox.create, *arguments),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_ui_CheckBox_create_static')

    def test_selection_and_its_listener(self):
        box = ccui.CheckBox.create(picture('back.png'), picture('cross.png'))
        self.assertFalse(box.isSelected())
        self.assertEqual(error_of(box.setSelected, 1), 'RuntimeError: cannot convert argument 1 to bool')
        heard = []

        def listener(sender, event):
            heard.append((sender is box, event))

        before = sys.getrefcount(listener)
        box.addEventListener(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        self.assertEqual(error_of(box.addEventListener, None),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, '
                         'mirel2d::ui::CheckBox::EventType)>')
        for _ in range(2):
            box.pushDownEvent()
            box.releaseUpEvent()
        self.assertEqual(heard, [(True, ccui.CHECKBOX_EVENTTYPE_SELECTED), (True, ccui.CHECKBOX_EVENTTYPE_UNSELECTED)])
        box.setSelected(True)
        self.assertTrue(box.isSelected())
        self.assertEqual(len(heard), 2)
        box.addEventListener(lambda sender, event: None)
        self.assertEqual(sys.getrefcount(listener), before)
        box.setZoomScale(0.3)
        self.assertAlmostEqual(box.getZoomScale(), 0.3, places=6)
        box.loadTextureBackGroundSelected(picture('back_on.png'))
        self.assertIn((40.0, 18.0), self.images(box))


class ImageViewTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_loading_answers_a_bool(self):
        view = ccui.ImageView.create(picture('nine.png'))
        self.assertEqual(view.getTextureFilename(), picture('nine.png'))
        self.assertEqual(size_of(view.getVirtualRendererSize()), (30.0, 24.0))
        self.assertIs(view.loadTexture(picture('other.png')), True)
        self.assertIs(view.loadTexture(picture('other.png')), False)
        self.assertEqual(size_of(view.getVirtualRendererSize()), (12.0, 10.0))
        view.setTexture(picture('nine.png'))
        self.assertEqual(view.getTextureFilename(), picture('nine.png'))
        self.assertIs(type(ccui.ImageView.create()), ccui.ImageView)
        self.assertEqual(error_of(ccui.ImageView.create, None),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_ImageView_create_static')
        self.assertEqual(error_of(view.loadTexture, picture('nine.png'), None),
                         'RuntimeError: cannot convert argument 2 to mirel2d::ui::Widget::TextureResType')

    def test_renderer_rows(self):
        view = ccui.ImageView.create(picture('nine.png'))
        view.setTextureRect(cc.Rect(0, 0, 10, 10))
        view.setScale9Enabled(True)
        self.assertTrue(view.isScale9Enabled())
        view.setCapInsets(cc.Rect(2, 3, 4, 5))
        self.assertEqual(rect_of(view.getCapInsets()), (2.0, 3.0, 4.0, 5.0))
        self.assertIs(type(view.getVirtualRenderer()), ccui.Scale9Sprite)
        # Any arguments, none looked at.
        self.assertIsNone(view.resetGLProgram(1, 'two', None))
        self.assertIsInstance(view.GetMemSize(), int)
        probe.drain()
        self.assertEqual(error_of(view.resetGLProgram),
                         'RuntimeError: self == NULL in pymirel_mirel2d_ui_ImageView_resetGLProgram')


class TextTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_factory_and_fonts(self):
        text = ccui.Text.create('Hello', FONT, 20)
        self.assertEqual((text.getString(), text.getFontName(), text.getFontSize()), ('Hello', FONT, 20))
        self.assertEqual(text.getType(), 1)
        self.assertEqual(text.getStringLength(), 5)
        self.assertIs(type(text.getVirtualRenderer()), cc.Label)
        plain = ccui.Text.create()
        self.assertEqual(plain.getType(), 0)
        for arguments in (('Hello', FONT), ('Hello', FONT, 'big')):
            self.assertEqual(error_of(ccui.Text.create, *arguments),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_Text_create_static')
        text.setTextFontNameAndSize('Bye', FONT, 12)
        self.assertEqual((text.getString(), text.getFontSize()), ('Bye', 12))
        self.assertEqual(error_of(text.setTextFontNameAndSize, 'Bye', FONT, 'small'),
                         'RuntimeError: cannot convert argument 3 to int')
        size = text.getAutoRenderSize()
        self.assertGreater(size.width, 0)

    def test_effects(self):
        text = ccui.Text.create('Hello', FONT, 20)
        label = text.getVirtualRenderer()
        text.enableOutline(cc.Color4B(255, 0, 0, 255))
        self.assertEqual((probe.label_effect(label), probe.label_outline_size(label)), (cc.LABELEFFECT_OUTLINE, 1))
        text.enableOutline(cc.Color4B(255, 0, 0, 255), 3)
        self.assertEqual(probe.label_outline_size(label), 3)
        self.assertRaises(TypeError, text.enableShadow, cc.Color4B(0, 0, 0, 0), cc.Size(2, -2))
        text.enableShadow(cc.Color4B(0, 0, 0, 255), cc.Size(2, -2), 0)
        text.enableGlow(cc.Color4B(0, 255, 0, 255))
        self.assertEqual(probe.label_effect(label), cc.LABELEFFECT_GLOW)
        text.disableEffect()
        self.assertEqual(probe.label_effect(label), cc.LABELEFFECT_NORMAL)
        self.assertEqual(error_of(text.enableGlow, cc.Color3B(0, 0, 0)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Color4B')

    def test_rich_mode_and_click_events(self):
        text = ccui.Text.create('plain', FONT, 20)
        self.assertEqual(text.getClickEvent(cc.Vec2(1, 1)), '')
        text.setRichMode(True)
        self.assertTrue(probe.label_rich_mode(text.getVirtualRenderer()))
        text.setIconScale(0.5)
        text.setRichMode(False)
        self.assertFalse(probe.label_rich_mode(text.getVirtualRenderer()))
        self.assertEqual(error_of(text.setRichMode, 1), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertEqual(error_of(text.getClickEvent, (1, 1)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')

    def test_layout_rows(self):
        text = ccui.Text.create('Hello', FONT, 20)
        text.setTextAreaSize(cc.Size(100, 40))
        self.assertEqual(size_of(text.getTextAreaSize()), (100.0, 40.0))
        text.setTextHorizontalAlignment(cc.TEXTHALIGNMENT_RIGHT)
        text.setTextVerticalAlignment(cc.TEXTVALIGNMENT_BOTTOM)
        self.assertEqual((text.getTextHorizontalAlignment(), text.getTextVerticalAlignment()), (2, 2))
        self.assertEqual(error_of(text.setTextHorizontalAlignment, 'right'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::TextHAlignment')
        self.assertEqual(error_of(text.setTextVerticalAlignment, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::TextVAlignment')
        text.setTextColor(cc.Color4B(1, 2, 3, 4))
        colour = text.getTextColor()
        self.assertEqual((colour.r, colour.g, colour.b, colour.a), (1, 2, 3, 4))
        text.setTouchScaleChangeEnabled(True)
        self.assertTrue(text.isTouchScaleChangeEnabled())
        text.setFontSize(30)
        self.assertEqual(text.getFontSize(), 30)


class CharacterTextTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_text_atlas(self):
        atlas = ccui.TextAtlas.create('0123', picture('nine.png'), 6, 8, '0')
        self.assertEqual((atlas.getString(), atlas.getStringLength()), ('0123', 4))
        self.assertEqual(size_of(atlas.getVirtualRendererSize()), (24.0, 8.0))
        atlas.setString('12')
        self.assertEqual(atlas.getString(), '12')
        atlas.setProperty('5', picture('nine.png'), 3, 4, '0')
        self.assertEqual(size_of(atlas.getVirtualRendererSize()), (3.0, 4.0))
        atlas.adaptRenderers()
        self.assertEqual(error_of(ccui.TextAtlas.create, '0', picture('nine.png'), 6, 8),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_TextAtlas_create_static')

    def test_bitmap_font_text(self):
        text = ccui.TextBMFont.create()
        text.setString('abc')
        self.assertEqual((text.getString(), text.getStringLength()), ('abc', 3))
        text.setFntFile(picture('missing.fnt'))
        self.assertEqual(error_of(ccui.TextBMFont.create, 'abc'),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_TextBMFont_create_static')
        self.assertEqual(error_of(text.setFntFile, None), 'RuntimeError: cannot convert argument 1 to std::string')


class LoadingBarTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_factory_forms(self):
        # A name and one number: the number is the percentage, the name a file.
        from_file = ccui.LoadingBar.create(picture('bar.png'), 1)
        self.assertEqual(from_file.getPercent(), 1.0)
        self.assertEqual(size_of(from_file.getVirtualRendererSize()), (100.0, 12.0))
        from_frame = ccui.LoadingBar.create('nine_frame', 1, 50)
        self.assertEqual(from_frame.getPercent(), 50.0)
        self.assertEqual(size_of(from_frame.getVirtualRendererSize()), (20.0, 16.0))
        self.assertEqual(ccui.LoadingBar.create(picture('bar.png')).getPercent(), 0.0)
        self.assertEqual(ccui.LoadingBar.create().getPercent(), 100.0)
        self.assertEqual(error_of(ccui.LoadingBar.create, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_LoadingBar_create_static')

    def test_percent_is_kept_within_bounds_and_heard(self):
        bar = ccui.LoadingBar.create(picture('bar.png'), 10)
        heard = []

        def listener(sender, percent):
            heard.append((sender is bar, percent))

        before = sys.getrefcount(listener)
        bar.addPercentChangedCallback(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        for given, kept in ((150, 100.0), (-5, 0.0), (25.5, 25.5), (25.5, 25.5)):
            bar.setPercent(given)
            self.assertEqual(bar.getPercent(), kept)
        self.assertEqual(heard, [(True, 100.0), (True, 0.0), (True, 25.5)])
        self.assertIs(type(heard[0][1]), float)
        self.assertEqual(error_of(bar.addPercentChangedCallback, 3),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, float)>')
        bar.addPercentChangedCallback(lambda sender, percent: None)
        self.assertEqual(sys.getrefcount(listener), before)

    def test_a_raising_listener_is_printed(self):
        bar = ccui.LoadingBar.create(picture('bar.png'), 10)

        def fail(sender, percent):
            raise ValueError('at %d' % percent)

        bar.addPercentChangedCallback(fail)
        with Captured() as captured:
            bar.setPercent(20)
            bar.setPercent(30)
        self.assertEqual(bar.getPercent(), 30.0)
        self.assertEqual(captured.value().count('ValueError: at'), 2)

    def test_direction_and_slicing(self):
        bar = ccui.LoadingBar.create(picture('bar.png'), 25)
        bar.setDirection(ccui.LOADINGBAR_DIRECTION_RIGHT)
        self.assertEqual(bar.getDirection(), 1)
        self.assertEqual(error_of(bar.setDirection, 'left'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ui::LoadingBar::Direction')
        bar.setScale9Enabled(True)
        self.assertTrue(bar.isScale9Enabled())
        bar.setCapInsets(cc.Rect(2, 2, 4, 4))
        self.assertEqual(rect_of(bar.getCapInsets()), (2.0, 2.0, 4.0, 4.0))
        bar.loadTexture(picture('nine.png'))
        self.assertEqual(size_of(bar.getVirtualRendererSize()), (30.0, 24.0))
        bar.setTexture(picture('bar.png'))
        self.assertEqual(size_of(bar.getVirtualRendererSize()), (100.0, 12.0))


class SliderTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_factory_forms_and_textures(self):
        slider = ccui.Slider.create(picture('bar.png'), picture('ball.png'))
        self.assertEqual(size_of(slider.getVirtualRendererSize()), (100.0, 12.0))
        framed = ccui.Slider.create('nine_frame', 'nine_frame', ccui.WIDGET_TEXTURERESTYPE_PLIST)
        self.assertEqual(size_of(framed.getVirtualRendererSize()), (20.0, 16.0))
        self.assertEqual(error_of(ccui.Slider.create, picture('bar.png')),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_Slider_create_static')
        slider.loadSlidBallTextures(picture('ball.png'))
        slider.loadProgressBarTexture(picture('bar.png'))
        slider.loadBarTexture(picture('nine.png'))
        self.assertEqual(size_of(slider.getVirtualRendererSize()), (30.0, 24.0))
        slider.setCapInsetProgressBarRebderer(cc.Rect(1, 2, 3, 4))
        self.assertEqual(rect_of(slider.getCapInsetsProgressBarRebderer()), (1.0, 2.0, 3.0, 4.0))
        slider.setCapInsetsBarRenderer(cc.Rect(4, 3, 2, 1))
        self.assertEqual(rect_of(slider.getCapInsetsBarRenderer()), (4.0, 3.0, 2.0, 1.0))

    def test_percent_and_listener(self):
        slider = ccui.Slider.create(picture('bar.png'), picture('ball.png'))
        heard = []
        slider.addEventListener(lambda sender, event: heard.append(event))
        for given, kept in ((37.5, 37.5), (150, 100.0), (-1, 0.0)):
            slider.setPercent(given)
            self.assertEqual(slider.getPercent(), kept)
        # Setting the percent sends nothing: only a drag does.
        self.assertEqual(heard, [])
        self.assertEqual(error_of(slider.addEventListener, None),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, '
                         'mirel2d::ui::Slider::EventType)>')
        self.assertEqual(error_of(slider.setPercent, 'half'), 'RuntimeError: cannot convert argument 1 to float')
        slider.setZoomScale(0.5)
        self.assertEqual(slider.getZoomScale(), 0.5)


if __name__ == '__main__':
    unittest.main()
