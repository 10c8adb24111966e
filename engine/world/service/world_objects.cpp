/*
 * Carries out the world's calls for making scenes, lights, models, effects, speakers and decals,
 * for loading object lists and for reporting memory. Creation goes to the matching entry of units,
 * and an absent entry gives null instead of an object. The rendering switches live in objects
 * shared with other code, reached through GetWorldSwitches and WorldSfxSettings. ReadDocument is
 * the common first step of LoadLightConfig and LoadNodeFromFile, and replacementLock guards the
 * two replacement paths.
 */
#include <cstring>
#include <string>
#include <vector>

#include "engine/game/i_file.h"
#include "engine/game/i_game.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/memory_usage_entry.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/interface/i_world_scene.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_sfx_settings.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Entries flagged so are left out of an object-list document's node.
constexpr int32_t kSkippedEntryFlag = 0x4000000;

// A view on one element, released with the handle.
struct ElementView {
    // Takes over the caller's reference without adding one. Null is allowed, and then nothing is
    // released.
    explicit ElementView(utils::IXmlDoc* view) : view(view) {}
    ~ElementView() {
        if (view != nullptr)
            view->Release();
    }
    // Copying is barred because two handles on one view would release it twice.
    ElementView(const ElementView&) = delete;
    ElementView& operator=(const ElementView&) = delete;

    // Null when the element is missing. DumpDebugInfo assigns it after construction, and the
    // destructor releases whatever it holds by then.
    utils::IXmlDoc* view;
};

}  // namespace

IScene* World::CreateScene(float x, float y, float z, int32_t option) {
    return units.scenes != nullptr ? units.scenes->CreateScene(x, y, z, option) : nullptr;
}

bool World::SetCurrentScene(IScene* scene) {
    // Without a scene unit there is no current scene, so clearing it succeeds and setting one
    // fails.
    if (units.scenes == nullptr)
        return scene == nullptr;
    IWorldScene* registered = scene != nullptr ? units.scenes->Find(scene) : nullptr;
    // An unknown scene must be refused here: passing on the null from Find would read as a request
    // for no scene.
    if (scene != nullptr && registered == nullptr)
        return false;
    return units.scenes->SetCurrentScene(registered);
}

IScene* World::GetCurrentScene() { return GetCurrentWorldScene(); }

int32_t World::GetSceneCount() { return units.scenes != nullptr ? units.scenes->GetSceneCount() : 0; }

IWorldController* World::GetWorldController() {
    return units.scenes != nullptr ? units.scenes->GetWorldController() : nullptr;
}

TrackData* World::LoadTrack(uint32_t id) {
    return units.trackFactory != nullptr ? units.trackFactory->LoadTrack(id) : nullptr;
}

TrackData* World::LoadTrack(const char* name) {
    return name != nullptr && units.trackFactory != nullptr ? units.trackFactory->LoadTrack(name) : nullptr;
}

Light* World::CreateLight(int32_t kind) {
    return units.lightFactory != nullptr ? units.lightFactory->CreateLight(kind) : nullptr;
}

IModel* World::CreateModel(const char* path, uint32_t flags) {
    // A null path reaches the factory as an empty one, so the factory is still asked for a model.
    return units.modelFactory != nullptr ? units.modelFactory->CreateModel(path != nullptr ? path : "", flags)
                                         : nullptr;
}

ISfxBase* World::CreateSfx(const char* path, uint32_t flags) {
    return units.effectFactory != nullptr ? units.effectFactory->CreateSfx(path, flags) : nullptr;
}

IMirror* World::CreateMirror() {
    return units.mirrorFactory != nullptr ? units.mirrorFactory->CreateMirror(nullptr) : nullptr;
}

bool World::ResetEffectState() { return units.effectFactory != nullptr && units.effectFactory->ResetEffectState(); }

void World::SetEffectRenderEnable(bool on) { WorldSfxSettings::Instance().sfxRenderEnabled = on; }

bool World::GetEffectRenderEnable() { return WorldSfxSettings::Instance().sfxRenderEnabled; }

// The value goes to the scene that is current at the call. With none it is dropped, not kept for a
// later scene, and GetVegetationSwitch answers false.
void World::SetVegetationSwitch(bool on) {
    if (IWorldScene* scene = GetCurrentWorldScene())
        scene->SetVegetationSwitch(on);
}

bool World::GetVegetationSwitch() {
    IWorldScene* scene = GetCurrentWorldScene();
    return scene != nullptr && scene->GetVegetationSwitch();
}

ISpeaker* World::CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) {
    return units.speakerFactory != nullptr ? units.speakerFactory->CreateSpeaker(path, isCue, soundMode, autoPlay)
                                           : nullptr;
}

IDecalObject* World::CreateDecal(render::ITexture* texture) {
    return units.decalFactory != nullptr ? units.decalFactory->CreateDecal(texture) : nullptr;
}

ISpaceObject* World::CreateAreaReverb(const char* preset) {
    return units.speakerFactory != nullptr ? units.speakerFactory->CreateAreaReverb(preset) : nullptr;
}

bool World::GetShadowMapEnable() { return GetWorldSwitches().shadowMap; }

void World::SetGimTypeConfigFile(const char* path) {
    if (path != nullptr && path[0] != '\0' && units.meshDataMgr != nullptr)
        units.meshDataMgr->ReadGimTypeConfig(path);
}

void World::SetShowSceneDetail(bool on) { GetWorldSwitches().showSceneDetail = on; }

bool World::GetShowSceneDetail() { return GetWorldSwitches().showSceneDetail; }

void World::SetSelObjsSkipLod0(bool on) { GetWorldSwitches().selectedObjectsSkipLod0 = on; }

bool World::GetSelObjsSkipLod0() { return GetWorldSwitches().selectedObjectsSkipLod0; }

void World::SetIgnoreStaticLight(bool on) { GetWorldSwitches().ignoreStaticLight = on; }

bool World::ReloadSfxTechnique() {
    // The shared render resources are rebuilt only while the effect cache is empty. False means
    // that nothing was released or prepared.
    if (SfxCache::Instance().GetCount() > 0)
        return false;
    SfxRenderRes& shared = SfxRenderRes::Instance();
    shared.ReleaseAll();
    shared.Prepare();
    return true;
}

void World::SetScriptShadowQuality(bool on) { GetWorldSwitches().scriptShadowQuality = on; }

void World::ClearAnimCache() {
    if (units.animationCache != nullptr)
        units.animationCache->Clear();
}

// Stores the path that GetReplacement hands out for models or effects. A null or empty path
// changes nothing, so a replacement can be exchanged through this call but not cleared.
void World::ReplaceResource(uint32_t kind, const char* path) {
    if (path == nullptr || path[0] == '\0')
        return;
    if (kind != kObjectKindModel && kind != kObjectKindEffect) {
        common::LogError("Resource replacement for object type %d is not supported!", static_cast<int>(kind));
        return;
    }
    // The replacement buffers hold 259 characters and the terminator.
    if (std::strlen(path) >= kPathCapacity) {
        // The precision in the format keeps the log line short: at most the first 64 characters of
        // the refused path are shown.
        common::LogError("Resource replacement path is too long: %.64s...", path);
        return;
    }
    // The lock is taken after the checks, so the logging above runs without it.
    std::lock_guard guard(replacementLock);
    (kind == kObjectKindModel ? modelReplacement : effectReplacement) = path;
}

// The result is a copy made under the lock, so a later ReplaceResource does not change what the
// caller holds.
std::string World::GetReplacement(uint32_t kind) const {
    std::lock_guard guard(replacementLock);
    if (kind == kObjectKindModel)
        return modelReplacement;
    return kind == kObjectKindEffect ? effectReplacement : "";
}

// Opens the path through the resource file system and parses its contents into the document. Each
// failure is logged and gives false, so callers need no message of their own.
bool World::ReadDocument(const char* path, utils::XmlDocHandle& document) {
    game::IResFileSystem* files = GetWorldServices().resFileSystem;
    game::IFile* file = files != nullptr && path != nullptr ? files->Open(path, false) : nullptr;
    if (file == nullptr) {
        common::LogError("unable to open %s", path != nullptr ? path : "");
        return false;
    }
    // Parsing has to finish before the file is released, since the buffer comes from the file. A
    // file without a buffer counts as unreadable.
    const bool read = file->GetBuffer() != nullptr && document.LoadBuffer(file->GetBuffer(), file->GetSize());
    file->Release();
    if (!read)
        common::LogError("unable to read %s", path);
    return read;
}

Light* World::LoadLightConfig(const char* path) {
    utils::XmlDocHandle document;
    if (!ReadDocument(path, document))
        return nullptr;
    ElementView light(document->GetNode("light"));
    if (light.view == nullptr || units.lightFactory == nullptr)
        return nullptr;
    // The light is loaded without a parent node, whereas LoadNodeFromFile passes the node it
    // builds.
    return units.lightFactory->LoadFromXml(nullptr, *light.view, GetWorldSwitches().ignoreStaticLight);
}

// Builds one node from an object list. "AllFiles" is a table of paths that the effect and model
// entries refer to by position, while lights carry their data in their own elements. Null means
// that the document could not be read or that no entry called for a node.
SpaceNode* World::LoadNodeFromFile(const char* path) {
    utils::XmlDocHandle document;
    if (!ReadDocument(path, document))
        return nullptr;
    utils::IXmlDoc& root = *document.Get();
    std::vector<std::string> files;
    for (int i = 0, count = root.GetChildCount("AllFiles"); i < count; ++i) {
        std::string file;
        root.GetChildAttrString("AllFiles", i, "Path", &file, "");
        // Every child of "AllFiles" takes a slot, because entries find their file by position:
        // index 2 is the third child. Leaving one out would shift all later files.
        files.push_back(std::move(file));
    }

    SpaceNode* node = nullptr;
    // The node is made for the first entry that needs it and then reused, so a list without usable
    // entries leaves no empty node behind.
    auto nodeOnDemand = [&node]() -> SpaceNode* {
        if (node == nullptr)
            node = SpaceNode::Create(nullptr);
        return node;
    };
    const std::pair<const char*, uint32_t> sections[] = {{"Fxes", kObjectKindEffect}, {"Models", kObjectKindModel}};
    for (const auto& [section, kind] : sections) {
        for (int i = 0, count = root.GetChildCount(section); i < count; ++i) {
            // The preset is the largest 32-bit value, so an entry without an index fails the range
            // check below. With three files, 0 to 2 are accepted and 3 is skipped.
            uint32_t index = 0xFFFFFFFF;
            int32_t flag = 0;
            ElementView entry(root.GetChild(section, i));
            if (entry.view == nullptr)
                continue;
            entry.view->GetAttrUInt("", "FilePathIndex", &index, 0xFFFFFFFF);
            entry.view->GetAttrInt("", "Flag", &flag, 0);
            // The order matters: nodeOnDemand comes last, so an entry skipped for its index or
            // flag does not create a node.
            if (index >= files.size() || (flag & kSkippedEntryFlag) != 0 || nodeOnDemand() == nullptr)
                continue;
            if (IObjectFactory* factory = GetObjectFactory(kind))
                factory->LoadUnder(*node, files[index].c_str(), *entry.view);
        }
    }
    // Lights name no file, so neither the path table nor the skip flag applies. A light element
    // calls for the node even when there is no light factory.
    for (int i = 0, count = root.GetChildCount("Lights"); i < count; ++i) {
        ElementView light(root.GetChild("Lights", i));
        if (light.view == nullptr || nodeOnDemand() == nullptr)
            continue;
        if (units.lightFactory != nullptr)
            units.lightFactory->LoadFromXml(node, *light.view, GetWorldSwitches().ignoreStaticLight);
    }
    // The node is named after the document it came from.
    if (node != nullptr)
        node->SetName(path);
    return node;
}

// Appends one entry and keeps those already in the list. Without the skeletal animation unit its
// size is 0.
void World::GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) {
    utils::MemoryUsageEntry entry;
    entry.name = "skel_mem_size";
    entry.size = units.skelAnimsDataMgr != nullptr ? units.skelAnimsDataMgr->GetMemorySize() : 0;
    entries.push_back(std::move(entry));
}

// Bit 1 of the flags asks for the data units' memory and bit 2 for the current scene's statistics,
// so 3 gives both. The "mark" attribute and the "Render" element are written whatever the flags
// are.
void World::DumpDebugInfo(utils::IXmlDoc* document, uint32_t flags) {
    if (document == nullptr)
        return;
    game::IGame* game = GetWorldServices().game;
    // The frame count tells dumps from different frames apart; it is 0 without a game.
    uint32_t mark = game != nullptr ? static_cast<uint32_t>(game->GetFrameCount()) : 0;
    document->SetAttrUInt("", "mark", &mark);
    ElementView render(document->GetNode("Render"));
    // An existing "Render" element is reused, so a second dump into the same document does not add
    // another. A newly added one is released by the same handle.
    if (render.view == nullptr)
        render.view = document->AddChild("Render");
    if (render.view == nullptr)
        return;
    if ((flags & 1) != 0) {
        // The braced list needs a single element type, hence the casts to IWorldUnit; the entry
        // without a cast has that type already.
        for (IWorldUnit* unit : {static_cast<IWorldUnit*>(units.meshDataMgr),
                                 static_cast<IWorldUnit*>(units.skelAnimsDataMgr), units.trackDataMgr}) {
            if (unit != nullptr)
                unit->DumpMemory(*render.view);
        }
    }
    if ((flags & 2) != 0) {
        if (IWorldScene* scene = GetCurrentWorldScene())
            scene->DumpManagerStatistics(*render.view);
    }
}

// Adds a new "World" element at each call, and the units that are present write into it in the
// order of the list.
void World::DumpMemoryStatistics(utils::IXmlDoc& document) {
    ElementView world(document.AddChild("World"));
    if (world.view == nullptr)
        return;
    for (IWorldUnit* unit :
         {static_cast<IWorldUnit*>(units.meshDataMgr), units.meshVertexDataMgr,
          static_cast<IWorldUnit*>(units.skelAnimsDataMgr), static_cast<IWorldUnit*>(units.modelFactory),
          units.trackDataMgr, static_cast<IWorldUnit*>(units.effectFactory), static_cast<IWorldUnit*>(units.scenes),
          units.animationCache}) {
        if (unit != nullptr)
            unit->DumpMemory(*world.view);
    }
}

// Chooses the unit by the text from the last dot on. The comparison is case-sensitive, so "a.scn"
// is reported and "a.SCN" is not. Another extension, or an absent unit, leaves the document as it
// was.
void World::OpenResourceByType(const char* path, utils::IXmlDoc& document) {
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr)
        return;
    if (std::strcmp(dot, ".gis") == 0 && units.skelAnimsDataMgr != nullptr)
        units.skelAnimsDataMgr->DumpFileStatistics(path, document);
    else if (std::strcmp(dot, ".scn") == 0 && units.scenes != nullptr)
        units.scenes->DumpSceneFileStatistics(path, document);
    else if (std::strcmp(dot, ".nav") == 0 && units.navigation != nullptr)
        units.navigation->DumpFileStatistics(path, document);
}

}  // namespace zubo::world
