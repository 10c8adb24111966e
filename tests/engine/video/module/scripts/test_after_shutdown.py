# The module's shut-down destroys every player: their objects stay, detached, and every member
# raises RuntimeError; their queued end events are taken out of the queue.
import unittest

import _video_test as host
import video

DESTROYED = 'Invalid videoplayer which has been destroyed!'


class AfterShutdown(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.player = video.videoplayer(host.fixture('clip60.avi'))
        cls.player.play = True
        cls.player.stop_playing_callback(lambda p: None)
        assert host.queued() == 1
        host.shutdown()

    def test_the_queued_event_is_gone(self):
        self.assertEqual(host.queued(), 0)
        self.assertEqual(host.players(), 0)

    def test_every_member_raises(self):
        player = self.player
        actions = [lambda: str(player), lambda: repr(player), lambda: player.play, lambda: player.loop,
                   lambda: player.cur_time, player.get_texture, player.get_video_info,
                   lambda: player.stop_playing_callback(None)]
        for action in actions:
            with self.assertRaises(RuntimeError) as raised:
                action()
            self.assertEqual(str(raised.exception), DESTROYED)
        for name, value in (('play', True), ('loop', False), ('cur_time', 1.0)):
            with self.assertRaises(RuntimeError):
                setattr(player, name, value)


if __name__ == '__main__':
    unittest.main()
