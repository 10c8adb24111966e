/*
 * Owns the UI's shader programs by key and builds the default set when the instance is first asked
 * for. That set has base programs, variants compiled with USE_SEPARATE_ALPHA or USE_NO_MV, and
 * variants with both. A program points to its separate-alpha companion, so a user holding one can
 * reach the other without a key. Reloading compiles new source into the existing objects, which
 * keeps pointers and companion links valid. Defines must be added before a program's files are
 * loaded, since they act at compile time.
 */
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"

#include <array>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"

namespace mirel2d {
namespace {

constexpr const char* kShaderFolder = "common/shader/mirelui/";
constexpr const char* kSeparateAlpha = "USE_SEPARATE_ALPHA";
constexpr const char* kNoModelView = "USE_NO_MV";

// The position in the table is the program's type. With a null fragmentFile, vertexFile is a base
// name that gets both extensions; otherwise both names already carry theirs.
struct DefaultProgram {
    const char* vertexFile;
    const char* fragmentFile;
    const char* name;
};

// By type; one base name stands for base.vs and base.ps.
constexpr std::array<DefaultProgram, 25> kDefaultPrograms = {{
    {"positiontexturecolor", nullptr, "ShaderPositionTextureColor"},
    {"positiontexturecolor_nomvp", nullptr, "ShaderPositionTextureColor_noMVP"},
    {"positiontexturecolorgray_nomvp", nullptr, "ShaderPositionTextureColorGray_noMVP"},
    {"positiontexturecolorcustom_nomvp", nullptr, "ShaderPositionTextureColorCustom_noMVP"},
    {"positiontexturecoloralphatest", nullptr, "ShaderPositionTextureColorAlphaTest"},
    {"positiontexturecoloralphatest_nomvp", nullptr, "ShaderPositionTextureColorAlphaTest_NoMV"},
    {"positioncolor", nullptr, "ShaderPositionColor"},
    {"positioncolortextureaspointsize", nullptr, "ShaderPositionColorTexAsPointsize"},
    {"positioncolor_nomvp", nullptr, "ShaderPositionColor_noMVP"},
    {"positiontexture", nullptr, "ShaderPositionTexture"},
    {"positiontexture_ucolor", nullptr, "ShaderPositionTexture_uColor"},
    {"positiontexturea8color", nullptr, "ShaderPositionTextureA8Color"},
    {"position_ucolor", nullptr, "ShaderPosition_uColor"},
    {"positioncolorlengthtexture", nullptr, "ShaderPositionLengthTextureColor"},
    {"labeldistancefieldnormal", nullptr, "ShaderLabelDFNormal"},
    {"labeldistancefieldglow", nullptr, "ShaderLabelDFGlow"},
    {"labelnormal", nullptr, "ShaderLabelNormal"},
    {"labeloutline", nullptr, "ShaderLabelOutline"},
    {"3d_positiontex.vs", "3d_color.ps", "Shader3DPosition"},
    {"3d_positiontex.vs", "3d_colortex.ps", "Shader3DPositionTexture"},
    {"3d_skinpositiontex.vs", "3d_colortex.ps", "Shader3DSkinPositionTexture"},
    {"positiontexturecolor", nullptr, "Shader3DPositionNormal"},
    {"positiontexturecolor_nomvp", nullptr, "Shader3DPositionNormalTexture"},
    {"positiontexturecolor_nomvp", nullptr, "Shader3DSkinPositionNormalTexture"},
    {"gray", nullptr, "ShaderGray"},
}};
// Loading covers types 0 to 17 and then 24, so 18 to 23 are in the table but not built with the
// default set.
constexpr int32_t kGrayType = 24;
constexpr int32_t kLastBaseType = 17;

// The name must equal the one kDefaultPrograms has for this type, because the base program is
// looked up by it when the companion is attached.
struct SeparateAlphaRow {
    const char* name;
    int32_t type;
    bool textureUseOnlyAlpha;
};

constexpr std::array<SeparateAlphaRow, 8> kSeparateAlphaRows = {{
    {"ShaderPositionTextureColor", 0, false},
    {"ShaderPositionTextureColor_noMVP", 1, false},
    {"ShaderLabelNormal", 16, true},
    {"ShaderLabelOutline", 17, false},
    {"ShaderLabelDFNormal", 14, false},
    {"ShaderLabelDFGlow", 15, true},
    {"ShaderPositionTextureColorGray_noMVP", 2, false},
    {"ShaderPositionTextureColorCustom_noMVP", 3, false},
}};

struct NoModelViewRow {
    const char* name;
    int32_t type;
};

constexpr std::array<NoModelViewRow, 4> kNoModelViewRows = {{
    {"ShaderLabelNormal", 16},
    {"ShaderLabelOutline", 17},
    {"ShaderLabelDFNormal", 14},
    {"ShaderLabelDFGlow", 15},
}};

// Answers null when the type has no separate-alpha row, in which case no companion is built or
// reloaded for it.
const SeparateAlphaRow* SeparateAlphaRowOfType(int32_t type) {
    for (const SeparateAlphaRow& row : kSeparateAlphaRows) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

GLProgramCache* g_instance = nullptr;

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (g_instance == nullptr) {
        // The pointer is set before the programs load, so a call to getInstance during loading
        // gets this instance and does not start a second one.
        g_instance = new GLProgramCache();
        g_instance->loadDefaultGLPrograms();
    }
    return g_instance;
}

void GLProgramCache::destroyInstance() {
    if (g_instance != nullptr) {
        GLProgramCache* instance = g_instance;
        // Cleared before the release so that nothing can fetch the instance while it is being
        // destroyed.
        g_instance = nullptr;
        instance->release();
    }
}

GLProgramCache::~GLProgramCache() {
    // The map never holds null, as addGLProgram stores only real programs, so no check is needed.
    // Programs retained elsewhere outlive the cache.
    for (auto& [key, program] : programs) {
        program->release();
    }
    logWithLevel(20, "deallocing GLProgramCache: %p", static_cast<void*>(this));
}

// The pointer is borrowed: replacing the key or destroying the cache may free the program, so a
// caller that keeps it must retain it.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    const auto found = programs.find(key);
    return found != programs.end() ? found->second : nullptr;
}

// The cache holds one reference per key. Adding the program already stored under the key changes
// nothing, which avoids a second retain that the destructor would not balance. A null program
// removes the key.
void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    const auto found = programs.find(key);
    if (found != programs.end() && found->second == program) {
        return;
    }
    if (program != nullptr) {
        program->retain();
    }
    if (found != programs.end()) {
        // The entry leaves the map before its program is released, so the map never points to a
        // destroyed program.
        GLProgram* old = found->second;
        programs.erase(found);
        old->release();
    }
    if (program != nullptr) {
        programs[key] = program;
    }
}

// For a program fresh from new: the cache retains it and the creation reference is given up, which
// leaves the cache as its owner. The caller's pointer stays usable while the key holds it. The
// program must not be null.
void GLProgramCache::insertOwned(GLProgram* program, const std::string& key) {
    addGLProgram(program, key);
    program->release();
}

void GLProgramCache::loadDefaultGLProgram(GLProgram* program, int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(kDefaultPrograms.size())) {
        log("mirel2d: %s:%d, error shader type", "mirel2d::GLProgramCache::loadDefaultGLProgram", 561);
        return;
    }
    // Type 0 loads positiontexturecolor.vs and positiontexturecolor.ps from the shader folder;
    // type 18 names its files in full and loads 3d_positiontex.vs with 3d_color.ps.
    const DefaultProgram& files = kDefaultPrograms[static_cast<size_t>(type)];
    const std::string vertex = std::string(kShaderFolder) + files.vertexFile + (files.fragmentFile ? "" : ".vs");
    const std::string fragment =
        std::string(kShaderFolder) + (files.fragmentFile ? files.fragmentFile : std::string(files.vertexFile) + ".ps");
    // When a file fails, the constants are not read again. The caller is not told, and the load
    // loops store the program under its name all the same.
    if (program->initWithFilenames(vertex, fragment)) {
        program->updateUniforms();
    }
}

// Makes 35 programs: 19 base ones, 8 with separate alpha, 4 without model-view and 4 with both
// defines. The base programs come first because the separate-alpha loop looks them up to attach
// the companions.
void GLProgramCache::loadDefaultGLPrograms() {
    for (int32_t type = 0; type <= kGrayType; ++type) {
        if (type > kLastBaseType && type != kGrayType) {
            continue;
        }
        auto* program = new GLProgram();
        loadDefaultGLProgram(program, type);
        insertOwned(program, kDefaultPrograms[static_cast<size_t>(type)].name);
    }
    for (const SeparateAlphaRow& row : kSeparateAlphaRows) {
        auto* program = new GLProgram();
        program->addDefine(kSeparateAlpha, "1");
        program->setTextureUseOnlyAlpha(row.textureUseOnlyAlpha);
        loadDefaultGLProgram(program, row.type);
        insertOwned(program, std::string(row.name) + "_SeparateAlpha");
        // The base takes its own reference besides the cache's, so the companion lives on if its
        // key is later replaced.
        if (GLProgram* base = getGLProgram(row.name)) {
            base->setSeparateAlphaProgram(program);
        }
    }
    for (const NoModelViewRow& row : kNoModelViewRows) {
        auto* program = new GLProgram();
        program->addDefine(kNoModelView, "1");
        loadDefaultGLProgram(program, row.type);
        insertOwned(program, std::string(row.name) + "_NoMV");
        // Each of the four types has a separate-alpha row at present, so each gets a companion,
        // for example ShaderLabelNormal_SeparateAlpha_NoMV.
        if (const SeparateAlphaRow* alphaRow = SeparateAlphaRowOfType(row.type)) {
            auto* companion = new GLProgram();
            companion->addDefine(kNoModelView, "1");
            companion->addDefine(kSeparateAlpha, "1");
            companion->setTextureUseOnlyAlpha(alphaRow->textureUseOnlyAlpha);
            loadDefaultGLProgram(companion, row.type);
            insertOwned(companion, std::string(row.name) + "_SeparateAlpha_NoMV");
            program->setSeparateAlphaProgram(companion);
        }
    }
}

// Goes by name and skips any key that is not in the cache, so it creates nothing. Variants get
// their defines again before loading, and links between programs are left as they are.
void GLProgramCache::reloadDefaultGLPrograms() {
    for (int32_t type = 0; type < static_cast<int32_t>(kDefaultPrograms.size()); ++type) {
        if (type == 2 || type == 3) {
            continue;
        }
        if (GLProgram* program = getGLProgram(kDefaultPrograms[static_cast<size_t>(type)].name)) {
            loadDefaultGLProgram(program, type);
        }
    }
    for (const SeparateAlphaRow& row : kSeparateAlphaRows) {
        if (GLProgram* program = getGLProgram(std::string(row.name) + "_SeparateAlpha")) {
            program->addDefine(kSeparateAlpha, "1");
            program->setTextureUseOnlyAlpha(row.textureUseOnlyAlpha);
            loadDefaultGLProgram(program, row.type);
        }
    }
    for (const NoModelViewRow& row : kNoModelViewRows) {
        if (GLProgram* program = getGLProgram(std::string(row.name) + "_NoMV")) {
            program->addDefine(kNoModelView, "1");
            loadDefaultGLProgram(program, row.type);
        }
        const SeparateAlphaRow* alphaRow = SeparateAlphaRowOfType(row.type);
        GLProgram* companion = getGLProgram(std::string(row.name) + "_SeparateAlpha_NoMV");
        if (alphaRow != nullptr && companion != nullptr) {
            companion->addDefine(kNoModelView, "1");
            companion->addDefine(kSeparateAlpha, "1");
            companion->setTextureUseOnlyAlpha(alphaRow->textureUseOnlyAlpha);
            loadDefaultGLProgram(companion, row.type);
        }
    }
    // reloadCustomProgram indexes this same map with the key being visited. The key exists, so
    // nothing is inserted and the loop stays valid.
    for (const auto& [key, name] : customProgramFiles) {
        if (GLProgram* program = getGLProgram(key)) {
            reloadCustomProgram(key, program);
        }
    }
}

// Expects a key recorded by getOrCreateCustomGLProgram, which supplies the file name and the
// defines. Program and companion load the same two files and differ only in the separate-alpha
// define.
void GLProgramCache::reloadCustomProgram(const std::string& key, GLProgram* program) {
    const std::string base = kShaderFolder + customProgramFiles[key];
    GLProgram* companion = program->getSeparateAlphaProgram();
    for (const auto& [define, value] : customProgramDefines[key]) {
        program->addDefine(define, value);
        if (companion != nullptr) {
            companion->addDefine(define, value);
        }
    }
    program->setTextureUseOnlyAlpha(false);
    if (program->initWithFilenames(base + ".vs", base + ".ps")) {
        program->updateUniforms();
    }
    if (companion != nullptr) {
        companion->setTextureUseOnlyAlpha(false);
        companion->addDefine(kSeparateAlpha, "1");
        if (companion->initWithFilenames(base + ".vs", base + ".ps")) {
            companion->updateUniforms();
        }
    }
}

// Does nothing if the key is taken. If the main program cannot be made, it stores neither program,
// so a later call can try again.
void GLProgramCache::createGLProgramWithSeperateAlpha(const std::string& vertexFile, const std::string& fragmentFile,
                                                      const std::string& key) {
    if (getGLProgram(key) != nullptr) {
        return;
    }
    GLProgram* program = GLProgram::createWithFilenames(vertexFile, fragmentFile);
    if (program == nullptr) {
        return;
    }
    addGLProgram(program, key);
    auto* companion = new GLProgram();
    companion->addDefine(kSeparateAlpha, "1");
    companion->setTextureUseOnlyAlpha(false);
    companion->initWithFilenames(vertexFile, fragmentFile);
    companion->updateUniforms();
    // Gives up the creation reference later, through the pool. Before that, the cache and the main
    // program each retain the companion.
    companion->autorelease();
    addGLProgram(companion, key + "_SeparateAlpha");
    program->setSeparateAlphaProgram(companion);
}

GLProgram* GLProgramCache::getOrCreateCustomGLProgram(const std::string& name,
                                                      const std::map<std::string, std::string>& defines) {
    // The map is ordered by define name, so equal sets of defines give equal keys however they
    // were filled. The name blur with A=1 and B=2 becomes blurA1B2.
    std::string key = name;
    for (const auto& [define, value] : defines) {
        key += define + value;
    }
    if (GLProgram* cached = getGLProgram(key)) {
        return cached;
    }
    const std::string base = kShaderFolder + name;
    // Returns a program whose creation reference belongs to the caller, even when its files do not
    // load; its constants are then left unread.
    auto make = [&](bool separateAlpha) {
        auto* program = new GLProgram();
        for (const auto& [define, value] : defines) {
            program->addDefine(define, value);
        }
        if (separateAlpha) {
            program->addDefine(kSeparateAlpha, "1");
        }
        program->setTextureUseOnlyAlpha(false);
        if (program->initWithFilenames(base + ".vs", base + ".ps")) {
            program->updateUniforms();
        }
        return program;
    };
    GLProgram* program = make(false);
    GLProgram* companion = make(true);
    program->setSeparateAlphaProgram(companion);
    // Leaves the companion owned by its program alone. It has no key of its own and is reached
    // through getSeparateAlphaProgram.
    companion->release();
    insertOwned(program, key);
    // Kept so that reloadDefaultGLPrograms can find the files and defines again, as the joined key
    // cannot be taken apart.
    customProgramFiles[key] = name;
    customProgramDefines[key] = defines;
    return program;
}

}  // namespace mirel2d
