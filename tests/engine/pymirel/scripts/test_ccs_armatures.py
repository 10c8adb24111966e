# The armature types of `ccs` as scripts drive them: the factories and their overloads, the play
# forms with their defaults and the movement events they bring to a listener, the listener's one
# reference, displays of both kinds, the blend pair, the data cache's one wrapper, an armature read
# back through a node, and what an armature holds of what it is given.
import json
import os
import shutil
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccs
from ui_checks import error_of

FRAME = 1.0 / 60
# A looping walk of 10 frames that blends in over 5, on the one bone of "kid".
KID = {
    'armature_data': [{'arm_id': 0, 'version': 1.0, 'name': 'kid', 'bone_data': [
        {'name': 'body', 'display_data': []}, {'name': 'arm', 'parent': 'body', 'display_data': []}]}],
    'animation_data': [{'name': 'kid', 'mov_data': [
        {'name': 'walk', 'dr': 10, 'to': 5, 'lp': True, 'mov_bone_data': [
            {'name': 'body', 'frame_data': [{'fi': 0, 'x': 0.0}, {'fi': 9, 'x': 9.0}]}]},
        {'name': 'wave', 'dr': 4, 'to': 0, 'lp': False, 'mov_bone_data': []}]}],
}


class ArmatureBindingsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.file = os.path.join(cls.folder, 'kid.json')
        with open(cls.file, 'w') as out:
            json.dump(KID, out)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def setUp(self):
        self.kept = []
        self.manager = ccs.ArmatureDataManager.getInstance()
        self.manager.addArmatureFileInfo(self.file)

    def tearDown(self):
        for made in self.kept:
            probe.release(made)
        probe.drain()
        ccs.ArmatureDataManager.destroyInstance()

    def keep(self, made):
        probe.retain(made)
        self.kept.append(made)
        return made

    def kid(self):
        armature = self.keep(ccs.Armature.create('kid'))
        heard = []
        armature.getAnimation().setMovementEventCallFunc(
            lambda owner, kind, name: heard.append((owner is armature, type(owner), kind, name)))
        return armature, heard

    def test_the_play_forms_take_the_movement_own_defaults(self):
        start, complete, loop = (ccs.MOVEMENTEVENTTYPE_START, ccs.MOVEMENTEVENTTYPE_COMPLETE,
                                 ccs.MOVEMENTEVENTTYPE_LOOP_COMPLETE)
        walked = (True, ccs.Armature, start, 'walk')
        # (arguments, frames stepped, events heard): -1 takes the movement's blend of 5 frames and
        # its loop; a blend of 10 waits longer; loop 0 completes once.
        cases = [
            (('walk',), 4, []),
            (('walk',), 6, [walked]),
            (('walk',), 16, [walked, (True, ccs.Armature, loop, 'walk')]),
            (('walk', 10), 6, []),
            (('walk', 10), 11, [walked]),
            (('walk', 10, 0), 11, [walked]),
            (('walk', 10, 0), 21, [walked, (True, ccs.Armature, complete, 'walk')]),
        ]
        for arguments, frames, events in cases:
            armature, heard = self.kid()
            animation = armature.getAnimation()
            animation.play(*arguments)
            for _ in range(frames):
                animation.update(FRAME)
            self.assertEqual(heard, events, (arguments, frames))
        animation.playWithIndex(1)
        self.assertEqual(animation.getCurrentMovementID(), 'wave')
        self.assertEqual(animation.getMovementCount(), 2)
        self.assertEqual(error_of(animation.play, 'walk', None), 'RuntimeError: cannot convert argument 2 to int')
        self.assertEqual(error_of(animation.playWithIndexes, [0, 1]),
                         'RuntimeError: cannot convert argument 1 to std::vector<int, std::allocator<int> >')
        self.assertEqual(error_of(animation.playWithNames, ['walk'], 1, False),
                         'RuntimeError: cannot convert argument 1 to std::vector<std::basic_string<char>, '
                         'std::allocator<std::basic_string<char> > >')
        self.assertEqual(animation.getCurrentMovementID(), 'wave', 'the list forms play nothing')

    def test_the_listener_is_held_once_and_let_go(self):
        armature, _ = self.kid()
        animation = armature.getAnimation()

        def listener(owner, kind, name):
            pass
        before = sys.getrefcount(listener)
        animation.setMovementEventCallFunc(listener)
        self.assertEqual(sys.getrefcount(listener), before + 1)
        animation.setMovementEventCallFunc(lambda *heard: None)
        self.assertEqual(sys.getrefcount(listener), before, 'replaced')
        animation.setMovementEventCallFunc(listener)
        animation.resetMovementEventCallFunc()
        self.assertEqual(sys.getrefcount(listener), before, 'reset')
        animation.setMovementEventCallFunc(listener)
        self.kept.remove(armature)
        probe.release(armature)
        del armature, animation
        probe.drain()
        self.assertEqual(sys.getrefcount(listener), before, 'the animation went with its armature')
        other, _ = self.kid()
        self.assertEqual(error_of(other.getAnimation().setMovementEventCallFunc, 1),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirelstudio::Armature *, '
                         'mirelstudio::MovementEventType, const std::basic_string<char> &)>')

    def test_factories_displays_and_texts(self):
        self.assertEqual(error_of(ccs.Armature.create, 'kid', None),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_Armature_create_static')
        empty = self.keep(ccs.Armature.create())
        self.assertEqual(empty.getName(), 'new_armature')
        self.assertIs(empty.getBoneDic(), None)
        self.assertEqual(ccs.Armature.create('absent'), None)
        armature, _ = self.kid()
        body = armature.getBone('body')
        self.assertIs(type(body), ccs.Bone)
        self.assertIs(armature.getBone('arm').getParentBone(), body)
        self.assertEqual(armature.getBone('none'), None)
        self.assertEqual(error_of(body.setParentBone, None),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::Bone*')
        blend = armature.getBlendFunc()
        self.assertEqual((type(blend), len(blend)), (tuple, 2))
        armature.setBlendFunc(blend)
        self.assertEqual(armature.getBlendFunc(), blend)
        self.assertEqual(error_of(armature.setBlendFunc, [1, 2]),
                         'RuntimeError: cannot convert argument 1 to mirel2d::BlendFunc')

        # A display data object is no node: it reaches the second form; a sprite the first.
        body.addDisplay(ccs.SpriteDisplayData.create(), 0)
        sprite = cc.Sprite.create()
        body.addDisplay(sprite, 1)
        self.assertEqual(error_of(body.addDisplay, 'x', 0),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_Bone_addDisplay')
        body.changeDisplayWithIndex(1, True)
        self.assertIs(body.getDisplayRenderNode(), sprite)
        body.changeDisplayWithIndex(0, True)
        self.assertIs(type(body.getDisplayRenderNode()), ccs.Skin)
        self.assertEqual(body.getDisplayRenderNodeType(), ccs.DISPLAYTYPE_CS_DISPLAY_SPRITE)
        manager = body.getDisplayManager()
        self.assertEqual(manager.getCurrentDisplayIndex(), 0)
        self.assertFalse(manager.containPoint(cc.Vec2(1000, 1000)))
        self.assertEqual(error_of(manager.containPoint, 'x'),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_DisplayManager_containPoint')
        self.assertIs(body.getDisplayRenderNode().getBone(), body)
        self.assertIs(type(body.getTween()), ccs.Tween)
        self.assertIs(body.getTween().getAnimation(), armature.getAnimation())
        self.assertIs(type(body.getTweenData()), ccs.FrameData)
        self.assertIs(type(body.getWorldInfo()), ccs.BaseData)
        self.assertIs(type(body.getNodeToArmatureTransform()), cc.Mat4)
        self.assertIs(type(armature.getOffsetPoints()), cc.Vec2)
        for made in (armature, body, body.getTween(), body.getDisplayRenderNode()):
            self.assertGreater(made.GetMemSize(), 0)

    def test_one_cache_wrapper_and_the_data_it_holds(self):
        self.assertIs(ccs.ArmatureDataManager.getInstance(), self.manager)
        self.assertIs(type(self.manager.getArmatureData('kid')), ccs.ArmatureData)
        self.assertEqual(self.manager.getArmatureData('nobody'), None)
        self.assertEqual(self.manager.getAnimationData('kid').getMovementCount(), 2)
        for maps in (self.manager.getArmatureDatas, self.manager.getAnimationDatas, self.manager.getTextureDatas):
            self.assertIs(maps(), None)
        texture = ccs.TextureData.create()
        self.manager.addTextureData('kid', texture)
        self.assertIs(self.manager.getTextureData('kid'), texture)
        self.manager.removeTextureData('kid')
        self.assertEqual(self.manager.getTextureData('kid'), None)
        self.assertEqual(error_of(self.manager.addArmatureData, 'x', None),
                         'RuntimeError: cannot convert argument 2 to mirelstudio::ArmatureData*')
        self.assertEqual(error_of(self.manager.addArmatureFileInfo, 1),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_ArmatureDataManager_addArmatureFileInfo')
        self.assertTrue(self.manager.isAutoLoadSpriteFile(), 'the file form loads its sheets')
        old = self.manager
        ccs.ArmatureDataManager.destroyInstance()
        self.assertEqual(error_of(old.getArmatureData, 'kid'),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ArmatureDataManager_getArmatureData')
        self.assertIsNot(ccs.ArmatureDataManager.getInstance(), old)

    def test_an_armature_read_back_through_a_node_is_an_armature(self):
        parent = self.keep(cc.Node.create())
        armature = ccs.Armature.create('kid')
        armature.custom = 'mine'
        parent.addChild(armature)
        del armature
        found = parent.getChildren()[0]
        self.assertIs(type(found), ccs.Armature)
        self.assertFalse(hasattr(found, 'custom'))
        self.assertIs(type(found.getBone('body')), ccs.Bone)

    def test_an_armature_holds_the_animation_and_data_it_is_given(self):
        armature, _ = self.kid()
        first = armature.getAnimation()
        second = ccs.ArmatureAnimation.create(armature)
        armature.setAnimation(second)
        data = ccs.ArmatureData.create()
        armature.setArmatureData(data)
        probe.drain()
        self.assertIs(armature.getAnimation(), second)
        self.assertEqual(second.getMovementCount(), 0)
        self.assertIs(armature.getArmatureData(), data)
        self.assertEqual(data.getBoneData('body'), None)
        self.assertEqual(error_of(first.getMovementCount),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_ArmatureAnimation_getMovementCount')
        # A process's flags are its own to set.
        for flag in (True, False):
            second.setIsPlaying(flag)
            second.setIsPause(flag)
            second.setIsComplete(flag)
            self.assertEqual((second.isPlaying(), second.isPause(), second.isComplete()), (flag, flag, flag))
        self.assertEqual(error_of(second.setIsPlaying, 1), 'RuntimeError: cannot convert argument 1 to bool')

    def test_links_a_script_sets_read_none_once_their_object_is_gone(self):
        armature, _ = self.kid()
        body = armature.getBone('body')
        loose = self.keep(ccs.Bone.create('loose'))
        links = [
            (loose.setArmature, loose.getArmature, lambda: ccs.Armature.create()),
            (loose.setParentBone, loose.getParentBone, lambda: ccs.Bone.create('gone')),
            (armature.setParentBone, armature.getParentBone, lambda: ccs.Bone.create('gone')),
            (armature.setBatchNode, armature.getBatchNode, lambda: ccs.BatchNode.create()),
            (body.getTween().setAnimation, body.getTween().getAnimation,
             lambda: ccs.ArmatureAnimation.create(armature)),
            (self.keep(ccs.Skin.create()).setBone, None, lambda: ccs.Bone.create('gone')),
        ]
        for setter, getter, make in links:
            made = make()
            setter(made)
            if getter is not None:
                self.assertIs(getter(), made)
            del made
            probe.drain()
            if getter is not None:
                self.assertIs(getter(), None, getter.__name__)
        # An animation given to another armature outlives the one it was made for.
        other = ccs.Armature.create('kid')
        armature.setAnimation(other.getAnimation())
        del other
        probe.drain()
        animation = armature.getAnimation()
        animation.play('walk')
        animation.gotoAndPlay(2)
        animation.update(FRAME)
        self.assertEqual(animation.getCurrentMovementID(), '')


if __name__ == '__main__':
    unittest.main()
