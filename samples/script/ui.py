# The sample's UI: the UI module's plug-in and its toolkit module cc, which the UI module makes
# beside its own module.
import game3d


def start():
    game3d.load_plugin('mirelui.dll')
    import cc
    import mirelui
    print 'sample: cc is mirelui.cc: %s' % (cc is mirelui.cc)
    print 'sample: cc.KNODEONCLEANUP %d' % cc.KNODEONCLEANUP
    try:
        cc.Node()
    except RuntimeError as error:
        print 'sample: cc.Node() raised %s: %s' % (type(error).__name__, error)
