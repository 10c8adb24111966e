/*
 * Turns effect files into running group effects and keeps track of the live ones. CreateSfx loads
 * the description and hands it to CreateSfxFromData, which builds, names and registers the group,
 * or goes back through CreateSfx for the fallback file when that fails. A list per thread of the
 * files being made stops an effect from containing itself without end. The live set is guarded by
 * the lock, and passes that release or notify effects work on a copy, because a release comes back
 * through Unregister to change the set.
 */
#include "engine/world/effects/sfx_factory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_game.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/model/model_files.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// The 2D camera looks down +z from in front of the screen plane, over the screen in pixels.
constexpr float kCamera2DDistance = -1500.0f;
// Measured from the camera at z -1500, the depth range 0 to 3000 covers z -1500 to 1500, with the
// screen plane in the middle.
constexpr float kCamera2DFar = 3000.0f;
constexpr float kBytesPerMiB = 1048576.0f;

// The files whose effects this thread is making now, outermost first.
thread_local std::vector<std::string> g_filesBeingMade;

// Keeps a file on the list while its effect is made.
class MakingFile {
public:
    explicit MakingFile(std::string name) { g_filesBeingMade.push_back(std::move(name)); }
    // Scopes end in reverse order, so the last name is the one this object added, whichever return
    // ends the making.
    ~MakingFile() { g_filesBeingMade.pop_back(); }
    // A copy would remove a second name that it never added.
    MakingFile(const MakingFile&) = delete;
    MakingFile& operator=(const MakingFile&) = delete;
};

// An effect with a node must go through the node; this also serves groups whose node could not be
// made.
void ReleaseEffect(SfxBase* effect) {
    if (ISpaceNode* node = effect->GetSpaceNode())
        node->Release();
    else
        effect->Release();
}

}  // namespace

SfxFactory& SfxFactory::Instance() {
    // Effects may be released while other statics go at exit, so the factory outlives them all.
    static SfxFactory* factory = new SfxFactory;
    return *factory;
}

// May be called again once the renderer or the game exists: the camera and the time control are
// each set up once, when their owner is first found. Each call also resets the creator table,
// which drops kinds registered by hand before it.
bool SfxFactory::Start() {
    RegisterSfxCreators();
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer != nullptr && camera2D == nullptr)
        Create2DCamera(*renderer);
    if (game::IGame* game = GetWorldServices().game; game != nullptr && !timeControlRegistered) {
        game->AddFrameTimeControl(&timeControl);
        timeControlRegistered = true;
    }
    return true;
}

void SfxFactory::Create2DCamera(render::IRenderer& renderer) {
    camera2D = renderer.CreateRenderCamera();
    if (camera2D == nullptr)
        return;
    // Remembered because the camera must be given back to the renderer that made it.
    cameraOwner = &renderer;
    int32_t width = 0;
    int32_t height = 0;
    renderer.GetMainTargetSize(&width, &height);
    camera2D->SetWorldMatrix(Matrix::MakeTranslation(0.0f, 0.0f, kCamera2DDistance));
    // One unit is one pixel: a 1920 by 1080 target gives a view 1920 wide and 1080 high. The size
    // is read only here, when the camera is made.
    camera2D->SetOrthographic(static_cast<float>(width), static_cast<float>(height), 0.0f, kCamera2DFar);
}

ISfxBase* SfxFactory::CreateSfx(const char* path, uint32_t flags) { return CreateSfx(path, false, flags); }

ISfxBase* SfxFactory::TakeCachedSfx(const char* path) { return SfxCache::Instance().Take(path); }

// Takes the effect over in either case: one the cache cannot hold is released instead, and null is
// ignored.
void SfxFactory::CacheSfx(ISfxBase* effect) {
    if (auto* kept = dynamic_cast<SfxBase*>(effect)) {
        SfxCache::Instance().Put(kept);
    } else if (effect != nullptr) {
        effect->Release();
    }
}

SfxBase* SfxFactory::CreateSfx(const char* name, bool generatorFlag, uint32_t flags) {
    SfxFileData* data = SfxDataMgr::Instance().CreateRes(name, SfxDataMgr::kLoadNow);
    if (data == nullptr)
        return nullptr;
    SfxBase* effect = CreateSfxFromData(data, generatorFlag, flags);
    // Gives back the reference from CreateRes whether or not an effect was made.
    data->Release();
    return effect;
}

// Works in three stages: refuse data that is unusable or already being made, build a group from
// it, and failing that make the fallback effect. Only a group that initialised fully is named and
// registered.
SfxBase* SfxFactory::CreateSfxFromData(common::AsyncData* resource, bool generatorFlag, uint32_t flags) {
    auto* file = dynamic_cast<SfxFileData*>(resource);
    if (file == nullptr)
        return nullptr;
    if (file->GetState() != common::AsyncData::kLoaded) {
        common::LogError("[%s] is not loaded!", file->GetName().c_str());
        return nullptr;
    }
    // An effect that makes its own file again while being made (an end effect, a carried effect) would
    // never finish.
    const std::string fileName = file->GetName().c_str();
    // If A carries B and B carries A, the list holds A and B when A is asked for again, and that
    // request gets null. Two uses of B side by side inside A are fine, as the first has left the
    // list before the second starts.
    if (std::find(g_filesBeingMade.begin(), g_filesBeingMade.end(), fileName) != g_filesBeingMade.end()) {
        common::LogError("sfx[%s] makes itself again", fileName.c_str());
        return nullptr;
    }
    // Lives to the end of the function, so the file also counts as being made while its fallback
    // is built.
    const MakingFile making(fileName);
    auto* group = static_cast<FxGroup*>(CreateSfxByKind(SfxBaseData::kGroup));
    if (group != nullptr) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        // A group that cannot be attached goes on without a node.
        if (node != nullptr && !node->AttachObject(group)) {
            node->Release();
            node = nullptr;
        }
        // Set before InitFromFile, so the node already carries the flag while the members are
        // made.
        if (node != nullptr && (flags & SfxBase::kFlagStartShutDown) != 0)
            node->SetUserFlag(node->GetUserFlag() | FxGroup::kShutDownOnEnterFlag);
        if (group->InitFromFile(file, file->GetRoot(), flags, generatorFlag)) {
            // The counter rises first, so the names run sfx_1, sfx_2 and so on; groups that failed
            // use up no number.
            group->SetName((namePrefix + "_" + std::to_string(++nameCounter)).c_str());
            Register(group);
            if (!GetSfxSettings().IsSfxPostProcessEnabled())
                group->EnablePostProcess(false);
            return group;
        }
        common::LogError("Unable to create sfx[%s]", file->GetName().c_str());
        ReleaseEffect(group);
    }
    // The fallback is made once: never again for the fallback itself.
    const std::string fallback = GetSfxSettings().GetFallbackSfxPath();
    // Both sides are compared in normalised form. When the fallback file itself fails, this test
    // ends the recursion with null.
    if (fallback.empty() || NormalizeResPath(fallback.c_str()) == file->GetName().c_str())
        return nullptr;
    // The caller's flags and generator flag are not passed on.
    return CreateSfx(fallback.c_str(), false, kFallbackFlags);
}

SfxBase* SfxFactory::CreateCompositeSfx(const char* name) {
    common::LogError("Unable to create composite sfx[%s]", name != nullptr ? name : "");
    return nullptr;
}

bool SfxFactory::LoadUnder(SpaceNode& node, const char* path, utils::IXmlDoc&) {
    SfxBase* effect = CreateSfx(path, false, kFallbackFlags);
    if (effect == nullptr)
        return false;
    if (node.AddChild(effect->GetSpaceNode(), false))
        return true;
    // A refused effect would otherwise stay alive in the live set with no parent to release it.
    ReleaseEffect(effect);
    return false;
}

void SfxFactory::Register(SfxBase* effect) {
    common::ScopedLock guard(&lock);
    liveSet.insert(effect);
}

void SfxFactory::Unregister(SfxBase* effect) {
    common::ScopedLock guard(&lock);
    liveSet.erase(effect);
}

// Compares the pointer without following it, so it can be asked about an effect that may already
// be gone.
bool SfxFactory::IsLive(SfxBase* effect) {
    common::ScopedLock guard(&lock);
    return liveSet.count(effect) != 0;
}

size_t SfxFactory::GetLiveCount() {
    common::ScopedLock guard(&lock);
    return liveSet.size();
}

std::vector<SfxBase*> SfxFactory::GetLiveEffects() {
    common::ScopedLock guard(&lock);
    return {liveSet.begin(), liveSet.end()};
}

void SfxFactory::DestroyAll() {
    std::vector<SfxBase*> left;
    {
        common::ScopedLock guard(&lock);
        // Unregister erases from the set during the releases below, which would break a loop over
        // the set itself.
        left.assign(liveSet.begin(), liveSet.end());
    }
    if (!left.empty()) {
        common::LogError("There're %d sfx in the factory", static_cast<int32_t>(left.size()));
        for (SfxBase* effect : left)
            common::LogError("\t%s", effect->GetName().c_str());
    }
    // A release takes the effect out of the set through Unregister.
    for (SfxBase* effect : left) {
        // Releasing one effect can destroy others in the copy, such as those it carries, so each
        // is looked up again before it is touched.
        if (IsLive(effect))
            ReleaseEffect(effect);
    }
    if (camera2D != nullptr && cameraOwner != nullptr)
        cameraOwner->DestroyRenderCamera(camera2D);
    camera2D = nullptr;
    cameraOwner = nullptr;
}

void SfxFactory::ApplyRenderLevel() {
    std::vector<SfxBase*> live;
    {
        common::ScopedLock guard(&lock);
        // The copy lets the calls below run without the lock.
        live.assign(liveSet.begin(), liveSet.end());
    }
    for (SfxBase* effect : live) {
        if (effect->IsGroup())
            static_cast<FxGroup*>(effect)->RefreshLevelVisibility();
    }
    for (SfxBase* effect : live)
        effect->OnRenderLevelChanged(0);
}

void SfxFactory::DumpMemInfo(utils::IXmlDoc& document) {
    size_t bytes = 0;
    {
        common::ScopedLock guard(&lock);
        // The lock is held throughout, so the set cannot change while sizes are read from its
        // effects.
        for (SfxBase* effect : liveSet)
            bytes += effect->GetMemSize();
    }
    bytes += FxDummy::GetPoolBytes() + FxGroup::GetPoolBytes() + SfxCache::GetPoolBytes();
    bytes += SfxDataMgr::Instance().GetDataMemSize();
    utils::IXmlDoc* node = document.AddChild("SfxMgr");
    if (node == nullptr)
        return;
    // For example, 3145728 bytes are written as 3.0.
    const float size = static_cast<float>(bytes) / kBytesPerMiB;
    node->SetAttrFloat("", "mem_size", &size);
    node->Release();
}

}  // namespace zubo::world
