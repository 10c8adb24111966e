# The skeleton module as scripts call it: the nodes' factories and overloads, their rows, the
# listeners' track-entry dictionaries and the references they hold. The skeleton kit's fixture maker
# writes the files (numpy and Shapely's python).
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
import sp
from ui_checks import Captured, error_of

MAKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'spine',
                     'make_skeleton_fixtures.py')
folder = None


def setUpModule():
    global folder
    folder = tempfile.mkdtemp()
    subprocess.check_call(['/usr/bin/python3', MAKER, os.path.join(folder, 'expectations.inc')])


def tearDownModule():
    shutil.rmtree(folder)


def path(name):
    return os.path.join(folder, name)


class SkeletonRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_module(self):
        self.assertEqual(sp.VERSION, '3.6.53')
        self.assertEqual((sp.NODE_FLAGS_DIRTY_MASK, sp.NODE_FLAGS_RENDER_AS_3D, sp.NODE_TOUCHEVENTTYPE_CANCELED),
                         (3, 8, 3))
        self.assertTrue(issubclass(sp.SkeletonAnimation, sp.SkeletonRenderer))
        self.assertTrue(issubclass(sp.SkeletonRenderer, cc.Node))
        self.assertEqual(error_of(sp.SkeletonAnimation), 'RuntimeError: Use SkeletonAnimation::create() instead')

    def test_factories_and_their_forms(self):
        for kind, name in ((sp.SkeletonRenderer, 'SkeletonRenderer'), (sp.SkeletonAnimation, 'SkeletonAnimation')):
            node = kind.createWithFile(path('rig.json'), path('rig.atlas'))
            self.assertIs(type(node), kind)
            self.assertEqual(error_of(kind.createWithFile, path('rig.json'), path('rig.atlas'), 'big'),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_spine_%s_createWithFile_static' % name)
        self.assertIs(type(sp.SkeletonRenderer.createWithFileData(path('rig.json'), path('rig.atlas'), 0.5)),
                      sp.SkeletonRenderer)
        self.assertEqual(error_of(sp.SkeletonRenderer.createWithFileData, path('rig.json'), path('rig.atlas'), 'x'),
                         'RuntimeError: cannot convert argument 3 to float')
        self.assertIs(type(sp.SkeletonAnimation.createWithBinaryFile(path('rig.skel'), path('rig.atlas'))),
                      sp.SkeletonAnimation)

    def test_renderer_rows(self):
        node = sp.SkeletonAnimation.createWithFile(path('rig.json'), path('rig.atlas'))
        node.setBlendFunc((1, 771))
        self.assertEqual(node.getBlendFunc(), (1, 771))
        self.assertEqual(error_of(node.setBlendFunc, [1, 771]), 'RuntimeError: cannot convert argument 1 to '
                         'mirel2d::BlendFunc')
        node.setTimeScale(0.5)
        self.assertEqual(node.getTimeScale(), 0.5)
        node.setDebugBonesEnabled(True)
        self.assertTrue(node.getDebugBonesEnabled())
        self.assertEqual(error_of(node.setDebugSlotsEnabled, 1), 'RuntimeError: cannot convert argument 1 to bool')
        node.setOptFlags(6)
        self.assertEqual(node.getOptFlags(), 6)
        self.assertTrue(node.setSkin('other'))
        self.assertFalse(node.setSkin('no such skin'))
        self.assertIsNone(node.getSkeleton())
        self.assertEqual(node.containsPoint('body', 1.5, 2.5), 0)
        self.assertIsNone(node.setToSetupPose())
        self.assertEqual(error_of(node.clearTrack), 'TypeError: function takes exactly 1 argument (0 given)')
        self.assertEqual(error_of(node.setAnimation, 'x', 'wave', True), 'RuntimeError: cannot convert argument 1 '
                         'to int')
        self.assertIsNone(node.setAnimation(0, 'wave', True))
        self.assertIsNone(node.addAnimation(0, 'idle', False))
        node.setMix('wave', 'idle', 0.2)
        node.clearTracks()
        for setter in (node.setTrackStartListener, node.setTrackEndListener, node.setTrackCompleteListener):
            self.assertEqual(error_of(setter, 0, lambda entry: None),
                             'RuntimeError: cannot convert argument 1 to spTrackEntry*')
        self.assertEqual(error_of(node.setStartListener, 5),
                         'RuntimeError: cannot convert argument 1 to std::function<void (int)>')
        self.assertEqual(error_of(node.setCompleteListener, 5),
                         'RuntimeError: cannot convert argument 1 to std::function<void (int, int)>')

    def test_a_dead_node_names_its_row(self):
        node = sp.SkeletonAnimation.createWithFile(path('rig.json'), path('rig.atlas'))
        probe.drain()
        self.assertEqual(error_of(node.setAnimation, 0, 'wave', True),
                         'RuntimeError: self == NULL in pymirel_mirel2d_spine_SkeletonAnimation_setAnimation')


class ListenerTest(unittest.TestCase):
    def setUp(self):
        self.node = sp.SkeletonAnimation.createWithFile(path('rig.json'), path('rig.atlas'))
        self.node.retain()

    def tearDown(self):
        if self.node is not None:
            self.node.release()
        probe.drain()

    def test_a_start_gives_one_dictionary(self):
        heard = []
        self.node.setStartListener(heard.append)
        self.node.setAnimation(0, 'wave', True)
        self.node.update(0.1)
        self.node.update(0.1)
        self.assertEqual(heard, [{'animation': 'wave', 'trackIndex': 0, 'loop': 1}])

    def test_listeners_are_held_once_and_released(self):
        first = lambda entry: None
        second = lambda entry: None
        ending = lambda entry: None
        counts = [sys.getrefcount(first), sys.getrefcount(second), sys.getrefcount(ending)]
        self.node.setStartListener(first)
        self.node.setEndListener(ending)
        self.assertEqual(sys.getrefcount(first), counts[0] + 1)
        self.node.setStartListener(second)
        self.assertEqual(sys.getrefcount(first), counts[0])
        self.assertEqual(sys.getrefcount(second), counts[1] + 1)
        self.node.release()
        self.node = None
        probe.drain()
        self.assertEqual([sys.getrefcount(first), sys.getrefcount(second), sys.getrefcount(ending)], counts)

    def test_a_raising_listener_is_printed_and_the_animation_goes_on(self):
        def fails(entry):
            raise ValueError('no %s' % entry['animation'])
        heard = []
        self.node.setStartListener(fails)
        self.node.setCompleteListener(heard.append)
        # The entry starts as it is set.
        with Captured() as captured:
            self.node.setAnimation(0, 'wave', True)
        self.assertIn('ValueError: no wave', captured.value())
        # A loop completes after the animation's length.
        for _ in range(40):
            self.node.update(0.1)
        self.assertTrue(heard)
        self.assertEqual(heard[0]['animation'], 'wave')


if __name__ == '__main__':
    unittest.main()
