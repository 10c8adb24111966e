# The text nodes' rows as scripts call them: the label factories with their defaults counted from
# the left, the char-map forms in their order, alignments and dimensions kept by the one-value
# setters, the effects' argument rules, TrueType configurations that never cross, and the char-map
# label's own factory; the one-texture labels with their font definitions that never cross and
# effects that only log. The fonts are made here: ImageMagick pictures, a bitmap-font description and
# a property list of plistlib's.
import os
import plistlib
import shutil
import subprocess
import tempfile
import unittest

import _pymirel_test as probe
import cc
from ui_checks import error_of

# Ten 8 x 12 cells from '0' in an 80 x 12 picture; one letter 'A' of 10 x 12 in a 16 x 16 page.
CELL_WIDTH, CELL_HEIGHT = 8, 12
FNT = '\n'.join([
    'info face="Probe" size=12 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 '
    'spacing=1,1',
    'common lineHeight=14 base=11 scaleW=16 scaleH=16 pages=1 packed=0',
    'page id=0 file="page.png"',
    'chars count=1',
    'char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=1 xadvance=11 page=0 chnl=15',
    ''])

# Each type's own methods.
OWN_METHODS = {
    'Label': [
        'GetMemSize', 'copyEffectPropertiesFrom', 'create', 'createWithBMFont', 'createWithCharMap',
        'createWithSystemFont', 'disableEffect', 'enableDistanceField', 'enableForceDraw', 'enableGlow',
        'enableOutline', 'enableShadow', 'getAdditionalKerning', 'getBMFontFilePath', 'getClickEvent',
        'getDefaultFont', 'getDimensions', 'getFontScale', 'getHeight', 'getHorizontalAlignment',
        'getLastCharPosition', 'getLetter', 'getLineHeight', 'getMaxLineWidth', 'getRealSize', 'getString',
        'getStringLength', 'getStringNumLines', 'getSystemFontName', 'getSystemFontSize', 'getTTFConfig',
        'getTextAlignment', 'getTextColor', 'getVerticalAlignment', 'getWidth', 'isClipMarginEnabled',
        'isEnableDistanceField', 'requestSystemFontRefresh', 'setAdditionalKerning', 'setAlignment',
        'setBMFontFilePath', 'setCharFade', 'setCharMap', 'setClipMarginEnabled', 'setDefaultFont', 'setDimensions',
        'setHeight', 'setHorizontalAlignment', 'setLabelRowSpacing', 'setLineBreakWithoutSpace', 'setLineHeight',
        'setMaxLineWidth', 'setRichColorDef', 'setRichMode', 'setString', 'setSystemFontName', 'setSystemFontSize',
        'setTTFConfig', 'setTextColor', 'setVerticalAlignment', 'setWidth', 'updateContent', 'visitHelper_self'],
    'LabelNew': [
        'create', 'createWithFontDefinition', 'disableShadow', 'disableStroke', 'enableOutline', 'enableShadow',
        'getDimensions', 'getFontColor', 'getFontName', 'getFontSize', 'getHorizontalAlignment', 'getString',
        'getTextDefinition', 'getVerticalAlignment', 'init', 'initWithString', 'initWithStringAndTextDefinition',
        'setDimensions', 'setFontColor', 'setFontFillColor', 'setFontName', 'setFontSize', 'setHorizontalAlignment',
        'setString', 'setTextDefinition', 'setVerticalAlignment'],
    'LabelRich': [
        'create', 'getClickEvent', 'getDescription', 'getLastCharPosition', 'getString', 'getTextDefinition',
        'init', 'initWithString', 'initWithStringAndTextDefinition', 'removeLast', 'setRichColorDef', 'setString',
        'setTextDefinition'],
    'LabelAtlas': [
        '_create', 'getString', 'initWithString', 'setString', 'updateAtlasValues'],
}


def picture(path, width, height, colour):
    subprocess.check_call(['convert', '-size', '%dx%d' % (width, height), 'xc:' + colour, 'PNG32:' + path])


class LabelFixtures(object):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.charmap = os.path.join(cls.folder, 'digits.png')
        picture(cls.charmap, CELL_WIDTH * 10, CELL_HEIGHT, '#c86432')
        cls.plist = os.path.join(cls.folder, 'digits.plist')
        plistlib.writePlist({'textureFilename': 'digits.png', 'itemWidth': CELL_WIDTH, 'itemHeight': CELL_HEIGHT,
                             'firstChar': 48}, cls.plist)
        picture(os.path.join(cls.folder, 'page.png'), 16, 16, '#ffffff')
        cls.fnt = os.path.join(cls.folder, 'probe.fnt')
        with open(cls.fnt, 'w') as handle:
            handle.write(FNT)
        cls.texture = cc.Director.getInstance().getTextureCache().addImage(cls.charmap)

    @classmethod
    def tearDownClass(cls):
        cc.Director.getInstance().getTextureCache().removeAllTextures()
        shutil.rmtree(cls.folder)

    def tearDown(self):
        probe.drain()


def size_of(size):
    return (type(size), size.width, size.height)


class LabelFactoriesTest(LabelFixtures, unittest.TestCase):
    def test_system_font_defaults_count_from_the_left(self):
        cases = [
            ((), (0.0, 0.0), 0, 0),
            ((cc.Size(120, 40),), (120.0, 40.0), 0, 0),
            ((cc.Size(120, 40), 2), (120.0, 40.0), 2, 0),
            ((cc.Size(120, 40), 1, 2), (120.0, 40.0), 1, 2),
        ]
        for optional, dimensions, horizontal, vertical in cases:
            label = cc.Label.createWithSystemFont('Zubo', 'DejaVu Sans', 18, *optional)
            self.assertIs(type(label), cc.Label)
            self.assertEqual(size_of(label.getDimensions()), (cc.Size,) + dimensions, optional)
            self.assertEqual((label.getHorizontalAlignment(), label.getVerticalAlignment()),
                             (horizontal, vertical), optional)
            self.assertEqual((label.getString(), label.getSystemFontName(), label.getSystemFontSize()),
                             ('Zubo', 'DejaVu Sans', 18.0))
        self.assertEqual(error_of(cc.Label.createWithSystemFont, 'a', 'b', 1, cc.Size(), 'left'),
                         'RuntimeError: cannot convert argument 5 to mirel2d::TextHAlignment')
        self.assertEqual(error_of(cc.Label.createWithSystemFont, 'a', 'b', 1, cc.Size(), 0, None),
                         'RuntimeError: cannot convert argument 6 to mirel2d::TextVAlignment')
        self.assertEqual(error_of(cc.Label.createWithSystemFont, 'a', 'b', 1, (1, 2)),
                         'RuntimeError: cannot convert argument 4 to mirel2d::Size')

    def test_bitmap_font_defaults(self):
        label = cc.Label.createWithBMFont(self.fnt, 'AA')
        self.assertIs(type(label), cc.Label)
        self.assertEqual((label.getHorizontalAlignment(), label.getMaxLineWidth(), label.getBMFontFilePath()),
                         (0, 0.0, self.fnt))
        explicit = cc.Label.createWithBMFont(self.fnt, 'AA', 0, 0, cc.Vec2(0, 0))
        letters = [made.getLetter(1) for made in (label, explicit)]
        self.assertEqual(*[(letter.getTextureRect().x, letter.getPosition().x) for letter in letters])
        wide = cc.Label.createWithBMFont(self.fnt, 'AA', 2, 30)
        self.assertEqual((wide.getHorizontalAlignment(), wide.getMaxLineWidth()), (2, 30.0))
        self.assertIsNone(cc.Label.createWithBMFont(os.path.join(self.folder, 'missing.fnt'), 'A'))
        self.assertEqual(error_of(cc.Label.createWithBMFont, self.fnt, 'A', 'x'),
                         'RuntimeError: cannot convert argument 3 to mirel2d::TextHAlignment')
        self.assertEqual(error_of(label.setBMFontFilePath, self.fnt, (1, 1)),
                         'RuntimeError: cannot convert argument 2 to mirel2d::Vec2')
        self.assertTrue(label.setBMFontFilePath(self.fnt))

    def test_char_map_forms_in_their_order(self):
        forms = [(self.texture, CELL_WIDTH, CELL_HEIGHT, 48), (self.charmap, CELL_WIDTH, CELL_HEIGHT, 48),
                 (self.plist,)]
        for form in forms:
            label = cc.Label.createWithCharMap(*form)
            self.assertIs(type(label), cc.Label, form)
            label.setString('0129')
            self.assertEqual((label.getString(), label.getStringLength()), ('0129', 4))
            # Each letter is its cell of the map: '9' the tenth.
            rect = label.getLetter(3).getTextureRect()
            self.assertEqual((rect.x, rect.width, rect.height), (9.0 * CELL_WIDTH, CELL_WIDTH, CELL_HEIGHT), form)
            self.assertTrue(label.setCharMap(*form), form)
        label = cc.Label.create()
        for wrong in [(1,), (self.charmap, 1, 2), (self.texture,), (self.charmap, 'a', 2, 3)]:
            self.assertEqual(error_of(cc.Label.createWithCharMap, *wrong),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_Label_createWithCharMap_static', wrong)
            self.assertEqual(error_of(label.setCharMap, *wrong),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Label_setCharMap')
        self.assertIsNone(cc.Label.createWithCharMap(os.path.join(self.folder, 'missing.plist')))
        self.assertFalse(label.setCharMap(os.path.join(self.folder, 'missing.png'), 8, 12, 48))

    def test_letters_and_labels_come_back_as_their_classes(self):
        label = cc.Label.createWithCharMap(self.plist)
        label.setString('05')
        atlas = cc.LabelAtlas._create('05', self.plist)
        parent = cc.Node.create()
        for child, name in [(label, 'glyphs'), (atlas, 'cells')]:
            child.setName(name)
            parent.addChild(child)
        self.assertIs(parent.getChildByName('glyphs'), label)
        self.assertIs(type(parent.getChildByName('cells')), cc.LabelAtlas)
        letter = label.getLetter(1)
        self.assertIs(type(letter), cc.Sprite)
        self.assertIs(label.getChildByTag(1), letter)
        # Made once: the letter is the label's child from then on.
        for index in (1, 2, -1):
            self.assertIsNone(label.getLetter(index), index)
        self.assertEqual(error_of(label.getLetter, 'a'), 'RuntimeError: cannot convert argument 1 to int')


class LabelRowsTest(LabelFixtures, unittest.TestCase):
    def test_one_value_setters_keep_the_other_value(self):
        label = cc.Label.createWithSystemFont('a', 'DejaVu Sans', 12, cc.Size(10, 20), 1, 2)
        label.setAlignment(2)
        self.assertEqual((label.getHorizontalAlignment(), label.getVerticalAlignment()), (2, 2))
        label.setAlignment(0, 1)
        self.assertEqual((label.getHorizontalAlignment(), label.getVerticalAlignment()), (0, 1))
        label.setHorizontalAlignment(1)
        label.setVerticalAlignment(0)
        self.assertEqual((label.getTextAlignment(), label.getVerticalAlignment()), (1, 0))
        self.assertEqual(error_of(label.setAlignment, 'x'),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Label_setAlignment')
        self.assertEqual(error_of(label.setAlignment, 1, 2, 3),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Label_setAlignment')
        label.setWidth(30)
        self.assertEqual((label.getWidth(), label.getHeight()), (30.0, 20.0))
        label.setHeight(5)
        self.assertEqual(size_of(label.getDimensions()), (cc.Size, 30.0, 5.0))
        label.setDimensions(7, 8)
        self.assertEqual((label.getWidth(), label.getHeight()), (7.0, 8.0))
        self.assertEqual(error_of(label.setDimensions, cc.Size(1, 2)), 'TypeError: function takes exactly 2 '
                         'arguments (1 given)')

    def test_effects_and_their_argument_rules(self):
        label = cc.Label.createWithCharMap(self.plist)
        red = cc.Color4B(255, 0, 0, 255)
        # The size left out is -1: the colour is kept and no outline is made.
        label.enableOutline(red)
        self.assertEqual(probe.label_effect(label), 0)
        self.assertIsNone(label.enableOutline(red, 2))
        self.assertEqual(probe.label_effect(label), 1)
        other = cc.Label.create()
        other.copyEffectPropertiesFrom(label)
        self.assertEqual(probe.label_effect(other), 1)
        label.disableEffect()
        self.assertEqual(probe.label_effect(label), 0)
        self.assertEqual(error_of(label.enableOutline, red, 'x'), 'RuntimeError: cannot convert argument 2 to int')
        self.assertEqual(error_of(label.enableOutline, cc.Color3B(1, 2, 3)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Color4B')
        self.assertEqual(error_of(label.copyEffectPropertiesFrom, cc.Sprite.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Label*')
        self.assertIsNone(label.enableShadow(red, cc.Size(2, -2), 1))
        for given in [(red,), (red, cc.Size(2, -2))]:
            self.assertEqual(error_of(label.enableShadow, *given),
                             'TypeError: function takes exactly 3 arguments (%d given)' % len(given))
        # Glow is for TrueType labels alone.
        label.enableGlow(red)
        self.assertEqual(probe.label_effect(label), 0)
        label.setTextColor(cc.Color4B(1, 2, 3, 4))
        colour = label.getTextColor()
        self.assertEqual((type(colour), colour.r, colour.g, colour.b, colour.a), (cc.Color4B, 1, 2, 3, 4))

    def test_rich_mode_rows(self):
        label = cc.Label.createWithBMFont(self.fnt, '')
        label.setRichMode(True)
        label.setString('#E(buy)AB#eA')
        # The point is the world's: the label moved and scaled turns it into its own space first.
        label.setPosition(300, 200)
        label.setScale(2)
        inside = label.convertToWorldSpace(cc.Vec2(2, 6))
        self.assertEqual(label.getClickEvent(inside), 'buy')
        for outside in (cc.Vec2(2, 6), cc.Vec2(-50, -50), label.convertToWorldSpace(cc.Vec2(200, 6))):
            self.assertEqual(label.getClickEvent(outside), '')
        self.assertEqual(error_of(label.getClickEvent, (1, 2)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        self.assertEqual(error_of(label.setRichMode, 1), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertIsNone(label.setRichColorDef('dark'))
        self.assertEqual(error_of(label.setRichColorDef, None), 'RuntimeError: cannot convert argument 1 to std::string')

    def test_true_type_settings_never_cross(self):
        label = cc.Label.create()
        for anything in (None, 1, 'DejaVuSans.ttf', {'fontFilePath': 'a.ttf'}):
            self.assertEqual(error_of(label.setTTFConfig, anything),
                             'RuntimeError: cannot convert argument 1 to mirel2d::_ttfConfig')
        self.assertIsNone(label.getTTFConfig())
        label = cc.Label.createWithCharMap(self.plist)
        label.setString('12')
        self.assertIsNone(label.getLastCharPosition())

    def test_fade_and_flags_pass_through_in_order(self):
        label = cc.Label.createWithCharMap(self.plist)
        self.assertIsNone(probe.label_fade(label))
        label.setCharFade(True, 1.5, 2.5, 3.5, 4.5)
        self.assertEqual(probe.label_fade(label), (True, 1.5, 2.5, 3.5, 4.5))
        self.assertEqual(error_of(label.setCharFade, 1, 1.5, 2.5, 3.5, 4.5),
                         'RuntimeError: cannot convert argument 1 to bool')
        label.setClipMarginEnabled(True)
        self.assertTrue(label.isClipMarginEnabled())
        self.assertEqual(error_of(label.enableForceDraw, 0), 'RuntimeError: cannot convert argument 1 to bool')
        label.enableForceDraw(True)
        label.setLineBreakWithoutSpace(True)
        label.setAdditionalKerning(2)
        self.assertEqual(label.getAdditionalKerning(), 2.0)
        label.setString('1\n2\n3')
        self.assertEqual(label.getStringNumLines(), 3)
        self.assertEqual(label.getFontScale(), 1.0)
        self.assertGreater(label.GetMemSize(), 0)
        real = label.getRealSize()
        self.assertEqual((type(real), real.height), (cc.Size, 3.0 * CELL_HEIGHT))
        self.assertEqual(error_of(label.visitHelper_self, 1, cc.Mat4(), 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')

    def test_system_font_rows(self):
        label = cc.Label.createWithSystemFont('a', 'DejaVu Sans', 12)
        label.setSystemFontName('DejaVu Serif')
        label.setSystemFontSize(30)
        label.requestSystemFontRefresh()
        self.assertEqual((label.getSystemFontName(), label.getSystemFontSize()), ('DejaVu Serif', 30.0))
        label.setMaxLineWidth(50)
        self.assertEqual(label.getMaxLineWidth(), 50.0)
        label.setLineHeight(20)

    def test_class_wide_settings(self):
        saved = cc.Label.getDefaultFont()
        cc.Label.setDefaultFont('DejaVu Serif')
        self.assertEqual(cc.Label.getDefaultFont(), 'DejaVu Serif')
        cc.Label.setDefaultFont(saved)
        self.assertFalse(cc.Label.isEnableDistanceField())
        cc.Label.enableDistanceField(True)
        self.assertTrue(cc.Label.isEnableDistanceField())
        cc.Label.enableDistanceField(False)
        cc.Label.setLabelRowSpacing(0)
        self.assertEqual(error_of(cc.Label.setLabelRowSpacing, 'x'),
                         'RuntimeError: cannot convert argument 1 to float')

    def test_a_dead_label_names_its_wrappers(self):
        label = cc.Label.create()
        atlas = cc.LabelAtlas._create()
        probe.drain()
        self.assertEqual(error_of(label.setString, 'x'), 'RuntimeError: self == NULL in pymirel_mirel2d_Label_setString')
        self.assertEqual(error_of(label.setAlignment, 1),
                         'RuntimeError: self == NULL in pymirel_mirel2d_Label_setAlignment')
        self.assertEqual(error_of(atlas.getString), 'RuntimeError: self == NULL in pymirel_mirel2d_LabelAtlas_getString')
        self.assertEqual(error_of(cc.Label, ), 'RuntimeError: Use Label::create() instead')


class LabelAtlasRowsTest(LabelFixtures, unittest.TestCase):
    def test_create_forms_in_their_order(self):
        cases = [(('42', self.charmap, CELL_WIDTH, CELL_HEIGHT, 48), '42'), ((), ''), (('7', self.plist), '7')]
        for form, text in cases:
            atlas = cc.LabelAtlas._create(*form)
            self.assertIs(type(atlas), cc.LabelAtlas, form)
            self.assertEqual(atlas.getString(), text)
        atlas.setString('789')
        self.assertEqual(atlas.getString(), '789')
        self.assertEqual(atlas.getContentSize().width, 3.0 * CELL_WIDTH)
        atlas.updateAtlasValues()
        for wrong in [('1',), ('1', self.charmap, 8), (1, self.plist)]:
            self.assertEqual(error_of(cc.LabelAtlas._create, *wrong),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_LabelAtlas_create_static', wrong)
        self.assertEqual(error_of(cc.LabelAtlas), 'RuntimeError: Use LabelAtlas::create() instead')

    def test_init_with_string_forms(self):
        atlas = cc.LabelAtlas._create()
        self.assertTrue(atlas.initWithString('12', self.plist))
        self.assertTrue(atlas.initWithString('345', self.charmap, CELL_WIDTH, CELL_HEIGHT, 48))
        self.assertEqual(atlas.getString(), '345')
        self.assertTrue(atlas.initWithString('6', self.texture, CELL_WIDTH, CELL_HEIGHT, 48))
        self.assertEqual(atlas.getString(), '6')
        self.assertEqual(error_of(atlas.initWithString, '6', 1, 2, 3, 4),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_LabelAtlas_initWithString')


FONT_DEFINITION = 'RuntimeError: cannot convert argument %d to mirel2d::FontDefinition'
NOT_SUPPORTED = 'Currently only supported on iOS and Android!'


class SpriteLabelRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_create_forms_in_their_order(self):
        box = cc.Size(100, 30)
        # Five arguments come first, then three, then six; a wrong count only moves on.
        cases = [(('a', 'DejaVu Sans', 14, box, 2), (100.0, 30.0), 2, 0),
                 (('b', 'DejaVu Sans', 14), (0.0, 0.0), 1, 0),
                 (('c', 'DejaVu Sans', 14, box, 0, 2), (100.0, 30.0), 0, 2),
                 ((), (0.0, 0.0), 0, 0)]
        for form, dimensions, horizontal, vertical in cases:
            label = cc.LabelNew.create(*form)
            self.assertIs(type(label), cc.LabelNew, form)
            self.assertEqual(size_of(label.getDimensions()), (cc.Size,) + dimensions, form)
            self.assertEqual((label.getHorizontalAlignment(), label.getVerticalAlignment()), (horizontal, vertical))
            self.assertEqual(label.getString(), form[0] if form else '')
        self.assertEqual((label.getFontName(), label.getFontSize()), ('Helvetica', 12.0))
        for wrong in [('a', 'b'), ('a', 'b', 1, box), ('a', 'b', 1, box, 0, 0, 0), ('a', 'b', 'c')]:
            self.assertEqual(error_of(cc.LabelNew.create, *wrong),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_LabelNew_create_static')
        label = cc.LabelNew.create()
        for kind, name in [(cc.LabelNew, 'LabelNew'), (cc.LabelRich, 'LabelRich')]:
            made = kind.create()
            self.assertTrue(made.initWithString('x', 'DejaVu Sans', 10, box, 1))
            self.assertEqual((made.getString(), made.getHorizontalAlignment(), made.getVerticalAlignment()),
                             ('x', 1, 0))
            self.assertTrue(made.initWithString('y', 'DejaVu Sans', 10))
            self.assertEqual((made.getDimensions().width, made.getHorizontalAlignment()), (0.0, 1))
            self.assertTrue(made.initWithString('z', 'DejaVu Sans', 10, box, 2, 1))
            self.assertEqual((made.getHorizontalAlignment(), made.getVerticalAlignment()), (2, 1))
            self.assertTrue(made.init())
            self.assertEqual(error_of(made.initWithString, 'a'),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_%s_initWithString'
                             % name)

    def test_font_definitions_never_cross(self):
        for kind in (cc.LabelNew, cc.LabelRich):
            label = kind.create()
            self.assertIsNone(label.getTextDefinition())
            for anything in (None, {}, 'Helvetica'):
                self.assertEqual(error_of(label.setTextDefinition, anything), FONT_DEFINITION % 1)
                self.assertEqual(error_of(label.initWithStringAndTextDefinition, 'a', anything), FONT_DEFINITION % 2)
            self.assertEqual(error_of(label.initWithStringAndTextDefinition, 1, None),
                             'RuntimeError: cannot convert argument 1 to std::string')
        self.assertEqual(error_of(cc.LabelNew.createWithFontDefinition, 'a', {}), FONT_DEFINITION % 2)
        self.assertEqual(error_of(cc.LabelNew.createWithFontDefinition, 1, {}),
                         'RuntimeError: cannot convert argument 1 to std::string')

    def test_colours_and_the_effects_that_only_log(self):
        label = cc.LabelNew.create('a', 'DejaVu Sans', 12)
        label.setFontColor(cc.Color3B(10, 20, 30))
        self.assertEqual([getattr(label.getFontColor(), c) for c in 'rgb'], [10, 20, 30])
        label.setFontColor(cc.Color4B(40, 50, 60, 70))
        colour = label.getFontColor()
        self.assertEqual((type(colour), colour.r, colour.g, colour.b), (cc.Color3B, 40, 50, 60))
        self.assertEqual(error_of(label.setFontColor, (1, 2, 3)),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_LabelNew_setFontColor')
        probe.catch_log()
        calls = [(label.enableShadow, (cc.Size(2, 2), 0.5, 1.0)), (label.enableShadow, (cc.Size(2, 2), 0.5, 1.0, False)),
                 (label.enableOutline, (cc.Color3B(1, 2, 3), 2.0)), (label.setFontFillColor, (cc.Color3B(1, 2, 3),)),
                 (label.disableShadow, (True,)), (label.disableStroke, (False,))]
        for call, arguments in calls:
            self.assertIsNone(call(*arguments))
        self.assertEqual(probe.caught_log(), (NOT_SUPPORTED + '\n') * len(calls))
        self.assertEqual(error_of(label.enableShadow, cc.Size(2, 2), 0.5, 1.0, 1),
                         'RuntimeError: cannot convert argument 4 to bool')
        self.assertEqual(error_of(label.disableShadow), 'TypeError: function takes exactly 1 argument (0 given)')
        self.assertEqual(probe.caught_log(), '')
        label.setFontName('DejaVu Serif')
        label.setFontSize(20)
        label.setDimensions(cc.Size(50, 0))
        label.setHorizontalAlignment(2)
        label.setVerticalAlignment(1)
        self.assertEqual((label.getFontName(), label.getFontSize(), label.getDimensions().width,
                          label.getHorizontalAlignment(), label.getVerticalAlignment()),
                         ('DejaVu Serif', 20.0, 50.0, 2, 1))

    def test_rich_label_rows(self):
        label = cc.LabelRich.create()
        self.assertIs(type(label), cc.LabelRich)
        self.assertIsInstance(label, cc.LabelNew)
        label.setString('#c00FF00green#n plain')
        self.assertEqual(label.removeLast(), 1)
        self.assertEqual(label.getString(), '#c00FF00green#n plain')
        self.assertEqual(label.getDescription(), "<LabelRich | FontName = %s, FontSize = %.1f, Label = '%s'>" % (
            label.getFontName(), label.getFontSize(), label.getString()))
        label.setFontSize(13.25)
        self.assertIn('FontSize = 13.2', label.getDescription())
        self.assertIsNone(label.getLastCharPosition())
        for point in (cc.Vec2(1, 2), None, 1):
            self.assertEqual(error_of(label.getClickEvent, point),
                             'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        self.assertEqual(error_of(label.getClickEvent), 'TypeError: function takes exactly 1 argument (0 given)')
        label.setRichColorDef('light')
        light = label.getFontColor()
        self.assertIsNone(label.setRichColorDef('dark'))
        self.assertEqual(error_of(label.setRichColorDef, None), 'RuntimeError: cannot convert argument 1 to std::string')
        self.assertNotEqual([getattr(light, c) for c in 'rgb'], [getattr(label.getFontColor(), c) for c in 'rgb'])
        self.assertEqual(error_of(cc.LabelRich), 'RuntimeError: Use LabelRich::create() instead')

    def test_labels_come_back_as_their_own_classes(self):
        parent = cc.Node.create()
        for kind in (cc.LabelNew, cc.LabelRich, cc.Label):
            child = kind.create()
            child.setName(kind.__name__)
            parent.addChild(child)
        found = [type(parent.getChildByName(name)) for name in ('LabelNew', 'LabelRich', 'Label')]
        self.assertEqual(found, [cc.LabelNew, cc.LabelRich, cc.Label])


class LabelTypesTest(unittest.TestCase):
    def test_each_type_has_its_own_methods(self):
        for name, methods in sorted(OWN_METHODS.items()):
            kind = getattr(cc, name)
            self.assertEqual(sorted(attribute for attribute in vars(kind) if not attribute.startswith('__')),
                             methods, name)

    def test_the_name_only_types_have_no_methods_of_their_own(self):
        for name in ('LabelTTF', 'LabelBMFont'):
            kind = getattr(cc, name)
            self.assertIs(kind.__bases__[0], cc.Node)
            self.assertEqual([attribute for attribute in vars(kind) if not attribute.startswith('__')], [], name)
        for name in ('LabelProtocol', 'LabelCharQuad', 'LabelCharQuadList'):
            self.assertEqual(error_of(getattr(cc, name)), 'RuntimeError: Use %s::create() instead' % name)


if __name__ == '__main__':
    unittest.main()
