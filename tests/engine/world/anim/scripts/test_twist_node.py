"""The simple twist node's script type: its chain, angle, smoothing and the parameter that drives it."""
import unittest

import _anim_tree_test as tree
import math3d


class SimpleTwistNodeTest(unittest.TestCase):
    def test_attributes_and_the_driving_parameter(self):
        animator = tree.new_animator()
        node = animator.CreateNode('TwistSimple', 'spine_twist')
        self.assertIsInstance(node, tree.SimpleTwistNode)
        self.assertIsInstance(node, tree.ITwistNode)
        node.AddChild(animator.CreateNode('Dummy'))
        node.startBone = 'spine'
        node.endBone = 'hand'
        node.setAngleMethod = 1
        node.halflife = 0.25
        self.assertEqual((node.startBone, node.endBone, node.setAngleMethod, node.halflife),
                         ('spine', 'hand', 1, 0.25))
        self.assertEqual((node.twistAxis.x, node.twistAxis.y, node.twistAxis.z), (1.0, 0.0, 0.0))
        node.twistAxis = math3d.vector(0.0, 0.0, 2.0)
        self.assertEqual((node.twistAxis.x, node.twistAxis.y, node.twistAxis.z), (0.0, 0.0, 2.0))
        with self.assertRaises(TypeError) as raised:
            node.twistAxis = (1.0, 0.0, 0.0)
        self.assertEqual(str(raised.exception), 'a math3d.vector is required!')
        node.twistAngle = 370.0
        self.assertAlmostEqual(node.twistAngle, 10.0, places=4)
        node.coordinate = 2
        node.isAdditive = False
        self.assertEqual((node.coordinate, node.isAdditive), (2, False))
        with self.assertRaises(ValueError) as raised:
            node.smoothDuration = -1.0
        self.assertEqual(str(raised.exception), 'smoothDuration should be great than 0.')
        self.assertEqual(node.smoothDuration, 0.0)
        animator.AddParameter('Float', 'turn', '0')
        node.BindParameter('turn')
        animator.SetAnimationTree(node)
        animator.SetFloat('turn', 45.0)
        self.assertAlmostEqual(node.twistAngle, 45.0, places=4)


if __name__ == '__main__':
    unittest.main()


class FaceToWorldTwistNodeTest(unittest.TestCase):
    def test_attributes_of_both_kinds(self):
        animator = tree.new_animator()
        facing = animator.CreateNode('TwistToDir', 'look')
        self.assertIsInstance(facing, tree.FaceToWorldDirTwistNode)
        self.assertIsInstance(facing, tree.ITwistNode)
        self.assertIsInstance(facing.ToString(), str)
        # Stored as degrees, read back in radians.
        facing.direction = math3d.vector(90.0, 0.0, -45.0)
        self.assertAlmostEqual(facing.direction.x, 1.5707963, places=5)
        self.assertAlmostEqual(facing.direction.z, -0.7853982, places=5)
        facing.axis = math3d.vector(0.0, 1.0, 0.0)
        self.assertEqual((facing.axis.x, facing.axis.y, facing.axis.z), (0.0, 1.0, 0.0))
        for name in ('direction', 'axis'):
            with self.assertRaises(TypeError) as raised:
                setattr(facing, name, (1.0, 0.0, 0.0))
            self.assertEqual(str(raised.exception), 'a math3d.vector is required!')
        facing.pointingBone = 'hand'
        facing.maxAngle = 0.5
        facing.minAngle = -0.25
        self.assertEqual((facing.pointingBone, facing.maxAngle, facing.minAngle), ('hand', 0.5, -0.25))

        aiming = animator.CreateNode('TwistToPos', 'aim')
        self.assertIsInstance(aiming, tree.FaceToWorldPosTwistNode)
        self.assertIsInstance(aiming, tree.FaceToWorldDirTwistNode)
        aiming.position = math3d.vector(1.0, 2.0, 3.0)
        self.assertEqual((aiming.position.x, aiming.position.y, aiming.position.z), (1.0, 2.0, 3.0))
        with self.assertRaises(TypeError):
            aiming.position = 3
