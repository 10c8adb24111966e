"""The animation tree's script types: the Animator's methods and attributes, the node kinds, child
slots and parameters, with their argument errors, read-only messages and exception texts, and the
references a tree holds and lets go."""
import gc
import sys
import unittest
import weakref

import _anim_tree_test as tree
import _script_test


def logged(text):
    return any(text in line[2] for line in _script_test.log_lines())


def raised_text(test, kind, call, *args):
    """The text of the exception of that exact kind the call raises."""
    with test.assertRaises(Exception) as raised:
        call(*args)
    test.assertIs(type(raised.exception), kind)
    return str(raised.exception)


class AnimatorTest(unittest.TestCase):
    def setUp(self):
        _script_test.clear_log()
        self.animator = tree.new_animator()
        self.animator.treePath = 'trees/hero.xml'

    def test_methods_without_a_tree_raise_the_base_exception_with_the_path(self):
        for call in (self.animator.ActivateAnimationTree, self.animator.DeactivateAnimationTree,
                     self.animator.GetSpeed, lambda: self.animator.SetSpeed(2.0), self.animator.Reset,
                     self.animator.PrintTree):
            with self.assertRaises(Exception) as raised:
                call()
            self.assertIs(type(raised.exception), Exception)
            self.assertEqual(str(raised.exception),
                             '[Animator] There is no animation tree. (AssetPath: trees/hero.xml')
        self.assertFalse(self.animator.HasAnimationTree())
        self.assertFalse(self.animator.IsAnimationTreeActive())

    def test_nodes_are_made_by_type_and_found_by_name(self):
        kinds = {'Source': tree.SourceNode, 'Blend': tree.BlendNode, 'Select': tree.SelectNode,
                 'Random': tree.SelectNode, 'SyncSelect': tree.SelectNode, 'Dummy': tree.DummyNode}
        for kind, cls in kinds.items():
            self.assertIsInstance(self.animator.CreateNode(kind), cls)
        first = self.animator.CreateNode('Blend', 'twice')
        second = self.animator.CreateNode('Dummy', 'twice')
        self.assertIs(self.animator.Find('twice'), second)
        self.assertEqual(self.animator.GetNodes()[-2:], (first, second))
        self.assertEqual(raised_text(self, ValueError, self.animator.CreateNode, 'Ladder'),
                         '[Animator] Invalid node type: Ladder')
        self.assertTrue(logged('[Animator] Invalid node type: Ladder (AssetPath: trees/hero.xml)'))
        self.assertIsNone(self.animator.Find('missing'))
        self.assertTrue(logged("[Animator] Can't find Node: missing"))
        with self.assertRaises(TypeError) as raised:
            self.animator.Find(3)
        self.assertEqual(str(raised.exception), '[Animator] Find: Argument parsing error.')
        with self.assertRaises(TypeError):
            self.animator.CreateNode()

    def test_a_tree_is_set_activated_and_replaced(self):
        root = self.animator.CreateNode('Blend', 'root')
        self.animator.SetAnimationTree(root, False)
        self.assertTrue(self.animator.HasAnimationTree())
        self.assertFalse(self.animator.IsAnimationTreeActive())
        self.animator.SetAnimationTree(root)
        self.assertFalse(root.active)
        self.animator.ActivateAnimationTree()
        self.assertTrue(self.animator.IsAnimationTreeActive())
        self.assertIs(self.animator.GetRootNode(), root)
        self.animator.SetSpeed(1.5)
        self.assertAlmostEqual(self.animator.GetSpeed(), 1.5)
        self.animator.DeactivateAnimationTree()
        self.assertFalse(root.active)
        with self.assertRaises(TypeError) as raised:
            self.animator.SetAnimationTree(3)
        self.assertEqual(str(raised.exception), 'node must be set to a IAnimationNode')
        with self.assertRaises(TypeError) as raised:
            self.animator.SetAnimationTree()
        self.assertEqual(str(raised.exception),
                         'SetAnimationTree() expects between 1 and 2 arguments of types IAnimationNode , bool')

    def test_replacing_a_tree_releases_the_old_nodes(self):
        old = self.animator.CreateNode('Blend', 'old')
        leaf = self.animator.CreateNode('Source', 'leaf')
        old.AddChild(leaf)
        self.animator.SetAnimationTree(old)
        held = sys.getrefcount(leaf)
        del old, leaf
        gc.collect()
        fresh = self.animator.CreateNode('Dummy', 'fresh')
        self.animator.SetAnimationTree(fresh)
        gc.collect()
        self.assertIsNone(self.animator.Find('old'))
        self.assertIsNone(self.animator.Find('leaf'))
        self.assertIs(self.animator.Find('fresh'), fresh)
        # The animator's own references to a node: its list (emptied on replacement) and the root.
        self.assertEqual(sys.getrefcount(fresh), 3)
        self.assertGreater(held, 2)

    def test_a_tree_set_from_a_callable_while_one_is_being_set_is_refused(self):
        inner = self.animator.CreateNode('Dummy', 'inner')
        refused = []

        def set_inner():
            try:
                self.animator.SetAnimationTree(inner)
            except RuntimeError as error:
                refused.append(str(error))

        # The old root is held by nothing but the animator: freed early, its own deactivation
        # would go on in freed memory.
        self.animator.CreateNode('Source', 'old').SetOnDeactivateCallback(set_inner)
        self.animator.SetAnimationTree(self.animator.Find('old'))
        fresh = self.animator.CreateNode('Blend', 'fresh')
        fresh.SetOnActivateCallback(set_inner)
        self.animator.SetAnimationTree(fresh)
        self.assertEqual(refused, ['SetAnimationTree: the animation tree is being set.'] * 2)
        self.assertTrue(logged('[Animator] The animation tree is being set. (AssetPath: trees/hero.xml'))
        self.assertIs(self.animator.GetRootNode(), fresh)
        self.assertTrue(fresh.active)
        self.assertFalse(inner.active)
        fresh.SetOnActivateCallback(None)
        self.animator.SetAnimationTree(inner)
        self.assertIs(self.animator.GetRootNode(), inner)

    def test_a_callable_that_switches_its_own_tree_while_it_switches_is_refused(self):
        refused = []

        def calling(method, *args):
            def call():
                try:
                    getattr(self.animator, method)(*args)
                except RuntimeError as error:
                    refused.append(str(error))
            return call

        # Each of these recursed to the interpreter's limit, or released the root under its own
        # deactivation.
        root = self.animator.CreateNode('Source', 'root')
        self.animator.SetAnimationTree(root)
        root.SetOnDeactivateCallback(calling('DeactivateAnimationTree'))
        self.animator.DeactivateAnimationTree()
        root.SetOnActivateCallback(calling('ActivateAnimationTree'))
        self.animator.ActivateAnimationTree()
        self.assertTrue(root.active)
        other = self.animator.CreateNode('Dummy', 'other')
        root.SetOnDeactivateCallback(calling('SetAnimationTree', other))
        del root
        self.animator.DeactivateAnimationTree()
        self.assertEqual(refused, ['DeactivateAnimationTree: the animation tree is being set.',
                                   'ActivateAnimationTree: the animation tree is being set.',
                                   'SetAnimationTree: the animation tree is being set.'])
        self.assertEqual(self.animator.GetRootNode().nodeName, 'root')
        self.assertFalse(self.animator.GetRootNode().active)
        self.assertFalse(other.active)
        self.animator.GetRootNode().SetOnActivateCallback(None)
        self.animator.GetRootNode().SetOnDeactivateCallback(None)

    def test_a_callable_that_switches_the_tree_while_it_resets_is_refused(self):
        refused = []
        other = self.animator.CreateNode('Dummy', 'other')

        def switch():
            try:
                self.animator.SetAnimationTree(other)
            except RuntimeError as error:
                refused.append(str(error))

        # The reset walked the tree it released.
        root = self.animator.CreateNode('Blend', 'root')
        leaf = self.animator.CreateNode('Source', 'leaf')
        root.AddChild(leaf).targetWeight = 1.0
        self.animator.SetAnimationTree(root, False)
        leaf.SetOnActivateCallback(switch)
        del root, leaf
        self.animator.Reset()
        self.assertEqual(refused, ['SetAnimationTree: the animation tree is being set.'])
        self.assertEqual(self.animator.GetRootNode().nodeName, 'root')
        self.animator.Find('leaf').SetOnActivateCallback(None)

    def test_a_callable_that_switches_the_tree_while_the_animator_walks_it_is_refused(self):
        refused = []
        other = self.animator.CreateNode('Dummy', 'other')

        def switch():
            try:
                self.animator.SetAnimationTree(other)
            except RuntimeError as error:
                refused.append(str(error))

        # The tick's transition activates the state it enters, and the blend's switch activates its
        # silent child: each walked the tree the callable released.
        machine = self.animator.CreateNode('StateMachine', 'legs')
        machine.deactivateZeroWeightChild = True
        self.animator.AddParameter('Float', 'speed', '0')
        machine.AddState(1, 'idle', self.animator.CreateNode('Dummy', 'idle'))
        machine.AddState(2, 'run', self.animator.CreateNode('Source', 'run'))
        machine.GetAnyState().AddTransition(2, 0.2, 0.0).AddFloatCondition('Greater', 'speed', 0.5)
        machine.startStateId = 1
        machine.Initial()
        self.animator.SetAnimationTree(machine)
        self.animator.Find('run').SetOnActivateCallback(switch)
        del machine
        self.animator.SetFloat('speed', 1.0)
        tree.update(self.animator, 100.0)
        self.assertTrue(self.animator.Find('run').active)
        self.animator.Find('run').SetOnActivateCallback(None)
        blend = self.animator.CreateNode('Blend', 'quiet')
        blend.AddChild(self.animator.CreateNode('Source', 'silent'))
        self.animator.SetAnimationTree(blend)
        self.animator.Find('silent').SetOnActivateCallback(switch)
        del blend
        self.animator.GetRootNode().deactivateZeroWeightChild = False
        self.assertTrue(self.animator.Find('silent').active)
        self.assertEqual(refused, ['SetAnimationTree: the animation tree is being set.'] * 2)
        self.assertTrue(logged('[Animator] The animation tree is being set. (AssetPath: trees/hero.xml'))
        self.assertEqual(self.animator.GetRootNode().nodeName, 'quiet')
        self.assertFalse(other.active)
        self.animator.Find('silent').SetOnActivateCallback(None)

    def test_a_script_can_keep_a_node_of_a_replaced_tree(self):
        kept = self.animator.CreateNode('Blend', 'kept')
        self.animator.SetAnimationTree(kept)
        self.animator.SetAnimationTree(self.animator.CreateNode('Dummy'))
        self.assertEqual(sys.getrefcount(kept), 2)
        kept.timeScale = 2.0
        kept.phase = 0.5
        self.assertIs(self.animator.Find('kept'), kept)

    def test_nodes_outlive_their_animator_safely(self):
        animator = tree.new_animator()
        node = animator.CreateNode('Source', 'lonely')
        animator.SetAnimationTree(node)
        del animator
        gc.collect()
        node.phase = 0.3
        self.assertEqual(node.duration, 0.0)
        node.BindParameter('nothing')

    def test_callables_that_refer_back_to_their_node_or_animator_are_collected(self):
        def build(refer_to, slot):
            animator = tree.new_animator()
            root = animator.CreateNode('Blend', 'root')
            leaf = animator.CreateNode('Source', 'leaf')
            machine = animator.CreateNode('StateMachine', 'machine')
            root.AddChild(machine)
            machine.AddState(1, 'walk', leaf)
            animator.SetAnimationTree(root)
            target = {'node': leaf, 'animator': animator}[refer_to]
            callback = lambda *args: target
            if slot == 'exit':
                leaf.SetExitTimeCallback(0.5, callback)
            elif slot == 'leave':
                animator.SetStateLeaveCallback(callback)
            else:
                getattr(leaf, slot)(callback)
            self.assertTrue(all(gc.is_tracked(o) for o in (animator, root, leaf, machine)))
            return weakref.ref(animator), weakref.ref(leaf), weakref.ref(machine)

        cases = [('node', 'SetOnActivateCallback'), ('node', 'SetOnDeactivateCallback'), ('node', 'exit'),
                 ('animator', 'SetOnActivateCallback'), ('animator', 'exit'), ('animator', 'leave')]
        for refer_to, slot in cases:
            references = build(refer_to, slot)
            gc.collect()
            self.assertEqual([reference() for reference in references], [None] * 3, (refer_to, slot))

    def test_parameters_by_kind(self):
        a = self.animator
        a.AddParameter('Int', 'count', '3')
        a.AddParameter('Float', 'speed', '0.5')
        a.AddParameter('Bool', 'ready', 'False')
        a.AddParameter('Trigger', 'jump', 'False')
        self.assertEqual(raised_text(self, ValueError, a.AddParameter, 'Bool', 'flag', 'true'),
                         '[Animator] Invalid param: flag <Type: Bool, Value: true>')
        self.assertTrue(logged('[Animator] Invalid param: flag <Type: Bool, Value: true> (AssetPath: trees/hero.xml'))
        a.SetInt('count', 7)
        self.assertEqual(a.GetInt('count'), 7)
        a.SetFloat('speed', 1.25)
        self.assertAlmostEqual(a.GetFloat('speed'), 1.25)
        a.SetBool('ready', True)
        self.assertTrue(a.GetBool('ready'))
        a.SetTrigger('jump')
        self.assertTrue(a.GetBool('jump'))
        self.assertTrue(a.GetTrigger('jump'))
        self.assertTrue(a.GetTrigger('jump'))
        a.ResetTrigger('jump')
        self.assertFalse(a.GetTrigger('jump'))
        a.ResetParameter('count')
        self.assertEqual(a.GetInt('count'), 3)
        self.assertIsInstance(a.FindParameter('speed'), tree.FloatParameter)
        self.assertIsInstance(a.FindParameter('jump'), tree.TriggerParameter)
        self.assertEqual(raised_text(self, Exception, a.FindParameter, 'none'),
                         "[Animator] Can't find param: none (AssetPath: trees/hero.xml")
        self.assertTrue(logged("[Animator] Can't find param: none (AssetPath: trees/hero.xml"))

    def test_reset_returns_the_parameters_and_the_tree_to_their_start(self):
        a = self.animator
        a.AddParameter('Int', 'count', '3')
        a.AddParameter('Trigger', 'go', 'False')
        root = a.CreateNode('Blend', 'root')
        root.SynchronizeChildren()
        a.SetAnimationTree(root)
        a.SetInt('count', 9)
        a.SetTrigger('go')
        root.phase = 0.6
        a.Reset()
        self.assertEqual(a.GetInt('count'), 3)
        self.assertFalse(a.GetTrigger('go'))
        self.assertEqual(root.phase, 0.0)

    def test_parameter_kind_errors(self):
        a = self.animator
        a.AddParameter('Int', 'x', '1')
        a.AddParameter('Bool', 'b', 'True')
        cases = [(lambda: a.SetFloat('x', 1.0), "[Animator] Can't find FloatParam: x"),
                 (lambda: a.GetFloat('x'), "[Animator] Can't find Float Param: x"),
                 (lambda: a.GetTrigger('b'), "[Animator] Can't find TriggerParam: b"),
                 (lambda: a.SetBool('x', True), "[Animator] Can't find BoolParam: x"),
                 (lambda: a.GetInt('b'), "[Animator] Can't find Int Param: b")]
        for call, message in cases:
            _script_test.clear_log()
            with self.assertRaises(Exception) as raised:
                call()
            self.assertIs(type(raised.exception), Exception)
            self.assertEqual(str(raised.exception), message + ' (AssetPath: trees/hero.xml')
            # A parameter of another kind is no missing one: no warning.
            self.assertFalse(logged("Can't get param"))
        with self.assertRaises(Exception):
            a.SetInt('absent', 1)
        self.assertTrue(logged("[Animator] Can't get param: absent (assetPath: trees/hero.xml)"))
        self.assertRaises(TypeError, a.SetInt, 'x', 'one')
        self.assertRaises(TypeError, a.SetInt, 'x')

    def test_parameter_objects(self):
        self.animator.AddParameter('Float', 'f', '2.5')
        f = self.animator.FindParameter('f')
        self.assertAlmostEqual(f.GetValue(), 2.5)
        self.assertIsNone(f.SetValue(3.0))
        self.assertAlmostEqual(self.animator.GetFloat('f'), 3.0)
        with self.assertRaises(TypeError) as raised:
            f.SetValue()
        self.assertEqual(str(raised.exception), 'SetValue() expects 1 argument of type float')
        self.assertRaises(TypeError, f.SetValue, 'x')
        self.assertTrue(f.ToString().startswith('FloatParameter at 0x'))

    def test_state_leave_callable(self):
        self.animator.SetStateLeaveCallback(None)
        with self.assertRaises(TypeError) as raised:
            self.animator.SetStateLeaveCallback(5)
        self.assertEqual(str(raised.exception), 'Argument callable is not a python callable.')
        self.assertEqual(self.animator.GetAnimatorFileName(), '')

    def test_print_tree(self):
        root = self.animator.CreateNode('Blend', 'top')
        root.AddChild(self.animator.CreateNode('Dummy', 'leaf')).targetWeight = 0.5
        self.animator.SetAnimationTree(root)
        _script_test.clear_log()
        self.animator.PrintTree()
        lines = [line[2] for line in _script_test.log_lines()]
        self.assertIn('>>>>>>>>>>>>>>>>>>>> Animation Tree <<<<<<<<<<<<<<<<<<<<<<<\n', lines)
        self.assertTrue(any(l.startswith('        [Blend] (top)  active, phase=') for l in lines), lines)
        self.assertTrue(any(l.startswith('        |______ [Dummy] (leaf)  targetWeight=0.500000 currentWeight=0.000000 '
                                         'inactive') for l in lines), lines)


class NodeTest(unittest.TestCase):
    def setUp(self):
        _script_test.clear_log()
        self.animator = tree.new_animator()

    def test_attributes_and_read_only_messages(self):
        node = self.animator.CreateNode('Blend', 'n')
        node.nodeName = 'renamed'
        self.assertEqual(node.nodeName, 'renamed')
        for name in ('timeScale', 'yaw', 'pitch', 'roll', 'rotateBoneRad'):
            setattr(node, name, 0.25)
            self.assertAlmostEqual(getattr(node, name), 0.25)
        for name in ('active', 'duration'):
            with self.assertRaises(TypeError) as raised:
                setattr(node, name, 1)
            self.assertEqual(str(raised.exception), 'Sorry, the attribute %s in BlendNode is read-only' % name)
        self.assertRaises(TypeError, setattr, node, 'timeScale', 'fast')
        self.assertRaises(AttributeError, getattr, node, 'missing')
        self.assertTrue(repr(node).startswith('BlendNode at 0x'))

    def test_callbacks(self):
        node = self.animator.CreateNode('Dummy')
        calls = []
        node.SetOnActivateCallback(lambda: calls.append('on'))
        node.SetOnDeactivateCallback(lambda: calls.append('off'))
        self.animator.SetAnimationTree(node)
        self.animator.DeactivateAnimationTree()
        self.assertEqual(calls, ['on', 'off'])
        for call, args in ((node.SetOnActivateCallback, (3,)), (node.SetOnDeactivateCallback, ('off',)),
                           (node.SetExitTimeCallback, (0.5, 7))):
            self.assertEqual(raised_text(self, TypeError, call, *args), 'Argument callable is not a python callable.')
        self.assertTrue(logged('Argument callable is not a python callable.'))
        self.animator.ActivateAnimationTree()
        self.assertEqual(calls, ['on', 'off', 'on'])
        node.SetOnActivateCallback(None)
        with self.assertRaises(TypeError) as raised:
            node.SetExitTimeCallback(0.5)
        self.assertEqual(str(raised.exception),
                         'SetExitTimeCallback() expects 2 arguments of types Float, PyObject ')

    def test_a_raising_callable_is_printed_and_the_update_goes_on(self):
        node = self.animator.CreateNode('Dummy')

        def fail():
            raise ValueError('broken')

        node.SetOnActivateCallback(fail)
        self.animator.SetAnimationTree(node)
        self.assertTrue(node.active)

    def test_blend_slots(self):
        blend = self.animator.CreateNode('Blend')
        leaf = self.animator.CreateNode('Dummy', 'leaf')
        slot = blend.AddChild(leaf)
        self.assertIsInstance(slot, tree.BlendNodeChildState)
        self.assertIs(slot.childNode, leaf)
        self.assertEqual(blend.GetChildStates(), (slot,))
        slot.targetWeight = 0.5
        self.assertEqual(slot.targetWeight, 0.5)
        self.assertRaises(ValueError, setattr, slot, 'targetWeight', -1.0)
        self.assertTrue(logged('targetWeight cannot be smaller than zero.'))
        for name in ('currentWeight', 'childNode'):
            with self.assertRaises(TypeError) as raised:
                setattr(slot, name, 1)
            self.assertEqual(str(raised.exception),
                             'Sorry, the attribute %s in BlendNodeChildState is read-only' % name)
        slot.SetBoneWeight('arm', 0.5)
        slot.SetBoneTreeWeight('spine', 0.0)
        for method, bone, weight, cause in (('SetBoneWeight', 'tail', 0.5, 'Invalid bone name: tail'),
                                            ('SetBoneWeight', 'arm', 2.0, 'Bone weight must be in the range [0, 1]'),
                                            ('SetBoneTreeWeight', 'spine', -0.5, 'Bone weight must be in the range [0, 1]')):
            _script_test.clear_log()
            self.assertEqual(raised_text(self, ValueError, getattr(slot, method), bone, weight),
                             method + ': invalid bone name or a weight outside [0, 1].')
            self.assertTrue(logged(cause))
        slot.AppendParameterPosition(1.0)
        slot.SetAsSyncMaster()
        blend.SynchronizeChildren()
        blend.smoothWeightsDuration = 0.2
        self.assertAlmostEqual(blend.smoothWeightsDuration, 0.2)
        blend.blendType = 'Simple1D'
        self.assertEqual(blend.blendType, 'Simple1D')
        blend.deactivateZeroWeightChild = False
        self.assertFalse(blend.deactivateZeroWeightChild)
        blend.Initial()
        self.assertRaises(TypeError, blend.AddChild, 'leaf')
        self.assertEqual(raised_text(self, ValueError, blend.AddChild, blend),
                         '[Animator] A node cannot be a child of itself or of a node below it.')

    def test_a_kept_slot_and_child_outlive_their_blend(self):
        blend = self.animator.CreateNode('Blend', 'gone')
        leaf = self.animator.CreateNode('Dummy', 'leaf')
        slot = blend.AddChild(leaf)
        self.animator.SetAnimationTree(blend)
        self.animator.SetAnimationTree(self.animator.CreateNode('Dummy'))
        del blend
        gc.collect()
        self.assertIsNone(self.animator.Find('gone'))
        # The child no longer reaches the freed blend when it is activated and deactivated.
        self.animator.SetAnimationTree(leaf)
        self.assertTrue(leaf.active)
        self.animator.DeactivateAnimationTree()
        self.assertFalse(leaf.active)
        slot.targetWeight = 0.25
        self.assertIs(slot.childNode, leaf)
        self.assertRaises(ValueError, slot.SetBoneTreeWeight, 'spine', 0.5)

    def test_an_activation_callable_may_add_children_to_the_blend_being_activated(self):
        blend = self.animator.CreateNode('Blend', 'grows')
        blend.deactivateZeroWeightChild = False
        leaf = self.animator.CreateNode('Dummy', 'first')
        blend.AddChild(leaf)
        blend.AddChild(self.animator.CreateNode('Dummy', 'second'))
        added = []

        def grow(count=8):
            for _ in range(count):
                added.append(blend.AddChild(self.animator.CreateNode('Dummy')))

        leaf.SetOnActivateCallback(grow)
        self.animator.SetAnimationTree(blend)
        leaf.SetOnActivateCallback(None)
        self.assertEqual(len(blend.GetChildStates()), 10)
        self.assertTrue(all(slot.childNode.active for slot in added))
        leaf.SetOnDeactivateCallback(grow)
        self.animator.DeactivateAnimationTree()
        leaf.SetOnDeactivateCallback(None)
        self.assertEqual(len(blend.GetChildStates()), 18)
        # Turning the switch on deactivates the silent children, with the same callables; enough
        # children move the slots' storage.
        self.animator.ActivateAnimationTree()
        leaf.SetOnDeactivateCallback(lambda: grow(40))
        blend.deactivateZeroWeightChild = True
        leaf.SetOnDeactivateCallback(None)
        self.assertEqual(len(blend.GetChildStates()), 58)
        self.assertFalse(any(slot.childNode.active for slot in blend.GetChildStates()))

    def test_a_blend_drives_weights_from_its_parameter(self):
        a = self.animator
        a.AddParameter('Float', 'speed', '0')
        blend = a.CreateNode('Blend', 'move')
        blend.blendType = 'Simple1D'
        for position in (0.0, 1.0):
            blend.AddChild(a.CreateNode('Dummy')).AppendParameterPosition(position)
        blend.BindParameter('speed')
        blend.BindParameter('nothing')
        self.assertTrue(logged("[Animator] Can't get param: nothing"))
        blend.Initial()
        a.SetAnimationTree(blend)
        a.SetFloat('speed', 0.75)
        self.assertEqual([s.targetWeight for s in blend.GetChildStates()], [0.25, 0.75])
        tree.update(a, 100.0)
        self.assertEqual([s.currentWeight for s in blend.GetChildStates()], [0.25, 0.75])
        # Dummy children give nothing: every bone is left to the identity.
        self.assertEqual(tree.pose_weights(a), (0.0, 0.0, 0.0, 0.0))

    def test_exit_time_callbacks_wait_for_the_late_update(self):
        a = self.animator
        blend = a.CreateNode('Blend')
        blend.SynchronizeChildren()
        calls = []
        blend.SetExitTimeCallback(0.0, lambda: calls.append(1))
        a.SetAnimationTree(blend)
        blend.phase = 0.5
        tree.update(a, 100.0)
        self.assertEqual(tree.pending_count(a), 1)
        self.assertEqual(calls, [])
        tree.late_update(a)
        self.assertEqual(calls, [1])
        self.assertEqual(tree.pending_count(a), 0)
        blend.phase = 0.5
        tree.update(a, 100.0)
        blend.SetExitTimeCallback(0.3, lambda: calls.append(2))
        self.assertEqual(tree.pending_count(a), 0)

    def test_select_and_source_nodes(self):
        a = self.animator
        a.AddParameter('Int', 'pick', '0')
        select = a.CreateNode('Select', 'choice')
        select.blendType = '____Select__'
        for i, name in enumerate(('idle', 'walk')):
            select.AddChild(a.CreateNode('Dummy', name)).AppendParameterPosition(float(i))
        select.BindParameter('pick')
        select.SelectChildByName('walk')
        self.assertEqual(a.GetInt('pick'), 1)
        self.assertRaises(TypeError, select.SelectChildByName)
        source = a.CreateNode('Source', 'clip')
        self.assertRaises(ValueError, setattr, source, 'clipName', 'Fly')
        self.assertTrue(logged('Invalid clip name: Fly'))
        source.allowMissingAsset = True
        source.clipName = 'Fly'
        self.assertEqual(source.clipName, 'Fly')
        self.assertEqual(source.length, 0.0)
        with self.assertRaises(TypeError) as raised:
            source.length = 1.0
        self.assertEqual(str(raised.exception), 'Sorry, the attribute length in SourceNode is read-only')
        source.ignoreEvent = True
        self.assertTrue(source.ignoreEvent)
        source.SetLoop(False)
        self.assertRaises(TypeError, source.SetLoop)


if __name__ == '__main__':
    unittest.main()
