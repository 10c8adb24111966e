# What the voice module's script tests share: a collector of play states and a pump that runs the
# module's frame hook until a condition holds.
import time

import _voice_test
import voice

INIT = voice.VOICE_PLAYSTATE_INIT
PLAYING = voice.VOICE_PLAYSTATE_PLAYING
STOP = voice.VOICE_PLAYSTATE_STOP
END = voice.VOICE_PLAYSTATE_END


class States(object):
    def __init__(self):
        self.seen = []

    def __call__(self, state, voice_id):
        self.seen.append((state, voice_id))

    def of(self, voice_id):
        return [state for state, seen_id in self.seen if seen_id == voice_id]

    def has(self, state, voice_id):
        return (state, voice_id) in self.seen


def pump_until(condition, seconds=10.0):
    deadline = time.time() + seconds
    while not condition() and time.time() < deadline:
        _voice_test.update()
        time.sleep(0.005)
    return condition()


def pump_for(seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        _voice_test.update()
        time.sleep(0.005)
