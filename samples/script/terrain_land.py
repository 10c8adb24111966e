# The scene's ground is the terrain "terrain/meadow" (res/terrain, written by tools/sample_content): nine chunks
# of two blended layers under a baked light map. The streamed scene "scene/meadow.scn" names it in its header;
# the scene's viewer stands in the middle of the field and keeps every chunk in, and the log says once when all
# nine are in. A script never makes a terrain.land itself (the scene's terrain attribute hands it out).
import game3d
import math3d

CHUNK = 32.0
RANGE = 40.0

scene_held = None
reported = False


def start(scene):
    global scene_held
    game3d.load_plugin('terrain.dll')
    import terrain
    try:
        terrain.land()
    except TypeError as error:
        print 'sample: terrain.land() refused: %s' % error
    loaded, layer = scene.load('scene/meadow.scn', None, True)
    if not loaded:
        print 'sample: the terrain\'s scene did not load'
        return
    scene_held = scene
    scene.terrain_range = RANGE
    scene.viewer_position = math3d.vector(0.0, 0.0, 10.0)


def logic():
    global reported
    if reported or scene_held is None or scene_held.terrain is None:
        return
    land = scene_held.terrain
    loaded = [(x, z) for x in (-1, 0, 1) for z in (-1, 0, 1)
              if land.is_chunk_loaded(math3d.vector(x * CHUNK, 0.0, z * CHUNK))]
    if len(loaded) == 9:
        reported = True
        print 'sample: the terrain is loaded, %d chunks, the ground at height %.2f in the middle' % (
            len(loaded), land.get_height(math3d.vector(0.0, 0.0, 10.0))[0])
