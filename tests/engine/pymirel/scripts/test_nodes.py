# The scene graph's rows as scripts call them: the node's overloads, defaults and snapshots, its
# script data and hooks, references, the node kinds on it, and the director's scene rows.
import sys
import unittest

import _pymirel_test as probe
import cc
from ui_checks import Captured, error_of


class NodeRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_add_child_forms_in_order(self):
        parent = cc.Node.create()
        forms = [((3, 7), (3, 7, '')), ((3, 'a'), (3, -1, 'a')), ((), (0, -1, ''))]
        for extra, (z, tag, name) in forms:
            child = cc.Node.create()
            self.assertIsNone(parent.addChild(child, *extra))
            self.assertEqual((child.getLocalZOrder(), child.getTag(), child.getName()), (z, tag, name))
            self.assertIs(child.getParent(), parent)
        self.assertEqual(error_of(parent.addChild),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Node_addChild')

    def test_position_and_scale_forms(self):
        node = cc.Node.create()
        node.setPosition(3, 4)
        self.assertEqual((node.getPositionX(), node.getPositionY()), (3.0, 4.0))
        node.setPosition(probe.with_value_default(5))
        self.assertEqual((node.getPositionX(), node.getPositionY()), (6.0, 2.0))
        self.assertIs(type(node.getPosition()), cc.Vec2)
        self.assertEqual(error_of(node.setPosition, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Node_setPosition')
        self.assertEqual(error_of(node.getPosition, 1, 2),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Node_getPosition')
        node.setScale(2)
        self.assertEqual((node.getScaleX(), node.getScaleY()), (2.0, 2.0))
        node.setScale(3, 4)
        self.assertEqual((node.getScaleX(), node.getScaleY()), (3.0, 4.0))

    def test_remove_child_cleans_up_by_default_and_takes_only_a_bool(self):
        parent = cc.Node.create()
        child = cc.Node.create()
        parent.addChild(child)
        self.assertEqual(error_of(parent.removeChild, child, 0),
                         'RuntimeError: cannot convert argument 2 to bool')
        self.assertIsNone(parent.removeChild(child))
        self.assertIsNone(child.getParent())
        parent.addChild(child, 0, 5)
        parent.removeChildByTag(5, False)
        self.assertEqual(parent.getChildrenCount(), 0)
        parent.addChild(cc.Node.create(), 0, 'x')
        parent.removeAllChildren(True)
        parent.addChild(cc.Node.create())
        parent.removeAllChildren()
        self.assertEqual(parent.getChildren(), [])

    def test_the_children_are_a_snapshot(self):
        parent = cc.Node.create()
        children = parent.getChildren()
        self.assertEqual(children, [])
        first = cc.Node.create()
        parent.addChild(first)
        self.assertEqual(children, [])
        snapshot = parent.getChildren()
        self.assertEqual(snapshot, [first])
        self.assertIs(snapshot[0], first)
        self.assertEqual(probe.count(first), 2)

    def test_results_without_a_script_form_are_none(self):
        node = cc.Node.create()
        for name in ('getNodeToParentAffineTransform', 'getNodeToWorldAffineTransform',
                     'getParentToNodeAffineTransform', 'getWorldToNodeAffineTransform'):
            self.assertIsNone(getattr(node, name)())
        self.assertIs(type(node.getNodeToParentTransform()), cc.Mat4)
        self.assertIs(type(node.getBoundingBox()), cc.Rect)
        self.assertIs(type(node.getContentSizeVisual()), cc.Size)
        self.assertIs(type(node.getColor()), cc.Color3B)

    def test_conversion_texts_of_node_rows(self):
        node = cc.Node.create()
        cases = [(node.addChildToCenter, 5, 'mirel2d::Node*'), (node.inheritUserObject, 5, 'mirel2d::Node*'),
                 (node.setTimeLineOffsetPosition, 5, 'mirel2d::Vec2'), (node.setVisible, 1, 'bool'),
                 (node.setOpacity, 'x', 'unsigned char'), (node.setActionManager, 5, 'mirel2d::ActionManager*')]
        for call, argument, text in cases:
            self.assertEqual(error_of(call, argument), 'RuntimeError: cannot convert argument 1 to ' + text)
        self.assertEqual(error_of(cc.Node.fast_visit_running_scene, None, None, 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')
        self.assertEqual(error_of(node.visitHelper_draw, None, None, 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')
        self.assertEqual(error_of(node.update_visit_order, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Node*')

    def test_references(self):
        node = cc.Node.create()
        self.assertEqual(node.getReferenceCount(), 1)
        node.retain()
        self.assertEqual(node.getReferenceCount(), 2)
        node.release()
        self.assertEqual(node.getReferenceCount(), 1)
        self.assertEqual((cc.Ref.getAllMemSize(), cc.Ref.getRefNum(), cc.Ref.GetAllMemSizeWithFont()), (0, 0, 0))
        self.assertGreater(node.GetMemSize(), 0)
        node.retain()
        probe.drain()
        node.release()
        self.assertEqual(node.getReferenceCount(), 0)
        self.assertEqual(error_of(node.setRotation, 1),
                         'RuntimeError: self == NULL in pymirel_mirel2d_Node_setRotation')
        self.assertEqual(error_of(node.removeAllChildren),
                         'RuntimeError: self == NULL in pymirel_mirel2d_Node_removeAllChildrenWithCleanup')
        self.assertEqual(error_of(node.removeFromParent),
                         'RuntimeError: self == NULL in pymirel_mirel2d_Node_removeFromParentAndCleanup')

    def test_font_scale_is_refused_while_off_and_for_small_changes(self):
        node = cc.Node.create()
        probe.switch_font_scale(False)
        self.assertFalse(node.resetFontScale(2.0))
        probe.switch_font_scale(True)
        try:
            self.assertFalse(node.resetFontScale(1.005))
            self.assertTrue(node.resetFontScale(2.0))
            self.assertEqual(node.getFontScale(), 2.0)
        finally:
            probe.switch_font_scale(False)

    def test_node_kinds(self):
        camera = cc.Camera.createPerspective(60, 1.5, 1, 100)
        self.assertIs(type(camera), cc.Camera)
        looked = cc.Camera.createPerspective(60, 1.5, 1, 100)
        target = probe.zero_vec3()
        probe.write_vec3(target)
        self.assertIsNone(camera.lookAt(target))
        looked.lookAt(target, probe.up_vec3())
        self.assertTrue(probe.same_matrices(camera.getViewMatrix(), looked.getViewMatrix()))
        other = cc.Camera.createPerspective(60, 1.5, 1, 100)
        other.lookAt(target, target)
        self.assertFalse(probe.same_matrices(camera.getViewMatrix(), other.getViewMatrix()))
        parallax = cc.ParallaxNode.create()
        self.assertEqual(error_of(parallax.addChild, cc.Node.create(), 1)[:9], 'TypeError')
        vector = probe.with_value_default(0)
        parallax.addChild(cc.Node.create(), 1, vector, vector)
        self.assertEqual(parallax.getChildrenCount(), 1)
        self.assertIs(type(cc.Scene.create()), cc.Scene)
        self.assertIs(type(cc.NodeGrid.create()), cc.NodeGrid)
        self.assertEqual(error_of(cc.NodeGrid.create, 5),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_NodeGrid_create_static')
        self.assertIsNone(cc.NodeGrid.create().getGrid())
        component = cc.Component.create()
        component.setName('c')
        self.assertEqual(component.getName(), 'c')
        node = cc.Node.create()
        self.assertTrue(node.addComponent(component))
        self.assertIs(node.getComponent('c'), component)
        self.assertIs(component.getOwner(), node)
        self.assertTrue(node.removeComponent('c'))
        protected = cc.ProtectedNode.create()
        protected.addProtectedChild(cc.Node.create(), 1, 9)
        self.assertIs(type(protected.getProtectedChildByTag(9)), cc.Node)


class ScriptDataTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_data_slot(self):
        node = cc.Node.create()
        self.assertIsNone(node.data)
        value = object()
        before = sys.getrefcount(value)
        node.data = value
        self.assertIs(node.data, value)
        self.assertEqual(sys.getrefcount(value), before + 1)
        node.data = None
        self.assertIsNone(node.data)
        self.assertEqual(sys.getrefcount(value), before)
        node.data = value
        del node.data
        self.assertIsNone(node.data)
        self.assertEqual(sys.getrefcount(value), before)

    def test_the_value_lives_with_the_node_not_the_wrapper(self):
        parent = cc.Node.create()
        probe.keep(parent)
        value = object()
        before = sys.getrefcount(value)
        child = cc.Node.create()
        parent.addChild(child, 0, 4)
        child.data = value
        del child
        probe.drain()
        self.assertIs(parent.getChildByTag(4).data, value)
        parent.removeChildByTag(4)
        self.assertEqual(sys.getrefcount(value), before)

    def test_a_dead_node_and_a_missing_engine_refuse(self):
        node = cc.Node.create()
        node.retain()
        node.release()
        probe.drain()
        for call in (lambda: node.data, lambda: setattr(node, 'data', 1)):
            self.assertEqual(error_of(call), 'RuntimeError: self == NULL in pymirel_mirel2d_Node_getScriptData')
        live = cc.Node.create()
        probe.use_python_engine(False)
        try:
            self.assertEqual(error_of(setattr, live, 'data', 1),
                             'RuntimeError: data needs the Python script engine of the UI')
        finally:
            probe.use_python_engine(True)
        self.assertIsNone(live.data)


class HookTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_hooks_run_in_the_toolkits_order(self):
        heard = []
        scene = cc.Scene.create()
        child = cc.Node.create()
        scene.addChild(child)
        scene.setOnEnterCallback(lambda: heard.append('scene enter'))
        child.setOnEnterCallback(lambda: heard.append('child enter'))
        scene.setonEnterTransitionDidFinishCallback(lambda: heard.append('scene finished'))
        scene.setOnExitCallback(lambda: heard.append('scene exit'))
        scene.setonExitTransitionDidStartCallback(lambda: heard.append('scene exit starts'))
        director = cc.Director.getInstance()
        director.runWithScene(scene)
        probe.frame()
        self.assertIs(director.getRunningScene(), scene)
        second = cc.Scene.create()
        second.setOnEnterCallback(lambda: heard.append('second enter'))
        director.replaceScene(second)
        probe.frame()
        self.assertIs(director.getRunningScene(), second)
        self.assertEqual(heard, ['scene enter', 'child enter', 'scene finished', 'scene exit starts', 'scene exit',
                                 'second enter'])

    def test_none_clears_the_exit_hook_and_is_refused_elsewhere(self):
        node = cc.Node.create()
        self.assertEqual(error_of(node.setOnEnterCallback, None),
                         'RuntimeError: cannot convert argument 1 to std::function<void ()>')
        self.assertIsNone(node.setOnExitCallback(None))

    def test_a_callable_is_held_by_the_hook(self):
        node = cc.Node.create()

        def hook():
            pass

        before = sys.getrefcount(hook)
        node.setOnEnterCallback(hook)
        self.assertEqual(sys.getrefcount(hook), before + 1)
        node.setOnEnterCallback(lambda: None)
        self.assertEqual(sys.getrefcount(hook), before)

    def test_a_one_argument_hook_prints_its_type_error(self):
        scene = cc.Scene.create()
        scene.setOnEnterCallback(lambda only: None)
        with Captured() as stderr:
            cc.Director.getInstance().replaceScene(scene)
            probe.frame()
        self.assertIn('TypeError', stderr.value())


class DirectorTest(unittest.TestCase):
    def test_director_rows(self):
        director = cc.Director.getInstance()
        self.assertIs(cc.Director.getInstance(), director)
        self.assertIs(type(director), cc.Director)
        self.assertEqual(error_of(director.runWithScene, cc.Node.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Scene*')
        self.assertIs(type(director.getRenderBatch()), long)
        scheduler = director.getScheduler()
        self.assertIs(type(scheduler), cc.Scheduler)
        scheduler.setTimeScale(0.5)
        self.assertEqual(director.getScheduler().getTimeScale(), 0.5)
        scheduler.setTimeScale(1.0)
        self.assertIs(type(director.getEventDispatcher()), cc.EventDispatcher)
        self.assertIs(type(director.getWinSize()), cc.Size)
        director.setDisplayStats(True)
        self.assertTrue(director.isDisplayStats())
        director.setDisplayStats(False)
        probe.drain()


if __name__ == '__main__':
    unittest.main()
