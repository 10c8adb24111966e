# The terrain module (terrain.dll) and its script module terrain: a script never makes a terrain.land
# itself (a scene's terrain attribute hands it out), and the log says what the module answers.
import game3d


def start(scene):
    game3d.load_plugin('terrain.dll')
    import terrain
    try:
        terrain.land()
    except TypeError as error:
        print 'sample: terrain.land() refused: %s' % error
    print 'sample: the scene\'s terrain is %r' % (scene.terrain,)
