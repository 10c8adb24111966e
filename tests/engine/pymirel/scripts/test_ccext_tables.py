# The table view with a script data source and delegate: the protocol of the three delegate types
# (the callables' arguments, their results and fallbacks with the lines written to stderr, empty
# objects that call no Python, the setters' refusals and references), the table's rows, touches
# reported to the delegate, and the objects a script hands the table kept alive by it.
import sys
import unittest

import _pymirel_test as probe
import cc
import ccext
from ui_checks import Captured, error_of, running_scene

REFUSED = "Unable to convert the python return value to c++ type '%s'\n"
BEGAN, MOVED, ENDED = 0, 1, 2
VIEW = cc.Size(320, 440)

TABLE_METHODS = ('create _updateContentSize cellAtIndex dequeueCell getDataSource getDelegate getVerticalFillOrder '
                 'initWithViewSize insertCellAtIndex reloadData removeCellAtIndex scrollToIndex scrollViewDidScroll '
                 'scrollViewDidZoom setDelegate setVerticalFillOrder updateCellAtIndex')
SCROLL_DELEGATE_METHODS = 'create scrollViewDidScroll scrollViewDidZoom setDidScrollCB setDidZoomCB'
SOURCE_METHODS = ('create cellSizeForTable numberOfCellsInTableView setCellSizeForTableCB '
                  'setNumberOfCellsInTableViewCB setTableCellAtIndexCB setTableCellSizeForIndexCB tableCellAtIndex '
                  'tableCellSizeForIndex')
DELEGATE_METHODS = ('create scrollViewDidScroll scrollViewDidZoom setDidScrollCB setDidZoomCB setOnTableCellHighlight '
                    'setOnTableCellTouched setOnTableCellUnhighlight setOntableCellWillRecycle tableCellHighlight '
                    'tableCellTouched tableCellUnhighlight tableCellWillRecycle')

SCROLLED = 'std::function<void (mirel2d::extension::ScrollView *)>'
CELL_EVENT = 'std::function<void (mirel2d::extension::TableView *, mirel2d::extension::TableViewCell *)>'
CELL_SIZE = 'std::function<mirel2d::Size (mirel2d::extension::TableView *)>'
COUNT = 'std::function<long (mirel2d::extension::TableView *)>'
CELL_AT = 'std::function<mirel2d::extension::TableViewCell *(mirel2d::extension::TableView *, long)>'
SIZE_AT = 'std::function<mirel2d::Size (mirel2d::extension::TableView *, long)>'


def setUpModule():
    # A window for the touches to land in, its points the UI's.
    view = cc.GLView.createWithRect('tables', cc.Rect(0, 0, 480, 600))
    view.setFrameSize(480, 600)
    view.setDesignResolutionSize(480, 600, cc.RESOLUTIONPOLICY_EXACT_FIT)
    cc.Director.getInstance().setOpenGLView(view)


def source_of(count, cell=None, height=44.0):
    """A data source of `count` rows of the height; cells from `cell`, else taken back or new."""
    source = ccext.TableViewDataSourceEx.create()
    source.setNumberOfCellsInTableViewCB(count if callable(count) else lambda table: count)
    source.setTableCellSizeForIndexCB(lambda table, index: cc.Size(VIEW.width, height))

    def made(table, index):
        return table.dequeueCell() or ccext.TableViewCell.create()
    source.setTableCellAtIndexCB(cell or made)
    return source


def cell_indices(table):
    return sorted(child.getIdx() for child in table.getContainer().getChildren())


def calls_of(action):
    """The Python functions the action called (not counting itself)."""
    called = []

    def profile(frame, event, argument):
        if event == 'call':
            called.append(frame.f_code.co_name)
    sys.setprofile(profile)
    try:
        action()
    finally:
        sys.setprofile(None)
    return called


def touch(code, point):
    """A touch of the UI point through the director's dispatcher, as the window sends it."""
    window = cc.Director.getInstance().convertToUI(point)
    probe.dispatch_touch(code, window.x, window.y)


class TypesTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_method_tables_and_the_refused_constructors(self):
        for kind, methods, count in ((ccext.TableView, TABLE_METHODS, 17),
                                     (ccext.ScrollViewDelegateEx, SCROLL_DELEGATE_METHODS, 5),
                                     (ccext.TableViewDataSourceEx, SOURCE_METHODS, 9),
                                     (ccext.TableViewDelegateEx, DELEGATE_METHODS, 13)):
            own = sorted(key for key in vars(kind) if not key.startswith('__'))
            self.assertEqual(own, sorted(methods.split()))
            self.assertEqual(len(own), count)
            self.assertEqual(error_of(kind), 'RuntimeError: Use %s::create() instead' % kind.__name__)
        for kind in (ccext.ScrollViewDelegateEx, ccext.TableViewDataSourceEx, ccext.TableViewDelegateEx):
            made = kind.create()
            self.assertIs(type(made), kind)
            self.assertTrue(isinstance(made, cc.Ref))
            self.assertEqual(probe.count(made), 1)


class ProtocolTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_parts_edge_cases(self):
        def fail(*ignored):
            raise ValueError('no count')

        # (count, cell, size, cells in view, the container's height, lines on stderr and how often:
        # None for once or more)
        cases = [(lambda table: 3, lambda table, index: None, cc.Size(320, 44), 3, 132.0,
                  [(REFUSED % 'TableViewCell*', 3)]),
                 (fail, None, cc.Size(320, 44), 0, 0.0, [('ValueError: no count', None)]),
                 (lambda table: 'three', None, cc.Size(320, 44), 0, 0.0, [(REFUSED % 'long', None)]),
                 (lambda table: 2.7, None, cc.Size(320, 44), 2, 88.0, []),
                 (lambda table: 1, None, (320, 44), 1, 0.0, [(REFUSED % 'Size', None)])]
        for count, cell, size, shown, height, written in cases:
            asked = []
            source = source_of(count, cell or (lambda table, index: asked.append(index) or ccext.TableViewCell.create()))
            source.setTableCellSizeForIndexCB(lambda table, index: size)
            with Captured() as stderr:
                table = ccext.TableView.create(source, VIEW)
            children = table.getContainer().getChildren()
            self.assertEqual(len(children), shown, written)
            self.assertTrue(all(type(child) is ccext.TableViewCell for child in children))
            self.assertEqual(table.getContainer().getContentSize().height, height)
            for line, times in written:
                found = stderr.value().count(line)
                self.assertTrue(found == times if times is not None else found > 0, (line, stderr.value()))
            if not written:
                self.assertEqual(stderr.value(), '')
            if cell is None:
                self.assertEqual(sorted(asked), range(shown))

    def test_the_operations_pass_their_arguments_and_convert_results(self):
        heard = []
        source = ccext.TableViewDataSourceEx.create()
        table = ccext.TableView.create(source, VIEW)
        cell = ccext.TableViewCell.create()
        source.setNumberOfCellsInTableViewCB(lambda t: heard.append(('count', t)) or 2 ** 40)
        source.setCellSizeForTableCB(lambda t: heard.append(('size', t)) or cc.Size(3, 4))
        source.setTableCellSizeForIndexCB(lambda t, i: heard.append(('size at', t, i, type(i))) or cc.Size(5, 6))
        source.setTableCellAtIndexCB(lambda t, i: heard.append(('cell at', t, i)) or cell)
        self.assertEqual(source.numberOfCellsInTableView(table), 2 ** 40)
        size = source.cellSizeForTable(table)
        self.assertEqual((size.width, size.height), (3.0, 4.0))
        size = source.tableCellSizeForIndex(table, 7)
        self.assertEqual((size.width, size.height), (5.0, 6.0))
        self.assertIs(source.tableCellAtIndex(table, 9), cell)
        self.assertEqual(heard, [('count', table), ('size', table), ('size at', table, 7, int), ('cell at', table, 9)])
        self.assertEqual(error_of(source.tableCellSizeForIndex, table, 'seven'),
                         'RuntimeError: cannot convert argument 2 to long')
        self.assertEqual(error_of(source.numberOfCellsInTableView, cell),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::TableView*')

        delegate = ccext.TableViewDelegateEx.create()
        scroller = ccext.ScrollViewDelegateEx.create()
        view = ccext.ScrollView.create()
        for name in ('Touched', 'Highlight', 'Unhighlight'):
            getattr(delegate, 'setOnTableCell' + name)(lambda t, c, name=name: heard.append((name, t, c)))
        delegate.setOntableCellWillRecycle(lambda t, c: heard.append(('recycle', t, c)))
        for target in (delegate, scroller):
            target.setDidScrollCB(lambda v: heard.append(('scrolled', v)))
            target.setDidZoomCB(lambda v: heard.append(('zoomed', v)))
        del heard[:]
        for target in (delegate, scroller):
            target.scrollViewDidScroll(view)
            target.scrollViewDidZoom(table)
        delegate.tableCellTouched(table, cell)
        delegate.tableCellHighlight(table, cell)
        delegate.tableCellUnhighlight(table, cell)
        delegate.tableCellWillRecycle(table, cell)
        self.assertEqual(heard, [('scrolled', view), ('zoomed', table)] * 2 +
                         [('Touched', table, cell), ('Highlight', table, cell), ('Unhighlight', table, cell),
                          ('recycle', table, cell)])
        self.assertEqual(error_of(delegate.tableCellTouched, table, None),
                         'RuntimeError: cannot convert argument 2 to mirel2d::extension::TableViewCell*')
        self.assertEqual(error_of(scroller.scrollViewDidScroll, cell),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::ScrollView*')

    def test_raising_cell_and_size_callables_answer_their_fallbacks(self):
        def fail(*ignored):
            raise KeyError('row')

        source = ccext.TableViewDataSourceEx.create()
        table = ccext.TableView.create(source, VIEW)
        for setter in ('setCellSizeForTableCB', 'setTableCellSizeForIndexCB', 'setTableCellAtIndexCB'):
            getattr(source, setter)(fail)
        with Captured() as stderr:
            self.assertEqual(source.cellSizeForTable(table).width, 0.0)
            self.assertEqual(source.tableCellSizeForIndex(table, 1).height, 0.0)
            cell = source.tableCellAtIndex(table, 1)
        self.assertEqual(stderr.value().count("KeyError: 'row'"), 3)
        self.assertIs(type(cell), ccext.TableViewCell)
        self.assertEqual(cell.getIdx(), -1)

    def test_empty_objects_call_no_python(self):
        scene = running_scene()
        source = ccext.TableViewDataSourceEx.create()
        delegate = ccext.TableViewDelegateEx.create()
        scroller = ccext.ScrollViewDelegateEx.create()
        table = ccext.TableView.create(source, VIEW)
        cell = ccext.TableViewCell.create()
        answers = []

        def every_operation():
            answers.append(source.numberOfCellsInTableView(table))
            answers.append(source.cellSizeForTable(table).height)
            answers.append(source.tableCellSizeForIndex(table, 3).width)
            answers.append(source.tableCellAtIndex(table, 3).getIdx())
            for target in (delegate, scroller):
                target.scrollViewDidScroll(table)
                target.scrollViewDidZoom(table)
            for name in ('Touched', 'Highlight', 'Unhighlight', 'WillRecycle'):
                getattr(delegate, 'tableCell' + name)(table, cell)
        with Captured() as stderr:
            self.assertEqual(calls_of(every_operation), ['every_operation'])
        self.assertEqual(stderr.value(), '')
        self.assertEqual(answers, [0, 0.0, 0.0, -1])

        # Attached to a table, it lets touches and scrolling run with no Python but the data source's.
        full = ccext.TableView.create(source_of(100), VIEW)
        full.setDelegate(delegate)
        full.setVerticalFillOrder(ccext.TABLEVIEW_VERTICALFILLORDER_TOP_DOWN)
        scene.addChild(full)
        full.reloadData()

        def drag():
            touch(BEGAN, cc.Vec2(100, 200))
            for step in range(1, 6):
                touch(MOVED, cc.Vec2(100, 200 + 20 * step))
            touch(ENDED, cc.Vec2(100, 300))
        with Captured() as stderr:
            called = calls_of(drag)
        self.assertLessEqual(set(called), {'drag', 'touch', '<lambda>', 'made'})
        self.assertIn('made', called)
        self.assertEqual(stderr.value(), '')
        full.removeFromParent()

    def test_setters_refuse_what_is_not_callable_and_keep_their_callable(self):
        source = ccext.TableViewDataSourceEx.create()
        table = ccext.TableView.create(source, VIEW)
        cell = ccext.TableViewCell.create()
        delegate = ccext.TableViewDelegateEx.create()
        scroller = ccext.ScrollViewDelegateEx.create()
        # (object, setter, the refusal's type, the operation that runs the callable)
        cases = [(scroller, 'setDidScrollCB', SCROLLED, lambda: scroller.scrollViewDidScroll(table)),
                 (scroller, 'setDidZoomCB', SCROLLED, lambda: scroller.scrollViewDidZoom(table)),
                 (delegate, 'setDidScrollCB', SCROLLED, lambda: delegate.scrollViewDidScroll(table)),
                 (delegate, 'setDidZoomCB', SCROLLED, lambda: delegate.scrollViewDidZoom(table)),
                 (delegate, 'setOnTableCellTouched', CELL_EVENT, lambda: delegate.tableCellTouched(table, cell)),
                 (delegate, 'setOnTableCellHighlight', CELL_EVENT, lambda: delegate.tableCellHighlight(table, cell)),
                 (delegate, 'setOnTableCellUnhighlight', CELL_EVENT,
                  lambda: delegate.tableCellUnhighlight(table, cell)),
                 (delegate, 'setOntableCellWillRecycle', CELL_EVENT,
                  lambda: delegate.tableCellWillRecycle(table, cell)),
                 (source, 'setCellSizeForTableCB', CELL_SIZE, lambda: source.cellSizeForTable(table)),
                 (source, 'setNumberOfCellsInTableViewCB', COUNT, lambda: source.numberOfCellsInTableView(table)),
                 (source, 'setTableCellAtIndexCB', CELL_AT, lambda: source.tableCellAtIndex(table, 0)),
                 (source, 'setTableCellSizeForIndexCB', SIZE_AT, lambda: source.tableCellSizeForIndex(table, 0))]
        for target, setter, signature, run in cases:
            heard = []

            def first(*arguments):
                heard.append(len(arguments))
                return cell if setter == 'setTableCellAtIndexCB' else (
                    cc.Size(1, 1) if 'Size' in setter else (1 if 'Number' in setter else None))
            before = sys.getrefcount(first)
            getattr(target, setter)(first)
            self.assertEqual(sys.getrefcount(first), before + 1, setter)
            for refused in (None, 3, 'text'):
                self.assertEqual(error_of(getattr(target, setter), refused),
                                 'RuntimeError: cannot convert argument 1 to %s' % signature)
            self.assertEqual(sys.getrefcount(first), before + 1, setter)
            with Captured() as stderr:
                run()
            self.assertEqual((heard, stderr.value()), ([1 if 'Scroll' in setter or 'Zoom' in setter or setter in (
                'setCellSizeForTableCB', 'setNumberOfCellsInTableViewCB') else 2], ''), setter)
            getattr(target, setter)(lambda *ignored: None)
            self.assertEqual(sys.getrefcount(first), before, setter)
            self.assertEqual(error_of(getattr(target, setter)), 'TypeError: function takes exactly 1 argument (0 given)')

    def test_a_callable_that_replaces_itself_while_it_runs(self):
        delegate = ccext.TableViewDelegateEx.create()
        table = ccext.TableView.create(ccext.TableViewDataSourceEx.create(), VIEW)
        heard = []
        delegate.setDidScrollCB(lambda view: (delegate.setDidScrollCB(lambda again: heard.append('second')),
                                              heard.append('first')))
        delegate.scrollViewDidScroll(table)
        delegate.scrollViewDidScroll(table)
        self.assertEqual(heard, ['first', 'second'])


class TableRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_factory_forms(self):
        source = source_of(5)
        for arguments in ((source,), (source, VIEW, None), (VIEW,), (source, 'size')):
            self.assertEqual(error_of(ccext.TableView.create, *arguments),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_extension_TableView_create_static')
        bare = ccext.TableView.create()
        self.assertIs(type(bare), ccext.TableView)
        self.assertIsNone(bare.getDataSource())
        self.assertEqual(bare.getContainer().getChildren(), [])
        table = ccext.TableView.create(source, VIEW)
        self.assertIs(type(table), ccext.TableView)
        self.assertEqual(cell_indices(table), [0, 1, 2, 3, 4])
        container = cc.Node.create()
        held = ccext.TableView.create(source, VIEW, container)
        self.assertIs(held.getContainer(), container)
        self.assertIs(container.getParent(), held)
        self.assertEqual(cell_indices(held), [0, 1, 2, 3, 4])
        self.assertEqual(held.getDirection(), ccext.SCROLLVIEW_DIRECTION_VERTICAL)
        self.assertEqual(held.getVerticalFillOrder(), ccext.TABLEVIEW_VERTICALFILLORDER_BOTTOM_UP)
        self.assertTrue(held.initWithViewSize(VIEW))

    def test_delegate_and_data_source_come_back_as_the_scripts_objects(self):
        source = source_of(3)
        table = ccext.TableView.create(source, VIEW)
        self.assertIsNone(table.getDelegate())
        self.assertIsNone(table.getDelegate(1, 'extra'))
        self.assertIs(table.getDataSource(), source)
        self.assertIs(table.getDataSource('ignored'), source)
        self.assertEqual(error_of(table.setDelegate, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::TableViewDelegateEx*')
        self.assertEqual(error_of(table.setDelegate, ccext.ScrollViewDelegateEx.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::TableViewDelegateEx*')
        delegate = ccext.TableViewDelegateEx.create()
        table.setDelegate(delegate)
        self.assertIs(table.getDelegate(), delegate)
        self.assertIs(table.getDelegate(1, 'extra'), delegate)

    def test_cells_indexes_and_scrolling(self):
        # Its cells are always new: those scrolled away stay in the free list.
        source = source_of(100, lambda table, index: ccext.TableViewCell.create())
        table = ccext.TableView.create(source, VIEW)
        table.setVerticalFillOrder(ccext.TABLEVIEW_VERTICALFILLORDER_TOP_DOWN)
        table.reloadData()
        shown = cell_indices(table)
        self.assertEqual(shown[0], 0)
        self.assertIn(len(shown), (10, 11))
        self.assertIs(type(table.cellAtIndex(0)), ccext.TableViewCell)
        self.assertIsNone(table.cellAtIndex(50))
        # The cells made at creation went to the free list as the table reloaded.
        self.assertIs(type(table.dequeueCell()), ccext.TableViewCell)
        cell = ccext.TableViewCell.create()
        cell.setIdx(4)
        cell.reset()
        self.assertEqual(cell.getIdx(), -1)
        offset = table.getContentOffset()
        for index in (100, -1, -5, 2 ** 31 - 1):
            table.scrollToIndex(index, False, False)
            self.assertEqual((table.getContentOffset().x, table.getContentOffset().y), (offset.x, offset.y), index)
        for method in (table.updateCellAtIndex, table.insertCellAtIndex, table.removeCellAtIndex):
            for index in (-1, -5, 100):
                method(index)
        self.assertEqual(cell_indices(table), shown)
        self.assertEqual(error_of(table.scrollToIndex, 5, False),
                         'TypeError: function takes exactly 3 arguments (2 given)')
        self.assertEqual(error_of(table.scrollToIndex, 2 ** 40, False, False),
                         'RuntimeError: cannot convert argument 1 to long')
        self.assertEqual(error_of(table.setVerticalFillOrder, 'up'), 'RuntimeError: cannot convert argument 1 to '
                         'mirel2d::extension::TableView::VerticalFillOrder')
        table.scrollToIndex(50, False, True)
        self.assertEqual(table.getContentOffset().y, -(4400 - 440) + 50 * 44 - (440 - 44) / 2.0)
        self.assertIn(50, cell_indices(table))
        table.scrollViewDidScroll(table)
        table.scrollViewDidZoom(table)
        table._updateContentSize()
        self.assertEqual(table.getContainer().getContentSize().height, 4400.0)

    def test_counts_out_of_range(self):
        asked = [0]

        def size(table, index):
            asked[0] += 1
            return cc.Size(320, 44)
        negative = source_of(-4)
        table = ccext.TableView.create(negative, VIEW)
        self.assertEqual(table.getContainer().getChildren(), [])
        self.assertEqual(table.getContainer().getContentSize().height, 0.0)
        table.reloadData()
        table.updateCellAtIndex(0)
        self.assertEqual(table.getContainer().getChildren(), [])

        huge = source_of(2 ** 40)
        huge.setTableCellSizeForIndexCB(size)
        before = probe.heap_bytes()
        table = ccext.TableView.create(huge, VIEW)
        # At most 65,536 rows: their positions and one size call each, and the cells in view.
        self.assertEqual(asked[0], 65536)
        self.assertEqual(table.getContainer().getContentSize().height, 65536 * 44.0)
        self.assertLess(len(table.getContainer().getChildren()), 12)
        self.assertLess(probe.heap_bytes() - before, 16 << 20)

    def test_a_count_that_grew_without_a_reload(self):
        rows = [5]
        source = source_of(lambda table: rows[0])
        table = ccext.TableView.create(source, VIEW)
        rows[0] = 40
        for index in (5, 20, 39):
            table.updateCellAtIndex(index)
            table.scrollToIndex(index, False, True)
            table.removeCellAtIndex(index)
        table.reloadData()
        self.assertIn(len(cell_indices(table)), (10, 11))


class TableTouchTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_a_click_highlights_unhighlights_and_touches_in_order(self):
        heard = []

        class Mine(ccext.TableViewDelegateEx):
            def tableCellTouched(self, table, cell):
                heard.append('the subclass')

        scene = running_scene()
        delegate = Mine.create()
        for name in ('Touched', 'Highlight', 'Unhighlight'):
            getattr(delegate, 'setOnTableCell' + name)(lambda table, cell, name=name: heard.append(
                (name, cell.getIdx(), table is placed)))
        delegate.setDidScrollCB(lambda view: heard.append(('scrolled', view is placed)))
        placed = ccext.TableView.create(source_of(100), VIEW)
        placed.setDelegate(delegate)
        placed.setVerticalFillOrder(ccext.TABLEVIEW_VERTICALFILLORDER_TOP_DOWN)
        scene.addChild(placed)
        placed.reloadData()
        del heard[:]
        # The second row from the top.
        touch(BEGAN, cc.Vec2(100, 440 - 44 - 20))
        touch(ENDED, cc.Vec2(100, 440 - 44 - 20))
        self.assertEqual(heard, [('Highlight', 1, True), ('Unhighlight', 1, True), ('Touched', 1, True)])
        # A drag past the dead zone unhighlights and scrolls, and touches nothing.
        del heard[:]
        touch(BEGAN, cc.Vec2(100, 200))
        for step in range(1, 6):
            touch(MOVED, cc.Vec2(100, 200 + 10 * step))
        touch(ENDED, cc.Vec2(100, 250))
        names = [entry[0] for entry in heard]
        # The scroll view moves the content (and tells the delegate) before the table unhighlights.
        self.assertEqual(names[:3], ['Highlight', 'scrolled', 'Unhighlight'])
        self.assertEqual(set(names[3:]), {'scrolled'})
        self.assertTrue(all(entry[-1] for entry in heard))
        placed.removeFromParent()


class KeepingTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_a_table_keeps_what_the_script_never_retained(self):
        heard = []
        scene = running_scene()
        source = source_of(100)
        delegate = ccext.TableViewDelegateEx.create()
        delegate.setDidScrollCB(lambda view: heard.append('scrolled'))
        delegate.setOntableCellWillRecycle(lambda table, cell: heard.append('recycled'))
        table = ccext.TableView.create(source, VIEW)
        table.setDelegate(delegate)
        scene.addChild(table)
        self.assertEqual((probe.count(source), probe.count(delegate)), (2, 2))
        for frame in range(100):
            probe.frame()
            table.setContentOffset(cc.Vec2(0, -((frame * 37) % 3900)))
        self.assertEqual(heard.count('scrolled'), 100)
        self.assertGreater(heard.count('recycled'), 50)
        self.assertIs(table.getDataSource(), source)
        self.assertIs(table.getDelegate(), delegate)
        self.assertEqual((probe.count(source), probe.count(delegate)), (1, 1))

        # A new delegate lets the old one go; so does the table as it goes.
        other = ccext.TableViewDelegateEx.create()
        table.setDelegate(other)
        probe.frame()
        self.assertEqual(error_of(delegate.setDidZoomCB, len),
                         'RuntimeError: self == NULL in pymirel_mirel2d_extension_TableViewDelegateEx_setDidZoomCB')
        probe.retain(other)
        probe.retain(source)
        table.removeFromParent()
        probe.frame()
        self.assertEqual((probe.count(source), probe.count(other)), (1, 1))
        probe.release(other)
        probe.release(source)
        self.assertEqual(error_of(source.cellSizeForTable, table)[:30], 'RuntimeError: self == NULL in ')


if __name__ == '__main__':
    unittest.main()
