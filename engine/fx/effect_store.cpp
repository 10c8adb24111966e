/*
 * Serves effects by source path and define values: first from tables in memory, then from cached
 * binaries, then by compiling the source, and enters the result for the next call. Each loaded
 * define template owns one table, so a key needs to be distinct only within its template. One
 * mutex guards the cache pointer, the templates and the tables, and it is released before effects
 * are loaded or compiled. Cached pipelines and shader sources use the same cache object but are
 * not kept in memory here.
 */
#include "engine/fx/effect_store.h"

#include <cstring>

#include "engine/fx/default_effect_cache_sl.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/define_template_item.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/i_applied.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/pipeline_context.h"
#include "engine/fx/zfx_keywords.h"

namespace zubo::fx {

namespace {

// The trailing space is part of the match, so the digits start right after it.
constexpr std::string_view kCheckCodeLine = "// __check_code__: ";

// Built on first use and then shared, so each return to the default gives the same object.
const std::shared_ptr<IEffectCacheSL>& DefaultCache() {
    static const std::shared_ptr<IEffectCacheSL> store = std::make_shared<DefaultEffectCacheSL>();
    return store;
}

IncludeOpener& OpenerOr(IncludeOpener* opener) {
    return opener != nullptr ? *opener : *DefaultIncludeOpener::Instance();
}

}  // namespace

EffectStore& EffectStore::Instance() {
    static EffectStore store;
    return store;
}

// The store comes up at start-up, before loader threads compile effect sources.
EffectStore::EffectStore() : cache(DefaultCache()) { BuildZFXKeywords(); }

// Effects already in the tables stay there. A call that fetched the old cache keeps it alive
// through its own shared_ptr until it is done.
void EffectStore::SetEffectCache(std::shared_ptr<IEffectCacheSL> store) {
    std::lock_guard<std::mutex> hold(lock);
    cache = store != nullptr ? std::move(store) : DefaultCache();
}

std::shared_ptr<IEffectCacheSL> EffectStore::GetEffectCache() const {
    std::lock_guard<std::mutex> hold(lock);
    return cache;
}

// The lock is held across the file read, so two threads cannot both load a template and give it
// two tables. The opener therefore must not call back into store methods that lock, as std::mutex
// is not recursive.
std::shared_ptr<DefineTemplate> EffectStore::GetDefineTemplate(const std::string& sourcePath, IncludeOpener* opener) {
    std::lock_guard<std::mutex> hold(lock);
    const auto found = templates.find(sourcePath);
    if (found != templates.end()) {
        return found->second;
    }
    IncludeOpener& reader = OpenerOr(opener);
    std::shared_ptr<DefineTemplate> loaded;
    std::string text;
    const std::string jsonPath = DefineTemplate::GetTemplatePath(sourcePath);
    if (reader.Open(jsonPath, &text)) {
        loaded = DefineTemplate::FromText(text);
        if (loaded == nullptr) {
            LogError("Failed to parse define template file %s", jsonPath.c_str());
        }
    }
    if (loaded != nullptr) {
        // The index is taken before the table is added: the first template gets 0 and tables then
        // has size 1.
        loaded->storeIndex = static_cast<uint32_t>(tables.size());
        tables.emplace_back();
    }
    // A null is entered too when the file is missing or does not parse, so later calls return at
    // the lookup above without reading, even with another opener.
    templates.emplace(sourcePath, loaded);
    return loaded;
}

std::shared_ptr<DefineTemplate> EffectStore::FindDefineTemplate(const std::string& sourcePath) const {
    std::lock_guard<std::mutex> hold(lock);
    const auto found = templates.find(sourcePath);
    return found != templates.end() ? found->second : nullptr;
}

// Gives one slot per template item, in the template's order, so two results can be compared
// directly. An undefined macro is nullopt and differs from one defined as 0. Macros the template
// does not list are left out and do not tell two maps apart.
EffectStore::TemplateValues EffectStore::ValuesOf(const DefineTemplate& defineTemplate, const DefineMap& defines) {
    TemplateValues values;
    for (const auto& item : defineTemplate.GetItems()) {
        const uint32_t* value = defines.Find(item->GetName());
        values.push_back(value != nullptr ? std::optional<uint32_t>(*value) : std::nullopt);
    }
    return values;
}

uint64_t EffectStore::KeyOf(const DefineTemplate& defineTemplate, const DefineMap* defines) {
    return defines != nullptr ? defineTemplate.HashDefines(*defines) : defineTemplate.DefaultCode();
}

// The template must come from GetDefineTemplate, which sets storeIndex and adds the table it
// points to. The effect output is written only for Found.
EffectStore::Lookup EffectStore::Find(const DefineTemplate& defineTemplate, uint64_t key, const TemplateValues& values,
                                      std::shared_ptr<Effect>& effect) const {
    std::lock_guard<std::mutex> hold(lock);
    const auto& table = tables[defineTemplate.storeIndex];
    const auto found = table.find(key);
    if (found == table.end()) {
        return Lookup::Missing;
    }
    // Same key but other macro values: the entry belongs to a different map, so its effect must
    // not be handed out.
    if (found->second.values != values) {
        return Lookup::Collides;
    }
    effect = found->second.effect;
    return Lookup::Found;
}

void EffectStore::Enter(const DefineTemplate& defineTemplate, uint64_t key, TemplateValues values,
                        const std::shared_ptr<Effect>& effect) {
    std::lock_guard<std::mutex> hold(lock);
    // An entry another thread made meanwhile stays.
    tables[defineTemplate.storeIndex].try_emplace(key, Entry{std::move(values), effect});
}

// Returns null when there is no template, the source cannot be opened or the compile fails. None
// of these enters anything in the table, so a failed source is opened and compiled again on the
// next call.
std::shared_ptr<Effect> EffectStore::LoadEffect(const std::string& sourcePath, IncludeOpener* opener, IApplied* device,
                                                const std::shared_ptr<PipelineContext>& context,
                                                const DefineMap& defines, const std::string& shaderMapKeyPrefix) {
    const std::shared_ptr<DefineTemplate> defineTemplate = GetDefineTemplate(sourcePath, opener);
    if (defineTemplate == nullptr) {
        return nullptr;
    }
    IncludeOpener& reader = OpenerOr(opener);
    const uint64_t key = defineTemplate->HashDefines(defines);
    // Taken from the caller's map before any compile, so the key and values describe what was
    // asked for and not macros added on the way.
    TemplateValues values = ValuesOf(*defineTemplate, defines);
    std::shared_ptr<Effect> effect;
    const Lookup lookup = Find(*defineTemplate, key, values, effect);
    if (lookup == Lookup::Found) {
        return effect;
    }
    // Maps whose keys collide share the key's files too, so such a map neither reads nor writes them.
    const bool useFiles = lookup == Lookup::Missing;
    const std::shared_ptr<IEffectCacheSL> store = GetEffectCache();
    // Read once, so this call's decisions to read and to write the effect file rest on the same
    // setting.
    const CacheBehavior bits = GetBehavior();
    if (useFiles && (bits & kCacheReadEffects) != 0) {
        const CacheBytes bytes = store->Load(store->GetEffectPath(sourcePath, key));
        if (bytes != nullptr) {
            effect = Effect::FromBinary(bytes->data(), bytes->size(), sourcePath, context, device);
            // The file was made under another check code than the template now carries, so it is
            // dropped and the source compiled instead.
            if (effect != nullptr && effect->checkCode != defineTemplate->checkCode) {
                effect = nullptr;
            }
        }
    }
    if (effect == nullptr) {
        std::string text;
        if (!reader.Open(sourcePath, &text)) {
            return nullptr;
        }
        EffectCompiler compiler(defines, sourcePath, shaderMapKeyPrefix);
        compiler.opener = &reader;
        // No lock may be held here, because Compile calls FindDefineTemplate, which takes the same
        // mutex. The compile is not deferred, so the passes get their pipelines now.
        effect = compiler.Compile(text, false, device, context);
        if (effect == nullptr) {
            return nullptr;
        }
        // Placed inside the compile branch, so an effect that was just read from its file is not
        // written back.
        if (useFiles && (bits & kCacheWriteEffects) != 0) {
            const std::vector<uint8_t> image = effect->ToBinary(defineTemplate.get());
            store->Save(store->GetEffectPath(sourcePath, key), image.data(), image.size());
        }
    }
    // A colliding map is never entered, since its key's slot holds the other map's effect. It is
    // compiled anew on each call.
    if (useFiles) {
        Enter(*defineTemplate, key, std::move(values), effect);
    }
    return effect;
}

std::shared_ptr<IPipeline> EffectStore::LoadCachedPipeline(const std::string& sourcePath,
                                                           const DefineTemplate& defineTemplate,
                                                           const DefineMap* defines, uint32_t technique, uint32_t pass,
                                                           IApplied* device,
                                                           const std::shared_ptr<PipelineContext>& context) {
    return LoadCachedPipeline(sourcePath, KeyOf(defineTemplate, defines), technique, pass, device, context);
}

std::shared_ptr<IPipeline> EffectStore::LoadCachedPipeline(const std::string& sourcePath, uint64_t key,
                                                           uint32_t technique, uint32_t pass, IApplied* device,
                                                           const std::shared_ptr<PipelineContext>& context) {
    // Holding a shared_ptr copy keeps this cache alive if SetEffectCache replaces it meanwhile.
    const std::shared_ptr<IEffectCacheSL> store = GetEffectCache();
    const CacheBytes bytes = store->Load(store->GetPipelinePath(sourcePath, key, technique, pass));
    if (bytes == nullptr || device == nullptr) {
        return nullptr;
    }
    // CreatePipeline takes the context by reference, so a null one needs a real object to stand
    // for it; one constant instance serves all calls.
    static const PipelineContext noContext;
    // The check code is not compared here. AttachCachedPipeline does that with the pipeline's
    // identity.
    return device->CreatePipeline(reinterpret_cast<const char*>(bytes->data()), static_cast<unsigned>(bytes->size()),
                                  context != nullptr ? *context : noContext);
}

// Does not look at the behavior bits, so the caller decides whether to save. A null pipeline or an
// empty binary writes nothing, which leaves an existing file as it was.
void EffectStore::SaveCachedPipeline(IPipeline* pipeline, const std::string& sourcePath, uint64_t key,
                                     uint32_t technique, uint32_t pass) {
    if (pipeline == nullptr) {
        return;
    }
    unsigned size = 0;
    const std::shared_ptr<char> bytes = pipeline->ToBinary(&size);
    if (bytes == nullptr || size == 0) {
        return;
    }
    const std::shared_ptr<IEffectCacheSL> store = GetEffectCache();
    store->Save(store->GetPipelinePath(sourcePath, key, technique, pass), bytes.get(), size);
}

bool EffectStore::LoadCachedShaderSource(const std::string& sourcePath, const DefineTemplate& defineTemplate,
                                         const DefineMap* defines, uint32_t technique, uint32_t pass, uint32_t stage,
                                         const CheckCode& checkCode, std::string& path, std::string& text) {
    return LoadCachedShaderSource(sourcePath, KeyOf(defineTemplate, defines), technique, pass, stage, checkCode, path,
                                  text);
}

bool EffectStore::LoadCachedShaderSource(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                                         uint32_t stage, const CheckCode& checkCode, std::string& path,
                                         std::string& text) {
    const std::shared_ptr<IEffectCacheSL> store = GetEffectCache();
    // Set before the load, so path names the cache file even when the call returns false.
    path = store->GetShaderPath(sourcePath, key, technique, pass, stage);
    const CacheBytes bytes = store->Load(path);
    if (bytes == nullptr) {
        return false;
    }
    const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Text that does not begin with this line is accepted without comparing any check code.
    if (content.starts_with(kCheckCodeLine)) {
        // A source cut short inside its check code is refused, never read past its end.
        const std::string_view digits = content.substr(kCheckCodeLine.size());
        // The length is tested first, so ParseCheckCode sees at least kCheckCodeDigits characters.
        // The view runs on into the shader text after them.
        if (digits.size() < kCheckCodeDigits || ParseCheckCode(digits) != checkCode) {
            return false;
        }
    }
    // The check code line stays in the text, where it reads as a comment. text is assigned only on
    // success.
    text.assign(content);
    return true;
}

}  // namespace zubo::fx
