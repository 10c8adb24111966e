# The engine imports this module first: init() once the engine modules are up, start() when the
# game has started.


def init(name):
    print 'sample: init(%r)' % name


def start():
    print 'sample: start'
