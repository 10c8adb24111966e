# The engine imports this module first: init() once the engine modules are up, start() when the
# game has started. The frame calls the attributes logic, post_logic, render, post_world_render and
# end_of_frame of the engine's render module, which the scripts assign.
import battle
import collision_map
import frame_counter
import game3d
import lamps
import physics
import platform_services
import render
import view


def init(name):
    print 'sample: init(%r)' % name
    render.logic = frame_counter.logic


# The renderer's own screen text: a red line at (100, 80), kept while the game runs.
greeting = None


def start():
    global greeting
    print 'sample: start'
    greeting = render.text('Zubo sample', 0xFFFF0000, 100.0, 80.0)
    # The world's script module comes with its plug-in. The sample's scene, which the world updates and
    # draws every frame through its camera; the world holds it while it is current.
    game3d.load_plugin('world.dll')
    import world
    scene = world.scene('scene/sample.scn')
    scene.create_camera(True)
    world.set_active_scene(scene)
    print 'sample: %s is current' % world.get_active_scene()
    lamps.start(scene)
    view.start(scene)
    battle.start()
    collision_map.start()
    physics.start(scene)
    platform_services.start()
