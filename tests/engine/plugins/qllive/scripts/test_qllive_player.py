# qllive.player over the fake player library: its callbacks, properties, argument errors, data provider
# and the events the module's hook delivers to its callbacks.
import unittest

import _qllive_test as test
import dyntex
import qllive


class Recorder(object):
    def __init__(self):
        self.calls = []

    def __call__(self, *args):
        self.calls.append(args)


CALLBACKS = ('get_vbr_list_callback', 'error_callback', 'video_ready_callback', 'video_complete_callback',
             'report_stat_callback', 'seek_complete_callback', 'free_flow_callback')


def made_player():
    """A player whose library player has been made, its journal emptied."""
    player = qllive.player()
    player.play_vod('made')
    test.journal()
    return player


class PlayerObject(unittest.TestCase):
    def test_names_doc_and_subclasses(self):
        player = qllive.player()
        self.assertEqual(str(player), 'qllive.player')
        self.assertEqual(repr(player), 'qllive.player')
        self.assertEqual(qllive.player.__doc__.decode('gbk'), u'qllive.player qllive\u7684\u89c6\u9891\u64ad\u653e\u5668\n__init__()')
        self.assertEqual(qllive.__doc__, 'zubo qllive module')

        class Derived(qllive.player):
            pass
        self.assertEqual(str(Derived()), 'qllive.player')
        self.assertRaises(TypeError, qllive.player, 1)

    def test_a_callback_property_keeps_only_callables(self):
        player = qllive.player()
        for name in CALLBACKS:
            self.assertIsNone(getattr(player, name))
            setattr(player, name, 7)
            self.assertIsNone(getattr(player, name), name)
            recorder = Recorder()
            setattr(player, name, recorder)
            self.assertIs(getattr(player, name), recorder)
            setattr(player, name, None)
            self.assertIsNone(getattr(player, name))
        self.assertEqual(qllive.player.seek_complete_callback.__doc__, 'callback QLLIVE_EVENT_SEEK_COMPLETE: player')

    def test_loop_count(self):
        player = qllive.player()
        self.assertEqual(player.loop_count, 1)
        with self.assertRaises(TypeError) as raised:
            player.loop_count = 1.5
        self.assertEqual(str(raised.exception), 'Loop count: a long or int is required!')
        self.assertEqual(player.loop_count, 1)
        for value, stored in ((0, 1048575), (-5, 1), (3, 3), (5L, 5), (2 ** 40, 2147483647), (-2 ** 40, 1)):
            player.loop_count = value
            self.assertEqual(player.loop_count, stored, value)

    def test_positions_and_free_flow(self):
        player = made_player()
        self.assertEqual((player.current_position, player.duration), (0, 0))
        test.message('{"type":"onPlayProgress","curTime":1.5,"wholeTime":4}')
        self.assertEqual((player.current_position, player.duration), (1500, 4000))
        player.free_flow = 1
        self.assertIs(player.free_flow, False)
        self.assertRaises(AttributeError, setattr, player, 'duration', 1)

    def test_arguments_that_do_not_parse_raise_the_methods_texts(self):
        player = qllive.player()
        rows = ((player.play, (1,), 'Invalid play url.'),
                (player.play_live, (), 'Invalid play url.'),
                (player.play_vod, (None,), 'Invalid play url.'),
                (player.login, ('a',), 'invalid login info.'),
                (player.set_user_info, ('x', 'y'), 'Invalid user info.'),
                (player.set_extra_info, (1,), 'extra_info.'),
                (player.set_volume, ('x',), 'Invalid volume.'),
                (player.set_vbr, (1,), 'Invalid vbr.'),
                (player.seek_to, ('x',), 'must seek to a valid time'))
        for method, args, text in rows:
            with self.assertRaises(RuntimeError) as raised:
                method(*args)
            self.assertEqual(str(raised.exception), text, method)

    def test_methods_reach_the_library(self):
        test.journal()
        player = qllive.player()
        player.login('src', 'urs')
        player.set_user_info(12, 'device')
        player.set_extra_info('{}')
        for result in (player.play('42'), player.play_live('http://a/b'), player.set_vbr('sd'),
                       player.set_volume(0.5), player.pause(), player.resume(), player.stop(),
                       player.play_vod('c.ts')):
            self.assertIsNone(result)
        self.assertEqual(test.journal(), ['CreateZAvizOZIdezir', 'PlayLive 42 {"src":"src","urs":"urs"}',
                                          'PlayUrl http://a/b|src|urs|12|device||{}', 'SetVbr sd',
                                          'SetVolume 0.500000', 'Pause', 'Resume', 'Stop', 'PlayVod c.ts',
                                          'SetLoopCount 1'])

    def test_a_player_whose_init_never_ran(self):
        class Bare(qllive.player):
            def __init__(self):
                pass
        bare = Bare()
        with self.assertRaises(RuntimeError):
            bare.play('1')
        with self.assertRaises(RuntimeError):
            bare.loop_count
        bare.error_callback = Recorder()
        self.assertIsNotNone(bare.error_callback)

    def test_the_data_provider_comes_with_the_first_picture(self):
        player = made_player()
        self.assertIsNone(player.fetch_data_provider())
        test.picture(4, 2, 9)
        provider = player.fetch_data_provider()
        self.assertIsInstance(provider, dyntex.data_provider)
        self.assertIs(player.fetch_data_provider(), provider)
        self.assertEqual(provider.size, (4, 2))
        test.picture(8, 4, 9)
        self.assertEqual(provider.size, (8, 4))


class Events(unittest.TestCase):
    def setUp(self):
        test.deliver()
        test.clear_log()

    def test_each_event_reaches_its_callback_with_its_arguments(self):
        player = made_player()
        recorders = {}
        for name in CALLBACKS:
            recorders[name] = Recorder()
            setattr(player, name, recorders[name])
        test.picture(2, 2, 1)
        test.picture(2, 2, 1)
        test.message('{"type":"onGetVbr","current":"hd","list":["sd","hd"]}')
        test.message('{"type":"onPlayProgress","curTime":1,"wholeTime":10}')
        player.seek_to(5000)
        test.message('{"type":"onPlayProgress","curTime":5,"wholeTime":10}')
        test.message('{"type":"onPlayCompleted"}')
        test.error(4)
        test.post(4, player, 'http://stat')
        test.post(6, player, True)
        test.post(9, player)
        test.deliver()
        self.assertEqual(recorders['video_ready_callback'].calls, [(player,)])
        self.assertEqual(recorders['get_vbr_list_callback'].calls, [(player, 'hd', ['sd', 'hd'])])
        self.assertEqual(recorders['seek_complete_callback'].calls, [(player,)])
        self.assertEqual(recorders['video_complete_callback'].calls, [(player,)])
        self.assertEqual(recorders['error_callback'].calls, [(player,)])
        self.assertEqual(recorders['report_stat_callback'].calls, [(player, 'http://stat')])
        self.assertEqual(recorders['free_flow_callback'].calls, [(player, True)])
        for kind in (2, 0, 5, 3, 1, 4, 6, 9):
            self.assertEqual(test.count('Process QLLive Event %d' % kind), 1, kind)

    def test_events_of_a_player_that_went_are_dropped(self):
        player = made_player()
        recorder = Recorder()
        player.video_ready_callback = recorder
        test.picture(2, 2, 1)
        del player
        test.deliver()
        self.assertEqual(test.count('Process QLLive Event 2'), 1)
        self.assertEqual(recorder.calls, [])
        # A new player (perhaps at the address of the one that went) gets none of its events.
        other = made_player()
        other.video_ready_callback = recorder
        test.deliver()
        self.assertEqual(recorder.calls, [])

    def test_a_callback_that_raises_is_printed_and_the_next_still_runs(self):
        player = made_player()

        def raising(p):
            raise ValueError('from the callback')
        player.error_callback = raising
        completed = Recorder()
        player.video_complete_callback = completed
        test.error(4)
        test.message('{"type":"onPlayCompleted"}')
        test.deliver()
        self.assertEqual(completed.calls, [(player,)])
        self.assertEqual(test.count('ValueError: from the callback'), 1)

    def test_a_callback_may_let_its_player_and_itself_go(self):
        holder = [made_player()]

        def letting_go(p):
            holder[0].video_ready_callback = None
            del holder[:]
        holder[0].video_ready_callback = letting_go
        test.picture(2, 2, 1)
        test.deliver()
        self.assertEqual(holder, [])

    def test_a_player_made_again_takes_a_new_player(self):
        player = made_player()
        recorder = Recorder()
        player.video_ready_callback = recorder
        player.__init__()
        self.assertIsNone(player.video_ready_callback)
        self.assertEqual(test.journal(), ['Stop', 'Release'])


if __name__ == '__main__':
    unittest.main()
