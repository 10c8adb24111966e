# The armature data types of `ccs`: their factories, the children added and read back by name and by
# index (None past either end of a list, which scripts have no count of), a contour's points, the
# colour of a transform, copies, and the texts of refused arguments.
import unittest

import _pymirel_test as probe
import cc
import ccs
from ui_checks import error_of, own_methods

KINDS = ['BaseData', 'BoneData', 'FrameData', 'ArmatureData', 'AnimationData', 'MovementData', 'MovementBoneData',
         'TextureData', 'ContourData', 'DisplayData', 'SpriteDisplayData', 'ArmatureDisplayData',
         'ParticleDisplayData']


class ArmatureDataBindingsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_each_factory_gives_its_own_type(self):
        for name in KINDS:
            made = getattr(ccs, name).create()
            self.assertIs(type(made), getattr(ccs, name), name)
        self.assertEqual(error_of(ccs.RelativeData), 'RuntimeError: Use RelativeData::create() instead')
        self.assertEqual(own_methods(ccs.RelativeData), [])

    def test_children_by_index_and_by_name(self):
        bone = ccs.BoneData.create()
        display = ccs.SpriteDisplayData.create()
        bone.addDisplayData(display)
        track = ccs.MovementBoneData.create()
        frame = ccs.FrameData.create()
        track.addFrameData(frame)
        texture = ccs.TextureData.create()
        contour = ccs.ContourData.create()
        texture.addContourData(contour)
        for read, child in ((bone.getDisplayData, display), (track.getFrameData, frame),
                            (texture.getContourData, contour)):
            self.assertIs(read(0), child)
            for index in (1, 2, -1, -2, 2 ** 31 - 1, -2 ** 31):
                self.assertIs(read(index), None, (read.__name__, index))
            self.assertEqual(error_of(read, 'x'), 'RuntimeError: cannot convert argument 1 to int')
        self.assertEqual(error_of(bone.addDisplayData, None),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::DisplayData*')
        self.assertEqual(error_of(track.addFrameData, bone),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::FrameData*')

        armature = ccs.ArmatureData.create()
        armature.addBoneData(bone)
        self.assertIs(armature.getBoneData(''), bone, 'a bone made here has no name')
        self.assertIs(armature.getBoneData('elbow'), None)
        movement = ccs.MovementData.create()
        movement.addMovementBoneData(track)
        self.assertIs(movement.getMovementBoneData(''), track)
        self.assertIs(movement.getMovementBoneData('elbow'), None)
        animation = ccs.AnimationData.create()
        self.assertEqual(animation.getMovementCount(), 0)
        animation.addMovement(movement)
        self.assertEqual(animation.getMovementCount(), 1)
        self.assertIs(animation.getMovement(''), movement)
        self.assertIs(animation.getMovement('walk'), None)
        self.assertEqual(error_of(armature.getBoneData, None), 'RuntimeError: cannot convert argument 1 to std::string')
        for made in (bone, frame, track):
            self.assertGreater(made.GetMemSize(), 0)
        for made in (bone, track, texture, contour, armature):
            self.assertTrue(made.init())

    def test_contour_points_colours_and_copies(self):
        contour = ccs.ContourData.create()
        self.assertEqual(contour.getVertexList(), [])
        contour.addVertex(cc.Vec2(1.5, -2))
        contour.addVertex(cc.Vec2(3, 4))
        points = contour.getVertexList()
        self.assertEqual([(type(p), p.x, p.y) for p in points], [(cc.Vec2, 1.5, -2.0), (cc.Vec2, 3.0, 4.0)])
        points[0].x = 99
        self.assertEqual(contour.getVertexList()[0].x, 1.5, 'the list holds copies')
        self.assertEqual(error_of(contour.addVertex, (1, 2)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')

        base = ccs.BaseData.create()
        colour = base.getColor()
        self.assertEqual((type(colour), colour.r, colour.g, colour.b, colour.a), (cc.Color4B, 255, 255, 255, 255))
        base.setColor(cc.Color4B(10, 20, 30, 40))
        colour = base.getColor()
        self.assertEqual((colour.r, colour.g, colour.b, colour.a), (10, 20, 30, 40))
        self.assertEqual(error_of(base.setColor, cc.Color3B(1, 2, 3)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Color4B')
        frame = ccs.FrameData.create()
        frame.copy(base)
        copied = frame.getColor()
        self.assertEqual((copied.r, copied.a), (10, 40))
        self.assertEqual(error_of(frame.copy, None), 'RuntimeError: cannot convert argument 1 to mirelstudio::BaseData*')

        self.assertEqual(ccs.DisplayData.changeDisplayToTexture('arm.big.png'), 'arm.big')
        self.assertEqual(ccs.SpriteDisplayData.changeDisplayToTexture('arm'), 'arm')
        sprite = ccs.SpriteDisplayData.create()
        sprite.copy(ccs.DisplayData.create())
        ccs.DisplayData.create().copy(sprite)
        self.assertEqual(error_of(sprite.copy, base),
                         'RuntimeError: cannot convert argument 1 to mirelstudio::DisplayData*')


if __name__ == '__main__':
    unittest.main()
