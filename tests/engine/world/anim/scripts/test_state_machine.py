"""The state machine's script types: states, transitions and conditions built from a script, the
start state, argument errors, and the state-leave signal that reaches the animator's callable."""
import unittest

import _anim_tree_test as tree
import _script_test


def logged(text):
    return any(text in line[2] for line in _script_test.log_lines())


class StateMachineTest(unittest.TestCase):
    def setUp(self):
        _script_test.clear_log()
        self.animator = tree.new_animator()
        self.machine = self.animator.CreateNode('StateMachine', 'legs')

    def test_states_transitions_and_conditions(self):
        a, m = self.animator, self.machine
        self.assertIsInstance(m, tree.StateMachineNode)
        self.assertIsInstance(m, tree.BlendNode)
        any_state = m.GetAnyState()
        self.assertIsInstance(any_state, tree.MachineState)
        idle = m.AddState(1, 'idle', a.CreateNode('Dummy'))
        run = m.AddState(2, 'run', a.CreateNode('Dummy'))
        with self.assertRaises(ValueError) as raised:
            m.AddState(0, 'zero', a.CreateNode('Dummy'))
        self.assertEqual(str(raised.exception), '[StateMachineNode] AddState: id <0> conflicts with others, '
                         'or the node cannot be a child here.')
        self.assertTrue(logged('[StateMachineNode] New MachineState id <0> conflict with others'))
        a.AddParameter('Float', 'speed', '0')
        a.AddParameter('Int', 'mode', '0')
        a.AddParameter('Trigger', 'stop', 'False')
        go = idle.AddTransition(2, 0.2, 0.0)
        self.assertIsInstance(go, tree.MachineTransition)
        self.assertIsNone(go.AddFloatCondition('Greater', 'speed', 0.5))
        self.assertIsNone(go.AddIntCondition('Equal', 'mode', 0))
        run.AddTransition(1, 0.2, 0.0).AddTriggerCondition('IsTrue', 'stop', True)
        with self.assertRaises(ValueError) as raised:
            go.AddFloatCondition('Greater', 'missing', 1.0)
        self.assertEqual(str(raised.exception), "[StateMachineNode] Float Condition can't find param: missing")
        self.assertTrue(logged("[StateMachineNode] Float Condition can't find param: missing"))
        m.startStateId = 1
        self.assertEqual(m.startStateId, 1)
        m.Initial()
        a.SetAnimationTree(m)
        a.SetFloat('speed', 1.0)
        self.assertEqual([s.targetWeight for s in m.GetChildStates()], [0.0, 1.0])
        # Back in idle, its own transition is tried at once: with speed still high it runs again.
        a.SetTrigger('stop')
        self.assertEqual([s.targetWeight for s in m.GetChildStates()], [0.0, 1.0])
        a.SetFloat('speed', 0.0)
        a.SetTrigger('stop')
        self.assertEqual([s.targetWeight for s in m.GetChildStates()], [1.0, 0.0])
        self.assertFalse(a.GetTrigger('stop'))

    def test_start_state_and_argument_errors(self):
        m = self.machine
        with self.assertRaises(ValueError):
            m.startStateId = 4
        self.assertTrue(logged("[StateMachineNode] Can't find start state id: 4"))
        self.assertEqual(m.startStateId, 4)
        self.assertRaises(TypeError, m.AddState, 1, 'x', 5)
        self.assertRaises(TypeError, m.AddState, 'one', 'x', self.animator.CreateNode('Dummy'))
        self.assertRaises(TypeError, m.GetAnyState().AddTransition, 1, 'slow', 0.0)
        m.absoluteTransitDuration = True
        self.assertTrue(m.absoluteTransitDuration)
        self.assertIsInstance(m.ToString(), str)
        self.assertRaises(ValueError, m.GetAnyState().SetBoneTreeWeight, 'root', 0.5)

    def test_a_bound_finish_signal_reaches_the_state_leave_callable(self):
        a, m = self.animator, self.machine
        signals = []
        a.SetStateLeaveCallback(signals.append)
        a.AddParameter('Bool', 'moving', 'False')
        idle = m.AddState(1, 'idle', a.CreateNode('Dummy'))
        m.AddState(2, 'run', a.CreateNode('Dummy'))
        idle.BindFinishSignal('idle_done')
        idle.AddTransition(2, 0.0, 0.0).AddTriggerCondition('True', 'moving', True)
        m.startStateId = 1
        m.Initial()
        a.SetAnimationTree(m)
        a.SetBool('moving', True)
        self.assertEqual(tree.pending_count(a), 1)
        self.assertEqual(signals, [])
        tree.late_update(a)
        self.assertEqual(signals, ['idle_done'])


if __name__ == '__main__':
    unittest.main()
