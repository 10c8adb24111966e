# The scroll containers of `ccui` as scripts see them: the scroll view's settings, moves and
# listener, the list views' items, snapshots, indexes and their two listeners, the step list's
# pointer and snapping, and the page view's pages.
import sys
import unittest

import _pymirel_test as probe
import cc
import ccui
from ui_checks import Captured, error_of

FRAME = 1.0 / 60

METHODS = {
    'ScrollView': 'addEventListener create createInstance getDirection getInnerContainer getInnerContainerSize '
                  'GetMemSize isBounceEnabled isInertiaScrollEnabled jumpToBottom jumpToBottomLeft '
                  'jumpToBottomRight jumpToLeft jumpToPercentBothDirection jumpToPercentHorizontal '
                  'jumpToPercentVertical jumpToRight jumpToTop jumpToTopLeft jumpToTopRight scrollToBottom '
                  'scrollToBottomLeft scrollToBottomRight scrollToLeft scrollToPercentBothDirection '
                  'scrollToPercentHorizontal scrollToPercentVertical scrollToRight scrollToTop scrollToTopLeft '
                  'scrollToTopRight setAccelerationRelease setAutoScrollSpeedLastAverage setBounceEnabled '
                  'setBounceScale setChildFocusCancelOffset setDirection setInertiaScrollEnabled '
                  'setInnerContainerSize',
    'ListView': 'addEventListenerListView create createInstance getCurIdx getCurSelectedIndex getIndex getItem '
                'getItems getItemsMargin GetMemSize insertCustomItem insertDefaultItem pushBackCustomItem '
                'pushBackDefaultItem refreshView removeAllItems removeItem removeLastItem requestRefreshView '
                'setCurIdx setGravity setItemModel setItemsMargin setTotalItemNum',
    'PageView': 'addEventListener addPage addWidgetToPage create createInstance getCurPageIndex '
                'getCustomScrollThreshold getPage getPages insertPage isUsingCustomScrollThreshold removeAllPages '
                'removePage removePageAtIndex scrollToPage setCustomScrollThreshold setUsingCustomScrollThreshold',
    'StepListView': 'addChild create createInstance endRecordSlidAction InitialForStep insertCustomItem '
                    'pushBackCustomItem SetAttenuated SetAutoScrollTime SetPointer',
    'CircleListView': 'create createInstance',
}
COUNTS = {'ScrollView': 39, 'ListView': 24, 'PageView': 17, 'StepListView': 10, 'CircleListView': 2}


def sized(kind, width, height, tag=-1):
    widget = kind.create()
    widget.ignoreContentAdaptWithSize(False)
    widget.setContentSize(cc.Size(width, height))
    widget.setTag(tag)
    return widget


def list_of(kind, count, height, view=(100, 200)):
    view_widget = sized(kind, *view)
    for tag in range(count):
        view_widget.pushBackCustomItem(sized(ccui.Layout, view[0], height, tag))
    view_widget.refreshView()
    return view_widget


def tags(widgets):
    return [widget.getTag() for widget in widgets]


def run(view, frames):
    for _ in range(frames):
        view.update(FRAME)


class TablesTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_every_method_table_and_its_size(self):
        for name, methods in METHODS.items():
            kind = getattr(ccui, name)
            own = sorted(key for key in vars(kind) if not key.startswith('__'))
            self.assertEqual(own, sorted(methods.split()), name)
            self.assertEqual(len(own), COUNTS[name], name)
        self.assertIs(ccui.ListView.__base__, ccui.ScrollView)
        self.assertIs(ccui.PageView.__base__, ccui.Layout)

    def test_the_factories_give_their_own_types(self):
        for name in METHODS:
            kind = getattr(ccui, name)
            self.assertIs(type(kind.create()), kind, name)
            self.assertIs(type(kind.createInstance()), kind, name)
            self.assertEqual(error_of(kind), 'RuntimeError: Use %s::create() instead' % name)

    def test_doc_texts_and_the_renamed_listener(self):
        self.assertEqual(ccui.ScrollView.scrollToBottom.__doc__,
                         'void scrollToBottom ( float time , bool attenuated ) ;')
        self.assertEqual(ccui.ListView.addEventListenerListView.__doc__,
                         'void addEventListener ( const ccListViewCallback & callback ) ;')
        self.assertEqual(ccui.StepListView.SetPointer.__doc__,
                         'void SetPointer ( const Vec2 & pointerPosToStepList ) ;')
        probe.drain()
        dead = ccui.ListView.create()
        probe.drain()
        listener = lambda sender, event: None  # noqa: E731
        for call, arguments, name in ((dead.addEventListenerListView, (listener,), 'addEventListener'),
                                      (dead.getItems, (), 'getItems'), (dead.getItem, (0,), 'getItem')):
            self.assertEqual(error_of(call, *arguments),
                             'RuntimeError: self == NULL in pymirel_mirel2d_ui_ListView_' + name)


class ScrollViewTest(unittest.TestCase):
    def setUp(self):
        self.view = sized(ccui.ScrollView, 100, 100)
        self.view.setInnerContainerSize(cc.Size(300, 400))

    def tearDown(self):
        probe.drain()

    def test_refused_arguments(self):
        view = self.view
        cases = [
            (view.scrollToBottom, (0.5,), 'TypeError: function takes exactly 2 arguments (1 given)'),
            (view.scrollToBottom, (0.5, 1), 'RuntimeError: cannot convert argument 2 to bool'),
            (view.scrollToPercentVertical, (50, 1.0), 'TypeError: function takes exactly 3 arguments (2 given)'),
            (view.scrollToPercentBothDirection, ((50, 50), 1.0, True),
             'RuntimeError: cannot convert argument 1 to mirel2d::Vec2'),
            (view.jumpToPercentBothDirection, ((50, 50),), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2'),
            (view.setInnerContainerSize, ((10, 10),), 'RuntimeError: cannot convert argument 1 to mirel2d::Size'),
            (view.setDirection, ('up',),
             'RuntimeError: cannot convert argument 1 to mirel2d::ui::ScrollView::Direction'),
            (view.setAutoScrollSpeedLastAverage, (1,), 'RuntimeError: cannot convert argument 1 to bool'),
            (view.setBounceScale, ('x',), 'RuntimeError: cannot convert argument 1 to float'),
            (view.addEventListener, (None,), 'RuntimeError: cannot convert argument 1 to std::function<void '
                                             '(mirel2d::Ref *, mirel2d::ui::ScrollView::EventType)>'),
        ]
        for call, arguments, text in cases:
            self.assertEqual(error_of(call, *arguments), text, (call.__name__, arguments))

    def test_settings_and_the_inner_container(self):
        view = self.view
        inner = view.getInnerContainer()
        self.assertIs(type(inner), ccui.Layout)
        self.assertIs(view.getInnerContainer(), inner)
        size = view.getInnerContainerSize()
        self.assertEqual((size.width, size.height), (300.0, 400.0))
        self.assertIsNot(view.getInnerContainerSize(), size)
        self.assertEqual(view.getDirection(), ccui.SCROLLVIEW_DIRECTION_VERTICAL)
        view.setDirection(ccui.SCROLLVIEW_DIRECTION_BOTH)
        self.assertEqual(view.getDirection(), ccui.SCROLLVIEW_DIRECTION_BOTH)
        self.assertEqual((view.isBounceEnabled(), view.isInertiaScrollEnabled()), (False, True))
        view.setBounceEnabled(True)
        view.setInertiaScrollEnabled(False)
        self.assertEqual((view.isBounceEnabled(), view.isInertiaScrollEnabled()), (True, False))
        for setter in (view.setAccelerationRelease, view.setBounceScale, view.setChildFocusCancelOffset):
            self.assertIsNone(setter(2.5))
        self.assertIsNone(view.setAutoScrollSpeedLastAverage(True))
        self.assertGreaterEqual(view.GetMemSize(), ccui.Layout.create().GetMemSize() + 200)

    def test_jumps_place_the_content(self):
        view = self.view
        view.setDirection(ccui.SCROLLVIEW_DIRECTION_BOTH)
        inner = view.getInnerContainer()
        # The content's lower left corner, in the view: the top is at 100 - 400, the right at 100 - 300.
        cases = [
            (view.jumpToBottom, (), (None, 0)), (view.jumpToTop, (), (None, -300)),
            (view.jumpToRight, (), (-200, None)), (view.jumpToLeft, (), (0, None)),
            (view.jumpToTopRight, (), (-200, -300)), (view.jumpToBottomLeft, (), (0, 0)),
            (view.jumpToBottomRight, (), (-200, 0)), (view.jumpToTopLeft, (), (0, -300)),
            (view.jumpToPercentVertical, (50.0,), (None, -150)), (view.jumpToPercentHorizontal, (25.0,), (-50, None)),
            (view.jumpToPercentBothDirection, (cc.Vec2(100, 0),), (-200, -300)),
        ]
        for jump, arguments, (x, y) in cases:
            before = inner.getPosition()
            jump(*arguments)
            after = inner.getPosition()
            self.assertEqual((after.x, after.y), (before.x if x is None else x, before.y if y is None else y),
                             jump.__name__)

    def test_an_animated_scroll_reaches_its_end_and_tells_the_listener(self):
        view = self.view
        heard = []
        view.addEventListener(lambda sender, event: heard.append((sender is view, event)))
        view.jumpToTop()
        view.scrollToBottom(0.5, False)
        run(view, 40)
        self.assertEqual(view.getInnerContainer().getPosition().y, 0.0)
        self.assertTrue(all(own for own, _ in heard))
        events = [event for _, event in heard]
        self.assertIn(ccui.SCROLLVIEW_EVENTTYPE_SCROLLING, events)
        self.assertEqual(events[-1], ccui.SCROLLVIEW_EVENTTYPE_SCROLL_TO_BOTTOM)
        self.assertTrue(set(events) <= {ccui.SCROLLVIEW_EVENTTYPE_SCROLLING,
                                        ccui.SCROLLVIEW_EVENTTYPE_SCROLL_TO_BOTTOM})
        # Attenuated: it slows to a stop about the destination (the last part of a frame is not taken).
        view.scrollToTop(0.5, True)
        run(view, 40)
        self.assertAlmostEqual(view.getInnerContainer().getPosition().y, -300.0, delta=0.5)
        # Both directions: the corner and percent scrolls.
        view.setDirection(ccui.SCROLLVIEW_DIRECTION_BOTH)
        view.scrollToPercentBothDirection(cc.Vec2(50, 50), 0.25, False)
        run(view, 30)
        self.assertEqual(tuple(round(v, 3) for v in (view.getInnerContainer().getPosition().x,
                                                      view.getInnerContainer().getPosition().y)), (-100.0, -150.0))
        view.scrollToTopRight(0.0, True)
        self.assertEqual(view.getInnerContainer().getPosition().x, -200.0)

    def test_a_raising_listener_is_printed_and_called_again(self):
        view = self.view
        calls = []

        def fail(sender, event):
            calls.append(event)
            raise ValueError('scrolled %d' % event)

        view.addEventListener(fail)
        view.jumpToTop()
        with Captured() as captured:
            view.scrollToBottom(0.1, False)
            run(view, 10)
        self.assertGreater(len(calls), 1)
        self.assertEqual(captured.value().count('ValueError: scrolled'), len(calls))


class ListViewTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_item_snapshots(self):
        view = ccui.ListView.create()
        self.assertEqual(view.getItems(), [])
        box = ccui.HBox.create()
        view.pushBackCustomItem(box)
        items = view.getItems()
        self.assertEqual(len(items), 1)
        self.assertIs(items[0], box)
        self.assertIs(type(items[0]), ccui.HBox)
        view.insertCustomItem(ccui.VBox.create(), 0)
        view.pushBackDefaultItem()
        self.assertEqual(items, [box])
        self.assertEqual(len(view.getItems()), 2)
        self.assertIs(type(view.getItems()[0]), ccui.VBox)
        view.removeAllItems()
        self.assertIs(items[0], box)
        self.assertEqual(view.getItems(), [])

    def test_indexes_inside_and_outside_the_list(self):
        view = list_of(ccui.ListView, 3, 20)
        model = sized(ccui.Layout, 100, 20, 90)
        view.setItemModel(model)
        count = 3
        # (call, arguments, tags after it, result)
        cases = [
            (view.getItem, (-1,), [0, 1, 2], 2), (view.getItem, (count,), [0, 1, 2], None),
            (view.getItem, (count + 4,), [0, 1, 2], None), (view.getItem, (-count - 1,), [0, 1, 2], None),
            (view.removeItem, (count,), [0, 1, 2], None), (view.removeItem, (count + 9,), [0, 1, 2], None),
            (view.insertDefaultItem, (-1,), [0, 1, 2], None), (view.insertDefaultItem, (count + 1,), [0, 1, 2], None),
            (view.insertDefaultItem, (count,), [0, 1, 2, 90], None),
            (view.insertCustomItem, (sized(ccui.Layout, 100, 20, 50), -1), [0, 1, 2, 90], None),
            (view.insertCustomItem, (sized(ccui.Layout, 100, 20, 51), 5), [0, 1, 2, 90], None),
            (view.insertCustomItem, (sized(ccui.Layout, 100, 20, 52), 4), [0, 1, 2, 90, 52], None),
            (view.insertCustomItem, (sized(ccui.Layout, 100, 20, 53), 0), [53, 0, 1, 2, 90, 52], None),
            (view.removeItem, (-1,), [53, 0, 1, 2, 90], None), (view.removeItem, (0,), [0, 1, 2, 90], None),
            (view.removeLastItem, (), [0, 1, 2], None),
        ]
        for call, arguments, after, result in cases:
            answer = call(*arguments)
            self.assertEqual(tags(view.getItems()), after, (call.__name__, arguments))
            if result is None:
                self.assertIsNone(answer, (call.__name__, arguments))
            else:
                self.assertEqual(answer.getTag(), result, (call.__name__, arguments))
        self.assertEqual(view.getIndex(view.getItem(2)), 2)
        self.assertEqual(view.getIndex(sized(ccui.Layout, 1, 1)), -1)
        self.assertEqual(error_of(view.getItem, 'a'), 'RuntimeError: cannot convert argument 1 to long')
        self.assertEqual(error_of(view.getItem, 2 ** 40), 'RuntimeError: cannot convert argument 1 to long')
        self.assertEqual(error_of(view.insertCustomItem, None, 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ui::Widget*')
        self.assertEqual(error_of(view.setTotalItemNum, 'a'), 'RuntimeError: cannot convert argument 1 to int')
        self.assertEqual(error_of(view.setGravity, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ui::ListView::Gravity')

    def test_margins_gravity_and_refresh(self):
        view = sized(ccui.ListView, 100, 100)
        for width in (40, 60):
            view.pushBackCustomItem(sized(ccui.Layout, width, 30))
        view.setItemsMargin(5.0)
        view.setGravity(ccui.LISTVIEW_GRAVITY_RIGHT)
        view.requestRefreshView()
        view.refreshView()
        self.assertEqual(view.getItemsMargin(), 5.0)
        first, second = view.getItems()
        self.assertEqual((first.getRightBoundary(), second.getRightBoundary()), (100.0, 100.0))
        self.assertEqual(first.getBottomBoundary() - second.getTopBoundary(), 5.0)
        self.assertEqual(view.getCurSelectedIndex(), 0)
        self.assertGreater(view.GetMemSize(), ccui.ScrollView.create().GetMemSize())

    def test_the_virtual_list_window(self):
        view = list_of(ccui.ListView, 5, 60)
        view.setTotalItemNum(20)
        view.setCurIdx(3)
        self.assertEqual((view.getCurIdx(), tags(view.getItems())), (3, [3, 4, 0, 1, 2]))
        for refused in (-1, 16):
            view.setCurIdx(refused)
            self.assertEqual(view.getCurIdx(), 3)
        view.setCurIdx(15)
        self.assertEqual(tags(view.getItems()), [0, 1, 2, 3, 4])
        view.setTotalItemNum(5)
        view.setCurIdx(4)
        self.assertEqual(view.getCurIdx(), 0)

    def test_a_replaced_listener_is_let_go(self):
        for make, add in ((ccui.ScrollView.create, 'addEventListener'), (ccui.ListView.create, 'addEventListener'),
                          (ccui.ListView.create, 'addEventListenerListView'),
                          (ccui.PageView.create, 'addEventListener'),
                          (ccui.StepListView.create, 'addEventListenerListView')):
            view = make()

            def listener(sender, event):
                pass

            before = sys.getrefcount(listener)
            getattr(view, add)(listener)
            self.assertEqual(sys.getrefcount(listener), before + 1, add)
            getattr(view, add)(lambda sender, event: None)
            self.assertEqual(sys.getrefcount(listener), before, add)
        self.assertEqual(error_of(ccui.ListView.create().addEventListenerListView, 3),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, '
                         'mirel2d::ui::ListView::EventType)>')
        self.assertEqual(error_of(ccui.PageView.create().addEventListener, 'f'),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, '
                         'mirel2d::ui::PageView::EventType)>')


class StepListViewTest(unittest.TestCase):
    # Five 40-high items in a 200-high view, the pointer at the view's middle.
    def setUp(self):
        self.view = list_of(ccui.StepListView, 5, 40)
        self.view.SetPointer(cc.Vec2(50, 100))

    def tearDown(self):
        probe.drain()

    def centre(self, item):
        return self.view.getInnerContainer().getPositionY() + (item.getBottomBoundary() + item.getTopBoundary()) / 2

    def test_refused_arguments(self):
        view = self.view
        self.assertEqual(error_of(view.addChild, cc.Node.create()),
                         'TypeError: function takes exactly 3 arguments (1 given)')
        self.assertEqual(error_of(view.addChild, cc.Node.create(), 0),
                         'TypeError: function takes exactly 3 arguments (2 given)')
        self.assertEqual(error_of(view.addChild, cc.Node.create(), 0, 7),
                         'RuntimeError: cannot convert argument 3 to std::string')
        self.assertEqual(error_of(view.SetAttenuated, 0), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertEqual(error_of(view.SetPointer, (1, 2)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        self.assertIsNone(view.SetAutoScrollTime(0.5))
        self.assertIsNone(view.SetAttenuated(False))

    def test_named_children_and_real_items(self):
        view = self.view
        view.InitialForStep(0)
        # A spacer at either end of the five.
        self.assertEqual(len(view.getItems()), 7)
        widget = sized(ccui.Layout, 100, 40, 70)
        view.addChild(widget, 0, 'a')
        self.assertEqual(tags(view.getItems())[1:-1], [0, 1, 2, 3, 4, 70])
        node = cc.Node.create()
        view.addChild(node, 0, 'plain')
        self.assertEqual(len(view.getItems()), 8)
        self.assertIs(view.getChildByName('plain'), node)
        view.pushBackCustomItem(sized(ccui.Layout, 100, 40, 71))
        view.insertCustomItem(sized(ccui.Layout, 100, 40, 72), 0)
        self.assertEqual(tags(view.getItems())[1:-1], [72, 0, 1, 2, 3, 4, 70, 71])
        for outside in (-1, 9):
            view.insertCustomItem(sized(ccui.Layout, 100, 40, 80), outside)
        self.assertEqual(tags(view.getItems())[1:-1], [72, 0, 1, 2, 3, 4, 70, 71])
        view.insertCustomItem(sized(ccui.Layout, 100, 40, 73), 8)
        self.assertEqual(tags(view.getItems())[1:-1], [72, 0, 1, 2, 3, 4, 70, 71, 73])

    def test_a_slide_end_selects_the_item_nearest_the_pointer_and_glides_it_there(self):
        view = self.view
        view.InitialForStep(2)
        self.assertAlmostEqual(self.centre(view.getItems()[3]), 100.0, places=3)
        chosen, scrolled = [], []
        view.addEventListenerListView(lambda sender, event: chosen.append((sender is view, event)))
        view.addEventListener(lambda sender, event: scrolled.append(event))
        # Move the content down by 50: item 1 (real) is now 30 from the pointer, item 2 is 50 away.
        inner = view.getInnerContainer()
        inner.setPositionY(inner.getPositionY() - 50)
        view.SetAttenuated(False)
        view.endRecordSlidAction()
        run(view, 30)
        self.assertEqual(chosen, [(True, ccui.LISTVIEW_ONSELECTEDITEM_END)])
        self.assertIn(ccui.SCROLLVIEW_EVENTTYPE_SCROLLING, scrolled)
        self.assertTrue(set(scrolled) <= set(range(9)))
        self.assertAlmostEqual(self.centre(view.getItems()[2]), 100.0, places=3)
        # The same item again: no event.
        view.endRecordSlidAction()
        run(view, 30)
        self.assertEqual(len(chosen), 1)


class CircleListViewTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_it_is_a_list_view_with_its_items(self):
        view = list_of(ccui.CircleListView, 4, 60)
        self.assertIsInstance(view, ccui.ListView)
        self.assertEqual(tags(view.getItems()), [0, 1, 2, 3])
        self.assertIs(type(view.getInnerContainer()), ccui.Layout)


class PageViewTest(unittest.TestCase):
    def setUp(self):
        self.view = sized(ccui.PageView, 200, 100)

    def tearDown(self):
        probe.drain()

    def test_pages_and_snapshots(self):
        view = self.view
        self.assertEqual(view.getPages(), [])
        pages = [sized(ccui.Layout, 200, 100, tag) for tag in range(3)]
        for page in pages[:2]:
            view.addPage(page)
        snapshot = view.getPages()
        self.assertEqual(snapshot, pages[:2])
        self.assertTrue(all(got is page for got, page in zip(snapshot, pages)))
        view.insertPage(pages[2], 0)
        self.assertEqual(tags(snapshot), [0, 1])
        cases = [
            (view.getPage, (-1,), [2, 0, 1], None), (view.getPage, (3,), [2, 0, 1], None),
            (view.getPage, (1,), [2, 0, 1], 0),
            (view.removePageAtIndex, (-1,), [2, 0, 1], None), (view.removePageAtIndex, (3,), [2, 0, 1], None),
            (view.insertPage, (sized(ccui.Layout, 200, 100, 9), -1), [2, 0, 1], None),
            (view.insertPage, (sized(ccui.HBox, 200, 100, 8), 7), [2, 0, 1, 8], None),
            (view.removePageAtIndex, (3,), [2, 0, 1], None),
            (view.removePage, (pages[2],), [0, 1], None),
            (view.addWidgetToPage, (sized(ccui.Widget, 5, 5), 4, False), [0, 1], None),
            (view.addWidgetToPage, (sized(ccui.Widget, 5, 5), 4, True), [0, 1, -1], None),
        ]
        for call, arguments, after, result in cases:
            answer = call(*arguments)
            self.assertEqual(tags(view.getPages()), after, (call.__name__, arguments))
            if result is None:
                self.assertIsNone(answer, (call.__name__, arguments))
            else:
                self.assertEqual(answer.getTag(), result)
        self.assertIs(type(view.getPage(0)), ccui.Layout)
        self.assertEqual(error_of(view.insertPage, pages[2], 2 ** 40), 'RuntimeError: cannot convert argument 2 to int')
        self.assertEqual(error_of(view.addPage, ccui.Widget.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ui::Layout*')
        self.assertEqual(error_of(view.addWidgetToPage, ccui.Widget.create(), 0, 1),
                         'RuntimeError: cannot convert argument 3 to bool')
        view.removeAllPages()
        self.assertEqual(view.getPages(), [])

    def test_turning_to_a_page_tells_the_listener(self):
        view = self.view
        for tag in range(3):
            view.addPage(sized(ccui.Layout, 200, 100, tag))
        view.doLayout()
        heard = []
        view.addEventListener(lambda sender, event: heard.append((sender is view, event)))
        view.scrollToPage(2)
        run(view, 30)
        self.assertEqual((view.getCurPageIndex(), heard), (2, [(True, ccui.PAGEVIEW_EVENTTYPE_TURNING)]))
        self.assertAlmostEqual(view.getPage(2).getPositionX(), 0.0, places=3)
        view.scrollToPage(7)
        run(view, 30)
        self.assertEqual(view.getCurPageIndex(), 2)
        self.assertFalse(view.isUsingCustomScrollThreshold())
        view.setCustomScrollThreshold(30.0)
        self.assertEqual((view.getCustomScrollThreshold(), view.isUsingCustomScrollThreshold()), (30.0, True))
        view.setUsingCustomScrollThreshold(False)
        self.assertFalse(view.isUsingCustomScrollThreshold())


if __name__ == '__main__':
    unittest.main()
