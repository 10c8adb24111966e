# The qavoice script module over the bridge without a back end: its requests answer nothing, and
# stopping or cancelling a recording reports a finished recording to the callback at once.
import sys
import unittest

import _qavoice_test
import qavoice


class Heard(object):
    def __init__(self):
        self.calls = []

    def __call__(self, *values):
        self.calls.append(values)


class QaVoiceTest(unittest.TestCase):
    def test_stopping_a_recording_reports_it_finished_to_the_latest_callback(self):
        qavoice.stopRecord()
        qavoice.cancelRecord()
        first = Heard()
        held = sys.getrefcount(first)
        self.assertIsNone(qavoice.addRecordFinishCallBack(first))
        self.assertEqual(sys.getrefcount(first), held + 1)
        qavoice.stopRecord()
        self.assertEqual(first.calls, [(True, '', 1.0, 0)])
        qavoice.cancelRecord()
        self.assertEqual(first.calls, [(True, '', 1.0, 0)] * 2)
        second = Heard()
        qavoice.addRecordFinishCallBack(second)
        self.assertEqual(sys.getrefcount(first), held, 'the first callback was let go')
        qavoice.stopRecord()
        self.assertEqual(len(first.calls), 2)
        self.assertEqual(second.calls, [(True, '', 1.0, 0)])
        self.assertRaises(TypeError, qavoice.addRecordFinishCallBack, 'not callable')
        qavoice.stopRecord()
        self.assertEqual(len(second.calls), 2, 'a refused callback stores nothing')
        for add in (qavoice.addUploadFinishCallback, qavoice.addTranslateFinishCallback,
                    qavoice.addDownloadFinishCallback, qavoice.addPlaybackFinishCallback):
            self.assertIsNone(add(Heard()))
            self.assertRaises(TypeError, add, 5)

    def test_a_callback_that_raises_is_printed_and_goes_no_further(self):
        def raising(*values):
            raise KeyError('qavoice callback')
        qavoice.addRecordFinishCallBack(raising)
        before = _qavoice_test.count("KeyError: 'qavoice callback'")
        self.assertIsNone(qavoice.stopRecord())
        self.assertEqual(_qavoice_test.count("KeyError: 'qavoice callback'"), before + 1)

    def test_the_requests_answer_nothing(self):
        self.assertEqual(qavoice.getVoicePower(), 0.0)
        self.assertEqual(qavoice.getPropStr('any key'), '')
        self.assertEqual(qavoice.getPropStr(''), '')
        calls = [lambda: qavoice.setPropStr('key', 'value'), lambda: qavoice.startRecord('text'),
                 lambda: qavoice.startPlayback('file'), qavoice.stopPlayback,
                 lambda: qavoice.uploadVoiceFile('file'), lambda: qavoice.downloadVoiceFile('a', 'b'),
                 lambda: qavoice.getTranslation('text'), qavoice.setup, lambda: qavoice.clearCache(1)]
        for call in calls:
            self.assertIsNone(call())
        self.assertEqual(qavoice.getPropStr('key'), '')
        self.assertIsNone(qavoice.__doc__)

    def test_wrong_arguments_fail_with_the_parsers_error(self):
        for call in (lambda: qavoice.setPropStr('key'), lambda: qavoice.getPropStr(1),
                     lambda: qavoice.clearCache('all'), lambda: qavoice.downloadVoiceFile('a'),
                     lambda: qavoice.addRecordFinishCallBack(), lambda: qavoice.startRecord()):
            self.assertRaises(TypeError, call)


if __name__ == '__main__':
    unittest.main()
