/*
 * Keeps the source description of one shader stage and ties it to cached pipelines through an
 * identity number. New text, a loaded file, a changed define or a stage taken from an effect all
 * end in Changed, which drops the pipelines filed under the old number and takes a new one.
 * MakeSource then hands out an independent copy for compiling, with macros built from the defines
 * of that moment. The cache is held weakly, so a shader may outlive it and then simply has nothing
 * to drop.
 */
#include "engine/mirelui/zubo_mirel_shader.h"

#include <vector>

#include "engine/device/device_records.h"
#include "engine/fx/define_map.h"
#include "engine/fx/shader_source.h"
#include "engine/mirelui/pipeline_cache.h"
#include "engine/mirelui/res_files.h"

namespace zubo::mirelui {
namespace {

// The device numbers Metal 3; no back end of this engine is one.
constexpr int kDeviceTypeMetal = 3;

}  // namespace

// The device's defines are merged into a map of the shader's own, so later addDefine calls do not
// reach the device's map.
ZuboMirelShader::ZuboMirelShader(mirel2d::hal::ShaderKind kind, int deviceType, const fx::DefineMap* deviceDefines,
                                 std::weak_ptr<PipelineCache> pipelines)
    : kind(kind),
      deviceType(deviceType),
      pipelines(std::move(pipelines)),
      description(std::make_shared<fx::ShaderSource>()),
      identity(PipelineCache::NewIdentity()) {
    description->entryPoint = "main";
    description->profile = "es100";
    description->defineMap = std::make_shared<fx::DefineMap>();
    if (deviceDefines != nullptr) {
        description->defineMap->Merge(*deviceDefines, true);
    }
}

ZuboMirelShader::~ZuboMirelShader() {
    if (std::shared_ptr<PipelineCache> cache = pipelines.lock()) {
        cache->Forget(identity);
    }
}

// Has to run after each edit that affects compiling. The old identity is forgotten before it is
// replaced, as the cache could not find the entries by the new one.
void ZuboMirelShader::Changed() {
    if (std::shared_ptr<PipelineCache> cache = pipelines.lock()) {
        cache->Forget(identity);
    }
    identity = PipelineCache::NewIdentity();
}

bool ZuboMirelShader::setSource(const std::string& text) {
    description->text = text;
    description->compiled = false;
    Changed();
    return true;
}

// For OpenGL ES "ui/basic.fx" becomes "ui/basic_gl.fx". A path that already holds the infix
// anywhere, or a device type without one, gives the path back unchanged.
std::string ZuboMirelShader::VariantPath(const std::string& path, int type) {
    const char* infix = type == device::kDeviceTypeOpenGLES ? "_gl." : type == kDeviceTypeMetal ? "_metal." : nullptr;
    if (infix == nullptr || path.find(infix) != std::string::npos) {
        return path;
    }
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: in "ui.v2/basic" the dot is at 2 and the
    // slash at 5, so the file has no extension and the path stays as it is.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path;
    }
    return path.substr(0, dot) + infix + path.substr(dot + 1);
}

bool ZuboMirelShader::loadSourceFile(const std::string& path) {
    const std::string variant = VariantPath(path, deviceType);
    std::vector<uint8_t> bytes;
    if (!ResFileExists(variant) || !ReadResFile(variant, &bytes)) {
        return false;
    }
    // The description is touched just after the whole file has been read, which is what leaves the
    // shader intact on failure.
    description->text.assign(bytes.begin(), bytes.end());
    description->name = variant;
    description->fullPath = variant;
    description->compiled = false;
    Changed();
    return true;
}

// Keeps the identity, so a rename causes no new compile. A later loadSourceFile overwrites the
// name with the variant's path.
void ZuboMirelShader::setName(const std::string& name) { description->name = name; }

void ZuboMirelShader::addDefine(const std::string& name, const std::string& value) {
    // Just the exact text "1" counts as one; "2", "true" and an empty value all become 0.
    const uint32_t number = value == "1" ? 1u : 0u;
    uint32_t held = 0;
    // Setting a define to the value it already has must not reach Changed, or each repeated call
    // would throw away good pipelines.
    if (description->defineMap->Get(name, &held) && held == number) {
        return;
    }
    description->defineMap->Set(name, number, true);
    Changed();
}

std::shared_ptr<fx::ShaderSource> ZuboMirelShader::MakeSource() const {
    auto source = std::make_shared<fx::ShaderSource>(*description);
    // Copying the description copies just the pointer to the define map, so the map needs its own
    // copy to keep the two apart.
    source->defineMap = std::make_shared<fx::DefineMap>(*description->defineMap);
    source->macros = source->defineMap->ToMacros();
    return source;
}

void ZuboMirelShader::SetDescription(const fx::ShaderSource& source) {
    description = std::make_shared<fx::ShaderSource>(source);
    // An absent map becomes an empty one, because GetDefines, addDefine and MakeSource dereference
    // it without a test.
    description->defineMap = source.defineMap != nullptr ? std::make_shared<fx::DefineMap>(*source.defineMap)
                                                         : std::make_shared<fx::DefineMap>();
    Changed();
}

const fx::DefineMap& ZuboMirelShader::GetDefines() const { return *description->defineMap; }

const std::string& ZuboMirelShader::GetText() const { return description->text; }

const std::string& ZuboMirelShader::GetName() const { return description->name; }

}  // namespace zubo::mirelui
