# The extension scroll view and the table view's cell as scripts see them: the factory's forms,
# the optional container and animation flags, the zoom forms, offsets and the cell's index.
import unittest

import _pymirel_test as probe
import cc
import ccext
from ui_checks import error_of

SCROLL_VIEW_METHODS = (
    'create getContainer getContentOffset getDirection getViewSize getZoomScale hasVisibleParents init '
    'initWithViewSize isBounceable isClippingToBounds isDragging isNodeVisible isTouchEnabled isTouchMoved '
    'maxContainerOffset minContainerOffset onTouchBegan onTouchCancelled onTouchEnded onTouchMoved pause resume '
    'setBounceable setClippingToBounds setContainer setContentOffset setContentOffsetInDuration setDirection '
    'setMaxScale setMinScale setTouchEnabled setViewSize setZoomScale setZoomScaleInDuration updateInset '
    'updateTweenAction visitHelper_after_children visitHelper_before_children')


def xy(point):
    return (point.x, point.y)


class ScrollViewTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_method_tables(self):
        for kind, methods, count in ((ccext.ScrollView, SCROLL_VIEW_METHODS, 39),
                                     (ccext.TableViewCell, 'create getIdx reset setIdx', 4)):
            own = sorted(key for key in vars(kind) if not key.startswith('__'))
            self.assertEqual(own, sorted(methods.split()))
            self.assertEqual(len(own), count)

    def test_the_factory_forms_and_the_container(self):
        empty = ccext.ScrollView.create()
        self.assertIs(type(empty), ccext.ScrollView)
        sized = ccext.ScrollView.create(cc.Size(100, 50))
        self.assertEqual((sized.getViewSize().width, sized.getViewSize().height), (100.0, 50.0))
        self.assertIsNotNone(sized.getContainer())
        container = cc.LayerColor.create(cc.Color4B(1, 2, 3, 255), 300, 200)
        held = ccext.ScrollView.create(cc.Size(100, 50), container)
        self.assertIs(held.getContainer(), container)
        for arguments in ((cc.Size(1, 1), None), (1, 2), ('wide',)):
            self.assertEqual(error_of(ccext.ScrollView.create, *arguments),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_extension_ScrollView_create_static')
        self.assertTrue(empty.initWithViewSize(cc.Size(20, 10)))
        self.assertTrue(empty.initWithViewSize(cc.Size(20, 10), cc.Node.create()))

    def test_offsets_zoom_and_direction(self):
        view = ccext.ScrollView.create(cc.Size(100, 50), cc.LayerColor.create(cc.Color4B(1, 2, 3, 255), 300, 200))
        view.setDirection(ccext.SCROLLVIEW_DIRECTION_BOTH)
        self.assertEqual(view.getDirection(), ccext.SCROLLVIEW_DIRECTION_BOTH)
        self.assertEqual(xy(view.maxContainerOffset()), (0.0, 0.0))
        self.assertEqual(xy(view.minContainerOffset()), (-200.0, -150.0))
        view.setContentOffset(cc.Vec2(-30, -40))
        self.assertEqual(xy(view.getContentOffset()), (-30.0, -40.0))
        view.setContentOffset(cc.Vec2(-10, -20), False)
        self.assertEqual(xy(view.getContentOffset()), (-10.0, -20.0))
        self.assertEqual(error_of(view.setContentOffset, cc.Vec2(), 1),
                         'RuntimeError: cannot convert argument 2 to bool')
        view.setMinScale(0.5)
        view.setMaxScale(2.0)
        view.setZoomScale(1.5)
        self.assertEqual(view.getZoomScale(), 1.5)
        view.setZoomScale(0.75, False)
        self.assertEqual(view.getZoomScale(), 0.75)
        view.updateTweenAction(1.25, 'anything')
        self.assertEqual(view.getZoomScale(), 1.25)
        self.assertEqual(error_of(view.setZoomScale, 'big'), 'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_extension_ScrollView_setZoomScale')
        view.pause(view)
        view.resume(cc.Node.create())
        self.assertFalse(view.isDragging())
        view.setBounceable(False)
        self.assertFalse(view.isBounceable())
        view.setClippingToBounds(False)
        self.assertFalse(view.isClippingToBounds())
        self.assertEqual(error_of(view.setContainer, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Node*')

    def test_the_cell_index(self):
        cell = ccext.TableViewCell.create()
        self.assertIs(type(cell), ccext.TableViewCell)
        cell.setIdx(7)
        self.assertEqual(cell.getIdx(), 7)
        cell.reset()
        self.assertEqual(cell.getIdx(), -1)
        self.assertEqual(error_of(ccext.TableViewCell), 'RuntimeError: Use TableViewCell::create() instead')


if __name__ == '__main__':
    unittest.main()
