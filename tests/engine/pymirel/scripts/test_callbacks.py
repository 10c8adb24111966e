# Script callables as the toolkit's function objects: the arguments each kind passes, the results
# and their fallbacks with the lines written to stderr, exceptions printed and cleared, and one
# reference to the callable per copy of the function.
import sys
import unittest

import _pymirel_test as probe
import cc
from ui_checks import Captured

REFUSED = "Unable to convert the python return value to c++ type '%s'\n"


class CallbackTest(unittest.TestCase):
    def tearDown(self):
        probe.drop_all()

    def test_each_kind_passes_its_arguments(self):
        heard = []
        probe.hold_plain(lambda *arguments: heard.append(('plain', arguments)))
        probe.run_plain()
        probe.hold_touch(lambda touch, event: heard.append(('touch', type(touch), type(event))))
        probe.run_touch()
        probe.hold_touches(lambda touches, event: heard.append(('touches', touches, type(event))))
        probe.run_touches()
        probe.hold_key(lambda code, event: heard.append(('key', code, type(event))))
        probe.run_key(47)
        probe.hold_event(lambda event: heard.append(('event', type(event))))
        probe.run_event()
        probe.hold_custom(lambda event: heard.append(('custom', type(event))))
        probe.run_custom('opened')
        probe.hold_log(lambda level, text: heard.append(('log', level, text)))
        probe.run_log(40, 'hello')
        self.assertEqual(heard[0], ('plain', ()))
        self.assertEqual(heard[1], ('touch', cc.Touch, cc.EventTouch))
        touches = heard[2][1]
        self.assertEqual(len(touches), 2)
        self.assertIs(touches[0], touches[1])
        self.assertIs(type(touches[0]), cc.Touch)
        self.assertEqual(heard[3], ('key', 47, cc.EventTouch))
        self.assertEqual(heard[4], ('event', cc.EventTouch))
        self.assertEqual(heard[5], ('custom', cc.EventCustom))
        self.assertEqual(heard[6], ('log', 40, 'hello'))

    def test_the_touches_list_is_new_per_call(self):
        lists = []
        probe.hold_touches(lambda touches, event: lists.append(touches))
        probe.run_touches()
        probe.run_touches()
        self.assertIsNot(lists[0], lists[1])
        self.assertIs(lists[0][0], lists[1][0])

    def test_the_touch_began_truth_table(self):
        cases = [(True, True, ''), (False, False, ''), (None, False, REFUSED % 'bool'),
                 (1, True, REFUSED % 'bool'), (0, False, REFUSED % 'bool'), ([1], True, REFUSED % 'bool')]
        for answer, expected, written in cases:
            probe.hold_touch_began(lambda touch, event, answer=answer: answer)
            with Captured() as stderr:
                self.assertIs(probe.run_touch_began(), expected, answer)
            self.assertEqual(stderr.value(), written, answer)

    def test_a_raising_callable_is_printed_and_answers_the_fallback(self):
        def fail(*ignored):
            raise ValueError('no')

        probe.hold_touch_began(fail)
        with Captured() as stderr:
            self.assertIs(probe.run_touch_began(), False)
        self.assertIn('ValueError: no', stderr.value())
        self.assertIs(sys.last_type, ValueError)
        with Captured() as stderr:
            self.assertIs(type(probe.answer_size(fail)), cc.Size)
            self.assertEqual(probe.answer_long(fail), 0)
        self.assertEqual(stderr.value().count('ValueError: no'), 2)

    def test_a_hook_without_parameters_gives_a_one_argument_callable_a_type_error(self):
        probe.hold_plain(lambda only: None)
        with Captured() as stderr:
            probe.run_plain()
        self.assertIn('TypeError', stderr.value())

    def test_result_fallbacks(self):
        with Captured() as stderr:
            self.assertEqual(probe.answer_long(lambda: 12), 12)
            self.assertEqual(probe.answer_long(lambda: 'x'), 0)
            self.assertIs(type(probe.answer_size(lambda: 'x')), cc.Size)
            self.assertTrue(probe.answer_bool(lambda: True))
        self.assertEqual(stderr.value(), REFUSED % 'long' + REFUSED % 'Size')

    def test_not_callable_is_refused_with_the_signature(self):
        cases = [
            (probe.hold_plain, 'std::function<void ()>'),
            (probe.hold_touch_began, 'std::function<bool (mirel2d::Touch *, mirel2d::Event *)>'),
            (probe.hold_touch, 'std::function<void (mirel2d::Touch *, mirel2d::Event *)>'),
            (probe.hold_touches, 'std::function<void (const std::vector<mirel2d::Touch *, '
             'std::allocator<mirel2d::Touch *> > &, mirel2d::Event *)>'),
            (probe.hold_key, 'std::function<void (mirel2d::EventKeyboard::KeyCode, mirel2d::Event *)>'),
            (probe.hold_event, 'std::function<void (mirel2d::Event *)>'),
            (probe.hold_custom, 'std::function<void (mirel2d::EventCustom *)>'),
        ]
        for setter, text in cases:
            with self.assertRaises(RuntimeError) as raised:
                setter(None)
            self.assertEqual(str(raised.exception), 'cannot convert argument 1 to ' + text)

    def test_a_clearing_setter_takes_anything(self):
        probe.hold_plain(lambda: None)
        self.assertTrue(probe.has_plain())
        self.assertIsNone(probe.hold_clearing(None))
        self.assertFalse(probe.has_plain())
        probe.hold_clearing(lambda: None)
        self.assertTrue(probe.has_plain())

    def test_one_reference_per_copy_given_back_on_replacement(self):
        def handler():
            pass

        before = sys.getrefcount(handler)
        probe.hold_plain(handler)
        self.assertEqual(sys.getrefcount(handler), before + 1)
        probe.copy_plain()
        self.assertEqual(sys.getrefcount(handler), before + 2)
        probe.hold_plain(lambda: None)
        self.assertEqual(sys.getrefcount(handler), before + 1)
        probe.drop_all()
        self.assertEqual(sys.getrefcount(handler), before)

    def test_copied_and_dropped_without_the_lock_the_last_reference_ends_the_callable(self):
        ended = []

        class Handler(object):
            def __call__(self):
                pass

            def __del__(self):
                ended.append(True)

        probe.hold_plain(Handler())
        probe.copy_and_drop_unlocked()
        self.assertEqual(ended, [True])

    def test_a_lambda_kept_nowhere_else_lives_in_the_function(self):
        heard = []
        probe.hold_plain(lambda: heard.append(1))
        probe.run_plain()
        probe.run_plain()
        self.assertEqual(heard, [1, 1])


if __name__ == '__main__':
    unittest.main()
