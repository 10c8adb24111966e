# Voice ids start at 1 in a fresh module and count up; a message that cannot be read still reports
# its start and end, and says so in the log.
import unittest

import _voice_test
import voice
from voice_checks import END, INIT, States, pump_until


class VoiceIdTest(unittest.TestCase):
    def test_ids_count_from_one_and_unreadable_messages_start_and_end(self):
        states = States()
        voice.set_voice_cb(states)
        ids = [voice.play_voice(_voice_test.fixture('missing-%d.amr' % n)) for n in range(3)]
        self.assertEqual(ids, [1, 2, 3])
        self.assertTrue(pump_until(lambda: all(states.has(END, i) for i in ids)))
        for i in ids:
            self.assertEqual(states.of(i), [INIT, END])
        self.assertEqual(_voice_test.count('Failed to open voice file'), 3)
        self.assertEqual(_voice_test.count('Failed to open voice file ' + _voice_test.fixture('missing-1.amr')), 1)
        voice.set_voice_cb(None)


if __name__ == '__main__':
    unittest.main()
