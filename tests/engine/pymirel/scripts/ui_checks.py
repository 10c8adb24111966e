# What the UI binding suites share: the error a call raises as one text, stderr caught for a
# block, a type's own method names, a new running scene and tests that keep what they make.
import StringIO
import sys
import unittest

import _pymirel_test as probe
import cc


def error_of(call, *arguments):
    try:
        call(*arguments)
    except (RuntimeError, TypeError) as error:
        return '%s: %s' % (type(error).__name__, error)
    return None


class Captured(object):
    def __enter__(self):
        self.saved = sys.stderr
        sys.stderr = self.text = StringIO.StringIO()
        return self

    def __exit__(self, *ignored):
        sys.stderr = self.saved

    def value(self):
        return self.text.getvalue()


def own_methods(kind):
    """The sorted names of the methods a binding type's own table gives it."""
    return sorted(key for key, value in vars(kind).items()
                  if not key.startswith('__') and type(value).__name__ != 'member_descriptor')


def running_scene():
    """A new scene the director runs, one frame on."""
    scene = cc.Scene.create()
    director = cc.Director.getInstance()
    director.replaceScene(scene) if director.getRunningScene() is not None else director.runWithScene(scene)
    probe.frame()
    return scene


class KeepingTest(unittest.TestCase):
    """A test whose kept objects stay retained until it ends; then they go and the pool drains."""

    def setUp(self):
        self.kept = []

    def tearDown(self):
        for made in self.kept:
            probe.release(made)
        probe.drain()

    def keep(self, made):
        probe.retain(made)
        self.kept.append(made)
        return made
