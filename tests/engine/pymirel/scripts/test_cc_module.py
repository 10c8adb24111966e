# The module `cc` and its wrappers as scripts see them: the types with their bases and layouts,
# the type map, the constants, one wrapper per living object, exact-class typing, the refusal of
# construction, dead wrappers, attributes and their cycles.
import gc
import os
import sys
import unittest
import weakref

import _pymirel_test as probe
import cc

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel')


def read_rows(name):
    with open(os.path.join(FIXTURES, name)) as rows:
        return [line.split() for line in rows if line.strip()]


class ModuleTest(unittest.TestCase):
    def test_the_module_is_the_one_of_the_parent_and_of_sys_modules(self):
        self.assertIs(probe.cc, sys.modules['cc'])
        self.assertIs(probe.cc, cc)
        self.assertEqual(cc.__doc__, 'Mirel2d UI System: cc')

    def test_every_type_with_its_base_and_layout(self):
        rows = read_rows('cc_types.txt')
        self.assertEqual(len(rows), 264)
        types = [value for value in vars(cc).values() if isinstance(value, type)]
        # The layout loader joins cc after the other modules.
        self.assertEqual(sorted(t.__name__ for t in types), sorted([name for name, _, _ in rows] + ['CSLoader']))
        node_size = cc.Node.__basicsize__
        plain_size = cc.FileUtils.__basicsize__
        self.assertEqual(plain_size, node_size - tuple.__itemsize__)
        for name, base, layout in rows:
            kind = getattr(cc, name)
            self.assertEqual(kind.__module__ + '.' + kind.__name__, 'cc.' + name)
            expected_base = object if base == '-' else getattr(cc, base)
            self.assertIs(kind.__base__, expected_base, name)
            if layout == 'object':
                self.assertEqual(kind.__basicsize__, node_size, name)
                self.assertNotEqual(kind.__dictoffset__, 0, name)
            elif layout == 'object-without-dict':
                self.assertEqual(kind.__basicsize__, node_size, name)
                self.assertEqual(kind.__dictoffset__, 0, name)
            elif layout == 'plain':
                self.assertEqual(kind.__basicsize__, plain_size, name)
            self.assertEqual(kind.__weakrefoffset__, 0, name)

    def test_the_type_map_holds_every_counted_type(self):
        counted = [row for row in read_rows('cc_types.txt') if row[2].startswith('object')]
        self.assertEqual(len(counted), 241)
        # Beyond cc's: ccui's 31, ccext's 37, ccs's 54, sp's two skeleton nodes, the probe type of the test
        # module, the run-time names of the eleven particle presets (one template), each beside its
        # class's entry, and the layout loader.
        self.assertEqual(probe.type_map_size(), 244 + 11 + 31 + 37 + 54 + 1)

    def test_every_constant(self):
        rows = read_rows('cc_constants.txt')
        self.assertEqual(len(rows), 543)
        # The layout loader's short names, many of them also long ones of the same value.
        short = read_rows('cc_short_constants.txt')
        self.assertEqual(len(short), 523)
        expected = dict((name, int(value)) for name, value in rows)
        for name, value in short:
            self.assertEqual(expected.setdefault(name, int(value)), int(value), name)
        constants = dict((name, value) for name, value in vars(cc).items() if isinstance(value, int))
        self.assertEqual(constants, expected)
        self.assertEqual((cc.KEYCODE_KEY_ESCAPE, cc.KEYCODE_KEY_BACK, cc.PIXELFORMAT_NONE), (6, 6, -1))
        self.assertEqual(cc.TMXTILEFLAGS__KTMXTILEHORIZONTALFLAG, -2147483648)
        self.assertEqual(cc.KNODEONCLEANUP, 4)
        self.assertEqual(cc.EVENTKEYBOARD_KEYCODE_KEY_F1, 47)

    def test_a_type_that_cannot_be_readied_is_left_out_without_a_pending_error(self):
        self.assertFalse(probe.add_unready_type())
        self.assertFalse(hasattr(probe, 'Unready'))


class WrapperTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_calling_a_type_refuses_with_its_factory(self):
        for kind, text in ((cc.Node, 'Use Node::create() instead'),
                           (cc.ReverseTime, 'Use ActionInterval::create() instead'),
                           (cc.FileUtils, 'Use FileUtils::create() instead'),
                           (cc.Director, 'Use Director::create() instead'),
                           (cc.MergedSpriteFrameMgr, 'Use MergedSpriteFrameMgr::create() instead')):
            with self.assertRaises(RuntimeError) as raised:
                kind()
            self.assertEqual(str(raised.exception), text)

    def test_one_wrapper_per_living_object_whatever_the_static_type(self):
        node = probe.new_scene()
        self.assertIs(probe.as_ref(node), node)
        self.assertIs(probe.as_scene(node), node)
        node.mark = 'seen'
        self.assertEqual(probe.echo_node(node).mark, 'seen')

    def test_the_type_is_the_exact_class_else_the_declared_one(self):
        self.assertIs(type(probe.new_node()), cc.Node)
        self.assertIs(type(probe.new_scene()), cc.Scene)
        self.assertIs(type(probe.new_probe()), probe.Probe)
        self.assertIs(type(probe.new_unregistered()), cc.Node)
        self.assertIs(type(probe.new_unbound()), cc.Ref)

    def test_a_dropped_wrapper_is_made_again_without_its_attributes(self):
        probe.keep(probe.new_scene())
        first = probe.kept()
        first.mark = 2
        self.assertIs(probe.kept(), first)
        del first
        second = probe.kept()
        self.assertFalse(hasattr(second, 'mark'))
        self.assertIs(type(second), cc.Scene)

    def test_a_released_object_leaves_a_dead_wrapper(self):
        node = probe.new_probe()
        probe.retain(node)
        probe.drain()
        self.assertEqual(probe.count(node), 1)
        node.mark = 'kept'
        probe.release(node)
        with self.assertRaises(RuntimeError) as raised:
            node.setRotation(3)
        self.assertEqual(str(raised.exception), 'self == NULL in pymirel_mirel2d_Node_setRotation')
        with self.assertRaises(RuntimeError) as raised:
            node.pick(1)
        self.assertEqual(str(raised.exception), 'self == NULL in pymirel_test_Probe_pick')
        self.assertEqual(node.mark, 'kept')
        with self.assertRaises(RuntimeError) as raised:
            probe.echo_node(node)
        self.assertEqual(str(raised.exception), 'cannot convert argument 1 to mirel2d::Node*')

    def test_init_on_a_living_wrapper_detaches_it(self):
        node = probe.new_probe()
        probe.keep(node)
        with self.assertRaises(RuntimeError) as raised:
            node.__init__()
        self.assertEqual(str(raised.exception), 'Use Probe::create() instead')
        with self.assertRaises(RuntimeError):
            node.getRotation()
        again = probe.kept()
        self.assertIsNot(again, node)
        self.assertEqual(again.getRotation(), 0.0)

    def test_weak_references_are_refused(self):
        with self.assertRaises(TypeError):
            weakref.ref(probe.new_node())

    def test_a_cycle_through_attributes_is_collected_and_the_object_lives(self):
        node = probe.new_probe()
        probe.keep(node)
        node.me = node
        del node
        gc.collect()
        again = probe.kept()
        self.assertFalse(hasattr(again, 'me'))
        again.setRotation(5)
        self.assertEqual(again.getRotation(), 5.0)

    def test_attributes_are_refused_on_plain_dictless_and_value_wrappers(self):
        files = probe.files()
        self.assertIs(type(files), cc.FileUtils)
        self.assertIsNot(probe.files(), files)
        frames = probe.merged_frames()
        self.assertIs(probe.merged_frames(), frames)
        for wrapper in (files, frames, probe.with_value_default(1)):
            with self.assertRaises(AttributeError):
                wrapper.mark = 1
        probe.new_node().mark = 1

    def test_methods_refuse_keywords_and_statics_ignore_their_class(self):
        node = probe.new_probe()
        with self.assertRaises(TypeError):
            node.setRotation(degrees=1)
        self.assertIs(type(node.create_static()), probe.Probe)
        self.assertIs(type(probe.Probe.create_static()), probe.Probe)

    def test_overloads_in_order_and_the_unresolved_text(self):
        node = probe.new_probe()
        other = probe.new_node()
        self.assertEqual(node.pick(4), 'int 4')
        self.assertEqual(node.pick('a'), 'text a')
        self.assertEqual(node.pick(other), 'node -1 7')
        self.assertEqual(node.pick(other, 2), 'node -1 2')
        with self.assertRaises(RuntimeError) as raised:
            node.pick(other, 'x')
        self.assertEqual(str(raised.exception), 'cannot resolve overload function in pymirel_test_Probe_pick')
        with self.assertRaises(RuntimeError) as raised:
            node.create_static(1)
        self.assertEqual(str(raised.exception),
                         'cannot resolve overload function in pymirel_test_Probe_create_static')

    def test_doc_texts_of_one_and_of_several_declarations(self):
        self.assertEqual(probe.Probe.setEye.__doc__,
                         '2 function overloads\n\n\nvoid setEye ( float x , float y , float z ) ;\n\n'
                         'void setEye ( const Vec3 & eye ) ;')
        self.assertEqual(probe.Probe.getStep.__doc__,
                         'inline const Vec2 & getStep ( void ) const \npixels between the grids')
        self.assertEqual(probe.Probe.setRotation.__doc__, 'virtual void setRotation ( float rotation ) ;')


if __name__ == '__main__':
    unittest.main()
