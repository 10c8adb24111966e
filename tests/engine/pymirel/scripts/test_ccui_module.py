# The module `ccui` as scripts see it: its types with their bases and the type map, its constants,
# the margin value, the widget, layout, box, parameter and component rows, the helpers' searches
# and the widget's touch listener.
# -*- coding: utf-8 -*-
import os
import struct
import sys
import unittest

import _pymirel_test as probe
import cc
import ccui
from ui_checks import Captured, error_of

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel')


def read_rows(name):
    with open(os.path.join(FIXTURES, name)) as rows:
        return [line.split() for line in rows if line.strip()]


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def module_of(name):
    scope, _, short = name.partition('.')
    return getattr({'cc': cc, 'ccui': ccui}[scope], short)


# The method names of each type, as the bindings list them.
METHODS = {
    'Widget': 'addTouchEventListener cancelUpEvent clone create enableDpadNavigation findNextFocusedWidget '
              'forceAdaptRenderers getActionTag getAttachedActionObject getBottomBoundary getCallbackName '
              'getCallbackType getCurrentFocusedWidget getCustomSize getLayoutParameter getLayoutSize '
              'getLeftBoundary GetMemSize getPositionPercent getPositionType getRightBoundary getSizePercent '
              'getSizeType getTopBoundary getTouchBeganPosition getTouchEndPosition getTouchId '
              'getTouchMovePosition getVirtualRenderer getVirtualRendererSize getWorldPosition hitTest '
              'ignoreContentAdaptWithSize isBright isClippingParentContainsPoint isDelayLoadTexture isEnabled '
              'isFlippedX isFlippedY isFocused isFocusEnabled isHighlighted isIgnoreContentAdaptWithSize '
              'isLayoutComponentEnabled isPropagateTouchEvents isReallyEnabled isSupportReloadTexture '
              'isSwallowTouches isTouchEnabled isUnifySizeEnabled isUnloadTexture moveEvent pushDownEvent '
              'refreshLayout releaseUpEvent requestFocus setActionTag setAttachedActionObject setBright '
              'setBrightStyle setCallbackName setCallbackType setDelayLoadTexture setEnabled setFlippedX '
              'setFlippedY setFocused setFocusEnabled setHighlighted setLayoutComponentEnabled '
              'setLayoutParameter setPositionPercent setPositionType setPropagateTouchEvents setSizePercent '
              'setSizeType setSwallowTouches setTouchEnabled setUnifySizeEnabled setUnloadTexture '
              'updateRGBAToRenderer updateSizeAndPosition visitHelper_adaptRenderers',
    'Layout': 'create createInstance doLayout forceDoLayout getBackGroundColor getBackGroundColorOpacity '
              'getBackGroundColorType getBackGroundColorVector getBackGroundEndColor getBackGroundImageCapInsets '
              'getBackGroundImageColor getBackGroundImageOpacity getBackGroundImageTextureSize '
              'getBackGroundStartColor getClippingType getLayoutType GetMemSize isBackGroundImageScale9Enabled '
              'isClippingEnabled isLoopFocus isPassFocusToChild removeBackGroundImage requestDoLayout '
              'setBackGroundColor setBackGroundColorOpacity setBackGroundColorType setBackGroundColorVector '
              'setBackGroundImage setBackGroundImage2 setBackGroundImageCapInsets setBackGroundImageColor '
              'setBackGroundImageOpacity setBackGroundImageScale9Enabled setClippingEnabled setClippingType '
              'setLayoutType setLoopFocus setPassFocusToChild visitHelper_after_children '
              'visitHelper_before_children',
    'HBox': 'create',
    'VBox': 'create',
    'RelativeBox': 'create',
    'LayoutParameter': 'clone copyProperties create createCloneInstance getLayoutType getMargin setMargin',
    'LinearLayoutParameter': 'create getGravity setGravity',
    'RelativeLayoutParameter': 'create getAlign getRelativeName getRelativeToWidgetName setAlign setRelativeName '
                               'setRelativeToWidgetName',
    'LayoutComponent': 'bindLayoutComponent create getAnchorPosition getBottomMargin getHorizontalEdge '
                       'getLeftMargin GetMemSize getPercentContentSize getPercentHeight getPercentWidth getPosition '
                       'getPositionPercentX getPositionPercentY getRightMargin getSize getSizeHeight getSizeWidth '
                       'getTopMargin getUsingPercentContentSize getVerticalEdge isPercentHeightEnabled '
                       'isPercentWidthEnabled isPositionPercentXEnabled isPositionPercentYEnabled '
                       'isStretchHeightEnabled isStretchWidthEnabled refreshLayout setActiveEnabled '
                       'setAnchorPosition setBottomMargin setHorizontalEdge setLeftMargin setPercentContentSize '
                       'setPercentHeight setPercentHeightEnabled setPercentOnlyEnabled setPercentWidth '
                       'setPercentWidthEnabled setPosition setPositionPercentX setPositionPercentXEnabled '
                       'setPositionPercentY setPositionPercentYEnabled setRightMargin setSize setSizeHeight '
                       'setSizeWidth setStretchHeightEnabled setStretchWidthEnabled setTopMargin '
                       'setUsingPercentContentSize setVerticalEdge',
    'Helper': 'changeLayoutSystemActiveState doAdjustNode doLayout getSubStringOfUTF8String restrictCapInsetRect '
              'seekActionWidgetByActionTag seekNodeByName seekNodeByNameEx seekNodeByNameUsingBFS seekNodeByTag '
              'seekWidgetByName seekWidgetByTag',
    'Margin': 'equals setMargin',
}


class ModuleTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_module_is_the_one_of_the_parent_and_of_sys_modules(self):
        self.assertIs(probe.ccui, sys.modules['ccui'])
        self.assertIs(probe.ccui, ccui)
        self.assertEqual(ccui.__doc__, 'Mirel2d UI System: ccui')

    def test_every_type_with_its_base_and_layout(self):
        rows = read_rows('ccui_types.txt')
        self.assertEqual(len(rows), 33)
        types = [value for value in vars(ccui).values() if isinstance(value, type)]
        self.assertEqual(sorted(t.__name__ for t in types), sorted(name for name, _, _ in rows))
        for name, base, layout in rows:
            kind = getattr(ccui, name)
            self.assertEqual(kind.__module__ + '.' + kind.__name__, 'ccui.' + name)
            self.assertIs(kind.__base__, object if base == '-' else module_of(base), name)
            if layout == 'object':
                self.assertEqual(kind.__basicsize__, cc.Node.__basicsize__, name)
                self.assertNotEqual(kind.__dictoffset__, 0, name)
            elif layout == 'plain':
                self.assertEqual(kind.__basicsize__, cc.FileUtils.__basicsize__, name)
        self.assertEqual(ccui.Margin.__basicsize__, object.__basicsize__ + 16)

    def test_the_type_map_holds_every_counted_type(self):
        counted = [row for row in read_rows('ccui_types.txt') if row[2] == 'object']
        self.assertEqual(len(counted), 31)
        # cc's 241, ccui's 31, ccext's 37, ccs's 54, sp's two skeleton nodes, the test module's probe type,
        # the particle presets' eleven run-time names and the layout loader.
        self.assertEqual(probe.type_map_size(), 244 + 11 + 31 + 37 + 54 + 1)

    def test_every_constant(self):
        rows = read_rows('ccui_constants.txt')
        self.assertEqual(len(rows), 168)
        constants = dict((name, value) for name, value in vars(ccui).items() if isinstance(value, int))
        self.assertEqual(constants, dict((name, int(value)) for name, value in rows))
        self.assertEqual(ccui.WIDGET_BRIGHTSTYLE_NONE, -1)
        self.assertEqual(ccui.EDITBOX_INPUTFLAG_INTIAL_CAPS_ALL_CHARACTERS, 4)
        self.assertEqual(ccui.SCROLLVIEW_DIRECTION_BOTH, 3)
        for older, newer in (('SCROLLVIEW_EVENT_', 'SCROLLVIEW_EVENTTYPE_'), ('TOUCH_EVENT_', 'WIDGET_TOUCHEVENTTYPE_'),
                             ('TEXTFIELD_EVENT_', 'TEXTFIELD_EVENTTYPE_'), ('CHECKBOX_STATE_EVENT_', 'CHECKBOX_EVENTTYPE_')):
            pairs = [(name, newer + name[len(older):]) for name in constants
                     if name.startswith(older) and not name.startswith(newer)]
            self.assertTrue(pairs, older)
            for old, new in pairs:
                self.assertEqual(constants[old], constants[new], old)
        self.assertEqual(ccui.LISTVIEW_ONSELECTEDITEM_END, ccui.LISTVIEW_EVENTTYPE_ON_SELECTED_ITEM_END)
        self.assertEqual(ccui.PAGEVIEW_EVENT_TURNING, ccui.PAGEVIEW_EVENTTYPE_TURNING)
        self.assertEqual(ccui.SLIDER_PERCENTCHANGED, ccui.SLIDER_EVENTTYPE_ON_PERCENTAGE_CHANGED)
        for name in ('NODE_FLAGS_TRANSFORM_DIRTY', 'NODE_TOUCHEVENTTYPE_CANCELED'):
            self.assertEqual(getattr(ccui, name), getattr(cc, name))

    def test_every_method_table(self):
        for name, methods in METHODS.items():
            kind = getattr(ccui, name)
            own = sorted(key for key, value in vars(kind).items()
                         if not key.startswith('__') and type(value).__name__ != 'member_descriptor')
            self.assertEqual(own, sorted(methods.split()), name)
        self.assertEqual(len(METHODS['Widget'].split()), 83)
        self.assertEqual(len(METHODS['Layout'].split()), 40)
        self.assertEqual(len(METHODS['LayoutComponent'].split()), 52)

    def test_doc_texts_are_the_declarations(self):
        self.assertEqual(ccui.Widget.addTouchEventListener.__doc__,
                         'void addTouchEventListener ( const ccWidgetTouchCallback & callback ) ;')
        self.assertTrue(ccui.HBox.create.__doc__.startswith('2 function overloads'), ccui.HBox.create.__doc__)
        self.assertFalse(ccui.Layout.createInstance.__doc__)

    def test_calling_a_type_refuses_with_its_factory(self):
        for kind, text in ((ccui.Widget, 'Use Widget::create() instead'),
                           (ccui.LayoutComponent, 'Use LayoutComponent::create() instead'),
                           (ccui.RichElementCustomNode, 'Use RichElementCustomNode::create() instead'),
                           (ccui.Helper, 'Use Helper::create() instead')):
            self.assertEqual(error_of(kind), 'RuntimeError: ' + text)

    def test_a_widget_found_through_cc_is_its_ccui_type(self):
        root = cc.Node.create()
        box = ccui.HBox.create()
        box.setName('row')
        root.addChild(box)
        del box
        found = root.getChildByName('row')
        self.assertIs(type(found), ccui.HBox)
        self.assertIs(root.getChildByName('row'), found)
        self.assertIs(type(ccui.Layout.createInstance()), ccui.Layout)


class MarginTest(unittest.TestCase):
    def test_the_forms_and_members(self):
        empty = ccui.Margin()
        self.assertEqual((empty.left, empty.top, empty.right, empty.bottom), (0.0, 0.0, 0.0, 0.0))
        self.assertEqual(repr(empty), 'ccui.Margin(left=0.000000, top=0.000000, right=0.000000, bottom=0.000000)')
        two = ccui.Margin(1, 2)
        self.assertEqual((two.left, two.top, two.right, two.bottom), (1.0, 2.0, 0.0, 0.0))
        two.bottom = 5
        self.assertIn('bottom=5.000000', repr(two))
        copy = ccui.Margin(two)
        self.assertTrue(copy.equals(two))
        copy.left = 9
        self.assertEqual(two.left, 1.0)
        self.assertFalse(copy.equals(two))
        self.assertRaises(TypeError, ccui.Margin, 'wide')
        self.assertRaises(TypeError, ccui.Margin, 1, 2, 3, 4, 5)
        copy.setMargin(1, 2, 3, 4)
        self.assertEqual((copy.left, copy.top, copy.right, copy.bottom), (1.0, 2.0, 3.0, 4.0))
        self.assertRaises(TypeError, copy.setMargin, 1, 2, 3)
        self.assertEqual(error_of(copy.equals, cc.Vec2()), 'RuntimeError: cannot convert argument 1 to mirel2d::ui::Margin')

    def test_the_text_shows_the_float32_values(self):
        values = (0.1, -2.5, 1e7 + 1, 1.0 / 3)
        margin = ccui.Margin(*values)
        self.assertEqual(repr(margin), 'ccui.Margin(left=%f, top=%f, right=%f, bottom=%f)' % tuple(map(f32, values)))


class WidgetRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_argument_forms(self):
        widget = ccui.Widget.create()
        widget.ignoreContentAdaptWithSize(False)
        self.assertIs(type(widget), ccui.Widget)
        self.assertEqual(error_of(widget.setEnabled, 1), 'RuntimeError: cannot convert argument 1 to bool')
        widget.setEnabled(False)
        self.assertFalse(widget.isEnabled())
        self.assertEqual(error_of(widget.addTouchEventListener, None),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, '
                         'mirel2d::ui::Widget::TouchEventType)>')
        # The size form, then none; anything else resolves nothing.
        parent = ccui.Layout.create()
        parent.setContentSize(cc.Size(200, 100))
        parent.addChild(widget)
        widget.setSizeType(ccui.WIDGET_SIZETYPE_PERCENT)
        widget.setSizePercent(cc.Vec2(0.5, 0.25))
        widget.updateSizeAndPosition(cc.Size(40, 40))
        self.assertEqual((widget.getContentSize().width, widget.getContentSize().height), (20.0, 10.0))
        widget.updateSizeAndPosition()
        self.assertEqual((widget.getContentSize().width, widget.getContentSize().height), (100.0, 25.0))
        self.assertEqual(error_of(widget.updateSizeAndPosition, 1),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_ui_Widget_updateSizeAndPosition')

    def test_really_enabled_ignores_its_arguments_and_follows_the_parents(self):
        parent = ccui.Layout.create()
        child = ccui.Widget.create()
        parent.addChild(child)
        self.assertTrue(child.isReallyEnabled(1, 'two', None))
        parent.setEnabled(False)
        self.assertFalse(child.isReallyEnabled())
        self.assertTrue(child.isEnabled())

    def test_the_layout_parameter_comes_back_as_its_own_wrapper(self):
        widget = ccui.Widget.create()
        self.assertIsNone(widget.getLayoutParameter())
        parameter = ccui.LinearLayoutParameter.create()
        widget.setLayoutParameter(parameter)
        self.assertIs(widget.getLayoutParameter(), parameter)
        self.assertIs(type(widget.getLayoutParameter()), ccui.LinearLayoutParameter)
        relative = ccui.RelativeLayoutParameter.create()
        widget.setLayoutParameter(relative)
        self.assertIs(widget.getLayoutParameter(), relative)
        self.assertEqual(error_of(widget.setLayoutParameter, ccui.Margin()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ui::LayoutParameter*')

    def test_focus_is_the_process_wide_one(self):
        first, second = ccui.Widget.create(), ccui.Widget.create()
        self.assertIsNone(first.getCurrentFocusedWidget())
        second.setFocused(True)
        self.assertIs(first.getCurrentFocusedWidget(), second)
        self.assertIs(second.getCurrentFocusedWidget(), second)
        second.setFocused(False)

    def test_the_engine_additions(self):
        widget = ccui.Widget.create()
        widget.setCallbackName('onOpen')
        widget.setCallbackType('Click')
        self.assertEqual((widget.getCallbackName(), widget.getCallbackType()), ('onOpen', 'Click'))
        attached = cc.Node.create()
        widget.setAttachedActionObject(attached)
        self.assertEqual(probe.count(attached), 2)
        self.assertIs(widget.getAttachedActionObject(), attached)
        widget.setDelayLoadTexture(True)
        widget.setUnloadTexture(True)
        self.assertTrue(widget.isDelayLoadTexture() and widget.isUnloadTexture())
        self.assertFalse(widget.isSupportReloadTexture())
        self.assertTrue(ccui.Layout.create().isSupportReloadTexture())
        self.assertIs(type(widget.clone()), ccui.Widget)
        self.assertIsInstance(widget.GetMemSize(), int)
        self.assertEqual(error_of(widget.visitHelper_adaptRenderers, None, cc.Mat4(), 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')

    def test_a_dead_widget_refuses_every_call(self):
        widget = ccui.Widget.create()
        probe.drain()
        self.assertEqual(error_of(widget.setEnabled, True),
                         'RuntimeError: self == NULL in pymirel_mirel2d_ui_Widget_setEnabled')
        self.assertEqual(error_of(widget.isReallyEnabled),
                         'RuntimeError: self == NULL in pymirel_mirel2d_ui_Widget_isReallyEnabled')


class LayoutRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_boxes_take_a_size_or_nothing(self):
        for kind in (ccui.HBox, ccui.VBox, ccui.RelativeBox):
            self.assertIs(type(kind.create()), kind)
            sized = kind.create(cc.Size(30, 20))
            self.assertIs(type(sized), kind)
            self.assertEqual(sized.getContentSize().width, 30.0)
            self.assertEqual(error_of(kind.create, 1, 2),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_%s_create_static'
                             % kind.__name__)
        self.assertEqual(ccui.HBox.create().getLayoutType(), ccui.LAYOUT_TYPE_HORIZONTAL)
        self.assertEqual(ccui.VBox.create().getLayoutType(), ccui.LAYOUT_TYPE_VERTICAL)
        self.assertEqual(ccui.RelativeBox.create().getLayoutType(), ccui.LAYOUT_TYPE_RELATIVE)

    def test_background_colours(self):
        layout = ccui.Layout.create()
        layout.setBackGroundColor(cc.Color3B(1, 2, 3), cc.Color3B(4, 5, 6))
        start, end = layout.getBackGroundStartColor(), layout.getBackGroundEndColor()
        self.assertEqual((start.r, start.g, start.b, end.r, end.g, end.b), (1, 2, 3, 4, 5, 6))
        layout.setBackGroundColor(cc.Color3B(7, 8, 9))
        solid = layout.getBackGroundColor()
        self.assertEqual((solid.r, solid.g, solid.b), (7, 8, 9))
        self.assertEqual(error_of(layout.setBackGroundColor, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ui_Layout_setBackGroundColor')
        # Only the low eight bits of an opacity count.
        layout.setBackGroundColorOpacity(0x1FF)
        self.assertEqual(layout.getBackGroundColorOpacity(), 255)
        layout.setBackGroundColorOpacity(0x180)
        self.assertEqual(layout.getBackGroundColorOpacity(), 0x80)
        layout.setBackGroundColorType(ccui.LAYOUT_BACKGROUNDCOLORTYPE_GRADIENT)
        self.assertEqual(layout.getBackGroundColorType(), 2)
        vector = layout.getBackGroundColorVector()
        self.assertEqual((vector.x, vector.y), (0.0, -1.0))

    def test_background_image_and_clipping(self):
        layout = ccui.Layout.create()
        layout.setBackGroundImage('')
        self.assertEqual(layout.getBackGroundImageTextureSize().width, 0.0)
        layout.setBackGroundImage2('')
        layout.setBackGroundImageCapInsets(cc.Rect(1, 2, 3, 4))
        self.assertEqual(layout.getBackGroundImageCapInsets().height, 4.0)
        layout.setClippingEnabled(True)
        self.assertTrue(layout.isClippingEnabled())
        self.assertEqual(layout.getClippingType(), ccui.LAYOUT_CLIPPINGTYPE_SCISSOR)
        # Without the device's programs no stencil shape is made: the layout is left unclipped.
        layout.setClippingType(ccui.LAYOUT_CLIPPINGTYPE_STENCIL)
        self.assertEqual(layout.getClippingType(), 0)
        self.assertFalse(layout.isClippingEnabled())
        self.assertEqual(error_of(layout.setClippingEnabled, 1), 'RuntimeError: cannot convert argument 1 to bool')


class ParameterRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_margins_are_copies(self):
        parameter = ccui.LinearLayoutParameter.create()
        parameter.setMargin(ccui.Margin(1, 2, 3, 4))
        margin = parameter.getMargin()
        self.assertIs(type(margin), ccui.Margin)
        margin.setMargin(9, 9, 9, 9)
        self.assertEqual(parameter.getMargin().left, 1.0)
        parameter.setMargin(margin)
        self.assertEqual(parameter.getMargin().left, 9.0)
        self.assertIsNot(parameter.getMargin(), parameter.getMargin())

    def test_kinds_and_clones(self):
        linear = ccui.LinearLayoutParameter.create()
        linear.setGravity(ccui.LINEARLAYOUTPARAMETER_LINEARGRAVITY_CENTER_VERTICAL)
        self.assertEqual(linear.getLayoutType(), ccui.LAYOUTPARAMETER_TYPE_LINEAR)
        clone = linear.clone()
        self.assertIs(type(clone), ccui.LinearLayoutParameter)
        self.assertEqual(clone.getGravity(), 5)
        self.assertIs(type(linear.createCloneInstance()), ccui.LinearLayoutParameter)
        relative = ccui.RelativeLayoutParameter.create()
        relative.setAlign(ccui.RELATIVELAYOUTPARAMETER_RELATIVEALIGN_LOCATION_BELOW_CENTER)
        relative.setRelativeName('me')
        relative.setRelativeToWidgetName('other')
        copy = ccui.RelativeLayoutParameter.create()
        copy.copyProperties(relative)
        self.assertEqual((copy.getAlign(), copy.getRelativeName(), copy.getRelativeToWidgetName()),
                         (20, 'me', 'other'))
        self.assertEqual(ccui.LayoutParameter.create().getLayoutType(), ccui.LAYOUTPARAMETER_TYPE_NONE)

    def test_one_component_per_node_and_its_points(self):
        node = cc.Node.create()
        component = ccui.LayoutComponent.bindLayoutComponent(node)
        self.assertIs(type(component), ccui.LayoutComponent)
        self.assertIs(ccui.LayoutComponent.bindLayoutComponent(node), component)
        self.assertEqual(component.getName(), '__ui_layout')
        self.assertEqual(error_of(component.setPosition, cc.Vec2(1, 2)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        self.assertEqual(error_of(component.setAnchorPosition, cc.Vec2(1, 2)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        self.assertRaises(TypeError, component.setPosition)
        self.assertIsNone(component.getPosition())
        self.assertIsNone(component.getAnchorPosition())
        self.assertEqual(error_of(ccui.LayoutComponent.bindLayoutComponent, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Node*')
        self.assertIs(type(ccui.LayoutComponent.create()), ccui.LayoutComponent)

    def test_the_component_places_its_owner_in_the_parent(self):
        parent = cc.Node.create()
        parent.setContentSize(cc.Size(200, 100))
        child = cc.Node.create()
        parent.addChild(child)
        component = ccui.LayoutComponent.bindLayoutComponent(child)
        component.setPercentContentSize(cc.Vec2(0.5, 0.5))
        component.setUsingPercentContentSize(True)
        component.setHorizontalEdge(ccui.LAYOUTCOMPONENT_HORIZONTALEDGE_RIGHT)
        component.setRightMargin(10)
        component.refreshLayout()
        self.assertEqual((child.getContentSize().width, child.getContentSize().height), (100.0, 50.0))
        self.assertEqual(component.getSize().width, 100.0)
        self.assertEqual(component.getHorizontalEdge(), 2)
        self.assertTrue(component.getUsingPercentContentSize())
        self.assertEqual(component.getPercentContentSize().x, 0.5)


class HelperTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def tree(self):
        # root -> a -> (deep "x" -> deeper "y"), then root's own "x" and "y" after a.
        root = cc.Node.create()
        first = cc.Node.create()
        first.setName('a')
        deep = cc.Node.create()
        deep.setName('x')
        deeper = cc.Node.create()
        deeper.setName('y')
        deep.addChild(deeper)
        first.addChild(deep)
        root.addChild(first)
        direct = cc.Node.create()
        direct.setName('x')
        root.addChild(direct)
        shallow_parent = cc.Node.create()
        shallow_y = cc.Node.create()
        shallow_y.setName('y')
        shallow_parent.addChild(shallow_y)
        root.addChild(shallow_parent)
        return root, deep, deeper, direct, shallow_y

    def test_the_two_searches(self):
        root, deep, deeper, direct, shallow_y = self.tree()
        self.assertIs(ccui.Helper.seekNodeByName(root, 'x'), deep)
        self.assertIs(ccui.Helper.seekNodeByNameEx(root, 'x'), direct)
        self.assertIs(ccui.Helper.seekNodeByNameUsingBFS(root, 'x'), direct)
        # "y" is no direct child: the first subtree's deep one for Ex, the shallow one breadth first.
        self.assertIs(ccui.Helper.seekNodeByNameEx(root, 'y'), deeper)
        self.assertIs(ccui.Helper.seekNodeByNameUsingBFS(root, 'y'), shallow_y)
        self.assertIs(ccui.Helper.seekNodeByNameEx(root, ''), root)
        for search in (ccui.Helper.seekNodeByNameEx, ccui.Helper.seekNodeByNameUsingBFS):
            self.assertIsNone(search(root, 'z'))
            self.assertEqual(error_of(search, None, 'x'), 'RuntimeError: cannot convert argument 1 to mirel2d::Node*')

    def test_widget_searches(self):
        root = ccui.Layout.create()
        child = ccui.Widget.create()
        child.setTag(7)
        child.setName('seven')
        child.setActionTag(70)
        root.addChild(child)
        self.assertIs(ccui.Helper.seekWidgetByTag(root, 7), child)
        self.assertIs(ccui.Helper.seekWidgetByName(root, 'seven'), child)
        self.assertIs(ccui.Helper.seekActionWidgetByActionTag(root, 70), child)
        self.assertIs(ccui.Helper.seekNodeByTag(root, 7), child)
        self.assertIsNone(ccui.Helper.seekWidgetByTag(root, 8))

    def test_utf8_substrings_against_python(self):
        text = u'h\u00e9llo \u4e16\u754c \U0001f600!'
        encoded = text.encode('utf-8')
        chars = list(text) if len(u'\U0001f600') == 1 else None
        if chars is None:
            # A narrow build splits the astral character: count by code point ourselves.
            chars, i = [], 0
            while i < len(text):
                step = 2 if u'\ud800' <= text[i] <= u'\udbff' else 1
                chars.append(text[i:i + step])
                i += step
        for start, length in ((0, 3), (1, 4), (6, 2), (9, 2), (10, 5), (0, 0), (20, 1), (3, 100)):
            self.assertEqual(ccui.Helper.getSubStringOfUTF8String(encoded, start, length),
                             u''.join(chars[start:start + length]).encode('utf-8'), (start, length))
        for invalid in ('\x80abc', 'ab\xe4', '\xff'):
            self.assertEqual(ccui.Helper.getSubStringOfUTF8String(invalid, 0, 2), '')

    def test_restrict_cap_insets(self):
        inside = ccui.Helper.restrictCapInsetRect(cc.Rect(1, 2, 3, 4), cc.Size(10, 10))
        self.assertEqual((inside.x, inside.y, inside.width, inside.height), (1.0, 2.0, 3.0, 4.0))
        wide = ccui.Helper.restrictCapInsetRect(cc.Rect(1, 2, 30, 4), cc.Size(10, 10))
        self.assertEqual((wide.x, wide.y, wide.width, wide.height), (0.0, 2.0, 0.0, 4.0))
        tall = ccui.Helper.restrictCapInsetRect(cc.Rect(1, 2, 3, 40), cc.Size(10, 10))
        self.assertEqual((tall.x, tall.y, tall.width, tall.height), (1.0, 0.0, 3.0, 0.0))

    def test_the_layout_system_switch(self):
        parent = cc.Node.create()
        parent.setContentSize(cc.Size(100, 100))
        child = cc.Node.create()
        parent.addChild(child)
        component = ccui.LayoutComponent.bindLayoutComponent(child)
        component.setPercentWidthEnabled(True)
        component.setPercentWidth(0.5)
        parent.setContentSize(cc.Size(200, 100))
        ccui.Helper.changeLayoutSystemActiveState(False)
        try:
            ccui.Helper.doLayout(parent)
            self.assertEqual(child.getContentSize().width, 50.0)
        finally:
            ccui.Helper.changeLayoutSystemActiveState(True)
        ccui.Helper.doLayout(parent)
        self.assertEqual(child.getContentSize().width, 100.0)
        parent.setContentSize(cc.Size(40, 100))
        ccui.Helper.doAdjustNode(child)
        self.assertEqual(child.getContentSize().width, 20.0)


class TouchListenerTest(unittest.TestCase):
    # The runner has no window to place touches in: the press steps the dispatcher would run are
    # called directly (the client's game script sends real touches).
    def tearDown(self):
        probe.drain()

    def test_the_listener_hears_each_step_with_the_widgets_wrapper(self):
        widget = ccui.Widget.create()
        heard = []
        widget.addTouchEventListener(lambda sender, event: heard.append((sender, event)))
        for step in (widget.pushDownEvent, widget.moveEvent, widget.releaseUpEvent, widget.pushDownEvent,
                     widget.cancelUpEvent):
            step()
        self.assertEqual([event for _, event in heard], [ccui.TOUCH_EVENT_BEGAN, ccui.TOUCH_EVENT_MOVED,
                                                          ccui.TOUCH_EVENT_ENDED, 0, ccui.TOUCH_EVENT_CANCELED])
        self.assertTrue(all(sender is widget for sender, _ in heard))
        layout = ccui.HBox.create()
        layout.addTouchEventListener(lambda sender, event: heard.append((sender, event)))
        layout.pushDownEvent()
        self.assertIs(heard[-1][0], layout)
        self.assertIs(type(heard[-1][0]), ccui.HBox)

    def test_a_raising_listener_is_printed_and_called_again(self):
        widget = ccui.Widget.create()
        calls = []

        def fail(sender, event):
            calls.append(event)
            raise ValueError('listener %d' % event)

        widget.addTouchEventListener(fail)
        with Captured() as captured:
            widget.pushDownEvent()
            widget.releaseUpEvent()
        self.assertEqual(calls, [0, 2])
        self.assertEqual(captured.value().count('ValueError: listener'), 2)
        self.assertIn('Traceback', captured.value())

    def test_a_replaced_listener_is_let_go(self):
        widget = ccui.Widget.create()

        def listener(sender, event):
            pass

        before = sys.getrefcount(listener)
        widget.addTouchEventListener(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        widget.addTouchEventListener(lambda sender, event: None)
        self.assertEqual(sys.getrefcount(listener), before)


if __name__ == '__main__':
    unittest.main()
