/*
 * Builds render effects from fixture files for the technique tests. CreateObj gathers the macros,
 * gets a compiled effect from the effect store or straight from the compiler, and passes it to
 * Wrap, which makes the parameter table and sets the one reference the caller owns. Both ways of
 * compiling are given the same opener, so its list of paths tells a test which files were asked
 * for.
 */
#include "tests/engine/material/technique_test_support.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/device/zubo_device.h"
#include "engine/fx/default_effect_cache_sl.h"
#include "engine/fx/define_map.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/render_effect.h"
#include "engine/render/shader_macro.h"

namespace zubo::render::material_test {
namespace {

// The few engine semantics the fixtures use.
uint32_t SemanticId(const std::string& name) {
    // A name outside this table gets id 0, so a fixture with a further semantic needs an entry
    // here.
    static const std::map<std::string, uint32_t> ids = {
        {"DiffuseMap", 1}, {"AlphaRef", 18},     {"World", 38},       {"WorldViewProjection", 44},
        {"ShadowMap", 65}, {"ShadowAlpha", 108}, {"SunPosition", 124}};
    const auto found = ids.find(name);
    return found != ids.end() ? found->second : 0;
}

// Turns macro text into the number a define holds: "TRUE" gives 1, "FALSE" gives 0 and "12" gives
// 12. The match is exact, so "true" falls through to strtoul and gives 0 like other text that is
// no number.
uint32_t MacroValue(const std::string& text) {
    if (text == "TRUE") {
        return 1;
    }
    return text == "FALSE" ? 0 : static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

std::string TechniqueFixtures() { return ZUBO_MATERIAL_FIXTURES "/techniques"; }

bool CountingOpener::Locate(const std::string& basePath, const std::string& name, std::string* path) {
    return fx::DefaultIncludeOpener::Instance()->Locate(basePath, name, path);
}

bool CountingOpener::Open(const std::string& path, std::string* text) {
    {
        // The guard covers the list alone, so parallel reads do not wait for each other here. The
        // path is noted before the read, so an open that fails is counted too.
        std::lock_guard guard(lock);
        opened.push_back(path);
    }
    return fx::DefaultIncludeOpener::Instance()->Open(root + "/" + path, text);
}

int CountingOpener::OpensOf(const std::string& suffix) const {
    std::lock_guard guard(lock);
    int count = 0;
    for (const std::string& path : opened) {
        // The length test must come first: for a path shorter than the suffix the subtraction
        // would wrap around and compare would throw. The suffix "lit.zfx" counts "fx/lit.zfx".
        count += path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    return count;
}

StandInEffectMgr::StandInEffectMgr(device::ZuboDevice& device, std::string root)
    : opener(std::make_shared<CountingOpener>(std::move(root))),
      device(device),
      context(std::make_shared<fx::PipelineContext>()) {}

Effect* StandInEffectMgr::Wrap(std::shared_ptr<fx::Effect> compiled) {
    ParamTable* table = ParamTable::Create();
    // Parameter indexes of a compiled effect start at 1 and include the count itself.
    for (uint32_t index = 1; index <= compiled->GetParamCount(); ++index) {
        const fx::Param& param = *compiled->GetParam(index);
        const uint32_t type = param.kind == fx::ParamKind::Sampler ? kParamTexture : kParamInt;
        const uint16_t added = table->AddParam(param.name.c_str(), SemanticId(param.semantic), type, 1);
        if (ParamItem* item = table->GetItem(added)) {
            // Keeps the compiled effect's own index, not the one the table gave out.
            item->SetEffectIndex(static_cast<uint16_t>(index));
        }
    }
    // The source path has to be read before the next statement moves the compiled effect away.
    auto* effect = new Effect(*this, compiled->GetSourcePath(), 0, 0);
    effect->SetLoaded(std::move(compiled), table);
    effect->SetRefCount(1);
    return effect;
}

void StandInEffectMgr::ReleaseObj(Effect* effect) { delete effect; }

Effect* StandInEffectMgr::CreateObj(const char* file, ShaderMacro* macros, const char* /*extra*/) {
    // Counted before the load can fail, so requests that return null or hand out the preset effect
    // are included.
    ++loads;
    if (next != nullptr) {
        // The exchange clears the preset, so it answers one request; that request's file and
        // macros are ignored.
        return std::exchange(next, nullptr);
    }
    const std::string path = *file == '\0' ? "default.zfx" : file;
    fx::DefineMap defines;
    if (macros != nullptr) {
        ShaderMacro::Pairs pairs;
        macros->GetMacroPairs(pairs);
        for (const auto& [name, value] : pairs) {
            defines.Set(name, MacroValue(value), true);
        }
    }
    if (const fx::DefineMap* own = device.GetShaderDefines()) {
        defines.Merge(*own, true);
    }
    std::shared_ptr<fx::Effect> compiled;
    if (fx::EffectStore::Instance().GetBehavior() != 0) {
        compiled = fx::EffectStore::Instance().LoadEffect(path, opener.get(), &device, context, defines, "");
    } else {
        std::string text;
        // A failed read leaves the compiled effect null, and the caller gets null.
        if (opener->Open(path, &text)) {
            fx::EffectCompiler compiler(defines, path, "");
            compiler.opener = opener.get();
            compiled = compiler.Compile(text, false, &device, context);
        }
    }
    return compiled != nullptr ? Wrap(std::move(compiled)) : nullptr;
}

void StandInEffectMgr::FillSupportedMacros(const std::string& text, const ShaderMacro* macros,
                                           std::vector<SupportedMacroRecord>& records) {
    size_t begin = 0;
    while (begin < text.size()) {
        // When no ";" is left, find returns npos and min cuts it to the text's end, so the last
        // name needs no separator. "A;B" and "A;B;" both give two records, while "A;;B" gives a
        // third with an empty name.
        const size_t end = std::min(text.find(';', begin), text.size());
        SupportedMacroRecord record;
        std::strncpy(record.name, text.substr(begin, end - begin).c_str(), sizeof record.name - 1);
        const char* value = macros != nullptr ? macros->GetMacro(record.name) : nullptr;
        std::strncpy(record.value, value != nullptr ? value : "", sizeof record.value - 1);
        records.push_back(record);
        begin = end + 1;
    }
}

std::shared_ptr<fx::IEffectCacheSL> StandInEffectMgr::GetEffectCache() {
    // One cache serves all instances and lives until the process ends.
    static const auto store = std::make_shared<fx::DefaultEffectCacheSL>();
    return store;
}

}  // namespace zubo::render::material_test
