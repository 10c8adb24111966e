"""The layer node's script types: layers made by AddChild, their blending mode and base phase."""
import unittest

import _anim_tree_test as tree


class LayerNodeTest(unittest.TestCase):
    def test_layers_and_their_modes(self):
        animator = tree.new_animator()
        node = animator.CreateNode('Layer', 'upper')
        self.assertIsInstance(node, tree.LayerNode)
        self.assertIsInstance(node, tree.BlendNode)
        layer = node.AddChild(animator.CreateNode('Dummy'))
        self.assertIsInstance(layer, tree.LayerNodeChildState)
        self.assertIsInstance(layer, tree.BlendNodeChildState)
        self.assertEqual(layer.blendingMode, 0)
        layer.blendingMode = 1
        with self.assertRaises(ValueError) as raised:
            layer.blendingMode = 2
        self.assertEqual(str(raised.exception), 'Unknown blending mode.')
        self.assertEqual(layer.blendingMode, 1)
        self.assertEqual(layer.additiveBasePhase, 0.0)
        layer.additiveBasePhase = 0.5
        self.assertEqual(layer.additiveBasePhase, 0.5)
        self.assertRaises(TypeError, setattr, layer, 'blendingMode', 'add')
        self.assertEqual(node.GetChildStates(), (layer,))


if __name__ == '__main__':
    unittest.main()
