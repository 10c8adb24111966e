# The older editor's actions as scripts drive them: the key frames of the five kinds and the
# toolkit actions they make, the rotation's two forms, and the easing list no script can give.
import unittest

import _pymirel_test as probe
import cc
import ccs
from ui_checks import checked_docs, error_of

FRAMES = 'engine/mirel2d/mirel/editor-support/actions/action_frame.h'
HEADERS = dict((name, FRAMES) for name in ['ActionFrame', 'ActionMoveFrame', 'ActionScaleFrame', 'ActionRotationFrame',
                                           'ActionFadeFrame', 'ActionTintFrame'])


class ActionFrameBindingsTest(unittest.TestCase):
    def setUp(self):
        self.kept = []

    def tearDown(self):
        for made in self.kept:
            probe.release(made)
        probe.drain()

    def keep(self, made):
        probe.retain(made)
        self.kept.append(made)
        return made

    def finished_on(self, action):
        """A fresh node after the action's last step."""
        node = self.keep(cc.Node.create())
        action.startWithTarget(node)
        action.update(1.0)
        return node

    def test_each_kind_reaches_its_value_through_the_toolkits_action(self):
        def move(frame):
            frame.setPosition(cc.Vec2(30, 40))
            return lambda node: (node.getPosition().x, node.getPosition().y), (30, 40)

        def scale(frame):
            frame.setScaleX(2.0)
            frame.setScaleY(3.0)
            return lambda node: (node.getScaleX(), node.getScaleY()), (2, 3)

        def rotation(frame):
            frame.setRotation(90.0)
            return lambda node: node.getRotation(), 90

        def tint(frame):
            frame.setColor(cc.Color3B(10, 20, 30))
            return lambda node: (node.getColor().r, node.getColor().g, node.getColor().b), (10, 20, 30)

        def fade(frame):
            frame.setOpacity(300)
            self.assertEqual(frame.getOpacity(), 300)
            return lambda node: node.getOpacity(), 300 % 256

        cases = [(ccs.FRAMETYPE_KKEYFRAMEMOVE, ccs.ActionMoveFrame, move, cc.MoveTo),
                 (ccs.FRAMETYPE_KKEYFRAMESCALE, ccs.ActionScaleFrame, scale, cc.ScaleTo),
                 (ccs.FRAMETYPE_KKEYFRAMEROTATE, ccs.ActionRotationFrame, rotation, cc.RotateTo),
                 (ccs.FRAMETYPE_KKEYFRAMETINT, ccs.ActionTintFrame, tint, cc.TintTo),
                 (ccs.FRAMETYPE_KKEYFRAMEFADE, ccs.ActionFadeFrame, fade, cc.FadeTo)]
        for kind, frame_type, fill, action_type in cases:
            frame = self.keep(probe.new_action_frame(kind))
            self.assertIs(type(frame), frame_type)
            self.assertEqual(frame.getFrameType(), kind)
            read, expected = fill(frame)
            action = frame.getAction(2.0)
            self.assertIs(type(action), action_type, frame_type.__name__)
            self.assertEqual(action.getDuration(), 2.0)
            self.assertEqual(read(self.finished_on(action)), expected, frame_type.__name__)
            # The kind's own single form stands in front of the base's two.
            if frame_type is not ccs.ActionRotationFrame:
                self.assertEqual(error_of(frame.getAction, 1.0, frame),
                                 'TypeError: function takes exactly 1 argument (2 given)')
            self.assertGreater(frame.GetMemSize(), 0)

    def test_the_easing_wraps_the_action_in_the_toolkits_ease(self):
        frame = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEMOVE))
        for easing, ease_type in [(ccs.FRAMEEASETYPE_SINE_EASEIN, cc.EaseSineIn),
                                  (ccs.FRAMEEASETYPE_BOUNCE_EASEOUT, cc.EaseBounceOut),
                                  (ccs.FRAMEEASETYPE_CUSTOM, cc.EaseBezierAction),
                                  (ccs.FRAMEEASETYPE_LINERAR, cc.MoveTo),
                                  (ccs.FRAMEEASETYPE_TWEEN_EASING_MAX, cc.MoveTo)]:
            frame.setEasingType(easing)
            self.assertEqual(frame.getEasingType(), easing)
            self.assertIs(type(frame.getAction(1.0)), ease_type, easing)

    def test_a_rotation_from_a_source_frame_turns_by_the_difference(self):
        source = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEROTATE))
        target = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEROTATE))
        source.setRotation(350.0)
        target.setRotation(10.0)
        turn = target.getAction(1.0, source)
        self.assertIs(type(turn), cc.RotateBy)
        self.assertEqual(self.finished_on(turn).getRotation(), -340)
        # A source of another kind falls back to the absolute turn.
        self.assertIs(type(target.getAction(1.0, self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEFADE)))),
                      cc.RotateTo)
        self.assertEqual(error_of(target.getAction, 1.0, None),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_ActionRotationFrame_getAction')
        # A frame of no kind makes no action, by either form.
        plain = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEMAX))
        self.assertIs(type(plain), ccs.ActionFrame)
        self.assertEqual((plain.getAction(1.0), plain.getAction(1.0, target)), (None, None))
        self.assertEqual(error_of(plain.getAction, 'soon'),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_ActionFrame_getAction')
        fade = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEFADE))
        self.assertEqual(error_of(fade.getAction, 'soon'), 'RuntimeError: cannot convert argument 1 to float')

    def test_the_base_accessors_and_their_refusals(self):
        frame = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMESCALE))
        frame.setFrameIndex(12)
        frame.setFrameTime(0.25)
        frame.setFrameType(ccs.FRAMETYPE_KKEYFRAMEFADE)
        self.assertEqual((frame.getFrameIndex(), frame.getFrameTime(), frame.getFrameType()),
                         (12, 0.25, ccs.FRAMETYPE_KKEYFRAMEFADE))
        self.assertEqual((frame.getScaleX(), frame.getScaleY()), (1.0, 1.0))
        self.assertEqual(error_of(frame.setEasingParameter, [0.1, 0.2, 0.3, 0.4]),
                         'RuntimeError: cannot convert argument 1 to std::vector<float, std::allocator<float> >')
        self.assertEqual(error_of(frame.setEasingParameter), 'TypeError: function takes exactly 1 argument (0 given)')
        self.assertEqual(error_of(frame.setFrameIndex, 'twelve'), 'RuntimeError: cannot convert argument 1 to int')
        tint = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMETINT))
        self.assertEqual(error_of(tint.setColor, (1, 2, 3)), 'RuntimeError: cannot convert argument 1 to mirel2d::Color3B')
        move = self.keep(probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEMOVE))
        self.assertEqual(error_of(move.setPosition, None), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        dead = probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEMOVE)
        probe.drain()
        self.assertEqual(error_of(dead.getAction, 'wrong'),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ActionMoveFrame_getAction')
        self.assertEqual(error_of(dead.getFrameIndex),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ActionFrame_getFrameIndex')
        self.assertEqual(error_of(dead.getPosition),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ActionMoveFrame_getPosition')
        self.assertEqual(error_of(ccs.ActionMoveFrame), 'RuntimeError: Use ActionMoveFrame::create() instead')

    def test_the_docs_are_the_declarations_as_clangs_lexer_reads_them(self):
        # The two getAction forms of the base and of the rotation count each.
        self.assertEqual(checked_docs(self, ccs, HEADERS), 12 + 4 + 6 + 5 + 4 + 4)


if __name__ == '__main__':
    unittest.main()
