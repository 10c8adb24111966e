# The event system as scripts use it: listener factories and handler setters, the touch-began
# truth table through the director's dispatcher, listeners that were never registered, custom
# events by name, clones, and touches made and moved by scripts.
import sys
import unittest

import _pymirel_test as probe
import cc
from ui_checks import Captured, error_of

REFUSED = "Unable to convert the python return value to c++ type 'bool'\n"
BEGAN, MOVED, ENDED = 0, 1, 2


def dispatcher():
    return cc.Director.getInstance().getEventDispatcher()


class ListenerTest(unittest.TestCase):
    def setUp(self):
        # The UI module turns the director's dispatcher on as it starts; the tests have no UI module.
        dispatcher().setEnabled(True)

    def tearDown(self):
        dispatcher().removeAllEventListeners()
        probe.drain()

    def test_factories_and_setters(self):
        kinds = [(cc.EventListenerTouchOneByOne, ('setOnTouchBeganCallback', 'setOnTouchMovedCallback',
                                                   'setOnTouchEndedCallback', 'setOnTouchCancelledCallback')),
                 (cc.EventListenerTouchAllAtOnce, ('setOnTouchesBeganCallback', 'setOnTouchesMovedCallback',
                                                    'setOnTouchesEndedCallback', 'setOnTouchesCancelledCallback')),
                 (cc.EventListenerKeyboard, ('setOnKeyPressedCallback', 'setOnKeyReleasedCallback')),
                 (cc.EventListenerMouse, ('setOnMouseDownCallback', 'setOnMouseUpCallback', 'setOnMouseMoveCallback',
                                          'setOnMouseScrollCallback')),
                 (cc.EventListenerFocus, ('setOnFocusChangedCallback',))]
        for kind, setters in kinds:
            listener = kind.create()
            self.assertIs(type(listener), kind)
            self.assertFalse(listener.checkAvailable() and kind is cc.EventListenerKeyboard)
            for setter in setters:
                def first(*ignored):
                    pass

                before = sys.getrefcount(first)
                getattr(listener, setter)(first)
                self.assertEqual(sys.getrefcount(first), before + 1, setter)
                getattr(listener, setter)(lambda *ignored: None)
                self.assertEqual(sys.getrefcount(first), before, setter)
                self.assertEqual(error_of(getattr(listener, setter), None)[:49],
                                 'RuntimeError: cannot convert argument 1 to std::f')
            self.assertIsInstance(listener.GetMemSize(), int)

    def test_the_touch_began_truth_table(self):
        cases = [(True, True, ''), (None, False, REFUSED), (1, True, REFUSED), (False, False, '')]
        for answer, claimed, written in cases:
            heard = []
            listener = cc.EventListenerTouchOneByOne.create()
            listener.setOnTouchBeganCallback(lambda touch, event, answer=answer: answer)
            listener.setOnTouchEndedCallback(lambda touch, event: heard.append((type(touch), type(event))))
            dispatcher().addEventListenerWithFixedPriority(listener, 1)
            with Captured() as stderr:
                probe.dispatch_touch(BEGAN, 10, 20)
                probe.dispatch_touch(ENDED, 10, 20)
            self.assertEqual(stderr.value(), written, answer)
            self.assertEqual(heard, [(cc.Touch, cc.EventTouch)] if claimed else [], answer)
            dispatcher().removeEventListener(listener)

    def test_a_raising_began_handler_counts_as_false(self):
        heard = []

        def fail(touch, event):
            raise ValueError('no touch')

        listener = cc.EventListenerTouchOneByOne.create()
        listener.setOnTouchBeganCallback(fail)
        listener.setOnTouchEndedCallback(lambda touch, event: heard.append(1))
        dispatcher().addEventListenerWithFixedPriority(listener, 1)
        with Captured() as stderr:
            probe.dispatch_touch(BEGAN, 1, 1)
            probe.dispatch_touch(ENDED, 1, 1)
        self.assertIn('ValueError: no touch', stderr.value())
        self.assertEqual(heard, [])

    def test_a_listener_never_registered_is_gone_after_the_frame(self):
        listener = cc.EventListenerKeyboard.create()
        listener.setOnKeyPressedCallback(lambda code, event: None)
        probe.frame()
        self.assertEqual(error_of(listener.setOnKeyPressedCallback, lambda code, event: None),
                         'RuntimeError: self == NULL in pymirel_mirel2d_EventListenerKeyboard_setOnKeyPressedCallback')

    def test_custom_events_by_name(self):
        heard = []

        def handler(event):
            heard.append((type(event), event.getEventName()))

        before = sys.getrefcount(handler)
        listener = dispatcher().addCustomEventListener('opened', handler)
        self.assertIs(type(listener), cc.EventListenerCustom)
        probe.dispatch_custom('opened')
        probe.dispatch_custom('closed')
        self.assertEqual(heard, [(cc.EventCustom, 'opened')])
        dispatcher().removeCustomEventListeners('opened')
        probe.frame()
        probe.dispatch_custom('opened')
        self.assertEqual(len(heard), 1)
        self.assertEqual(sys.getrefcount(handler), before)
        unregistered = cc.EventListenerCustom.create('x', handler)
        self.assertIs(type(unregistered), cc.EventListenerCustom)
        self.assertEqual(error_of(cc.EventListenerCustom.create, 'x', None),
                         'RuntimeError: cannot convert argument 2 to std::function<void (mirel2d::EventCustom *)>')

    def test_a_clone_holds_its_own_reference(self):
        def handler(touch, event):
            return True

        listener = cc.EventListenerTouchOneByOne.create()
        listener.setOnTouchBeganCallback(handler)
        before = sys.getrefcount(handler)
        copy = listener.clone()
        self.assertIs(type(copy), cc.EventListenerTouchOneByOne)
        self.assertIsNot(copy, listener)
        self.assertEqual(sys.getrefcount(handler), before + 1)

    def test_dispatcher_rows(self):
        node = cc.Node.create()
        listener = cc.EventListenerMouse.create()
        self.assertEqual(error_of(dispatcher().addEventListenerWithFixedPriority, listener, 'x'),
                         'RuntimeError: cannot convert argument 2 to int')
        self.assertEqual(error_of(dispatcher().dispatchEvent, node),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Event*')
        self.assertEqual(error_of(dispatcher().removeEventListenersForType, 'x'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::EventListener::Type')
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node)
        dispatcher().pauseEventListenersForTarget(node)
        dispatcher().resumeEventListenersForTarget(node, True)
        dispatcher().removeEventListenersForTarget(node)
        self.assertTrue(dispatcher().isEnabled())
        dispatcher().setShowPassingLog(False)
        self.assertIs(node.getEventDispatcher(), dispatcher())


class TouchTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_create(self):
        touch = cc.Touch.create(3, 10, 20)
        self.assertIs(type(touch), cc.Touch)
        self.assertEqual((touch.getId(), touch.getPressure(), touch.getMaxPressure()), (3, 0.0, 0.0))
        pressed = cc.Touch.create(4, 1, 2, 0.5, 1.5)
        self.assertEqual((pressed.getPressure(), pressed.getMaxPressure()), (0.5, 1.5))
        self.assertEqual(error_of(cc.Touch.create, 'a', 1, 2)[:9], 'TypeError')
        self.assertEqual(error_of(cc.Touch.create, 1, 2)[:9], 'TypeError')

    def test_set_touch_info_keeps_the_first_point_as_start(self):
        touch = cc.Touch.create(1, 10, 20)
        start = touch.getStartLocationInView()
        self.assertEqual((start.x, start.y), (10, 20))
        touch.setTouchInfo(1, 30, 45, 0.0, 0.0)
        start, previous, now = (touch.getStartLocationInView(), touch.getPreviousLocationInView(),
                                touch.getLocationInView())
        self.assertEqual([(p.x, p.y) for p in (start, previous, now)], [(10, 20), (10, 20), (30, 45)])
        first, second = touch.getDelta(), touch.getDelta()
        self.assertIsNot(first, second)
        self.assertIs(type(first), cc.Vec2)
        self.assertEqual(repr(first), repr(second))
        self.assertEqual(error_of(touch.setTouchInfo, 1, 2, 3, 'x', 0.0),
                         'RuntimeError: cannot convert argument 4 to double')


if __name__ == '__main__':
    unittest.main()
