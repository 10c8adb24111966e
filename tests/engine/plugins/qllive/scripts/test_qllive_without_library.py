# Without "qllive_bin" beside the program the scripts still get players: every play logs the line and
# nothing plays.
import unittest

import _qllive_test as test
import qllive


class WithoutLibrary(unittest.TestCase):
    def test_a_player_that_plays_nothing(self):
        player = qllive.player()
        player.play_vod('clip.ts')
        player.play('12345')
        self.assertEqual(test.count("Can't find ZAvizOZIdezir.dll"), 2)
        self.assertIsNone(player.fetch_data_provider())
        self.assertIsNone(player.seek_to(0))
        self.assertEqual((player.current_position, player.duration), (0, 0))
        self.assertEqual(qllive.start_record('x'), -11)
        test.deliver()
        self.assertEqual(test.count('Process QLLive Event'), 0)


if __name__ == '__main__':
    unittest.main()
