# stop_playing_callback: one queued event per object, fired on the first stop after playback was
# seen running (the end of a file without loop, or a pause), with the object as its argument.
import unittest

import _video_test as host
import video
from object_census import objects_left_by

CLIP = host.fixture('clip25_mp3.avi')


class EndCallbacks(unittest.TestCase):
    def setUp(self):
        self.player = video.videoplayer(CLIP)
        self.calls = []

    def tearDown(self):
        self.player.stop_playing_callback(None)
        del self.player

    def test_the_end_of_a_file_without_loop_fires_once_for_the_last_callback(self):
        first = []
        self.player.stop_playing_callback(lambda p: first.append(p))
        self.player.stop_playing_callback(lambda p: self.calls.append(p))
        self.assertEqual(host.queued(), 1)
        self.player.loop = False
        self.player.play = True
        for _ in range(20):
            host.advance(600)
        self.assertEqual(first, [])
        self.assertEqual(len(self.calls), 1)
        self.assertIs(self.calls[0], self.player)
        self.assertEqual(host.queued(), 0)

    def test_a_looping_player_fires_only_when_paused(self):
        self.player.stop_playing_callback(lambda p: self.calls.append(p))
        self.player.play = True
        for _ in range(50):
            host.advance(600)
        self.assertEqual(self.calls, [], 'thirty seconds of a ten-second loop')
        self.player.play = False
        host.advance(10)
        self.assertEqual(self.calls, [self.player])

    def test_an_event_waits_until_playback_was_seen(self):
        self.player.stop_playing_callback(lambda p: self.calls.append(p))
        host.advance(100)
        host.advance(100)
        self.assertEqual(self.calls, [])
        self.assertEqual(host.queued(), 1)

    def test_none_clears_and_other_values_are_refused(self):
        self.player.stop_playing_callback(lambda p: self.calls.append(p))
        self.assertIsNone(self.player.stop_playing_callback(None))
        self.assertEqual(host.queued(), 0)
        for value in (5, 'callback', object()):
            with self.assertRaises(TypeError) as raised:
                self.player.stop_playing_callback(value)
            self.assertEqual(str(raised.exception), 'Invalid callback')
        with self.assertRaises(TypeError) as raised:
            self.player.stop_playing_callback()
        self.assertEqual(str(raised.exception), 'Invalid callback')
        self.assertEqual(host.queued(), 0)

    def test_replacing_callbacks_leaves_nothing_behind(self):
        callback = lambda p: None
        self.assertEqual(objects_left_by(lambda: self.player.stop_playing_callback(callback), rounds=50), 0)
        self.assertEqual(host.queued(), 1)


if __name__ == '__main__':
    unittest.main()
