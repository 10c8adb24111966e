# game3d.shared_object and game3d.async_task as the game3d registration adds them.
import types
import unittest

import _script_test as harness

game3d = types.ModuleType('game3d')
harness.register_async_types(game3d)


class RegistrationTest(unittest.TestCase):
    def test_types_and_state_constants(self):
        self.assertIs(game3d.shared_object, type(harness.new_shared_object('x', 0, 0)))
        self.assertIs(game3d.async_task, type(harness.new_async_task(0)))
        self.assertEqual([game3d.SHARED_OBJECT_STATE_UNLOAD, game3d.SHARED_OBJECT_STATE_LOADING,
                          game3d.SHARED_OBJECT_STATE_LOADED, game3d.SHARED_OBJECT_STATE_FAILED],
                         [0, 1, 2, 3])

    def test_scripts_cannot_construct_them(self):
        with self.assertRaises(TypeError) as raised:
            game3d.shared_object()
        self.assertEqual(str(raised.exception), "game3d.shared_object can't be instancing alone!")
        with self.assertRaises(TypeError) as raised:
            game3d.async_task()
        self.assertEqual(str(raised.exception), 'async_task only created by engine')


class AsyncTaskTest(unittest.TestCase):
    def test_a_task_not_started_reads_unload_until_cancelled(self):
        task = harness.new_async_task(65535)
        self.assertEqual(task.state, 0)
        self.assertIs(task.valid, True)
        self.assertIsNone(task.cancel())
        self.assertTrue(harness.task_cancelled(task))
        self.assertIs(task.valid, False)
        self.assertEqual(task.state, 2)

    def test_status_words_map_to_states(self):
        task = harness.new_async_task(0)
        for status, state in ((0, 2), (65535, 0), (-1, 3), (-70000, 3), (3, 1), (65534, 1)):
            harness.set_task_status(task, status)
            self.assertEqual(task.state, state, status)

    def test_text_is_the_name(self):
        task = harness.new_async_task(1)
        self.assertEqual(str(task), '')
        harness.set_task_name(task, 'model/hero.gim')
        self.assertEqual(str(task), 'model/hero.gim')
        self.assertEqual(repr(task), 'model/hero.gim')

    def test_a_destroyed_task(self):
        task = harness.new_async_task(1)
        harness.detach_task(task)
        self.assertIs(task.valid, False)
        for action in (lambda: task.state, task.cancel):
            with self.assertRaises(RuntimeError) as raised:
                action()
            self.assertEqual(str(raised.exception),
                             'Invalid async_task, which has been destroyed!')

    def test_members_are_read_only(self):
        task = harness.new_async_task(1)
        self.assertRaises((AttributeError, TypeError), setattr, task, 'state', 2)
        self.assertRaises((AttributeError, TypeError), setattr, task, 'valid', False)


class SharedObjectTest(unittest.TestCase):
    def test_state_progress_and_name(self):
        shared = harness.new_shared_object('meshes/rock.mesh', 1, 40)
        self.assertEqual(shared.state, 1)
        self.assertEqual(shared.progress, 40)
        self.assertEqual(str(shared), 'meshes/rock.mesh')
        self.assertEqual(repr(shared), 'meshes/rock.mesh')
        self.assertRaises((AttributeError, TypeError), setattr, shared, 'state', 2)

    def test_cancel_drops_the_games_events_and_the_loaders_requests(self):
        shared = harness.new_shared_object('a', 1, 0)
        removed, cancelled = harness.game_cancels()
        self.assertIsNone(shared.cancel())
        self.assertEqual(harness.game_cancels(), (removed + 1, cancelled + 1))

    def test_the_wrapper_drops_its_reference_when_it_goes(self):
        before = harness.released_resources()
        shared = harness.new_shared_object('b', 2, 0)
        self.assertEqual(harness.released_resources(), before)
        del shared
        self.assertEqual(harness.released_resources(), before + 1)


if __name__ == '__main__':
    unittest.main()
