# The player's controls: dragging turns the camera about the middle of the field, a click on the ground
# sends the hero there (a ray from the camera onto the scene's collision world), one on a crate flashes it,
# and the space key makes the standing hero step on the spot; R drops the ragdoll.
import battle
import events
import hero
import ragdoll
import stage
import view

CLICK_DISTANCE = 4.0
DEGREES_A_POINT = 0.3

scene = None
listeners = []
touch_start = None
touch_last = None


def start(game_scene):
    global scene
    import cc
    scene = game_scene
    touches = cc.EventListenerTouchOneByOne.create()
    touches.setOnTouchBeganCallback(began)
    touches.setOnTouchMovedCallback(moved)
    touches.setOnTouchEndedCallback(ended)
    keys = cc.EventListenerKeyboard.create()
    keys.setOnKeyPressedCallback(key)
    dispatcher = cc.Director.getInstance().getEventDispatcher()
    dispatcher.addEventListenerWithFixedPriority(touches, 3)
    dispatcher.addEventListenerWithFixedPriority(keys, 4)
    listeners.extend([touches, keys])


def began(touch, event):
    global touch_start, touch_last
    at = touch.getLocationInView()
    touch_start = touch_last = (at.x, at.y)
    return True


def moved(touch, event):
    global touch_last
    at = touch.getLocationInView()
    view.orbit((at.x - touch_last[0]) * DEGREES_A_POINT, (at.y - touch_last[1]) * DEGREES_A_POINT)
    touch_last = (at.x, at.y)


def ended(touch, event):
    at = touch.getLocationInView()
    if abs(at.x - touch_start[0]) + abs(at.y - touch_start[1]) > CLICK_DISTANCE:
        return
    origin, direction = scene.active_camera.screen_to_world(at.x, at.y)
    crate = stage.crate_under(scene, origin, direction)
    if crate is not None:
        stage.flash(crate)
        events.note('click', 'crate')
        return
    point = stage.ground_under(scene, origin, direction)
    if point is None:
        print 'sample: the click at (%d, %d) found no ground' % (at.x, at.y)
        events.note('click', 'no ground')
        return
    print 'sample: the click found the ground at (%.1f, %.1f)' % (point.x, point.z)
    events.note('click', 'ground (%.1f, %.1f)' % (point.x, point.z))
    battle.walk_to(*stage.to_map(point.x, point.z))


def key(code, event):
    import cc
    if code == cc.EVENTKEYBOARD_KEYCODE_KEY_SPACE:
        hero.swap()
    elif code in (cc.EVENTKEYBOARD_KEYCODE_KEY_R, cc.EVENTKEYBOARD_KEYCODE_KEY_CAPITAL_R):
        ragdoll.drop()
