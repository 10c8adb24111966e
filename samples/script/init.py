# The engine imports this module first: init() once the engine modules are up, start() when the
# game has started. The frame calls the attributes logic, post_logic, render, post_world_render and
# end_of_frame of the engine's render module, which the scripts assign.
import battle
import collision_map
import controls
import frame_counter
import game3d
import hero
import hud
import lamps
import physics
import ping
import ragdoll
import platform_services
import render
import stage
import terrain_land
import ui
import view


def init(name):
    print 'sample: init(%r)' % name
    render.logic = frame_counter.logic


def quality_taken(quality):
    print 'sample: the scene renders at quality %d' % quality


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
    # Quality 1, the settings' default, for the scene too: the renderer takes it at once, the scene on a
    # later frame.
    world.set_render_quality(1, quality_taken)
    lamps.start(scene)
    view.start(scene)
    battle.start()
    collision_map.start()
    physics.start(scene)
    stage.start(scene)
    hero.start(scene)
    view.cast_shadows()
    ragdoll.start(scene)
    terrain_land.start(scene)
    # After the UI's scene switches of the first frames: the HUD joins the scene that stays.
    hud.show_from(8)
    platform_services.start()
    ping.start()
    ui.start()
    controls.start(scene)
