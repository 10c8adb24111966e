# The timeline types of `ccs` as scripts drive them: the play forms and their overloads, the node's
# two initialisations, tracks and named ranges, the last-frame callback's one reference, the cache
# looked up on every call, and the texts of dead wrappers and refused arguments.
import os
import sys
import unittest

import _pymirel_test as probe
import cc
import ccs
from ui_checks import Captured, Keeping, checked_docs, error_of


# Made by tests/fixtures/mirel2d/make_timeline_fixtures.py.
NAMED_RANGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel',
                            'named_ranges.csb')
LONG_NAME = 'the whole walk from the door to the window'
HEADERS = {
    'ActionTimeline': 'engine/mirel2d/mirel/editor-support/timeline/action_timeline.h',
    'AnimationInfo': 'engine/mirel2d/mirel/editor-support/timeline/action_timeline.h',
    'ActionTimelineNode': 'engine/mirel2d/mirel/editor-support/timeline/action_timeline_node.h',
    'ActionTimelineData': 'engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h',
    'Timeline': 'engine/mirel2d/mirel/editor-support/timeline/timeline.h',
    'ActionTimelineCache': 'engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h',
}


def running_scene():
    scene = cc.Scene.create()
    director = cc.Director.getInstance()
    director.replaceScene(scene) if director.getRunningScene() is not None else director.runWithScene(scene)
    probe.frame()
    return scene


class TimelineBindingsTest(Keeping, unittest.TestCase):
    def test_the_play_forms_resolve_in_order(self):
        action = self.keep(ccs.ActionTimeline.create())
        self.assertIs(type(action), ccs.ActionTimeline)
        action.setDuration(40)
        action.gotoFrameAndPlay(5)
        self.assertEqual((action.getStartFrame(), action.getEndFrame(), action.isPlaying()), (5, 40, True))
        action.gotoFrameAndPlay(6, False)
        self.assertEqual((action.getStartFrame(), action.getEndFrame()), (6, 40))
        action.gotoFrameAndPlay(2, 9, True)
        self.assertEqual((action.getStartFrame(), action.getEndFrame(), action.getCurrentFrame()), (2, 9, 2))
        action.gotoFrameAndPlay(1, 20, 7, False)
        self.assertEqual(action.getCurrentFrame(), 7)
        unresolved = 'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay'
        self.assertEqual(error_of(action.gotoFrameAndPlay, 5, 1), unresolved)
        action.gotoFrameAndPause(3)
        self.assertEqual((action.getCurrentFrame(), action.isPlaying()), (3, False))
        action.setTimeSpeed(0.5)
        self.assertEqual(action.getTimeSpeed(), 0.5)
        self.assertTrue(action.init())
        action.setFileName('ui/a.csb')
        self.assertEqual(action.getFileName(), 'ui/a.csb')
        self.assertGreater(action.GetMemSize(), 0)
        self.assertEqual(error_of(action.setDuration, 'x'), 'RuntimeError: cannot convert argument 1 to int')
        action.setDuration(12.9)
        self.assertEqual(action.getDuration(), 12, 'a float is cut to an int')
        self.assertEqual(error_of(action.play, 'a', 1), 'RuntimeError: cannot convert argument 2 to bool')

    def test_tracks_and_named_ranges(self):
        action = self.keep(ccs.ActionTimeline.create())
        self.assertEqual(action.getTimelines(), [])
        track = ccs.Timeline.create()
        track.setActionTag(3)
        action.addTimeline(track)
        self.assertEqual(action.getTimelines(), [track])
        self.assertIs(track.getActionTimeline(), action)
        self.assertEqual(track.getActionTag(), 3)
        self.assertEqual(track.getFrames(), [])
        copy = track.clone()
        self.assertIsNot(copy, track)
        self.assertIs(copy.getActionTimeline(), None)
        self.assertEqual(error_of(action.addTimeline, None),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::timeline::Timeline*')
        node = self.keep(cc.Node.create())
        track.setNode(node)
        self.assertIs(track.getNode(), node)
        action.removeTimeline(track)
        self.assertEqual(action.getTimelines(), [])

        self.assertEqual(error_of(ccs.AnimationInfo), 'RuntimeError: Use AnimationInfo::create() instead')
        self.assertFalse(action.IsAnimationInfoExists('walk'))
        missing = action.getAnimationInfo('walk')
        self.assertEqual((missing.getName(), missing.getStartIndex(), missing.getEndIndex()), ('', 0, 0))
        other = self.keep(ccs.ActionTimeline.create())
        other_track = ccs.Timeline.create()
        other.addTimeline(other_track)
        self.assertEqual(error_of(action.addAnimationInfo, 'walk'),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::timeline::AnimationInfo')

    def test_named_ranges_come_as_copies(self):
        action = self.keep(ccs.ActionTimelineCache.createAction(os.path.abspath(NAMED_RANGES)))
        self.assertIs(type(action), ccs.ActionTimeline)
        self.assertTrue(action.hasAnim(LONG_NAME))
        info = action.getAnimationInfo(LONG_NAME)
        self.assertIs(type(info), ccs.AnimationInfo)
        self.assertEqual((info.getName(), info.getStartIndex(), info.getEndIndex()), (LONG_NAME, 3, 27))
        other = self.keep(ccs.ActionTimeline.create())
        other.addAnimationInfo(info)
        del info
        self.assertEqual(other.getAnimationInfo(LONG_NAME).getEndIndex(), 27)
        action.removeAnimationInfo(LONG_NAME)
        self.assertTrue(other.hasAnim(LONG_NAME), 'its own copy')
        # Each copy gives its name back when it goes.
        def copies():
            for _ in range(5000):
                other.getAnimationInfo(LONG_NAME).getName()
        copies()
        before = probe.heap_bytes()
        copies()
        # A kept name costs its 43 bytes and more each time.
        self.assertLess(probe.heap_bytes() - before, 5000 * 8)
        # One made by the allocator alone holds an empty range.
        bare = ccs.AnimationInfo.__new__(ccs.AnimationInfo)
        self.assertEqual((bare.getName(), bare.getStartIndex()), ('', 0))
        ccs.ActionTimelineCache.destroyInstance()

    def test_the_last_frame_callback_holds_one_reference(self):
        action = self.keep(ccs.ActionTimeline.create())
        heard = []

        def listener():
            heard.append('end')
        before = sys.getrefcount(listener)
        action.setLastFrameCallFunc(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        action.setLastFrameCallFunc(lambda: heard.append('other'))
        self.assertEqual(sys.getrefcount(listener), before)
        action.setLastFrameCallFunc(listener)
        action.clearLastFrameCallFunc()
        self.assertEqual(sys.getrefcount(listener), before)
        self.assertEqual(error_of(action.setLastFrameCallFunc, 3),
                         'RuntimeError: cannot convert argument 1 to std::function<void ()>')

        # Played to its end on a node of the running scene: the callback runs; one that raises is
        # printed and play goes on.
        node = self.keep(cc.Node.create())
        running_scene().addChild(node)
        track = ccs.Timeline.create()
        action.addTimeline(track)
        action.setDuration(2)
        node.runAction(action)
        action.setLastFrameCallFunc(listener)
        action.gotoFrameAndPlay(0, 2, True)
        # The second step of a sixtieth reaches frame 2 (float32 times 2 equals their sum).
        for _ in range(3):
            action.step(1.0 / 60)
        self.assertEqual(heard, ['end'])

        def raising():
            raise ValueError('boom')
        action.setLastFrameCallFunc(raising)
        with Captured() as printed:
            for _ in range(4):
                action.step(1.0 / 60)
        self.assertIn('ValueError: boom', printed.value())
        self.assertTrue(action.isPlaying())
        before = sys.getrefcount(listener)
        action.setLastFrameCallFunc(listener)
        node.stopAllActions()
        node.removeFromParent()
        probe.release(action)
        self.kept.remove(action)
        probe.drain()
        self.assertEqual(sys.getrefcount(listener), before, 'released with its timeline')

    def test_a_callback_fired_on_another_thread_takes_the_lock(self):
        action = self.keep(ccs.ActionTimeline.create())
        action.addTimeline(ccs.Timeline.create())
        action.setDuration(2)
        heard = []
        action.setLastFrameCallFunc(lambda: heard.append(action.getCurrentFrame()))
        action.gotoFrameAndPlay(0, 2, False)
        probe.step_on_worker(action, 1.0 / 60, 3)
        self.assertEqual(heard, [1], "called before the end frame becomes current")
        self.assertFalse(action.isPlaying())
        self.assertEqual(action.getCurrentFrame(), 2)

    def test_the_node_and_its_two_initialisations(self):
        root = self.keep(cc.Node.create())
        action = self.keep(ccs.ActionTimeline.create())
        holder = self.keep(ccs.ActionTimelineNode.create(root, action))
        self.assertIs(type(holder), ccs.ActionTimelineNode)
        self.assertIs(holder.getRoot(), root)
        self.assertIs(holder.getActionTimeline(), action)
        self.assertIs(root.getParent(), holder)
        self.assertTrue(holder.init())
        self.assertTrue(holder.init(root, action))
        self.assertEqual(error_of(holder.init, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_ActionTimelineNode_init')
        data = self.keep(ccs.ActionTimelineData.create(7))
        self.assertEqual(data.getActionTag(), 7)
        data.setActionTag(9)
        self.assertEqual(data.getActionTag(), 9)

    def test_the_cache_is_looked_up_on_every_call(self):
        first = ccs.ActionTimelineCache.getInstance()
        second = ccs.ActionTimelineCache.getInstance()
        self.assertIs(type(first), ccs.ActionTimelineCache)
        self.assertIsNot(first, second)
        action = first.loadAnimationActionWithContent('a.json', '{"action": {"duration": 12, "speed": 2.0}}')
        self.assertIs(type(action), ccs.ActionTimeline)
        self.assertEqual((action.getDuration(), action.getTimeSpeed()), (12, 2.0))
        ccs.ActionTimelineCache.destroyInstance()
        # The old wrapper reaches the new cache, which has not read the file.
        first.init()
        first.purge()
        first.removeAction('a.json')
        self.assertIs(first.createActionWithFlatBuffersFile('missing.csb'), None)
        self.assertIs(first.createActionWithFlatBuffersForSimulator('missing.csd'), None)
        self.assertIs(ccs.ActionTimelineCache.createAction('a.txt'), None)
        ccs.ActionTimelineCache.destroyInstance()

    def test_one_wrapper_while_held_and_a_new_one_after(self):
        action = self.keep(ccs.ActionTimeline.create())
        track = ccs.Timeline.create()
        action.addTimeline(track)
        track.mark = 'mine'
        self.assertIs(action.getTimelines()[0], track)
        del track
        again = action.getTimelines()[0]
        self.assertIs(type(again), ccs.Timeline)
        self.assertFalse(hasattr(again, 'mark'))
        # A timeline handed out as a cc.Action comes back as its own type.
        node = self.keep(cc.Node.create())
        action.setTag(41)
        node.runAction(action)
        self.assertIs(node.getActionByTag(node.getTag()), action)

    def test_the_docs_are_the_declarations_as_clangs_lexer_reads_them(self):
        # The play forms and the node's two initialisations count each overload.
        self.assertEqual(checked_docs(self, ccs, HEADERS), 34 + 3 + 7 + 3 + 16 + 12)

    def test_a_dead_wrapper_says_so_before_reading_its_arguments(self):
        track = ccs.Timeline.create()
        probe.drain()
        self.assertEqual(error_of(track.addFrame), 'RuntimeError: self == NULL in pymirel_mirel2d_studio_Timeline_addFrame')
        action = ccs.ActionTimeline.create()
        probe.drain()
        self.assertEqual(error_of(action.gotoFrameAndPlay, 'wrong', 'arguments', 'here'),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay')
        # An orphaned wrapper passed on fails its conversion as None does.
        live = self.keep(ccs.ActionTimeline.create())
        self.assertEqual(error_of(live.addTimeline, track),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::timeline::Timeline*')


if __name__ == '__main__':
    unittest.main()
