# The object census the script modules' tests use: it must see a call that keeps an object per call
# or a reference to its argument, and pass calls that keep nothing.
import unittest

from object_census import FlatCensus, raising


class ObjectCensusTest(FlatCensus, unittest.TestCase):
    def test_calls_that_keep_something_are_caught(self):
        kept = []
        held = object()
        for name, call, holding in [
            ('a list per call', lambda: kept.append([1]), ()),
            ('a reference to the argument per call', lambda: kept.append(held), (held,)),
        ]:
            with self.assertRaises(AssertionError):
                self.assertCallsLeaveNothing([(name, call)], holding)
            del kept[:]

    def test_calls_that_keep_nothing_pass(self):
        held = object()
        self.assertCallsLeaveNothing([
            ('a list made and dropped', lambda: [held, {}]),
            ('an error raised and caught', raising(lambda: {}['missing'], KeyError)),
        ], (held,))

    def test_a_call_expected_to_raise_must_raise(self):
        self.assertRaises(AssertionError, raising(lambda: None))


if __name__ == '__main__':
    unittest.main()
