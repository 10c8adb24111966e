# The key frames of `ccs` as scripts drive them: each kind made by its own `create`, its accessors,
# the common methods inherited from `ccs.Frame`, the 8-bit alpha, the refused conversions, clones
# keeping their kind, a track's frames arriving as their own types, and the doc texts read against
# the headers.
import unittest

import _pymirel_test as probe
import cc
import ccs
from ui_checks import Keeping, checked_docs, error_of

KINDS = ['VisibleFrame', 'TextureFrame', 'RotationFrame', 'SkewFrame', 'RotationSkewFrame', 'PositionFrame',
         'ScaleFrame', 'AnchorPointFrame', 'InnerActionFrame', 'ColorFrame', 'AlphaFrame', 'EventFrame',
         'ZOrderFrame']
TIMELINE = 'engine/mirel2d/mirel/editor-support/timeline/'
HEADERS = dict([('Frame', TIMELINE + 'frame.h')] +
               [(kind, TIMELINE + 'value_frames.h')
                for kind in ('VisibleFrame', 'TextureFrame', 'ColorFrame', 'AlphaFrame', 'ZOrderFrame')] +
               [(kind, TIMELINE + 'transform_frames.h') for kind in ('RotationFrame', 'SkewFrame', 'RotationSkewFrame',
                                                                     'PositionFrame', 'ScaleFrame', 'AnchorPointFrame')] +
               [(kind, TIMELINE + 'event_frames.h') for kind in ('EventFrame', 'InnerActionFrame')])


class FrameBindingsTest(Keeping, unittest.TestCase):
    def test_every_kind_is_made_by_its_create_and_clones_to_its_kind(self):
        for kind in KINDS:
            script_type = getattr(ccs, kind)
            self.assertEqual(error_of(script_type), 'RuntimeError: Use %s::create() instead' % kind)
            frame = self.keep(script_type.create())
            self.assertIs(type(frame), script_type, kind)
            self.assertTrue(isinstance(frame, ccs.Frame) and isinstance(frame, cc.Ref), kind)
            frame.setFrameIndex(7)
            frame.setTween(False)
            copy = self.keep(frame.clone())
            self.assertIs(type(copy), script_type, kind)
            self.assertIsNot(copy, frame)
            self.assertEqual((copy.getFrameIndex(), copy.isTween(), copy.isEnterWhenPassed()),
                             (7, False, kind == 'EventFrame'), kind)

    def test_the_kinds_accessors(self):
        cases = [
            ('VisibleFrame', 'setVisible', False, 'isVisible', False),
            ('TextureFrame', 'setTextureName', 'ui/a.png', 'getTextureName', 'ui/a.png'),
            ('RotationFrame', 'setRotation', 12.5, 'getRotation', 12.5),
            ('SkewFrame', 'setSkewX', 3.0, 'getSkewX', 3.0),
            ('SkewFrame', 'setSkewY', -4.0, 'getSkewY', -4.0),
            ('PositionFrame', 'setX', 10.0, 'getX', 10.0),
            ('PositionFrame', 'setY', 20.0, 'getY', 20.0),
            ('ScaleFrame', 'setScaleX', 2.0, 'getScaleX', 2.0),
            ('ScaleFrame', 'setScaleY', 0.5, 'getScaleY', 0.5),
            ('InnerActionFrame', 'setInnerActionType', 1, 'getInnerActionType', 1),
            ('InnerActionFrame', 'setStartFrameIndex', 4, 'getStartFrameIndex', 4),
            ('InnerActionFrame', 'setEndFrameIndex', 9, 'getEndFrameIndex', 9),
            ('InnerActionFrame', 'setSingleFrameIndex', 5, 'getSingleFrameIndex', 5),
            ('EventFrame', 'setEvent', 'boom', 'getEvent', 'boom'),
            ('ZOrderFrame', 'setZOrder', -3, 'getZOrder', -3),
        ]
        for kind, setter, value, getter, expected in cases:
            frame = self.keep(getattr(ccs, kind).create())
            getattr(frame, setter)(value)
            self.assertEqual(getattr(frame, getter)(), expected, '%s.%s' % (kind, getter))
        scale = self.keep(ccs.ScaleFrame.create())
        scale.setScale(3.0)
        self.assertEqual((scale.getScaleX(), scale.getScaleY()), (3.0, 3.0))

    def test_alpha_keeps_its_low_eight_bits(self):
        for kind in ('ColorFrame', 'AlphaFrame'):
            frame = self.keep(getattr(ccs, kind).create())
            for given, stored in ((300, 44), (255, 255), (0, 0), (-1, 255)):
                frame.setAlpha(given)
                self.assertEqual(frame.getAlpha(), stored, '%s %d' % (kind, given))
            self.assertEqual(error_of(frame.setAlpha, 'x'), 'RuntimeError: cannot convert argument 1 to unsigned char')
            self.assertEqual(frame.getAlpha(), 255, 'a refused alpha changes nothing')

    def test_colours_and_points_cross_as_cc_values(self):
        colour = self.keep(ccs.ColorFrame.create())
        colour.setColor(cc.Color3B(10, 20, 30))
        got = colour.getColor()
        self.assertIs(type(got), cc.Color3B)
        self.assertEqual((got.r, got.g, got.b), (10, 20, 30))
        self.assertEqual(error_of(colour.setColor, (1, 2, 3)), 'RuntimeError: cannot convert argument 1 to mirel2d::Color3B')
        for kind, setter, getter, default in (('PositionFrame', 'setPosition', 'getPosition', (0.0, 0.0)),
                                              ('AnchorPointFrame', 'setAnchorPoint', 'getAnchorPoint', (0.5, 0.5))):
            frame = self.keep(getattr(ccs, kind).create())
            point = getattr(frame, getter)()
            self.assertEqual((type(point), point.x, point.y), (cc.Vec2,) + default, kind)
            getattr(frame, setter)(cc.Vec2(1.5, -2.25))
            point = getattr(frame, getter)()
            self.assertEqual((point.x, point.y), (1.5, -2.25), kind)
            self.assertEqual(error_of(getattr(frame, setter), 1.0),
                             'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')

    def test_refused_arguments_name_their_types(self):
        cases = [
            ('VisibleFrame', 'setVisible', 1, 'bool'),
            ('Frame', 'setTween', 0, 'bool'),
            ('Frame', 'setFrameIndex', 'x', 'int'),
            ('Frame', 'apply', 'x', 'float'),
            ('Frame', 'setNode', None, 'mirel2d::Node*'),
            ('Frame', 'setTimeline', cc.Node.create(), 'mirelstudio::timeline::Timeline*'),
            ('TextureFrame', 'setTextureName', 5, 'std::string'),
            ('InnerActionFrame', 'setInnerActionType', 'x', 'mirelstudio::timeline::InnerActionType'),
            ('InnerActionFrame', 'setEnterWithName', 1, 'bool'),
        ]
        for kind, method, argument, text in cases:
            frame = self.keep((ccs.PositionFrame if kind == 'Frame' else getattr(ccs, kind)).create())
            self.assertEqual(error_of(getattr(frame, method), argument),
                             'RuntimeError: cannot convert argument 1 to %s' % text, '%s.%s' % (kind, method))
        visible = self.keep(ccs.VisibleFrame.create())
        self.assertTrue(visible.isVisible(), 'a refused value changes nothing')
        self.assertEqual(error_of(visible.setVisible), 'TypeError: function takes exactly 1 argument (0 given)')

    def test_an_inner_action_refuses_the_setter_of_its_other_way_of_entering(self):
        frame = self.keep(ccs.InnerActionFrame.create())
        self.assertEqual(error_of(frame.setAnimationName, 'run'), 'RuntimeError: std::exception')
        frame.setEnterWithName(True)
        frame.setAnimationName('run')
        self.assertEqual(error_of(frame.setEndFrameIndex, 3), 'RuntimeError: std::exception')
        self.assertEqual(frame.getEndFrameIndex(), 0)
        self.assertIs(type(frame.clone()), ccs.InnerActionFrame)

    def test_a_rotation_skew_frame_answers_the_skew_and_frame_methods(self):
        frame = self.keep(ccs.RotationSkewFrame.create())
        self.assertTrue(issubclass(ccs.RotationSkewFrame, ccs.SkewFrame))
        frame.setSkewX(15.0)
        frame.setSkewY(25.0)
        frame.setFrameIndex(3)
        self.assertEqual((frame.getSkewX(), frame.getSkewY(), frame.getFrameIndex()), (15.0, 25.0, 3))

    def test_a_tracks_frames_arrive_as_their_kinds_in_order_and_apply_to_its_node(self):
        track = self.keep(ccs.Timeline.create())
        node = self.keep(cc.Node.create())
        position = ccs.PositionFrame.create()
        position.setFrameIndex(0)
        position.setX(10.0)
        colour = ccs.ColorFrame.create()
        colour.setFrameIndex(5)
        track.addFrame(position)
        track.addFrame(colour)
        track.setNode(node)
        frames = track.getFrames()
        self.assertEqual([type(frame) for frame in frames], [ccs.PositionFrame, ccs.ColorFrame])
        self.assertIs(frames[0], position, 'a frame keeps its one wrapper')
        self.assertIs(position.getTimeline(), track)
        self.assertIs(position.getNode(), node)
        track.gotoFrame(0)
        self.assertEqual(node.getPositionX(), 10.0)
        events = self.keep(ccs.EventFrame.create())
        events.init()
        events.setNode(node)
        self.assertIs(events.getNode(), node)

    def test_every_doc_text_is_its_headers_declaration(self):
        self.assertEqual(checked_docs(self, ccs, HEADERS), 11 + 3 + 4 + 3 + 5 + 1 + 7 + 6 + 3 + 11 + 5 + 3 + 5 + 3)

    def test_a_cleared_frame_names_its_method(self):
        track = self.keep(ccs.Timeline.create())
        frame = ccs.AlphaFrame.create()
        track.addFrame(frame)
        track.removeFrame(frame)
        probe.drain()
        self.assertEqual(error_of(frame.clone), 'RuntimeError: self == NULL in pymirel_mirel2d_studio_Frame_clone')
        self.assertEqual(error_of(frame.getAlpha),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_AlphaFrame_getAlpha')


if __name__ == '__main__':
    unittest.main()
