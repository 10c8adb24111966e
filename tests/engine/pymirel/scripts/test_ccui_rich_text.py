# The rich text of `ccui` as scripts see it: the element kinds' factories and accessors, the widget's
# element list (insert, remove, bounds) and its element-touch listener.
import sys
import unittest

import _pymirel_test as probe
import cc
import ccui
from ui_checks import error_of, own_methods

METHODS = {
    'RichElement': 'getColor getOpacity getTag init isTouchEnabled setColor setOpacity setTag setTouchEnabled',
    'RichElementText': 'create getFontName getFontSize getLinkUrl getOutLine getOutLineColor getShadow getText '
                       'getTextColor getUnderLineColor getUnderLineSize init setFontName setFontSize setLinkUrl '
                       'setOutLine setOutLineColor setShadow setText setTextColor setUnderLineColor '
                       'setUnderLineSize',
    'RichElementImage': 'create getScale init setScale',
    'RichElementCustomNode': 'create init',
    'RichElementBr': 'create',
    'RichText': 'addElementTouchEventListener addNewLine clear create formatText getElement getElementCount '
                'getLineHeights getLineWidths getTouchPriority ignoreContentAdaptWithSize initWithStr insertElement '
                'pushBackElement removeElement setAnchorPoint setHorizontalAlign setTouchPriority setVerticalAlign '
                'setVerticalSpace visitHelper_beforeCheckVisible',
}
COUNTS = {'RichElement': 9, 'RichElementText': 22, 'RichElementImage': 4, 'RichElementCustomNode': 2,
          'RichElementBr': 1, 'RichText': 21}
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'


def colour_of(value):
    return tuple(getattr(value, name) for name in ('r', 'g', 'b', 'a') if hasattr(value, name))


class TablesTest(unittest.TestCase):
    def test_every_method_table(self):
        for name, methods in METHODS.items():
            kind = getattr(ccui, name)
            own = own_methods(kind)
            self.assertEqual(own, sorted(methods.split()), name)
            self.assertEqual(len(own), COUNTS[name], name)
        self.assertEqual(error_of(ccui.RichText), 'RuntimeError: Use RichText::create() instead')
        self.assertTrue(ccui.RichText.create.__doc__.startswith('3 function overloads'))


class ElementsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_text_element_forms(self):
        short = ccui.RichElementText.create('Hi', FONT, 12.5)
        self.assertIs(type(short), ccui.RichElementText)
        self.assertEqual((short.getText(), short.getFontName(), short.getFontSize()), ('Hi', FONT, 12.5))
        full = ccui.RichElementText.create(7, cc.Color3B(1, 2, 3), 300, 'Yo', FONT, 20)
        self.assertEqual((full.getTag(), colour_of(full.getColor()), full.getOpacity()), (7, (1, 2, 3), 44))
        for arguments in (('Hi', FONT, 12, 'extra'), ('Hi', FONT), (7, (1, 2, 3), 255, 'Yo', FONT, 20)):
            self.assertEqual(error_of(ccui.RichElementText.create, *arguments),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_ui_RichElementText_create_static')
        self.assertIs(full.init('Again', FONT, 10), True)
        self.assertEqual(full.getText(), 'Again')
        self.assertEqual(error_of(full.init, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_RichElementText_init')

    def test_text_element_accessors(self):
        element = ccui.RichElementText.create('Hi', FONT, 12)
        for setter, getter, value, read in (
                ('setTextColor', 'getTextColor', cc.Color4B(1, 2, 3, 4), (1, 2, 3, 4)),
                ('setOutLineColor', 'getOutLineColor', cc.Color4B(5, 6, 7, 8), (5, 6, 7, 8)),
                ('setUnderLineColor', 'getUnderLineColor', cc.Color4B(9, 10, 11, 12), (9, 10, 11, 12)),
                ('setColor', 'getColor', cc.Color3B(13, 14, 15), (13, 14, 15))):
            getattr(element, setter)(value)
            self.assertEqual(colour_of(getattr(element, getter)()), read, getter)
        for setter, getter, value in (('setOutLine', 'getOutLine', 2), ('setUnderLineSize', 'getUnderLineSize', 3),
                                      ('setShadow', 'getShadow', True), ('setText', 'getText', 'new'),
                                      ('setFontName', 'getFontName', 'other.ttf'),
                                      ('setFontSize', 'getFontSize', 18.5), ('setTag', 'getTag', 9)):
            getattr(element, setter)(value)
            self.assertEqual(getattr(element, getter)(), value, getter)
        # A link makes the element touchable.
        self.assertFalse(element.isTouchEnabled())
        element.setLinkUrl('http://zubo.example/a')
        self.assertEqual(element.getLinkUrl(), 'http://zubo.example/a')
        self.assertTrue(element.isTouchEnabled())
        element.setOpacity(300)
        self.assertEqual(element.getOpacity(), 44)
        for call, argument, text in ((element.setTextColor, cc.Color3B(1, 2, 3), 'mirel2d::Color4B'),
                                     (element.setColor, cc.Color4B(1, 2, 3, 4), 'mirel2d::Color3B'),
                                     (element.setOpacity, 'x', 'unsigned char'), (element.setShadow, 1, 'bool')):
            self.assertEqual(error_of(call, argument), 'RuntimeError: cannot convert argument 1 to ' + text)
        # The base's initialiser, on a kind that does not hide it.
        brk = ccui.RichElementBr.create()
        self.assertIs(brk.init(6, cc.Color3B(1, 1, 1), 300), True)
        self.assertEqual((brk.getTag(), brk.getOpacity()), (6, 44))

    def test_other_elements(self):
        image = ccui.RichElementImage.create('face.png')
        self.assertIs(type(image), ccui.RichElementImage)
        self.assertEqual(image.getScale(), 1.0)
        image.setScale(0.5)
        self.assertEqual(image.getScale(), 0.5)
        tagged = ccui.RichElementImage.create(3, cc.Color3B(9, 9, 9), 128, 'face.png')
        self.assertEqual((tagged.getTag(), tagged.getOpacity()), (3, 128))
        self.assertEqual(error_of(ccui.RichElementImage.create, 1, 2),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_RichElementImage_create_static')
        node = cc.Node.create()
        custom = ccui.RichElementCustomNode.create(node)
        self.assertIs(type(custom), ccui.RichElementCustomNode)
        self.assertEqual(probe.count(node), 2)
        self.assertIs(type(ccui.RichElementCustomNode.create(4, cc.Color3B(0, 0, 0), 255, node)),
                      ccui.RichElementCustomNode)
        self.assertEqual(error_of(ccui.RichElementCustomNode.create, None),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_RichElementCustomNode_create_static')
        self.assertEqual(ccui.RichElementBr.create().getTag(), -1)
        self.assertEqual(ccui.RichElementBr.create(5).getTag(), 5)
        self.assertIs(type(ccui.RichElementBr.create()), ccui.RichElementBr)
        self.assertEqual(error_of(ccui.RichElementBr.create, 'x'),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_RichElementBr_create_static')


class RichTextTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_factory_forms(self):
        empty = ccui.RichText.create()
        self.assertIs(type(empty), ccui.RichText)
        self.assertEqual(empty.getElementCount(), 0)
        parsed = ccui.RichText.create('a<br/>b', FONT, 12, cc.Size(100, 40))
        self.assertGreater(parsed.getElementCount(), 1)
        coloured = ccui.RichText.create('plain', FONT, 12, cc.Size(100, 40), cc.Color4B(255, 0, 0, 255))
        self.assertEqual(colour_of(coloured.getElement(0).getTextColor()), (255, 0, 0, 255))
        self.assertEqual(error_of(ccui.RichText.create, 'plain', FONT, 12),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_RichText_create_static')
        self.assertIs(empty.initWithStr('x', FONT, 12, cc.Size(50, 20)), True)
        self.assertEqual(colour_of(empty.getElement(0).getTextColor()), (255, 255, 255, 255))
        blue = ccui.RichText.create()
        self.assertIs(blue.initWithStr('x', FONT, 12, cc.Size(50, 20), cc.Color4B(0, 0, 255, 255)), True)
        self.assertEqual(colour_of(blue.getElement(0).getTextColor()), (0, 0, 255, 255))
        self.assertEqual(error_of(blue.initWithStr, 'x', FONT, 12),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_RichText_initWithStr')

    def test_the_element_list(self):
        text = ccui.RichText.create()
        first = ccui.RichElementText.create('one', FONT, 12)
        second = ccui.RichElementImage.create('face.png')
        third = ccui.RichElementBr.create()
        text.pushBackElement(first)
        text.pushBackElement(third)
        text.insertElement(second, 1)
        self.assertEqual([type(text.getElement(i)) for i in range(3)],
                         [ccui.RichElementText, ccui.RichElementImage, ccui.RichElementBr])
        self.assertIs(text.getElement(0), first)
        self.assertIsNone(text.getElement(3))
        self.assertIsNone(text.getElement(-1))
        # Outside 0 to the count an insert and a removal by index change nothing.
        for index in (-1, 4):
            text.insertElement(ccui.RichElementBr.create(), index)
            text.removeElement(index)
            self.assertEqual(text.getElementCount(), 3, index)
        text.removeElement(second)
        self.assertEqual([text.getElement(i) for i in range(2)], [first, third])
        text.removeElement(0)
        self.assertIs(text.getElement(0), third)
        for call, arguments, message in (
                (text.pushBackElement, (None,), 'cannot convert argument 1 to mirel2d::ui::RichElement*'),
                (text.insertElement, (first, 'x'), 'cannot convert argument 2 to int'),
                (text.removeElement, ('x',), 'cannot resolve overload function in '
                                            'pymirel_mirel2d_ui_RichText_removeElement')):
            self.assertEqual(error_of(call, *arguments), 'RuntimeError: ' + message)
        text.clear()
        self.assertEqual(text.getElementCount(), 0)

    def test_layout_rows(self):
        text = ccui.RichText.create('one two three', FONT, 12, cc.Size(40, 100))
        text.formatText()
        self.assertIsNone(text.getLineHeights())
        self.assertIsNone(text.getLineWidths())
        text.setVerticalSpace(2.5)
        text.setHorizontalAlign(1)
        text.setVerticalAlign(2)
        text.addNewLine()
        text.setTouchPriority(3)
        self.assertEqual(text.getTouchPriority(), 3)
        text.setAnchorPoint(cc.Vec2(0.5, 0.5))
        text.ignoreContentAdaptWithSize(False)
        self.assertEqual(error_of(text.visitHelper_beforeCheckVisible, None, cc.Mat4(), 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')

    def test_the_element_touch_listener(self):
        text = ccui.RichText.create()

        def listener(element, touch, event):
            pass

        before = sys.getrefcount(listener)
        text.addElementTouchEventListener(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        self.assertEqual(error_of(text.addElementTouchEventListener, None),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::ui::RichElement *, '
                         'mirel2d::Touch *, mirel2d::Event *)>')
        text.addElementTouchEventListener(lambda element, touch, event: None)
        self.assertEqual(sys.getrefcount(listener), before)

    def test_a_dead_text_names_its_row(self):
        text = ccui.RichText.create()
        probe.drain()
        self.assertEqual(error_of(text.pushBackElement, ccui.RichElementBr.create()),
                         'RuntimeError: self == NULL in pymirel_mirel2d_ui_RichText_pushBackElement')


if __name__ == '__main__':
    unittest.main()
