# A player whose callback holds the player is a cycle the collector cannot see (the callbacks live in the
# object's own fields): the module's pre-release breaks it, and the player goes.
import gc
import unittest
import weakref

import _qllive_test as test
import qllive


class Watched(qllive.player):
    def ready(self, player):
        pass


class Cycles(unittest.TestCase):
    def test_the_prerelease_lets_players_in_cycles_go(self):
        players = [Watched() for _ in range(3)]
        for player in players:
            player.video_ready_callback = player.ready
            player.play_vod('made')
        # A cycle through two players: each one's callback holds the other.
        players[1].error_callback = players[2].ready
        players[2].error_callback = players[1].ready
        test.picture(2, 2, 5)
        players[2].fetch_data_provider()
        watches = [weakref.ref(player) for player in players]
        del player, players
        gc.collect()
        self.assertEqual([watch() is None for watch in watches], [False, False, False])
        test.prerelease()
        gc.collect()
        self.assertEqual([watch() is None for watch in watches], [True, True, True])
        self.assertEqual(test.journal().count('Release'), 3)


if __name__ == '__main__':
    unittest.main()
