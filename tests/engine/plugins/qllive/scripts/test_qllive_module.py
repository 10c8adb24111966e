# The module's functions: the recording answers of this platform, and the message library's commands
# and messages, first without the library and then with the fake one.
import unittest

import _qllive_test as test
import qllive


class Recording(unittest.TestCase):
    def test_recording_is_not_supported(self):
        self.assertEqual(qllive.start_record('out.mp4'), -11)
        self.assertIsNone(qllive.stop_record())
        self.assertIsNone(qllive.setup_record())
        self.assertIsNone(qllive.set_record_conf(1, True))
        self.assertIsNone(qllive.set_record_log_enable(0))
        self.assertIs(qllive.is_recording(), False)
        self.assertIs(qllive.is_record_supported(), False)
        self.assertIs(qllive.support_faster_replay(), True)
        self.assertIs(qllive.support_hardware_decoder(), False)
        self.assertRaises(TypeError, qllive.start_record, 5)
        self.assertRaises(TypeError, qllive.set_record_conf, 'x', True)

    def test_help_texts(self):
        self.assertIn('-11: not supported', qllive.start_record.__doc__)
        self.assertIn('VQ_LOW = 0: 640 * 480, bitrate 800k', qllive.set_record_conf.__doc__)
        self.assertEqual(qllive.support_hardware_decoder.__doc__, 'Only meaningful on IOS platform. ')


class Messages(unittest.TestCase):
    def test_without_and_then_with_the_message_library(self):
        self.assertEqual(qllive.control_msg('{"cmd":1}', 3), 0)
        self.assertIsNone(qllive.fetch_msg())
        self.assertRaises(TypeError, qllive.control_msg, '{}')
        test.use_messages()
        self.assertEqual(qllive.control_msg('{"cmd":1}', 3), 12)
        self.assertEqual(test.message_journal(), ['{"cmd":1}|3'])
        rows = (('', None), ('["a","b"]', ['a', 'b']), ('[1,"a",null]', ['a']), ('{"a":"b"}', None),
                ('not json', None))
        for staged, fetched in rows:
            test.stage(staged)
            self.assertEqual(qllive.fetch_msg(), fetched, staged)
        self.assertEqual(test.count('FetchMsg Parse Error not json'), 1)


if __name__ == '__main__':
    unittest.main()
