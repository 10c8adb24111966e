# The director's remaining rows, the view, the action manager, the console, the application, the
# user defaults and the file utilities, as scripts call them.
import os
import shutil
import socket
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import _pymirel_test as probe
import cc
from ui_checks import error_of

VECTOR_OF_STRINGS = 'std::vector<std::basic_string<char>, std::allocator<std::basic_string<char> > >'
VALUE_MAP = ('std::unordered_map<std::basic_string<char>, mirel2d::Value, std::hash<string>, '
             'std::equal_to<std::basic_string<char> >, std::allocator<std::pair<const std::basic_string<char>, '
             'mirel2d::Value> > >')

folder = None


def setUpModule():
    # The user defaults keep the file of the writable folder they first saw.
    global folder
    folder = tempfile.mkdtemp()
    cc.FileUtils.getInstance().setWritablePath(folder + '/')
    probe.user_defaults()


def tearDownModule():
    shutil.rmtree(folder)


class DirectorRowsTest(unittest.TestCase):
    def setUp(self):
        self.director = cc.Director.getInstance()

    def test_conversions_are_refused_with_the_declared_types(self):
        d = self.director
        cases = [(d.getMatrix, ('x',), 'mirel2d::MATRIX_STACK_TYPE'),
                 (d.loadMatrix, (0, cc.Vec2()), 'mirel2d::Mat4'),
                 (d.setProjection, ('3d',), 'mirel2d::Director::Projection'),
                 (d.setAnimationInterval, ('x',), 'double'),
                 (d.setClearColor, ((0, 0, 0, 0),), 'mirel2d::Color4F'),
                 (d.useOptRenderer, (1,), 'bool'),
                 (d.setNotificationNode, (None,), 'mirel2d::Node*'),
                 (d.convertToGL, ((1, 2),), 'mirel2d::Vec2')]
        for call, arguments, native in cases:
            self.assertEqual(error_of(call, *arguments), 'RuntimeError: cannot convert argument %d to %s'
                             % (len(arguments), native), native)

    def test_the_matrix_stacks(self):
        d = self.director
        scale = cc.Mat4()
        cc.Mat4.createScale(2, 3, 4, scale)
        d.pushMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE)
        d.loadMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE, scale)
        d.multiplyMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE, scale)
        top = d.getMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE)
        self.assertEqual((top.m11, top.m22, top.m33, top.m44), (4.0, 9.0, 16.0, 1.0))
        # A copy: the stack does not follow the script's object.
        top.m11 = 7
        self.assertEqual(d.getMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE).m11, 4.0)
        d.loadIdentityMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE)
        self.assertTrue(d.getMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE).isIdentity())
        d.popMatrix(cc.MATRIX_STACK_TYPE_MATRIX_STACK_TEXTURE)

    def test_frame_and_state_rows(self):
        d = self.director
        self.assertIs(type(d.getConsole()), cc.Console)
        self.assertIs(type(d.getActionManager()), cc.ActionManager)
        self.assertIs(d.getConsole(), d.getConsole())
        frames = d.getTotalFrames()
        self.assertIs(type(frames), int)
        d.doRender()
        self.assertEqual(d.getTotalFrames(), frames + 1)
        d.pause()
        self.assertTrue(d.isPaused())
        d.resume()
        self.assertFalse(d.isPaused())
        d.setNextDeltaTimeZero(True)
        self.assertTrue(d.isNextDeltaTimeZero())
        d.setAnimationInterval(0.25)
        self.assertEqual(d.getAnimationInterval(), 0.25)
        d.setAnimationInterval(1.0 / 60)
        self.assertTrue(d.init())
        self.assertIsNone(d.mainLoop())
        for name in ('getVisibleSize', 'getWinSizeInPixels'):
            self.assertIs(type(getattr(d, name)()), cc.Size, name)
        self.assertIs(type(d.getVisibleOrigin()), cc.Vec2)
        self.assertIs(type(d.convertToUI(cc.Vec2(1, 2))), cc.Vec2)
        # No Ref rows on the director.
        self.assertFalse(hasattr(d, 'retain'))

    def test_a_dead_director_wrapper_names_end(self):
        dead = cc.Director.__new__(cc.Director)
        self.assertEqual(error_of(dead.endToLua), 'RuntimeError: self == NULL in pymirel_mirel2d_Director_end')
        self.assertEqual(error_of(dead.pause), 'RuntimeError: self == NULL in pymirel_mirel2d_Director_pause')
        self.assertIn('void end ( ) ;', cc.Director.endToLua.__doc__)


class ViewRowsTest(unittest.TestCase):
    def test_a_view_made_by_scripts(self):
        # The view is made with the rectangle's size as its frame.
        view = cc.GLView.createWithRect('scripted', cc.Rect(10, 20, 200, 100))
        self.assertIs(type(view), cc.GLViewImpl)
        self.assertTrue(view.isOpenGLReady())
        self.assertEqual(view.getViewName(), 'scripted')
        self.assertEqual(view.getFrameZoomFactor(), 1.0)
        size = view.getFrameSize()
        self.assertEqual((size.width, size.height), (200.0, 100.0))
        view.setDesignResolutionSize(100, 25, cc.RESOLUTIONPOLICY_EXACT_FIT)
        self.assertEqual((view.getScaleX(), view.getScaleY()), (2.0, 4.0))
        self.assertEqual(view.getResolutionPolicy(), cc.RESOLUTIONPOLICY_EXACT_FIT)
        self.assertEqual(error_of(view.setDesignResolutionSize, 1, 1, 'fit'),
                         'RuntimeError: cannot convert argument 3 to ResolutionPolicy')
        self.assertIs(type(view.getVisibleRect()), cc.Rect)
        self.assertEqual(cc.GLView.createWithRect('zoomed', cc.Rect(0, 0, 8, 8), 2.0).getFrameZoomFactor(), 2.0)
        probe.drain()

    def test_the_context_attributes_have_no_script_form(self):
        for value in (None, 5, (8, 8, 8, 8, 24, 8), cc.GLView.getGLContextAttrs()):
            self.assertEqual(error_of(cc.GLView.setGLContextAttrs, value),
                             'RuntimeError: cannot convert argument 1 to GLContextAttrs')
        self.assertIsNone(cc.GLView.getGLContextAttrs())


class ActionManagerRowsTest(unittest.TestCase):
    def setUp(self):
        self.manager = cc.Director.getInstance().getActionManager()
        self.node = cc.Node.create()
        self.node.retain()

    def tearDown(self):
        self.manager.removeAllActions()
        self.node.release()
        probe.drain()

    def test_pausing_lists_the_targets_and_resuming_takes_only_a_list_of_nodes(self):
        m = self.manager
        self.assertEqual(m.pauseAllRunningActions(), [])
        probe.run_long_action(self.node)
        self.assertEqual(m.getNumberOfRunningActionsInTarget(self.node), 1)
        self.assertEqual(m.pauseAllRunningActions(), [self.node])
        text = 'RuntimeError: cannot convert argument 1 to mirel2d::Vector<mirel2d::Node *>'
        for refused in ((self.node,), [self.node, 5], [self.node, None], self.node):
            self.assertEqual(error_of(m.resumeTargets, refused), text)
        # Nothing was resumed by the refused calls.
        self.assertEqual(m.pauseAllRunningActions(), [])
        m.resumeTargets([self.node])
        self.assertEqual(m.pauseAllRunningActions(), [self.node])
        m.resumeTarget(self.node)
        self.assertIsNone(m.getActionByTag(5, self.node))
        m.removeAllActionsFromTarget(self.node)
        self.assertEqual(m.getNumberOfRunningActionsInTarget(self.node), 0)


class ConsoleRowsTest(unittest.TestCase):
    def tearDown(self):
        cc.Console.setLogFunction(None)

    def test_the_log_function_hears_levels_from_40(self):
        heard = []
        cc.Console.setLogFunction(lambda level, text: heard.append((level, text)))
        for level in (39, 40, 41):
            probe.toolkit_log(level, 'at %d' % level)
        self.assertEqual(heard, [(40, 'at 40'), (41, 'at 41')])
        for clearing in (None, 5, 'text'):
            cc.Console.setLogFunction(lambda level, text: heard.append(level))
            self.assertIsNone(cc.Console.setLogFunction(clearing))
            probe.toolkit_log(50, 'nobody')
        self.assertEqual(len(heard), 2)

    def test_a_raising_log_function_is_printed_and_cleared(self):
        def fails(level, text):
            raise ValueError(text)
        cc.Console.setLogFunction(fails)
        from ui_checks import Captured
        with Captured() as captured:
            probe.toolkit_log(40, 'boom')
        self.assertIn('ValueError: boom', captured.value())

    def test_the_console_serves_a_listening_socket(self):
        console = cc.Director.getInstance().getConsole()
        self.assertFalse(console.listenOnTCP(5678))
        self.assertEqual(error_of(console.log, 5), 'RuntimeError: cannot convert argument 1 to char*')
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(1)
        # The console closes what it is given when it stops: it gets its own descriptor.
        self.assertTrue(console.listenOnFileDescriptor(os.dup(listener.fileno())))
        self.assertFalse(console.listenOnFileDescriptor(os.dup(listener.fileno())))
        client = socket.create_connection(listener.getsockname(), 5)
        try:
            self.assertEqual(client.recv(2), '> ')
            client.sendall('version\n')
            self.assertIn('mirel2d', read_until(client, '\n'))
        finally:
            client.close()
            console.stop()
            listener.close()


def read_until(connection, end):
    answer = ''
    while end not in answer:
        more = connection.recv(256)
        if not more:
            break
        answer += more
    return answer


class ApplicationRowsTest(unittest.TestCase):
    def test_there_is_no_application(self):
        self.assertIsNone(cc.Application.getInstance())
        self.assertEqual(error_of(cc.Application), 'RuntimeError: Use Application::create() instead')


class UserDefaultRowsTest(unittest.TestCase):
    def setUp(self):
        self.defaults = probe.user_defaults()

    def test_the_getters_take_a_key_with_or_without_a_default(self):
        u = self.defaults
        u.setBoolForKey('flag', True)
        u.setIntegerForKey('count', -7)
        u.setFloatForKey('ratio', 0.5)
        u.setDoubleForKey('exact', 0.1)
        u.setStringForKey('name', 'zubo')
        cases = [('getBoolForKey', 'flag', True, 'missing', False, True),
                 ('getIntegerForKey', 'count', -7, 'missing', 0, 3),
                 ('getFloatForKey', 'ratio', 0.5, 'missing', 0.0, 1.5),
                 ('getDoubleForKey', 'exact', 0.1, 'missing', 0.0, 2.5),
                 ('getStringForKey', 'name', 'zubo', 'missing', '', 'else')]
        for name, key, stored, missing, default, given in cases:
            get = getattr(u, name)
            self.assertEqual(get(key), stored, name)
            self.assertEqual(get(missing), default, name)
            self.assertEqual(get(missing, given), given, name)
            self.assertEqual(get(key, given), stored, name)
        for call in ((u.getBoolForKey, 'flag', 1), (u.getIntegerForKey, 'count', 'x'), (u.getStringForKey, 'name', 5),
                     (u.getFloatForKey, 5)):
            self.assertEqual(error_of(*call), 'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_UserDefault_' + call[0].__name__)
        self.assertEqual(error_of(u.setIntegerForKey, 5, 1), 'RuntimeError: cannot convert argument 1 to char*')

    def test_the_file_is_plain_xml_in_the_writable_folder(self):
        self.defaults.setStringForKey('greeting', 'hello <world>')
        path = cc.UserDefault.getXMLFilePath()
        self.assertEqual(path, os.path.join(folder, 'UserDefault.xml'))
        self.assertTrue(cc.UserDefault.isXMLFileExist())
        root = ElementTree.parse(path).getroot()
        self.assertEqual(root.find('greeting').text, 'hello <world>')

    def test_only_the_static_rows_are_reachable(self):
        self.assertEqual(error_of(cc.UserDefault), 'RuntimeError: Use UserDefault::create() instead')
        self.assertFalse(hasattr(cc.UserDefault, 'getInstance'))


class FileUtilsRowsTest(unittest.TestCase):
    def setUp(self):
        self.files = cc.FileUtils.getInstance()
        self.work = tempfile.mkdtemp(dir=folder)

    def tearDown(self):
        shutil.rmtree(self.work)

    def test_each_instance_is_a_new_wrapper_of_one_singleton(self):
        other = cc.FileUtils.getInstance()
        self.assertIsNot(other, self.files)
        self.files.setNodeRelativePath('ui/layouts/')
        self.assertEqual(other.getNodeRelativePath(), 'ui/layouts/')
        self.files.setNodeRelativePath('')

    def test_the_hash_is_fnv1a_read_as_signed(self):
        # FNV-1a's published 32-bit vectors: 0x811c9dc5, 0xe40c292c, 0xbf9cf968.
        for name, expected in (('', -2128831035), ('a', -468965076), ('foobar', -1080231576)):
            self.assertEqual(self.files.hashFileName(name), expected, name)
            self.assertEqual(self.files.hashFileName(name), expected, name)

    def test_the_container_rows_always_raise_and_change_nothing(self):
        with open(os.path.join(self.work, 'only-here.txt'), 'w') as out:
            out.write('x')
        cases = [(self.files.setSearchPaths, ([self.work],), VECTOR_OF_STRINGS),
                 (self.files.setSearchResolutionsOrder, ([self.work],), VECTOR_OF_STRINGS),
                 (self.files.setFilenameLookupDictionary, ({'only-here.txt': 'x'},), VALUE_MAP),
                 (self.files.writeToFile, ({}, os.path.join(self.work, 'written.plist')), VALUE_MAP)]
        for call, arguments, native in cases:
            self.assertEqual(error_of(call, *arguments), 'RuntimeError: cannot convert argument 1 to ' + native)
        self.assertFalse(self.files.isFileExist('only-here.txt'))
        self.assertFalse(os.path.exists(os.path.join(self.work, 'written.plist')))
        self.assertIsNone(self.files.getSearchPaths())
        self.assertIsNone(self.files.getSearchResolutionsOrder())
        self.files.addSearchPath(self.work)
        self.assertTrue(self.files.isFileExist('only-here.txt'))

    def test_files_and_folders(self):
        f = self.files
        path = os.path.join(self.work, 'data.bin')
        content = 'zubo\x00\xff\n' * 3
        with open(path, 'wb') as out:
            out.write(content)
        self.assertEqual(f.getStringFromFile(path), open(path, 'rb').read().split('\x00')[0])
        self.assertEqual(f.getFileSize(path), os.path.getsize(path))
        self.assertTrue(f.isFileExist(path))
        self.assertFalse(f.isFileExist(os.path.join(self.work, 'missing.bin')))
        self.assertTrue(f.isAbsolutePath(path))
        self.assertFalse(f.isAbsolutePath('data.bin'))
        self.assertTrue(f.renameFile(self.work + '/', 'data.bin', 'moved.bin'))
        self.assertTrue(os.path.exists(os.path.join(self.work, 'moved.bin')))
        self.assertTrue(f.removeFile(os.path.join(self.work, 'moved.bin')))
        inner = os.path.join(self.work, 'a', 'b')
        self.assertTrue(f.createDirectory(inner))
        self.assertTrue(f.isDirectoryExist(inner))
        self.assertTrue(f.removeDirectory(os.path.join(self.work, 'a') + '/'))
        self.assertFalse(os.path.exists(inner))
        self.assertFalse(f.getFontPathByName('no such font', ''))
        self.assertIn('loadFilenameLookupDictionaryFromFile', cc.FileUtils.loadFilenameLookup.__doc__)

    def test_value_maps_have_no_script_form_and_data_is_read_within_its_string(self):
        plist = ('<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>a</key>'
                 '<integer>1</integer></dict></plist>')
        # A size far past the string reads only the string (AddressSanitizer sees any more).
        for size in (len(plist), 10 ** 6, 3, 0, -5):
            self.assertIsNone(self.files.getValueMapFromData(plist, size))
        self.assertEqual(error_of(self.files.getValueMapFromData, 5, 1),
                         'RuntimeError: cannot convert argument 1 to char*')
        self.assertEqual(error_of(self.files.getValueMapFromData, plist, 'x'),
                         'RuntimeError: cannot convert argument 2 to int')
        path = os.path.join(self.work, 'a.plist')
        with open(path, 'w') as out:
            out.write(plist)
        self.assertIsNone(self.files.getValueMapFromFile(path))
        self.assertIsNone(self.files.getValueVectorFromFile(path))

    def test_a_wrapper_taken_before_destroy_acts_on_the_new_singleton(self):
        old = cc.FileUtils.getInstance()
        old.setWritablePath(self.work + '/')
        cc.FileUtils.destroyInstance()
        # The old wrapper reaches the new utilities, whose writable path is their own default.
        self.assertNotEqual(old.getWritablePath(), self.work + '/')
        self.assertEqual(old.getWritablePath(), cc.FileUtils.getInstance().getWritablePath())
        self.assertEqual(old.hashFileName('a'), -468965076)
        cc.FileUtils.getInstance().setWritablePath(folder + '/')


if __name__ == '__main__':
    unittest.main()
