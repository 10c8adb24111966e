# The older editor's actions as scripts drive them: a layout's named animations through the
# manager (played by name or by widget, with or without a `cc.CallFunc` at their end, seeking to the
# positions and opacities numpy computes), the animations and nodes, the key frames of the five
# kinds and the toolkit actions they make, the rotation's two forms, and the easing list no script
# can give.
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccs
import ccui
from ui_checks import ROOT, Keeping, checked_docs, error_of, running_scene

LAYOUTS = tempfile.mkdtemp(prefix='ccs-actions-')
MODERN = os.path.join(LAYOUTS, 'modern.json')

ACTIONS = 'engine/mirel2d/mirel/editor-support/actions/'
HEADERS = dict((name, ACTIONS + 'action_frame.h') for name in ['ActionFrame', 'ActionMoveFrame', 'ActionScaleFrame',
                                                               'ActionRotationFrame', 'ActionFadeFrame',
                                                               'ActionTintFrame'])
HEADERS.update({'ActionManagerEx': ACTIONS + 'action_manager_ex.h', 'ActionObject': ACTIONS + 'action_object.h',
                'ActionNode': ACTIONS + 'action_node.h'})
SLIDE_ROWS = []


def setUpModule():
    # The layouts Python's json writes, with the slide's values from numpy, as the reader's own tests use.
    expected = os.path.join(LAYOUTS, 'expected.inc')
    subprocess.check_call(['/usr/bin/python3', os.path.join(ROOT, 'tests', 'fixtures', 'mirel2d',
                                                            'make_gui_layouts.py'), expected])
    for line in open(expected):
        if line.startswith('    {'):
            SLIDE_ROWS.append([float(number) for number in re.findall(r'-?[0-9.]+(?:e-?[0-9]+)?', line)])


def tearDownModule():
    shutil.rmtree(LAYOUTS, ignore_errors=True)


class ActionManagerBindingsTest(unittest.TestCase):
    def setUp(self):
        self.scene = running_scene()
        self.root = ccs.GUIReader.getInstance().widgetFromJsonFile(MODERN)
        self.scene.addChild(self.root)
        self.button = ccui.Helper.seekWidgetByName(self.root, 'button')
        self.manager = ccs.ActionManagerEx.getInstance()

    def tearDown(self):
        self.manager.releaseActions()
        self.scene.removeAllChildren()
        probe.drain()

    def test_the_play_forms_resolve_in_order(self):
        self.assertIs(self.manager, ccs.ActionManagerEx.getInstance())
        heard = []
        ended = cc.CallFunc.create(lambda: heard.append('ended'))
        # Two texts: the second form.
        slide = self.manager.playActionByName(MODERN, 'slide')
        self.assertIs(type(slide), ccs.ActionObject)
        self.assertEqual((slide.getName(), slide.isPlaying(), slide.getLoop()), ('slide', True, False))
        self.assertIs(self.manager.getActionByName('modern.json', 'slide'), slide)
        self.assertIs(self.manager.getActionByWidget(self.root, 'slide'), slide)
        self.assertIs(self.manager.stopActionByName(MODERN, 'slide'), slide)
        self.assertFalse(slide.isPlaying())
        # With a call-function action: the first, run once the play is over.
        self.assertIs(self.manager.playActionByName(MODERN, 'slide', ended), slide)
        for _ in range(12):
            probe.step_scheduler(0.1)
        self.assertEqual(heard, ['ended'])
        self.assertFalse(slide.isPlaying())
        position = self.button.getPosition()
        self.assertEqual((round(position.x, 3), round(position.y, 3)), (100, 50))
        self.assertEqual(self.button.getOpacity(), 44)
        self.assertEqual(error_of(self.manager.playActionByName, MODERN, 'slide', None),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_ActionManagerEx_playActionByName')
        blink = self.manager.playActionByWidget(self.root, 'blink')
        self.assertEqual((blink.getName(), blink.getLoop(), blink.isPlaying()), ('blink', True, True))
        self.assertIs(self.manager.playActionByWidget(self.root, 'blink', ended), blink)
        self.assertEqual(error_of(self.manager.playActionByWidget, self.root, 'blink', 'later'),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_ActionManagerEx_playActionByWidget')
        self.assertIsNone(self.manager.getActionByName(MODERN, 'nothing'))
        self.assertIsNone(self.manager.playActionByName('other.json', 'slide'))
        self.assertEqual(error_of(self.manager.getActionByWidget, None, 'slide'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ui::Widget*')
        self.assertEqual(error_of(self.manager.getActionByName, MODERN, 3),
                         'RuntimeError: cannot convert argument 2 to char*')

    def test_seeking_reaches_numpys_positions_and_opacities(self):
        slide = self.manager.getActionByName(MODERN, 'slide')
        self.assertEqual(len(SLIDE_ROWS), 5)
        for time, x, y, opacity in SLIDE_ROWS:
            slide.updateToFrameByTime(time)
            self.assertEqual(slide.getCurrentTime(), time)
            position = self.button.getPosition()
            self.assertAlmostEqual(position.x, x, places=3, msg=time)
            self.assertAlmostEqual(position.y, y, places=3, msg=time)
            self.assertEqual(self.button.getOpacity(), int(opacity), time)

    def test_the_animation_rows_and_their_refusals(self):
        slide = self.manager.getActionByName(MODERN, 'slide')
        self.assertAlmostEqual(slide.getTotalTime(), 1.0, places=5)
        self.assertAlmostEqual(slide.getUnitTime(), 0.1, places=5)
        slide.setName('renamed')
        slide.setLoop(True)
        slide.setCurrentTime(0.5)
        self.assertEqual((slide.getName(), slide.getLoop(), slide.getCurrentTime()), ('renamed', True, 0.5))
        self.assertEqual(error_of(slide.setLoop, 1), 'RuntimeError: cannot convert argument 1 to bool')
        # No arguments: the second form.
        self.assertIsNone(slide.play())
        self.assertTrue(slide.isPlaying())
        slide.pause()
        slide.stop()
        self.assertFalse(slide.isPlaying())
        self.assertEqual(error_of(slide.play, None),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_ActionObject_play')
        node = probe.new_action_node()
        self.assertIs(type(node), ccs.ActionNode)
        self.assertEqual((node.getFirstFrameIndex(), node.getLastFrameIndex()), (0, 0))
        first, last = probe.new_action_frame(ccs.FRAMETYPE_KKEYFRAMEFADE), probe.new_action_frame(
            ccs.FRAMETYPE_KKEYFRAMEFADE)
        first.setOpacity(255)
        last.setFrameIndex(5)
        last.setOpacity(55)
        node.addFrame(first)
        node.insertFrame(1, last)
        node.setActionTag(3)
        node.setUnitTime(0.2)
        self.assertEqual((node.getFirstFrameIndex(), node.getLastFrameIndex(), node.getActionTag(),
                          round(node.getUnitTime(), 5)), (0, 5, 3, 0.2))
        caption = ccui.Helper.seekWidgetByName(self.root, 'caption')
        node.setObject(caption)
        self.assertIs(node.getObject(), caption)
        self.assertIs(type(node.getObject()), ccui.Text)
        # A seek to exactly a frame's time applies it.
        self.assertTrue(node.updateActionToTimeLine(1.0))
        self.assertEqual(caption.getOpacity(), 55)
        slide.addActionNode(node)
        slide.removeActionNode(node)
        node.playAction()
        node.stopAction()
        self.assertIsInstance(node.isActionDoneOnce(), bool)
        self.assertGreater(node.GetMemSize(), 0)
        node.deleteFrame(last)
        self.assertEqual(node.getLastFrameIndex(), 0)
        node.clearAllFrame()
        self.assertEqual(error_of(node.addFrame, caption),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::ActionFrame*')
        self.assertEqual(error_of(node.setObject, None), 'RuntimeError: cannot convert argument 1 to mirel2d::Ref*')
        self.assertEqual(error_of(slide.addActionNode, first),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::ActionNode*')
        self.assertEqual(error_of(ccs.ActionObject), 'RuntimeError: Use ActionObject::create() instead')

    def test_releases_by_name_and_by_widget(self):
        slide = self.manager.getActionByName(MODERN, 'slide')
        # Entries are filed by short name: a full path finds nothing.
        self.manager.releaseActionsByJsonName(MODERN)
        self.assertIs(self.manager.getActionByName(MODERN, 'slide'), slide)
        self.manager.releaseActionsByJsonName('modern.json')
        self.assertIsNone(self.manager.getActionByName(MODERN, 'slide'))
        other = ccs.GUIReader.getInstance().widgetFromJsonFile(MODERN)
        self.scene.addChild(other)
        self.assertIsNotNone(self.manager.getActionByWidget(other, 'blink'))
        self.manager.releaseActionsByWidget(other)
        self.assertIsNone(self.manager.getActionByWidget(other, 'blink'))
        kept = self.manager
        ccs.ActionManagerEx.destroyInstance()
        self.assertEqual(error_of(kept.releaseActions),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ActionManagerEx_releaseActions')
        self.manager = ccs.ActionManagerEx.getInstance()
        self.assertIsNot(self.manager, kept)



class ActionFrameBindingsTest(Keeping, unittest.TestCase):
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
        # A list of numbers is the curve's parameters: four bytes each in the frame's memory.
        bare = frame.GetMemSize()
        self.assertIsNone(frame.setEasingParameter([0.1, 0.2, 0.3, 1]))
        self.assertEqual(frame.GetMemSize(), bare + 16)
        for refused in ((0.1, 0.2), [0.1, 'x'], 'abcd', None):
            self.assertEqual(error_of(frame.setEasingParameter, refused),
                             'RuntimeError: cannot convert argument 1 to std::vector<float, std::allocator<float> >')
            self.assertEqual(frame.GetMemSize(), bare + 16, 'a refused list changes nothing')
        self.assertIsNone(frame.setEasingParameter([]))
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
        # The two forms of getAction, of the plays and of play count each.
        self.assertEqual(checked_docs(self, ccs, HEADERS), 12 + 4 + 6 + 5 + 4 + 4 + 12 + 18 + 17)


if __name__ == '__main__':
    unittest.main()
