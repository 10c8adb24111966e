"""Repeated calls must leave the interpreter's objects as they were.

The leak checker passes over the interpreter's own memory, so a script object the engine forgets to
release shows only in the interpreter's counts: the objects the collector tracks (gc.get_objects())
and the references held to given objects (sys.getrefcount).
"""

import gc
import sys

ROUNDS = 200
# A call that leaks leaves at least one object per round; allocator and cache noise stays far below.
SLACK = ROUNDS // 10


def objects_left_by(call, rounds=ROUNDS):
    """How many more objects the collector tracks after the calls than before them; a few calls run
    first, so that what the first calls make once (caches, interned names) does not count."""
    for _ in range(3):
        call()
    gc.collect()
    before = len(gc.get_objects())
    for _ in range(rounds):
        call()
    gc.collect()
    return len(gc.get_objects()) - before


def references_gained(objects, call, rounds=ROUNDS):
    """How many more references each object holds after the calls than before them."""
    call()
    gc.collect()
    # Both counts are taken alike, so that the loop's own references cancel.
    before = [sys.getrefcount(item) for item in objects]
    for _ in range(rounds):
        call()
    gc.collect()
    after = [sys.getrefcount(item) for item in objects]
    return [later - earlier for later, earlier in zip(after, before)]


def raising(call, error=Exception):
    """The call as one that is expected to raise the error; it fails when it does not."""
    def run():
        try:
            call()
        except error:
            return
        raise AssertionError('%r did not raise %s' % (call, error.__name__))
    return run


class FlatCensus(object):
    """A unittest.TestCase mix-in."""

    def assertCallsLeaveNothing(self, calls, held=()):
        """Each named call, repeated, leaves the collector's count flat and no extra reference to the
        held objects (its arguments)."""
        for name, call in calls:
            grown = objects_left_by(call)
            self.assertLess(grown, SLACK, '%s: %d objects stayed after %d calls' % (name, grown, ROUNDS))
            gained = references_gained(held, call)
            self.assertEqual(gained, [0] * len(held), '%s: references gained %r' % (name, gained))
