// Shader programs, their uniform states and the two caches as scripts reach them.
#include <Python.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::GLProgram;
using mirel2d::GLProgramCache;
using mirel2d::GLProgramState;
using mirel2d::GLProgramStateCache;
using mirel2d::Mat4;
using python::bind::DeclaredOverload;

// Any arguments, all ignored: a new empty program.
PyObject* NewProgram(PyObject*, PyObject*) {
    // The creating reference goes to the autorelease pool, so no release is owed here. The
    // signature is already that of a plain Python function, which is why the create row names this
    // function directly instead of wrapping it in pymirel_method.
    auto* program = new GLProgram();
    program->autorelease();
    return ToScript(program);
}

// Scripts receive the enumerator's integer value. When there is no renderer the answer is kHlsl
// and not an error, so a kHlsl result alone does not show that a renderer exists.
int32_t ShaderLanguage() {
    mirel2d::hal::Renderer* renderer = mirel2d::hal::getRenderer();
    return static_cast<int32_t>(renderer != nullptr ? renderer->getShaderLanguage()
                                                    : mirel2d::hal::HighLevelLanguage::kHlsl);
}
// Supplies the value argument of addDefine when a script leaves it out: addDefine("FOG") reaches
// AddDefine as ("FOG", "1"). The declaration text in kProgram_addDefine states the same default
// and has to be changed together with this one.
std::string OneDefault() { return "1"; }
void AddDefine(GLProgram& program, const std::string& name, const std::string& value) {
    program.addDefine(name, value);
}
// Extra definitions are not part of this renderer's shaders.
void SetExtraDefinition(GLProgram&, const std::string&) {}
// This and BuiltinsOfDirector carry different names so that each has an unambiguous address to use
// as a template argument in the dispatcher row.
void BuiltinsFor(GLProgram& program, Mat4 modelView) { program.setUniformsForBuiltins(modelView); }
// Without a matrix: the director's current model-view matrix.
void BuiltinsOfDirector(GLProgram& program) {
    program.setUniformsForBuiltins(
        mirel2d::Director::getInstance()->getMatrix(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW));
}
// Failure to build the program comes back to the script as a plain false, not as an exception. The
// same goes for the two init functions below.
bool InitWithBytes(GLProgram& program, const char* vertex, const char* fragment) {
    return program.initWithByteArrays(vertex, fragment);
}
bool InitWithFiles(GLProgram& program, const std::string& vertex, const std::string& fragment) {
    return program.initWithFilenames(vertex, fragment);
}
bool InitWithEffect(GLProgram& program, const std::string& effect) { return program.initWithEffectFile(effect); }

// Each array pairs a method's declaration text with an optional note. PROGRAM_ROW and
// PROGRAM_STATIC find the array by gluing kProgram_ to the script method name, so a suffix that
// differs from that name does not compile.
constexpr DeclaredOverload kProgram_reset[] = {{"void reset();", "Does nothing."}};
// The suffix follows the script name, usesModelViewMatrix, while the text and the bound member use
// the C++ name, usesModelView.
constexpr DeclaredOverload kProgram_usesModelViewMatrix[] = {
    {"bool usesModelView() const;", "The pair reads the model-view or the model-view-projection matrix."}};
constexpr DeclaredOverload kProgram_use[] = {{"void use();", ""}};
constexpr DeclaredOverload kProgram_setExtraDefinition[] = {
    {"void setExtraDefinition(const std::string& definition);", "Does nothing."}};
constexpr DeclaredOverload kProgram_initWithByteArrays[] = {
    {"bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);", ""}};
constexpr DeclaredOverload kProgram_initWithEffectFile[] = {
    {"bool initWithEffectFile(const std::string& effectFile);", ""}};
constexpr DeclaredOverload kProgram_setSeparateAlphaProgram[] = {
    {"void setSeparateAlphaProgram(GLProgram* program);", ""}};
constexpr DeclaredOverload kProgram_addDefine[] = {
    {"void addDefine(const std::string& name, const std::string& value = \"1\");",
     "Takes effect at the shaders' next compile."}};
// Some declarations include an inline body. It is part of the string only: the compiler does not
// check it against GLProgram, so a changed signature has to be carried over by hand.
constexpr DeclaredOverload kProgram_getSeparateAlphaProgram[] = {
    {"GLProgram* getSeparateAlphaProgram() const { return separateAlphaProgram; }", ""}};
constexpr DeclaredOverload kProgram_setTextureUseOnlyAlpha[] = {
    {"void setTextureUseOnlyAlpha(bool value) { textureUseOnlyAlpha = value; }", ""}};
constexpr DeclaredOverload kProgram_initWithFilenames[] = {
    {"bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);", ""}};
constexpr DeclaredOverload kProgram_isTextureUseOnlyAlpha[] = {
    {"bool isTextureUseOnlyAlpha() const { return textureUseOnlyAlpha; }", ""}};
// Two declarations for one script name, in the same order as the overloads given to the dispatcher
// in kProgramRows: first with a matrix, then without.
constexpr DeclaredOverload kProgram_setUniformsForBuiltins[] = {
    {"void setUniformsForBuiltins(const Mat4& modelView);", ""}, {"void setUniformsForBuiltins();", ""}};
constexpr DeclaredOverload kProgram_updateUniforms[] = {{"void updateUniforms();", ""}};
constexpr DeclaredOverload kProgram_createWithByteArrays[] = {
    {"static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);", ""}};
constexpr DeclaredOverload kProgram_createWithFilenames[] = {
    {"static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);", ""}};
constexpr DeclaredOverload kProgram_getShaderLanguage[] = {
    {"static int getShaderLanguage();", "The UI renderer's shader language."}};
constexpr DeclaredOverload kProgram_createWithEffectFile[] = {
    {"static GLProgram* createWithEffectFile(const std::string& effectFile);", ""}};
constexpr DeclaredOverload kProgram_create[] = {{"static GLProgram* create();", ""}};

// Builds the row of an instance method. PROGRAM_ROW(use, &GLProgram::use) gives the script name
// "use", the wrapper name "pymirel_mirel2d_GLProgram_use", false for not static, and kProgram_use.
// Further arguments are functions supplying default values; __VA_OPT__ adds the comma before them
// only when there are some, as with &OneDefault for addDefine.
#define PROGRAM_ROW(name, fn, ...)                                                                          \
    Row {                                                                                                   \
#name, &pymirel_method < "pymirel_mirel2d_GLProgram_" #name, fn __VA_OPT__(, ) __VA_ARGS__>, false, \
            kProgram_##name                                                                                 \
    }
// The static counterpart: the flag is true and the wrapper name ends in _static, as in
// "pymirel_mirel2d_GLProgram_createWithFilenames_static", while the script still sees plain
// createWithFilenames.
#define PROGRAM_STATIC(name, fn) \
    Row { #name, &pymirel_method < "pymirel_mirel2d_GLProgram_" #name "_static", fn>, true, kProgram_##name }

// Members that fit as they are get bound by member pointer; the others go through the free
// functions above, whose first parameter is the program. Two rows are written out in full:
// setUniformsForBuiltins, because it chooses between two overloads, and create, because NewProgram
// needs no wrapper.
const Row kProgramRows[] = {
    PROGRAM_ROW(reset, &GLProgram::reset),
    PROGRAM_ROW(usesModelViewMatrix, &GLProgram::usesModelView),
    PROGRAM_ROW(use, &GLProgram::use),
    PROGRAM_ROW(setExtraDefinition, &SetExtraDefinition),
    PROGRAM_ROW(initWithByteArrays, &InitWithBytes),
    PROGRAM_ROW(initWithEffectFile, &InitWithEffect),
    PROGRAM_ROW(setSeparateAlphaProgram, &GLProgram::setSeparateAlphaProgram),
    PROGRAM_ROW(addDefine, &AddDefine, &OneDefault),
    PROGRAM_ROW(getSeparateAlphaProgram, &GLProgram::getSeparateAlphaProgram),
    PROGRAM_ROW(setTextureUseOnlyAlpha, &GLProgram::setTextureUseOnlyAlpha),
    PROGRAM_ROW(initWithFilenames, &InitWithFiles),
    PROGRAM_ROW(isTextureUseOnlyAlpha, &GLProgram::isTextureUseOnlyAlpha),
    Row{"setUniformsForBuiltins",
        &pymirel_dispatcher<"pymirel_mirel2d_GLProgram_setUniformsForBuiltins",
                            &pymirel_overload<"pymirel_mirel2d_GLProgram_setUniformsForBuiltins", &BuiltinsFor>,
                            &pymirel_overload<"pymirel_mirel2d_GLProgram_setUniformsForBuiltins", &BuiltinsOfDirector>>,
        false, kProgram_setUniformsForBuiltins},
    PROGRAM_ROW(updateUniforms, &GLProgram::updateUniforms),
    PROGRAM_STATIC(createWithByteArrays, &GLProgram::createWithByteArrays),
    PROGRAM_STATIC(createWithFilenames, &GLProgram::createWithFilenames),
    PROGRAM_STATIC(getShaderLanguage, &ShaderLanguage),
    PROGRAM_STATIC(createWithEffectFile, &GLProgram::createWithEffectFile),
    Row{"create", &NewProgram, true, kProgram_create},
};

#undef PROGRAM_ROW
#undef PROGRAM_STATIC

// mirel2d::GLProgramState
uint32_t UniformCount(GLProgramState& state) { return static_cast<uint32_t>(state.getUniformCount()); }
// The matrix is taken by value, so the native call works on this function's own copy of the
// converted argument. ApplyProgram and the vector and matrix setters below do the same.
void ApplyState(GLProgramState& state, Mat4 modelView) { state.apply(modelView); }
void ApplyProgram(GLProgramState& state, Mat4 modelView) { state.applyGLProgram(modelView); }
// There is one setter for each value type, and the script picks the type through the method name.
// No overload is chosen from the argument, so the function bound to a row decides how the value is
// converted.
void UniformFloat(GLProgramState& state, const std::string& name, float value) { state.setUniformFloat(name, value); }
void UniformInt(GLProgramState& state, const std::string& name, int32_t value) { state.setUniformInt(name, value); }
void UniformVec2(GLProgramState& state, const std::string& name, mirel2d::Vec2 value) {
    state.setUniformVec2(name, value);
}
void UniformVec3(GLProgramState& state, const std::string& name, mirel2d::Vec3 value) {
    state.setUniformVec3(name, value);
}
void UniformVec4(GLProgramState& state, const std::string& name, mirel2d::Vec4 value) {
    state.setUniformVec4(name, value);
}
void UniformMat4(GLProgramState& state, const std::string& name, Mat4 value) { state.setUniformMat4(name, value); }
// Unlike the vectors and the matrix, the texture is handed on as a pointer to the engine's object
// and not as a copy.
void UniformTexture(GLProgramState& state, const std::string& name, mirel2d::Texture2D* value) {
    state.setUniformTexture(name, value);
}

// The same naming scheme as for the program, with the prefix kState_: the rest of each array name
// must equal the script method name used in STATE_ROW or STATE_STATIC.
constexpr DeclaredOverload kState_setUniformTexture[] = {
    {"void setUniformTexture(const std::string& name, Texture2D* texture);", ""}};
constexpr DeclaredOverload kState_setUniformMat4[] = {
    {"void setUniformMat4(const std::string& name, const Mat4& value);", ""}};
constexpr DeclaredOverload kState_applyUniforms[] = {{"void applyUniforms();", ""}};
constexpr DeclaredOverload kState_applyGLProgram[] = {{"void applyGLProgram(const Mat4& modelView);", ""}};
// The script's number comes from UniformCount, which casts the native count to 32 bits unsigned.
constexpr DeclaredOverload kState_getUniformCount[] = {{"size_t getUniformCount() const;", ""}};
constexpr DeclaredOverload kState_setUniformFloat[] = {
    {"void setUniformFloat(const std::string& name, float value);", ""}};
constexpr DeclaredOverload kState_setUniformInt[] = {
    {"void setUniformInt(const std::string& name, int32_t value);", ""}};
constexpr DeclaredOverload kState_setUniformVec4[] = {
    {"void setUniformVec4(const std::string& name, const Vec4& value);", ""}};
constexpr DeclaredOverload kState_getSeparateAlphaProgramState[] = {
    {"GLProgramState* getSeparateAlphaProgramState() const;", ""}};
constexpr DeclaredOverload kState_setGLProgram[] = {{"void setGLProgram(GLProgram* program);", ""}};
constexpr DeclaredOverload kState_setUniformVec2[] = {
    {"void setUniformVec2(const std::string& name, const Vec2& value);", ""}};
constexpr DeclaredOverload kState_setUniformVec3[] = {
    {"void setUniformVec3(const std::string& name, const Vec3& value);", ""}};
constexpr DeclaredOverload kState_apply[] = {{"void apply(const Mat4& modelView);", ""}};
constexpr DeclaredOverload kState_getGLProgram[] = {{"GLProgram* getGLProgram() const { return glprogram; }", ""}};
constexpr DeclaredOverload kState_create[] = {{"static GLProgramState* create(GLProgram* program);", ""}};
constexpr DeclaredOverload kState_getOrCreateWithGLProgramName[] = {
    {"static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);", ""}};
constexpr DeclaredOverload kState_getOrCreateWithGLProgram[] = {
    {"static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);", ""}};

// Works like PROGRAM_ROW but accepts no default values, since no state method declares any.
// STATE_ROW(apply, &ApplyState) yields "apply", the wrapper name
// "pymirel_mirel2d_GLProgramState_apply", false and kState_apply.
#define STATE_ROW(name, fn) \
    Row { #name, &pymirel_method < "pymirel_mirel2d_GLProgramState_" #name, fn>, false, kState_##name }
#define STATE_STATIC(name, fn) \
    Row { #name, &pymirel_method < "pymirel_mirel2d_GLProgramState_" #name "_static", fn>, true, kState_##name }

// The rows with free functions are those that adapt argument or result types; the rest bind
// GLProgramState members directly. The last three are static and are called on the type, without
// an existing state.
const Row kStateRows[] = {
    STATE_ROW(setUniformTexture, &UniformTexture),
    STATE_ROW(setUniformMat4, &UniformMat4),
    STATE_ROW(applyUniforms, &GLProgramState::applyUniforms),
    STATE_ROW(applyGLProgram, &ApplyProgram),
    STATE_ROW(getUniformCount, &UniformCount),
    STATE_ROW(setUniformFloat, &UniformFloat),
    STATE_ROW(setUniformInt, &UniformInt),
    STATE_ROW(setUniformVec4, &UniformVec4),
    STATE_ROW(getSeparateAlphaProgramState, &GLProgramState::getSeparateAlphaProgramState),
    STATE_ROW(setGLProgram, &GLProgramState::setGLProgram),
    STATE_ROW(setUniformVec2, &UniformVec2),
    STATE_ROW(setUniformVec3, &UniformVec3),
    STATE_ROW(apply, &ApplyState),
    STATE_ROW(getGLProgram, &GLProgramState::getGLProgram),
    STATE_STATIC(create, &GLProgramState::create),
    STATE_STATIC(getOrCreateWithGLProgramName, &GLProgramState::getOrCreateWithGLProgramName),
    STATE_STATIC(getOrCreateWithGLProgram, &GLProgramState::getOrCreateWithGLProgram),
};

#undef STATE_ROW
#undef STATE_STATIC

// mirel2d::GLProgramCache

// The macros come as a tuple of (name, value) string pairs; a later name replaces an earlier one.
PyObject* CustomProgram(PyObject* self, PyObject* args) {
    // This function is entered straight from Python, so it does for itself the self check, the
    // unpacking and the conversions. Self is checked before the arguments, so a call wrong in both
    // respects reports the missing object.
    GLProgramCache* cache = NativeOf<GLProgramCache>(self);
    if (cache == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_GLProgramCache_getOrCreateCustomGLProgram");
    }
    // The "OO" format stores borrowed references. They stay valid while args lives and must not be
    // released here.
    PyObject* nameObject = nullptr;
    PyObject* macrosObject = nullptr;
    // Exactly two arguments are required. On any other count PyArg_ParseTuple has already set the
    // Python exception, so returning nullptr is enough.
    if (!PyArg_ParseTuple(args, "OO", &nameObject, &macrosObject)) {
        return nullptr;
    }
    std::string name;
    // A failed conversion may leave its own Python exception behind. It is cleared first so that
    // the script sees the uniform conversion error, which names argument 1, counted without self.
    if (!ArgumentRule<const std::string&>::From(nameObject, name)) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(1, "std::string");
    }
    // The map is sorted by macro name, so the order in the script's tuple does not matter. (("B",
    // "2"), ("A", "1")) and (("A", "1"), ("B", "2")) both reach the cache as A=1, B=2 and so lead
    // to the same cached program. An unordered container would lose that guarantee.
    std::map<std::string, std::string> macros;
    // An empty tuple passes and means no macros. A list, a dict or None makes whole false at once.
    // The loop has to test whole before PyTuple_GET_SIZE, because that macro does not check that
    // it is given a tuple.
    bool whole = PyTuple_Check(macrosObject);
    for (Py_ssize_t i = 0; whole && i < PyTuple_GET_SIZE(macrosObject); ++i) {
        PyObject* pair = PyTuple_GET_ITEM(macrosObject, i);
        std::string macro;
        std::string value;
        // The order of these tests matters: the unchecked tuple macros may run only once pair is
        // known to be a tuple of two items. PyString_Check admits byte strings and refuses unicode
        // objects and numbers, so ("FOG", 1) fails while ("FOG", "1") passes.
        whole = PyTuple_Check(pair) && PyTuple_GET_SIZE(pair) == 2 && PyString_Check(PyTuple_GET_ITEM(pair, 0)) &&
                PyString_Check(PyTuple_GET_ITEM(pair, 1)) &&
                ArgumentRule<const std::string&>::From(PyTuple_GET_ITEM(pair, 0), macro) &&
                ArgumentRule<const std::string&>::From(PyTuple_GET_ITEM(pair, 1), value);
        if (whole) {
            // Assignment through the index is what lets a later pair win: FOG=1 followed by FOG=2
            // leaves FOG=2. With insert() the first value would stay.
            macros[macro] = value;
        }
    }
    // One bad pair refuses the whole call. With (("A", "1"), ("B", 2)) the entry for A is already
    // in the local map, but the map is dropped and the cache is not touched.
    if (!whole) {
        PyErr_Clear();
        // The error names the unordered_map type used in the declared signature, not the std::map
        // that collects the pairs here.
        return python::bind::pymirel_conversion_error(2, "std::unordered_map<std::string, std::string>()");
    }
    return ToScript(cache->getOrCreateCustomGLProgram(name, macros));
}

// Reorders the arguments: scripts pass key, vertex, fragment, while the native method takes
// vertex, fragment, key. ("ui", "a.vert", "b.frag") becomes ("a.vert", "b.frag", "ui"). All three
// are strings, so the compiler would not notice a swap.
void WithSeparateAlpha(GLProgramCache& cache, const std::string& key, const std::string& vertex,
                       const std::string& fragment) {
    cache.createGLProgramWithSeperateAlpha(vertex, fragment, key);
}

constexpr DeclaredOverload kCache_addGLProgram[] = {
    {"void addGLProgram(GLProgram* program, const std::string& key);", ""}};
constexpr DeclaredOverload kCache_reloadDefaultGLPrograms[] = {{"void reloadDefaultGLPrograms();", ""}};
// The text shows the script's order, key first, which is the order WithSeparateAlpha takes. The
// spelling Seperate is part of the name scripts call, so changing it in the row would break them.
constexpr DeclaredOverload kCache_createGLProgramWithSeperateAlpha[] = {
    {"void createGLProgramWithSeperateAlpha(const std::string& key, const std::string& vertexFile, const "
     "std::string& fragmentFile);",
     ""}};
constexpr DeclaredOverload kCache_loadDefaultGLPrograms[] = {{"void loadDefaultGLPrograms();", ""}};
constexpr DeclaredOverload kCache_getGLProgram[] = {{"GLProgram* getGLProgram(const std::string& key) const;", ""}};
constexpr DeclaredOverload kCache_destroyInstance[] = {{"static void destroyInstance();", ""}};
constexpr DeclaredOverload kCache_getInstance[] = {{"static GLProgramCache* getInstance();", ""}};
constexpr DeclaredOverload kCache_getOrCreateCustomGLProgram[] = {
    {"GLProgram* getOrCreateCustomGLProgram(const std::string& name, const std::unordered_map<std::string, "
     "std::string>& macros);",
     "Cached under the name followed by each macro's name and value."}};

// No macro builds these rows, so the parts must be kept in step by hand: the script name, the
// wrapper name, the static flag and the kCache_ array. For the static rows, destroyInstance and
// getInstance, that means both true and the _static ending.
const Row kProgramCacheRows[] = {
    Row{"addGLProgram", &pymirel_method<"pymirel_mirel2d_GLProgramCache_addGLProgram", &GLProgramCache::addGLProgram>,
        false, kCache_addGLProgram},
    Row{"reloadDefaultGLPrograms",
        &pymirel_method<"pymirel_mirel2d_GLProgramCache_reloadDefaultGLPrograms",
                        &GLProgramCache::reloadDefaultGLPrograms>,
        false, kCache_reloadDefaultGLPrograms},
    Row{"createGLProgramWithSeperateAlpha",
        &pymirel_method<"pymirel_mirel2d_GLProgramCache_createGLProgramWithSeperateAlpha", &WithSeparateAlpha>, false,
        kCache_createGLProgramWithSeperateAlpha},
    Row{"loadDefaultGLPrograms",
        &pymirel_method<"pymirel_mirel2d_GLProgramCache_loadDefaultGLPrograms", &GLProgramCache::loadDefaultGLPrograms>,
        false, kCache_loadDefaultGLPrograms},
    Row{"getGLProgram", &pymirel_method<"pymirel_mirel2d_GLProgramCache_getGLProgram", &GLProgramCache::getGLProgram>,
        false, kCache_getGLProgram},
    Row{"destroyInstance",
        &pymirel_method<"pymirel_mirel2d_GLProgramCache_destroyInstance_static", &GLProgramCache::destroyInstance>,
        true, kCache_destroyInstance},
    Row{"getInstance",
        &pymirel_method<"pymirel_mirel2d_GLProgramCache_getInstance_static", &GLProgramCache::getInstance>, true,
        kCache_getInstance},
    Row{"getOrCreateCustomGLProgram", &CustomProgram, false, kCache_getOrCreateCustomGLProgram},
};

// mirel2d::GLProgramStateCache
PyObject* RemoveUnusedStates(PyObject* self, PyObject*) {
    // A self without a native cache is quietly accepted here: nothing is removed and the script
    // still gets None. CustomProgram reports an error in the same situation. Arguments are
    // ignored.
    if (GLProgramStateCache* cache = NativeOf<GLProgramStateCache>(self); cache != nullptr) {
        cache->removeUnusedGLProgramState();
    }
    Py_RETURN_NONE;
}

constexpr DeclaredOverload kStateCache_getInstance[] = {{"static GLProgramStateCache* getInstance();", ""}};
constexpr DeclaredOverload kStateCache_removeUnusedGLProgramState[] = {{"void removeUnusedGLProgramState();", ""}};
constexpr DeclaredOverload kStateCache_getGLProgramState[] = {
    {"GLProgramState* getGLProgramState(GLProgram* program);", ""}};

// removeUnusedGLProgramState names its function directly, which keeps its tolerant handling of
// self and arguments; the other two rows go through pymirel_method.
const Row kStateCacheRows[] = {
    Row{"getInstance",
        &pymirel_method<"pymirel_mirel2d_GLProgramStateCache_getInstance_static", &GLProgramStateCache::getInstance>,
        true, kStateCache_getInstance},
    Row{"removeUnusedGLProgramState", &RemoveUnusedStates, false, kStateCache_removeUnusedGLProgramState},
    Row{"getGLProgramState",
        &pymirel_method<"pymirel_mirel2d_GLProgramStateCache_getGLProgramState",
                        &GLProgramStateCache::getGLProgramState>,
        false, kStateCache_getGLProgramState},
};

// Ties each script type name to its rows. Everything above has internal linkage, so a row array
// that is not listed here cannot be reached from outside.
const CcTypeMethods kPrograms[] = {
    {"GLProgram", kProgramRows, nullptr},
    {"GLProgramState", kStateRows, nullptr},
    {"GLProgramCache", kProgramCacheRows, nullptr},
    {"GLProgramStateCache", kStateCacheRows, nullptr},
};

}  // namespace

// The span is a view of the four entries and copies nothing. It stays valid after the return
// because kPrograms has static storage; an array local to this function would leave it dangling.
std::span<const CcTypeMethods> ProgramMethods() { return kPrograms; }

}  // namespace zubo::pymirel
