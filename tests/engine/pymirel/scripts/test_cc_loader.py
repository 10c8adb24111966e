# The layout loader as scripts drive it through `cc.CSLoader`: the singleton's one wrapper, layouts
# and timelines read from a flatc-made layout compared with its JSON source, the background load's
# callback (raising, refused, and let go of before the interpreter ends), the two caches, the
# texture queue's switch and limits, and the texts of refused arguments and a gone loader.
import json
import os
import unittest

import _pymirel_test as probe
import cc
import ccs
import ccui
from ui_checks import Captured, error_of

# Made by tests/fixtures/pymirel/make_loader_layouts.py.
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel', 'loader')
LAYOUT = os.path.abspath(os.path.join(FIXTURES, 'scene.csb'))
EDITOR_LAYOUT = os.path.abspath(os.path.join(FIXTURES, 'editor.json'))
# The script type each editor class comes out as.
TYPES = {'Node': cc.Node, 'Button': ccui.Button, 'Label': ccui.Text, 'Panel': ccui.Layout, 'ImageView': ccui.ImageView}
# The editor's progress boxes of one JSON layout read from its file.
BOXES = 'loadNodeWithFile0\nloadNodeWithContent0\nloadNodeWithContent1\nloadNodeWithFile1\n'


def source(name='scene.json'):
    with open(os.path.join(FIXTURES, name)) as stream:
        return json.load(stream)


def shape_of_source(entry):
    """The classes and names of a binary layout's source; the classes and tags of a JSON layout,
    whose plain nodes take no name."""
    options = entry['options']
    if 'data' in options:
        data = options['data']
        key = data['widgetOptions']['name'] if 'widgetOptions' in data else data['name']
    else:
        key = options['tag']
    return (TYPES[entry['classname']], key, [shape_of_source(child) for child in entry.get('children', [])])


def shape_of_node(node, key='getName'):
    return (type(node), getattr(node, key)(), [shape_of_node(child, key) for child in node.getChildren()])


def shape_of_json_node(node):
    return shape_of_node(node, 'getTag')


class LoaderTest(unittest.TestCase):
    def tearDown(self):
        cc.CSLoader.clearPreloadNodeCache()
        probe.drain()

    def test_the_singleton_has_one_wrapper_and_no_script_made_loader(self):
        loader = cc.CSLoader.getInstance()
        self.assertIs(type(loader), cc.CSLoader)
        self.assertIs(cc.CSLoader.getInstance(), loader)
        self.assertTrue(issubclass(cc.CSLoader, cc.Ref))
        self.assertEqual(error_of(cc.CSLoader), 'RuntimeError: Use CSLoader::create() instead')
        self.assertEqual(cc.CSLoader.createNode.__doc__.split('\n')[0],
                         'static mirel2d :: Node * createNode ( const std :: string & filename , bool useCache = false ) ;')

    def test_create_node_takes_both_arguments_and_dispatches_by_suffix(self):
        self.assertEqual(error_of(cc.CSLoader.createNode, LAYOUT),
                         'TypeError: function takes exactly 2 arguments (1 given)')
        self.assertEqual(error_of(cc.CSLoader.createNode, LAYOUT, 1), 'RuntimeError: cannot convert argument 2 to bool')
        self.assertEqual(error_of(cc.CSLoader.createNode, 5, False),
                         'RuntimeError: cannot convert argument 1 to std::string')
        for name in ('scene.txt', 'scene.CSB', 'scene'):
            self.assertIs(cc.CSLoader.createNode(os.path.join(FIXTURES, name), False), None, name)
        self.assertIs(cc.CSLoader.createNode(os.path.join(FIXTURES, 'missing.csb'), False), None)

    def test_a_layout_and_its_timeline_equal_their_json_source(self):
        expected = source()
        for load in (lambda: cc.CSLoader.createNode(LAYOUT, False),
                     lambda: cc.CSLoader.getInstance().createNodeWithFlatBuffersFile(LAYOUT)):
            self.assertEqual(shape_of_node(load()), shape_of_source(expected['nodeTree']))
        action = cc.CSLoader.createTimeline(LAYOUT)
        self.assertIs(type(action), ccs.ActionTimeline)
        self.assertEqual(action.getDuration(), expected['action']['duration'])
        kinds = {'Position': ccs.PositionFrame, 'CColor': ccs.ColorFrame, 'Alpha': ccs.AlphaFrame}
        tracks = expected['action']['timelines']
        self.assertEqual([[type(frame) for frame in timeline.getFrames()] for timeline in action.getTimelines()],
                         [[kinds[track['property']]] * len(track['frames']) for track in tracks])
        last = action.getTimelines()[0].getFrames()[-1]
        self.assertEqual((last.getFrameIndex(), last.getX(), last.getY()), (30, 100.0, 50.0))
        self.assertIs(cc.CSLoader.createTimeline(os.path.join(FIXTURES, 'scene.txt')), None)
        # A layout of image views: each view at its size, whatever its picture's.
        images = cc.CSLoader.createNode(os.path.join(FIXTURES, 'images.csb'), False)
        expected = source('images.json')['nodeTree']
        self.assertEqual(shape_of_node(images), shape_of_source(expected))
        for view, entry in zip([images] + images.getChildren(), [expected] + expected['children']):
            size = entry['options']['data']['widgetOptions']['size']
            self.assertEqual((view.getContentSize().width, view.getContentSize().height),
                             (size['width'], size['height']), view.getName())

    def test_a_json_layout_equals_its_source_and_records_its_folder(self):
        probe.answer_message_boxes()
        loader = cc.CSLoader.getInstance()
        expected = shape_of_source(source('editor.json')['nodeTree'])
        self.assertIs(loader.isRecordJsonPath(), True)
        self.assertEqual(shape_of_json_node(cc.CSLoader.createNode(EDITOR_LAYOUT, False)), expected)
        self.assertEqual(probe.shown_boxes(), BOXES)
        self.assertEqual(loader.getJsonPath(), os.path.dirname(EDITOR_LAYOUT) + '/')
        loader.setRecordJsonPath(False)
        self.assertEqual(shape_of_json_node(loader.createNodeFromJson(EDITOR_LAYOUT)), expected)
        self.assertEqual((loader.isRecordJsonPath(), loader.getJsonPath()), (False, ''))
        loader.setRecordJsonPath(True)
        loader.setJsonPath('ui/')
        self.assertEqual(loader.getJsonPath(), 'ui/')
        self.assertEqual(shape_of_json_node(loader.loadNodeWithFile(EDITOR_LAYOUT)), expected)
        with open(EDITOR_LAYOUT) as stream:
            self.assertEqual(shape_of_json_node(loader.loadNodeWithContent(stream.read())), expected)
        self.assertEqual(probe.shown_boxes(), BOXES * 2 + 'loadNodeWithContent0\nloadNodeWithContent1\n')
        self.assertEqual(error_of(loader.setRecordJsonPath, 1), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertEqual(error_of(loader.setJsonPath, None), 'RuntimeError: cannot convert argument 1 to std::string')
        loader.init()
        self.assertIs(type(cc.CSLoader.createNode(os.path.join(FIXTURES, 'editor.ExportJson'), False)), type(None))

    def test_the_background_load_hands_over_the_node_and_timeline(self):
        heard = []
        # The node is the autorelease pool's until someone keeps it: looked at as it arrives.
        cc.CSLoader.createNodeAsync(LAYOUT, True, lambda node, action: heard.append((shape_of_node(node), type(action))))
        probe.frame()
        self.assertEqual(heard, [(shape_of_source(source()['nodeTree']), ccs.ActionTimeline)])
        cc.CSLoader.createNodeAsync(LAYOUT, False, lambda node, action: heard.append((type(node), action)))
        cc.CSLoader.createNodeAsync(os.path.join(FIXTURES, 'missing.csb'), True, lambda *got: heard.append(got))
        probe.frame()
        self.assertEqual(heard[1:], [(cc.Node, None), (None, None)])
        self.assertEqual(error_of(cc.CSLoader.createNodeAsync, LAYOUT, True, 5),
                         'RuntimeError: cannot convert argument 3 to std::function<void (mirel2d::Node *, '
                         'mirelstudio::timeline::ActionTimeline *)>')
        self.assertEqual(error_of(cc.CSLoader.createNodeAsync, LAYOUT, 1, len),
                         'RuntimeError: cannot convert argument 2 to bool')

    def test_a_raising_callback_is_printed_and_cleared(self):
        def raising(node, action):
            raise ValueError('no room for %s' % type(node).__name__)
        with Captured() as stderr:
            cc.CSLoader.createNodeAsync(LAYOUT, False, raising)
            probe.frame()
        self.assertIn('ValueError: no room for Node', stderr.value())
        self.assertIs(type(cc.CSLoader.createNode(LAYOUT, False)), cc.Node, 'the scripts run on')

    def test_a_pending_load_lets_go_of_its_callback_before_the_interpreter_ends(self):
        heard = []

        class Listener(object):
            def __call__(self, *got):
                heard.append(got)

            def __del__(self):
                heard.append('released')
        probe.hold_load(Listener())
        self.assertEqual(heard, [])
        probe.release_pending_loads()
        self.assertEqual(heard, ['released'])
        probe.run_load()
        self.assertEqual(heard, ['released'], 'a released callback is not called')
        probe.hold_load(Listener())
        probe.run_load()
        self.assertEqual(heard, ['released', (None, None)])
        probe.drop_load()
        self.assertEqual(heard, ['released', (None, None), 'released'])

    def test_the_caches(self):
        loader = cc.CSLoader.getInstance()
        cc.CSLoader.preloadNode(LAYOUT)
        loader.enableCsbDataCache(True)
        self.assertEqual(shape_of_node(cc.CSLoader.createNode(LAYOUT, True)), shape_of_source(source()['nodeTree']))
        loader.enableCsbDataCache(False)
        loader.clearCsbDataCache()
        cc.CSLoader.addPreloadNodeToCache(LAYOUT)
        first, second = cc.CSLoader.createNode(LAYOUT, False), cc.CSLoader.createNode(LAYOUT, False)
        self.assertIsNot(first, second, 'each is a clone of the kept tree')
        self.assertEqual(shape_of_node(first), shape_of_node(second))
        cc.CSLoader.removePreloadNodeFromCache(LAYOUT)
        loader.purge()
        self.assertEqual(shape_of_node(cc.CSLoader.createNode(LAYOUT, False)), shape_of_source(source()['nodeTree']))

    def test_the_texture_switch_and_limits(self):
        self.assertIs(cc.CSLoader.isLoadTexture(), True)
        cc.CSLoader.setLoadTextureLimit(0.5, 3)
        cc.CSLoader.setLoadTextureLimit(1, 15)
        self.assertIs(cc.CSLoader.isLoadTexture(), True, 'the limits leave the switch alone')
        self.assertEqual(error_of(cc.CSLoader.setLoadTextureLimit, 'x', 1),
                         'RuntimeError: cannot convert argument 1 to float')
        self.assertEqual(error_of(cc.CSLoader.setLoadTextureLimit, 0.01, 'x'),
                         'RuntimeError: cannot convert argument 2 to int')
        self.assertEqual(error_of(cc.CSLoader.setIsLoadTexture, 0), 'RuntimeError: cannot convert argument 1 to bool')
        cc.CSLoader.setIsLoadTexture(False)
        self.assertIs(cc.CSLoader.isLoadTexture(), False)
        cc.CSLoader.setIsLoadTexture(True)
        loader = cc.CSLoader.getInstance()
        panel = ccui.Layout.create()
        panel.addChild(ccui.ImageView.create())
        loader.reloadChildrenTexture(panel)
        loader.addLoadTextureQueue(panel)
        node = cc.Node.create()
        for call, arguments, text in (
                (loader.addLoadTextureQueue, (None,), 'argument 1 to mirel2d::ui::Widget*'),
                (loader.reloadChildrenTexture, (node,), 'argument 1 to mirel2d::ui::Widget*'),
                (loader.bindCallback, ('a', 'Click', node, node), 'argument 3 to mirel2d::ui::Widget*'),
                (loader.bindCallback, ('a', 'Click', panel, None), 'argument 4 to mirel2d::Node*')):
            self.assertEqual(error_of(call, *arguments), 'RuntimeError: cannot convert ' + text)
        self.assertIs(loader.bindCallback('onPress', 'Click', panel, node), False)

    def test_a_destroyed_loader_clears_its_wrapper(self):
        loader = cc.CSLoader.getInstance()
        cc.CSLoader.destroyInstance()
        self.assertEqual(error_of(loader.purge), 'RuntimeError: self == NULL in pymirel_mirel2d_csloader_CSLoader_purge')
        fresh = cc.CSLoader.getInstance()
        self.assertIsNot(fresh, loader)
        fresh.purge()


if __name__ == '__main__':
    unittest.main()
