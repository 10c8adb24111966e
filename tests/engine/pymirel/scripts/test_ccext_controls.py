# The extension controls as scripts see them: the factories' and the ordered forms' rows, the
# button a document makes, the number widths of the stepper (doubles) and the other controls
# (floats), the colour pickers against Python's colorsys, and control events that reach no Python.
import colorsys
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccext
from ui_checks import error_of

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, '..', '..', '..', 'fixtures', 'pymirel')
SAMPLE_RES = os.path.join(HERE, '..', '..', '..', '..', 'samples', 'res')
folder = None


def setUpModule():
    global folder
    folder = tempfile.mkdtemp()
    subprocess.check_call(['/usr/bin/python3', os.path.join(FIXTURES, 'make_ccext_documents.py'), folder])
    for name, size in (('track', '100x10'), ('fill', '100x10'), ('thumb', '12x12'), ('chosen', '12x12'),
                       ('mask', '60x20'), ('on', '60x20'), ('off', '60x20'), ('minus', '30x20'), ('plus', '30x20')):
        subprocess.check_call(['convert', '-size', size, 'xc:gray', 'PNG32:' + path(name + '.png')])
    cc.FileUtils.getInstance().addSearchPath(os.path.abspath(SAMPLE_RES))


def tearDownModule():
    shutil.rmtree(folder)


def path(name):
    return os.path.join(folder, name)


def sprite(name):
    return cc.Sprite.create(path(name + '.png'))


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def overload(kind, name):
    return 'RuntimeError: cannot resolve overload function in pymirel_mirel2d_extension_%s_%s' % (kind, name)


# Each control type's own methods.
CONTROL_METHODS = {
    'Control': 'create getState getTouchLocation hasVisibleParents isEnabled isHighlighted isSelected '
               'isTouchInside needsLayout onTouchBegan onTouchCancelled onTouchEnded onTouchMoved '
               'sendActionsForControlEvents setEnabled setHighlighted setSelected',
    'ControlButton': 'doesAdjustBackgroundImage getCurrentTitle getCurrentTitleColor getHorizontalOrigin '
                     'getLabelAnchorPoint getPreferredSize getScaleRatio getTitleBMFontForState '
                     'getTitleColorForState getTitleForState getTitleLabel getTitleLabelForState '
                     'getTitleTTFForState getTitleTTFSizeForState getVerticalMargin getZoomOnTouchDown '
                     'isPushed needsLayout setAdjustBackgroundImage setEnabled setHighlighted '
                     'setLabelAnchorPoint setMargins setPreferredSize setScaleRatio setSelected '
                     'setTitleBMFontForState setTitleColorForState setTitleForState setTitleLabel '
                     'setTitleLabelForState setTitleTTFForState setTitleTTFSizeForState setZoomOnTouchDown',
    'ControlSlider': 'create getBackgroundSprite getMaximumAllowedValue getMaximumValue getMinimumAllowedValue '
                     'getMinimumValue getProgressSprite getSelectedThumbSprite getThumbSprite getValue '
                     'initWithSprites isTouchInside locationFromTouch needsLayout setBackgroundSprite '
                     'setEnabled setMaximumAllowedValue setMaximumValue setMinimumAllowedValue setMinimumValue '
                     'setProgressSprite setSelectedThumbSprite setThumbSprite setValue',
    'ControlStepper': 'create getMinusLabel getMinusSprite getPlusLabel getPlusSprite getValue '
                      'initWithMinusSpriteAndPlusSprite isContinuous setMaximumValue setMinimumValue '
                      'setMinusLabel setMinusSprite setPlusLabel setPlusSprite setStepValue setValue '
                      'setValueWithSendingEvent setWraps startAutorepeat stopAutorepeat update '
                      'updateLayoutUsingTouchLocation',
    'ControlSwitch': 'create hasMoved initWithMaskSprite isOn locationFromTouch setEnabled setOn',
    'ControlPotentiometer': 'angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint create '
                            'distanceBetweenPointAndPoint getMaximumValue getMinimumValue getPreviousLocation '
                            'getProgressTimer getThumbSprite getValue initWithTrackSprite_ProgressTimer_ThumbSprite '
                            'potentiometerBegan potentiometerEnded potentiometerMoved setMaximumValue setMinimumValue '
                            'setPreviousLocation setProgressTimer setThumbSprite setValue',
    'ControlColourPicker': 'colourSliderValueChanged create getBackground getHuePicker getcolourPicker '
                           'hueSliderValueChanged init setBackground setColor setEnabled setHuePicker '
                           'setcolourPicker',
    'ControlHuePicker': 'create getBackground getHue getHuePercentage getSlider getStartPos initWithTargetAndPos '
                        'setBackground setEnabled setHue setHuePercentage setSlider',
    'ControlSaturationBrightnessPicker': 'create getBackground getBrightness getOverlay getSaturation getShadow getSlider '
                                         'getStartPos initWithTargetAndPos setEnabled',
}


class MethodTablesTest(unittest.TestCase):
    def test_every_method_table(self):
        for name, methods in CONTROL_METHODS.items():
            own = sorted(key for key in vars(getattr(ccext, name)) if not key.startswith('__'))
            self.assertEqual(own, sorted(methods.split()), name)
        self.assertEqual(sorted(len(CONTROL_METHODS[name].split()) for name in CONTROL_METHODS),
                         [7, 10, 12, 12, 17, 19, 22, 24, 34])
        self.assertEqual([key for key in vars(ccext.ControlUtils) if not key.startswith('__')], [])


class FactoryTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_slider_forms_in_their_order(self):
        files = [path(n + '.png') for n in ('track', 'fill', 'thumb', 'chosen')]
        for arguments in ([sprite('track'), sprite('fill'), sprite('thumb')], files[:3], files,
                          [sprite('track'), sprite('fill'), sprite('thumb'), sprite('chosen')]):
            slider = ccext.ControlSlider.create(*arguments)
            self.assertIs(type(slider), ccext.ControlSlider, arguments)
            self.assertIs(type(slider.getThumbSprite()), cc.Sprite)
            self.assertEqual(slider.getSelectedThumbSprite() is not None, True)
        self.assertEqual(error_of(ccext.ControlSlider.create, files[0], files[1]), overload('ControlSlider', 'create_static'))
        self.assertEqual(error_of(ccext.ControlSlider.create, sprite('track'), files[1], files[2]),
                         overload('ControlSlider', 'create_static'))
        slider = ccext.ControlSlider.create(*files[:3])
        self.assertTrue(slider.initWithSprites(sprite('track'), sprite('fill'), sprite('thumb'), sprite('chosen')))
        self.assertTrue(slider.initWithSprites(sprite('track'), sprite('fill'), sprite('thumb')))
        self.assertEqual(error_of(slider.initWithSprites, sprite('track')), overload('ControlSlider', 'initWithSprites'))
        self.assertEqual(error_of(slider.setThumbSprite, cc.Node.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Sprite*')

    def test_the_switch_forms_and_set_on(self):
        parts = lambda: [sprite('mask'), sprite('on'), sprite('off'), sprite('thumb')]
        plain = ccext.ControlSwitch.create(*parts())
        self.assertIs(type(plain), ccext.ControlSwitch)
        labels = [cc.Label.createWithSystemFont('on', 'Arial', 10), cc.Label.createWithSystemFont('off', 'Arial', 10)]
        self.assertIs(type(ccext.ControlSwitch.create(*(parts() + labels))), ccext.ControlSwitch)
        self.assertEqual(error_of(ccext.ControlSwitch.create, *(parts() + labels[:1])),
                         overload('ControlSwitch', 'create_static'))
        self.assertTrue(plain.isOn())
        plain.setOn(False)
        self.assertFalse(plain.isOn())
        plain.setOn(True, False)
        self.assertTrue(plain.isOn())
        for arguments in (('on',), (1,), (True, 'yes')):
            self.assertEqual(error_of(plain.setOn, *arguments), overload('ControlSwitch', 'setOn'))
        self.assertTrue(plain.initWithMaskSprite(*parts()))
        self.assertTrue(plain.initWithMaskSprite(*(parts() + labels)))
        self.assertEqual(error_of(plain.initWithMaskSprite, sprite('mask')), overload('ControlSwitch', 'initWithMaskSprite'))
        self.assertFalse(plain.hasMoved())

    def test_types_that_refuse_to_be_made_and_the_plain_factories(self):
        for kind in ('ControlButton', 'ControlUtils', 'Control', 'ControlSlider'):
            self.assertEqual(error_of(getattr(ccext, kind)), 'RuntimeError: Use %s::create() instead' % kind)
        self.assertNotIn('create', vars(ccext.ControlButton))
        self.assertIs(type(ccext.Control.create()), ccext.Control)
        stepper = ccext.ControlStepper.create(sprite('minus'), sprite('plus'))
        self.assertIs(type(stepper), ccext.ControlStepper)
        self.assertIs(type(stepper.getMinusLabel()), cc.Label)
        knob = ccext.ControlPotentiometer.create(path('track.png'), path('fill.png'), path('thumb.png'))
        self.assertIs(type(knob), ccext.ControlPotentiometer)
        self.assertIs(type(knob.getProgressTimer()), cc.ProgressTimer)
        self.assertEqual(error_of(knob.setProgressTimer, sprite('fill')),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ProgressTimer*')
        self.assertEqual(ccext.ControlPotentiometer.distanceBetweenPointAndPoint(cc.Vec2(0, 0), cc.Vec2(3, 4)), 5.0)
        # The angle from the second line's direction to the first's, each read as atan2(x, y).
        a, b = (3.0, 1.0), (-1.0, 2.0)
        self.assertAlmostEqual(knob.angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
            cc.Vec2(1, 1), cc.Vec2(1 + a[0], 1 + a[1]), cc.Vec2(0, 0), cc.Vec2(*b)),
            math.degrees(math.atan2(a[0], a[1]) - math.atan2(b[0], b[1])), places=4)
        self.assertEqual(error_of(stepper.setMinusLabel, cc.Node.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Label*')


class ButtonTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_a_document_button_and_its_state_rows(self):
        reader = ccext.CCBReader.create()
        button = reader.readNodeGraphFromFile(path('ccext_button'))
        self.assertIs(type(button), ccext.ControlButton)
        self.assertEqual(button.getTitleForState(ccext.CONTROL_STATE_NORMAL), 'ok')
        self.assertEqual(button.getTitleForState(ccext.CONTROL_STATE_HIGH_LIGHTED), 'pressed')
        self.assertEqual(button.getCurrentTitle(), 'ok')
        self.assertEqual(error_of(button.getCurrentTitle, 1), overload('ControlButton', 'getCurrentTitle'))
        colour = button.getTitleColorForState(ccext.CONTROL_STATE_NORMAL)
        self.assertEqual((colour.r, colour.g, colour.b), (10, 20, 30))
        size = button.getPreferredSize()
        self.assertEqual((size.width, size.height), (120.0, 40.0))
        # A state outside the four is passed on as it is: the button keeps a title for it.
        button.setTitleForState('odd', 16)
        self.assertEqual(button.getTitleForState(16), 'odd')
        self.assertEqual(error_of(button.setTitleForState, 'x', 'normal'),
                         'RuntimeError: cannot convert argument 2 to mirel2d::extension::Control::State')
        self.assertEqual(error_of(button.setTitleForState, 5, 1), 'RuntimeError: cannot convert argument 1 to std::string')
        button.setMargins(7, 3)
        self.assertEqual((button.getHorizontalOrigin(), button.getVerticalMargin()), (7, 3))
        button.setLabelAnchorPoint(cc.Vec2(0.25, 0.75))
        point = button.getLabelAnchorPoint()
        self.assertEqual((point.x, point.y), (0.25, 0.75))
        button.setEnabled(False)
        self.assertEqual(button.getState(), ccext.CONTROL_STATE_DISABLED)
        self.assertFalse(button.isEnabled())
        self.assertIs(type(button.getTitleLabel()), cc.Label)
        self.assertIs(type(button.getTitleLabelForState(16)), cc.Label)
        button.setTitleTTFSizeForState(0.1, ccext.CONTROL_STATE_NORMAL)
        self.assertEqual(button.getTitleTTFSizeForState(ccext.CONTROL_STATE_NORMAL), f32(0.1))

    def test_control_events_call_no_python(self):
        reader = ccext.CCBReader.create()
        button = reader.readNodeGraphFromFile(path('ccext_button'))
        calls = []

        def trace(frame, event, argument):
            if event in ('call', 'c_call'):
                calls.append(frame.f_code.co_name)
            return None
        send = button.sendActionsForControlEvents
        sys.settrace(trace)
        try:
            send(ccext.CONTROL_EVENTTYPE_VALUE_CHANGED | ccext.CONTROL_EVENTTYPE_TOUCH_DOWN)
        finally:
            sys.settrace(None)
        self.assertEqual(calls, [])
        self.assertEqual(error_of(send, 'changed'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::Control::EventType')


class NumbersTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_stepper_crosses_doubles_and_the_slider_floats(self):
        stepper = ccext.ControlStepper.create(sprite('minus'), sprite('plus'))
        stepper.setValue(0.1)
        self.assertEqual(stepper.getValue(), 0.1)
        stepper.setValue(0.0)
        stepper.setStepValue(0.1)
        stepper.updateLayoutUsingTouchLocation(cc.Vec2(31, 5))
        stepper.startAutorepeat()
        stepper.update(0.0)
        stepper.stopAutorepeat()
        self.assertEqual(stepper.getValue(), 0.1)
        stepper.setMaximumValue(0.3)
        stepper.setValue(0.7)
        self.assertEqual(stepper.getValue(), 0.3)
        stepper.setMinimumValue(-0.2)
        stepper.setValueWithSendingEvent(-0.9, True)
        self.assertEqual(stepper.getValue(), -0.2)
        self.assertEqual(error_of(stepper.setValue, 'x'), 'RuntimeError: cannot convert argument 1 to double')
        slider = ccext.ControlSlider.create(sprite('track'), sprite('fill'), sprite('thumb'))
        slider.setMinimumValue(0.0)
        slider.setMaximumValue(1.0)
        slider.setValue(0.1)
        self.assertEqual(slider.getValue(), f32(0.1))
        self.assertNotEqual(slider.getValue(), 0.1)
        knob = ccext.ControlPotentiometer.create(path('track.png'), path('fill.png'), path('thumb.png'))
        knob.setValue(0.1)
        self.assertEqual(knob.getValue(), f32(0.1))

    def test_the_pickers_against_colorsys(self):
        picker = ccext.ControlColourPicker.create()
        self.assertIs(type(picker), ccext.ControlColourPicker)
        hue = picker.getHuePicker()
        square = picker.getcolourPicker()
        self.assertIs(type(hue), ccext.ControlHuePicker)
        self.assertIs(type(square), ccext.ControlSaturationBrightnessPicker)
        for degrees in (0.0, 75.0, 200.0, 330.0):
            hue.setHue(degrees)
            picker.hueSliderValueChanged(hue, ccext.CONTROL_EVENTTYPE_VALUE_CHANGED)
            s, v = square.getSaturation(), square.getBrightness()
            expected = colorsys.hsv_to_rgb(degrees / 360.0, s, v)
            colour = picker.getColor()
            self.assertEqual([abs(c / 255.0 - e) <= 1.0 / 255 + 1e-6 for c, e in
                              zip((colour.r, colour.g, colour.b), expected)], [True] * 3, (degrees, s, v, colour))
        picker.setColor(cc.Color3B(30, 120, 200))
        h, s, v = colorsys.rgb_to_hsv(30 / 255.0, 120 / 255.0, 200 / 255.0)
        self.assertAlmostEqual(hue.getHue(), h * 360, places=3)
        self.assertAlmostEqual(square.getSaturation(), s, places=5)
        self.assertAlmostEqual(square.getBrightness(), v, places=5)
        picker.colourSliderValueChanged(square, ccext.CONTROL_EVENTTYPE_VALUE_CHANGED)
        self.assertEqual(error_of(picker.hueSliderValueChanged, cc.Node.create(), 256),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::ControlHuePicker*')
        self.assertEqual(error_of(picker.colourSliderValueChanged, hue, 256),
                         'RuntimeError: cannot convert argument 1 to '
                         'mirel2d::extension::ControlSaturationBrightnessPicker*')
        self.assertIs(type(ccext.ControlHuePicker.create(cc.Node.create(), cc.Vec2(0, 0))), ccext.ControlHuePicker)


if __name__ == '__main__':
    unittest.main()
