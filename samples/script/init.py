# The engine imports this module first: init() once the engine modules are up, start() when the
# game has started. The frame calls the attributes logic, post_logic, render, post_world_render and
# end_of_frame of the engine's render module, which the scripts assign.
import frame_counter
import render


def init(name):
    print 'sample: init(%r)' % name
    render.logic = frame_counter.logic


def start():
    print 'sample: start'
