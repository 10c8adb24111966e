# Voice messages played from files, the resource file system and web addresses, with the states
# their playback reports through the script callback and the tone the mix plays meanwhile.
import sys
import time
import unittest

import _voice_test
import voice
from voice_checks import END, INIT, PLAYING, STOP, States, pump_for, pump_until


class PlaybackTest(unittest.TestCase):
    def setUp(self):
        self.states = States()
        voice.set_voice_cb(self.states)

    def tearDown(self):
        voice.set_voice_cb(None)

    def play_until(self, path, state, volume=None):
        voice_id = voice.play_voice(path) if volume is None else voice.play_voice(path, volume)
        self.assertTrue(pump_until(lambda: self.states.has(state, voice_id)), self.states.seen)
        return voice_id

    def finish(self, voice_id, seconds=10.0):
        self.assertTrue(pump_until(lambda: self.states.has(END, voice_id), seconds), self.states.seen)
        return self.states.of(voice_id)

    def test_a_message_plays_its_tone_at_its_volume_and_reports_init_playing_end(self):
        loud = self.play_until(_voice_test.fixture('tone.amr'), PLAYING)
        full = _voice_test.tone(500.0)
        self.assertGreater(full, 0.3)
        self.assertLess(_voice_test.tone(1000.0), full / 20)
        self.assertEqual(self.finish(loud), [INIT, PLAYING, END])
        quiet = self.play_until(_voice_test.fixture('tone.amr'), PLAYING, 0.5)
        self.assertAlmostEqual(_voice_test.tone(500.0) / full, 0.5, delta=0.05)
        self.assertEqual(self.finish(quiet), [INIT, PLAYING, END])

    def test_a_wide_band_message_plays_at_16khz(self):
        voice_id = self.play_until(_voice_test.fixture('wide.awb'), PLAYING)
        self.assertGreater(_voice_test.tone(700.0), 0.3)
        self.assertEqual(self.finish(voice_id), [INIT, PLAYING, END])

    def test_a_message_stopped_while_it_plays_reports_stop_before_its_end(self):
        started = time.time()
        voice_id = self.play_until(_voice_test.fixture('long.amr'), PLAYING)
        voice.stop_voice(voice_id)
        self.assertEqual(self.finish(voice_id, 3.0), [INIT, PLAYING, STOP, END])
        self.assertLess(time.time() - started, 4.0, 'the five-second message ended early')
        voice.stop_voice(voice_id)
        voice.stop_voice(12345)
        pump_for(0.1)
        self.assertEqual(self.states.of(voice_id), [INIT, PLAYING, STOP, END])

    def test_data_that_is_no_message_plays_nothing_and_starts_and_ends(self):
        for name in ('nine.amr', 'tone.raw'):
            voice_id = voice.play_voice(_voice_test.fixture(name))
            self.assertEqual(self.finish(voice_id), [INIT, END], name)
            self.assertEqual(_voice_test.count(_voice_test.fixture(name)), 0, 'it was read')

    def test_a_missing_file_starts_ends_and_is_logged(self):
        path = _voice_test.fixture('nowhere.amr')
        self.assertEqual(self.finish(voice.play_voice(path)), [INIT, END])
        self.assertEqual(_voice_test.count('Failed to open voice file ' + path), 1)
        folder = _voice_test.fixture('')
        self.assertEqual(self.finish(voice.play_voice(folder)), [INIT, END], 'a folder is no message')

    def test_a_name_of_the_resource_file_system_plays(self):
        voice_id = self.play_until('voice/res_tone.amr', PLAYING)
        self.assertGreater(_voice_test.tone(500.0), 0.3)
        self.assertEqual(self.finish(voice_id), [INIT, PLAYING, END])

    def test_messages_from_a_web_server_and_a_file_address_play(self):
        for path in (_voice_test.message_url('tone.amr'), 'file://' + _voice_test.fixture('tone.amr')):
            voice_id = self.play_until(path, PLAYING)
            self.assertGreater(_voice_test.tone(500.0), 0.3, path)
            self.assertEqual(self.finish(voice_id), [INIT, PLAYING, END], path)
        missing = voice.play_voice(_voice_test.message_url('absent.amr'))
        self.assertEqual(self.finish(missing), [INIT, END], 'a 404 page is no message')

    def test_a_server_that_never_answers_ends_at_the_download_time_out(self):
        _voice_test.set_download_timeout(1.0)
        started = time.time()
        voice_id = voice.play_voice(_voice_test.stalled_url())
        self.assertEqual(self.finish(voice_id, 10.0), [INIT, END])
        self.assertLess(time.time() - started, 5.0)
        self.assertEqual(_voice_test.count('Failed to open voice file ' + _voice_test.stalled_url()), 1)

    def test_a_cleared_callback_drops_later_states(self):
        voice.set_voice_cb(None)
        voice.play_voice(_voice_test.fixture('absent.amr'))
        pump_for(0.3)
        self.assertEqual(self.states.seen, [])

    def test_a_callback_that_is_not_callable_is_refused_and_leaves_none(self):
        with self.assertRaises(TypeError) as raised:
            voice.set_voice_cb(5)
        self.assertEqual(str(raised.exception), 'Invalid callback')
        voice.play_voice(_voice_test.fixture('absent.amr'))
        pump_for(0.3)
        self.assertEqual(self.states.seen, [])

    def test_the_stored_callback_set_again_keeps_one_reference(self):
        held = sys.getrefcount(self.states)
        voice.set_voice_cb(self.states)
        self.assertEqual(sys.getrefcount(self.states), held)
        voice.set_voice_cb(None)
        self.assertEqual(sys.getrefcount(self.states), held - 1)

    def test_a_callback_that_raises_is_reported_and_the_frames_go_on(self):
        def raising(state, voice_id):
            raise ZeroDivisionError('voice callback')
        voice.set_voice_cb(raising)
        voice.play_voice(_voice_test.fixture('absent.amr'))
        pump_for(0.3)
        self.assertGreaterEqual(_voice_test.count('ZeroDivisionError: voice callback'), 2)

    def test_the_conversion_calls_do_nothing(self):
        self.assertIsNone(voice.wait_all_convert_tasks())
        self.assertIsNone(voice.convert_voice_async('from.amr', 'to.wav'))

    def test_wrong_arguments_fail_with_the_parsers_error(self):
        for call in (lambda: voice.play_voice(), lambda: voice.play_voice(1), lambda: voice.stop_voice('one'),
                     lambda: voice.start_recording('a.amr'), lambda: voice.set_voice_cb(),
                     lambda: voice.play_voice('a', 'loud')):
            self.assertRaises(TypeError, call)
        self.assertEqual(voice.__doc__, 'Voice recorder and recognizer')


if __name__ == '__main__':
    unittest.main()
