# Shader programs, their states and caches as scripts call them: the custom program's macro
# tuples, the define's default, the programs' companions, and the caches' argument texts.
import unittest

import _pymirel_test as probe
import cc
from ui_checks import error_of

MACROS_TEXT = 'RuntimeError: cannot convert argument 2 to std::unordered_map<std::string, std::string>()'


class ProgramRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_custom_programs_take_a_tuple_of_string_pairs(self):
        cache = cc.GLProgramCache.getInstance()
        program = cache.getOrCreateCustomGLProgram('gray_gl', (('A', '1'), ('B', '2'), ('A', '3')))
        self.assertIs(type(program), cc.GLProgram)
        self.assertIs(cache.getOrCreateCustomGLProgram('gray_gl', (('B', '2'), ('A', '3'))), program)
        self.assertIs(type(program.getSeparateAlphaProgram()), cc.GLProgram)
        self.assertIs(type(cache.getOrCreateCustomGLProgram('gray_gl', ())), cc.GLProgram)
        for macros in ([('A', '1')], (('A', '1', '2'),), (('A', 1),), {'A': '1'}, (('A', '1'), 'B')):
            self.assertEqual(error_of(cache.getOrCreateCustomGLProgram, 'gray_gl', macros), MACROS_TEXT)
        self.assertEqual(error_of(cache.getOrCreateCustomGLProgram, 1, ()),
                         'RuntimeError: cannot convert argument 1 to std::string')

    def test_program_rows(self):
        program = cc.GLProgram.create(1, 'ignored')
        self.assertIs(type(program), cc.GLProgram)
        self.assertIsNone(program.addDefine('USE_FOG'))
        self.assertIsNone(program.setExtraDefinition('anything'))
        program.setTextureUseOnlyAlpha(True)
        self.assertTrue(program.isTextureUseOnlyAlpha())
        self.assertEqual(error_of(program.setTextureUseOnlyAlpha, 1), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertIsNone(program.getSeparateAlphaProgram())
        self.assertIsInstance(cc.GLProgram.getShaderLanguage(), int)
        self.assertEqual(error_of(program.setUniformsForBuiltins, 1),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_GLProgram_setUniformsForBuiltins')
        self.assertIsNone(program.setUniformsForBuiltins(cc.Mat4()))
        self.assertIsNone(program.setUniformsForBuiltins())

    def test_reset_changes_no_uniform(self):
        program = cc.GLProgramCache.getInstance().getGLProgram('ShaderPositionTextureColor')
        state = cc.GLProgramState.getOrCreateWithGLProgram(program)
        before = (state.getUniformCount(), program.usesModelViewMatrix(), program.isTextureUseOnlyAlpha())
        self.assertIsNone(program.reset())
        self.assertEqual((state.getUniformCount(), program.usesModelViewMatrix(), program.isTextureUseOnlyAlpha()),
                         before)
        self.assertEqual(error_of(program.reset, 1), 'TypeError: function takes exactly 0 arguments (1 given)')

    def test_states_and_their_cache(self):
        program = cc.GLProgram.create()
        state = cc.GLProgramState.create(program)
        self.assertIs(state.getGLProgram(), program)
        self.assertIsNone(state.getSeparateAlphaProgramState())
        states = cc.GLProgramStateCache.getInstance()
        shared = states.getGLProgramState(program)
        self.assertIs(states.getGLProgramState(program), shared)
        self.assertIs(cc.GLProgramState.getOrCreateWithGLProgram(program), shared)
        self.assertEqual(error_of(states.getGLProgramState, 1),
                         'RuntimeError: cannot convert argument 1 to mirel2d::GLProgram*')
        self.assertIsNone(states.removeUnusedGLProgramState('any', 2))
        self.assertIsNone(cc.GLProgramState.getOrCreateWithGLProgramName('no such program'))
        self.assertEqual(error_of(state.setUniformVec2, 'u', 1.0),
                         'RuntimeError: cannot convert argument 2 to mirel2d::Vec2')


if __name__ == '__main__':
    unittest.main()
