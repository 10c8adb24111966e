/*
 * Fills the effect cache by creating each selected effect in its macro variants, then writes down
 * what was built. BuildCache takes the files from the shared EffectCacheIdentity, CreateAllEffect
 * gathers the cache ids, and WriteIdentity stores them and marks the manager. SaveCacheList
 * depends on that mark, so it works only after an identity was written.
 */
#include "engine/material/effect_cache_builder.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/effect_cache_identity.h"
#include "engine/material/effect_mgr.h"
#include "engine/material/render_effect.h"
#include "engine/material/supported_macros.h"
#include "engine/render/macro_table.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::render {
namespace {

// The two lists run in parallel: values[i] holds the allowed values of names[i].
struct Combination {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> values;
};

// A short macro text can name more variants than any build could compile: each effect builds at
// most this many.
constexpr uint64_t kMaxVariantsPerEffect = 1024;

// Depth first, macro by macro in declared order, value by value; a macro without values gives none.
// Stops once atLeaf answers false.
bool WalkCombinations(const Combination& combination, size_t macro, ShaderMacro& macros,
                      const std::function<bool()>& atLeaf) {
    // Every macro is set. An effect that declares no macros lands here at once and gives one leaf.
    if (macro == combination.names.size()) {
        return atLeaf();
    }
    // The last macro changes fastest: two macros with FALSE and TRUE each give FALSE FALSE, FALSE
    // TRUE, TRUE FALSE, TRUE TRUE. All leaves share one macros object, and each level sets its
    // macro anew before going deeper.
    for (const std::string& value : combination.values[macro]) {
        macros.SetMacro(combination.names[macro].c_str(), value.c_str());
        if (!WalkCombinations(combination, macro + 1, macros, atLeaf)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool EffectCacheBuilder::BuildCache(const char* folder, const char* listFile, int32_t mode, Control* control) {
    EffectCacheIdentity& identity = EffectCacheIdentity::Instance();
    // Other modes reuse the list and file ids left by an earlier call, so a run over single
    // effects has to begin with mode 1.
    if (mode == 0 || mode == 1) {
        if (!identity.ReadList(listFile)) {
            return false;
        }
        // The answer is not needed here: the call refreshes the file ids that WriteIdentity
        // stores, and drops old cache records if a file changed.
        identity.CheckDepends();
    }
    // A copy, so the pointers in selected stay valid even if the identity is cleared or read again
    // during the build.
    const std::vector<std::string> files = identity.GetEffectFiles();
    std::vector<const std::string*> selected;
    for (size_t number = 1; number <= files.size(); ++number) {
        // Modes count from 1: mode 3 picks files[2]. A mode beyond the list selects nothing, and
        // an identity without caches is still written.
        if (mode == 0 || static_cast<size_t>(mode) == number) {
            selected.push_back(&files[number - 1]);
        }
    }
    if (control != nullptr) {
        control->total.store(static_cast<uint32_t>(selected.size()));
    }
    Results results;
    for (const std::string* file : selected) {
        // A stop leaves before the identity is written; variants already created stay as they are.
        if (control != nullptr && control->stop.load()) {
            return false;
        }
        CreateAllEffect(file->c_str(), results);
        if (control != nullptr) {
            // Counts effects handled, including those that could not be created.
            control->done.fetch_add(1);
        }
    }
    return WriteIdentity(folder, results);
}

bool EffectCacheBuilder::WriteIdentity(const char* folder, const Results& results) {
    std::string resolved = folder;
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        files->MakeAbsolute(resolved, folder);
    }
    common::CreateDirectories(resolved);
    // Built from the folder as given, because the identity's save step resolves the path itself;
    // only the directory creation above needs the resolved form.
    const std::string identityPath = std::string(folder) + "//" + "cache_identity";
    if (!EffectCacheIdentity::Instance().WriteIdentity(identityPath.c_str(), results)) {
        return false;
    }
    effects.SetIdentityWritten(true);
    return true;
}

void EffectCacheBuilder::CreateAllEffect(const char* effectFile, Results& results) {
    const auto start = std::chrono::steady_clock::now();
    Effect* base = effects.CreateObj(effectFile, nullptr, std::shared_ptr<fx::PipelineContext>());
    // A failed effect is logged and skipped, and the build goes on with the next one.
    if (base == nullptr) {
        common::LogError("CreateAllEffect error %s", effectFile);
        return;
    }
    // The macro-free effect is recorded first and stays held until the walk is over.
    results.push_back(base->GetCacheIds());
    ShaderMacro macros;
    const char* supported = base->GetGlobalAnnotation("SasSuportedMacros");
    AddSupportedMacros(supported != nullptr ? supported : "", macros);
    ShaderMacro::Pairs declared;
    macros.GetMacroPairs(declared);
    declared.pop_back();  // the usage pair
    Combination combination;
    uint64_t estimate = 1;
    for (const auto& [name, value] : declared) {
        std::vector<std::string> values;
        if (MacroTable::Instance().GetValues(name.c_str(), values) < 0) {
            common::LogWarning("CreateAllEffect %s, macro :%s，has no validate value", effectFile, name.c_str());
        }
        // Three macros with two values each take it from 1 to 2, 4 and 8. The clamp keeps the
        // product from overflowing and lets it be printed as a signed int. One macro without
        // values makes it 0, and the walk then builds no variants.
        estimate = std::min<uint64_t>(estimate * values.size(), std::numeric_limits<int32_t>::max());
        combination.names.push_back(name);
        combination.values.push_back(std::move(values));
    }
    common::LogMessage(0, "---------------------create all effect info----------------------");
    common::LogMessage(0, "Creating all effect %s, estimated num: %d", effectFile, static_cast<int32_t>(estimate));
    if (estimate > kMaxVariantsPerEffect) {
        common::LogWarning("CreateAllEffect %s: %d variants asked for, only the first %d are built", effectFile,
                           static_cast<int32_t>(estimate), static_cast<int32_t>(kMaxVariantsPerEffect));
    }
    int32_t created = 0;
    uint64_t walked = 0;
    WalkCombinations(combination, 0, macros, [&] {
        if (Effect* variant = effects.CreateObj(effectFile, &macros, std::shared_ptr<fx::PipelineContext>())) {
            // The ids are read before Release, after which the variant must not be used.
            results.push_back(variant->GetCacheIds());
            variant->Release();
            ++created;
        }
        // Failed variants count as well. The 1024th leaf is still handled before the answer turns
        // false and ends the walk.
        return ++walked < kMaxVariantsPerEffect;
    });
    common::LogMessage(0, "createalleffect(%s), total num :%d", effectFile, created);
    base->Release();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    common::LogMessage(0, "total time cast: %.2f ms", elapsed.count());
}

bool EffectCacheBuilder::SaveCacheList(const char* path) {
    if (!effects.GetKeepEffects() || !effects.IsIdentityWritten()) {
        return false;
    }
    EffectCacheIdentity& identity = EffectCacheIdentity::Instance();
    std::set<uint32_t> fileHashes;
    for (const std::string& file : identity.GetEffectFiles()) {
        // Hashes the resolved name, since these values are compared with the file part of the held
        // effects' ids.
        fileHashes.insert(common::HashStdString(effects.ResolveName(file.c_str())));
    }
    return identity.WriteCacheList(path, fileHashes, effects.GetHeldEffects());
}

}  // namespace zubo::render
