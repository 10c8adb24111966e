# Recordings into files through the audio module's recorder, which captures the disk driver's sox
# tone (500 Hz, peak 16384): the files as ffmpeg, Python's wave and numpy read them.
import os
import unittest
import wave

import _voice_test
import voice
from voice_checks import pump_for


class RecordingTest(unittest.TestCase):
    def tearDown(self):
        voice.stop_recording()

    def record(self, path, *arguments):
        self.assertTrue(voice.start_recording(path, *arguments))
        self.assertTrue(voice.is_recording())
        pump_for(0.4)
        voice.stop_recording()
        self.assertFalse(voice.is_recording())

    def test_an_amr_recording_decodes_to_the_tone_and_a_second_start_is_refused(self):
        path = _voice_test.scratch('first.amr')
        other = _voice_test.scratch('second.amr')
        self.assertTrue(voice.start_recording(path, 'amr', 1, 8000))
        self.assertFalse(voice.start_recording(other, 'amr', 1, 8000))
        self.assertFalse(os.path.exists(other))
        pump_for(0.4)
        self.assertTrue(voice.is_recording(), 'the first recording goes on')
        voice.stop_recording()
        rate, hertz, snr, peak = _voice_test.analyse(path)
        self.assertEqual(rate, 8000)
        self.assertAlmostEqual(hertz, 500.0, delta=5.0)
        self.assertGreater(snr, 20.0)

    def test_a_wav_recording_has_a_whole_header_and_the_amplifier_stops_at_full_scale(self):
        path = _voice_test.scratch('amplified.wav')
        self.record(path, 'wav', 1, 8000, 4.0)
        reader = wave.open(path, 'rb')
        self.assertEqual((reader.getnchannels(), reader.getframerate(), reader.getsampwidth()), (1, 8000, 2))
        self.assertEqual(reader.getnframes() * 2 + 44, os.path.getsize(path))
        self.assertGreater(reader.getnframes(), 8000)
        reader.close()
        rate, hertz, snr, peak = _voice_test.analyse(path)
        self.assertAlmostEqual(hertz, 500.0, delta=2.0)
        self.assertGreaterEqual(peak, 32760)
        self.assertGreater(snr, 40.0, 'no sample wrapped')

    def test_refusals_leave_no_recording(self):
        self.assertFalse(voice.start_recording(_voice_test.scratch('no/such/folder.amr'), 'amr', 1, 8000))
        self.assertFalse(voice.is_recording())
        self.assertFalse(voice.start_recording(_voice_test.scratch('three.wav'), 'wav', 3, 8000))
        self.assertFalse(voice.is_recording())
        self.assertIsNone(voice.stop_recording())
        self.assertTrue(voice.start_recording(_voice_test.scratch('after.amr'), 'amr', 1, 8000),
                        'a refused start leaves the recorder free')


if __name__ == '__main__':
    unittest.main()
