# The voice.recognizer objects and their recognitions: run on the asynchronous loader, delivered on
# the main thread through the game's events to the script callback, against the test's speech
# service for the kind "tamlorn".
import unittest

import _voice_test
import voice
from voice_checks import pump_until

# The speech service numbers the requests it sees across the tests.
served = [0]


class RecognizerTest(unittest.TestCase):
    def setUp(self):
        self.replies = []
        self.path = _voice_test.fixture('tone.raw')

    def tearDown(self):
        _voice_test.set_options("TamlornServiceAddress=''")

    def callback(self, request_id, error_number, message, results):
        self.replies.append((request_id, error_number, message, results))

    def recognize(self, recognizer, path=None, language='chinese', callback=None):
        return recognizer.recognize(path or self.path, 'wav', 8000, 1, language, callback or self.callback)

    def delivered(self, request_id):
        self.assertTrue(pump_until(lambda: any(reply[0] == request_id for reply in self.replies)), self.replies)
        return [reply for reply in self.replies if reply[0] == request_id][0]

    def serve(self, status, body):
        served[0] += 1
        _voice_test.speech_reply(served[0], status, body)
        return served[0]

    def test_a_kind_has_one_object_and_other_kinds_none(self):
        baidu = voice.get_recognizer('baidu')
        self.assertIs(voice.get_recognizer('baidu'), baidu)
        self.assertIsNot(voice.get_recognizer('tamlorn'), baidu)
        self.assertIsNone(voice.get_recognizer('google'))
        self.assertIsNone(voice.get_recognizer(''))
        self.assertEqual((str(baidu), repr(baidu), baidu.name, baidu.time_limits), ('baidu', 'baidu', 'baidu', 6000))
        unknown = voice.get_recognizer('unknown')
        self.assertEqual((unknown.name, unknown.time_limits), ('unknown', 0))
        self.assertRaises(TypeError, voice.get_recognizer)
        self.assertRaises(TypeError, voice.get_recognizer, 1)

    def test_an_object_made_by_calling_the_type_has_no_recognizer(self):
        lone = voice.recognizer()
        self.assertEqual(str(lone), 'Invalid Voice Recognizer')
        self.assertEqual((lone.name, lone.token, lone.user_id, lone.time_limits), (None, None, None, None))
        self.assertFalse(lone.is_init)
        lone.user_id = 'nobody'
        self.assertIsNone(lone.user_id)
        self.assertRaises(RuntimeError, lone.initialize, 'token', 'user')
        self.assertRaises(RuntimeError, self.recognize, lone)
        self.assertIn('voice.get_recognizer()', voice.recognizer.__doc__)

    def test_initialize_keeps_the_token_and_user_id_and_is_init_stays_false(self):
        unknown = voice.get_recognizer('unknown')
        self.assertIs(unknown.initialize('a token', 'a user'), True)
        self.assertEqual((unknown.token, unknown.user_id), ('a token', 'a user'))
        self.assertFalse(unknown.is_init)
        unknown.user_id = 'another user'
        self.assertEqual(unknown.user_id, 'another user')
        with self.assertRaises(ValueError) as raised:
            unknown.user_id = 5
        self.assertEqual(str(raised.exception), 'user id must be string!')
        self.assertEqual(unknown.user_id, 'another user')
        self.assertRaises(TypeError, unknown.initialize, 'only the token')

    def test_the_base_kind_recognizes_nothing_and_ids_increase(self):
        unknown = voice.get_recognizer('unknown')
        unknown.initialize('token', 'user')
        ids = [self.recognize(unknown) for _ in range(3)]
        self.assertEqual(ids, sorted(ids))
        self.assertEqual(len(set(ids)), 3)
        for request_id in ids:
            self.assertEqual(self.delivered(request_id), (request_id, 0, '', None))

    def test_failures_before_any_request(self):
        baidu = voice.get_recognizer('baidu')
        request_id = self.recognize(baidu)
        self.assertEqual(self.delivered(request_id), (request_id, -1, 'Recognize token is empty', None))
        unknown = voice.get_recognizer('unknown')
        unknown.initialize('token', 'user')
        missing = _voice_test.fixture('missing.wav')
        request_id = self.recognize(unknown, missing)
        self.assertEqual(self.delivered(request_id), (request_id, -1, missing + 'not exist', None))
        tamlorn = voice.get_recognizer('tamlorn')
        tamlorn.initialize('token', 'user')
        request_id = self.recognize(tamlorn)
        self.assertEqual(self.delivered(request_id),
                         (request_id, -1, 'No address is set for the tamlorn speech service', None))

    def test_the_service_hears_the_file_and_its_answers_reach_the_callback(self):
        _voice_test.set_options("TamlornServiceAddress='%s'" % _voice_test.speech_address())
        tamlorn = voice.get_recognizer('tamlorn')
        tamlorn.initialize('to ken', 'user/1')
        cases = [
            (200, '{"err_no":0,"result":["hello","world"]}', 0, '', ('hello', 'world')),
            (200, '{"err_no":3301,"err_msg":"speech quality error.","result":["x"]}', 0, 'speech quality error.',
             ('x',)),
            (200, '{"ret_code":3302,"ret_msg":"authentication failed"}', 3302, 'authentication failed', None),
            (200, 'not JSON', 0, '', None),
            (503, 'Service Unavailable', -1, 'HTTP status 503', None),
        ]
        for status, body, error_number, message, results in cases:
            number = self.serve(status, body)
            request_id = self.recognize(tamlorn, language='english')
            self.assertEqual(self.delivered(request_id), (request_id, error_number, message, results), body)
            head, sent = _voice_test.speech_request(number)
            self.assertTrue(head.startswith('POST /asr_api?cuid=user%2F1&token=to+ken&lan=en\n'), head)
            self.assertIn('Content-Type: audio\n', head)
            self.assertEqual(sent, open(self.path, 'rb').read())

    def test_a_callback_that_is_not_callable_fails_where_the_result_is_delivered(self):
        unknown = voice.get_recognizer('unknown')
        unknown.initialize('token', 'user')
        before = _voice_test.count("TypeError: 'int' object is not callable")
        self.recognize(unknown, callback=5)
        self.assertTrue(pump_until(lambda: _voice_test.count("TypeError: 'int' object is not callable") > before))


if __name__ == '__main__':
    unittest.main()
