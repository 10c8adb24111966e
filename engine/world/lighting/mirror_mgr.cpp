/*
 * Keeps a list of mirrors it does not own and, beside it, the set of objects to show in them.
 * GatherReflected walks the scene tree and splits the flagged objects between the instance baskets
 * and a plain list; DrawReflected then submits both into a mirror's view, so it shows whatever the
 * last gather left. Update works apart from this, on the used marks of the mirrors.
 */
#include "engine/world/lighting/mirror_mgr.h"

#include <algorithm>
#include <string>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/lighting/mirror.h"
#include "engine/world/space/mirror_uuid.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// Walks a subtree depth first.
class ChildWalk final : public ISpaceNode::IQueryChild {
public:
    explicit ChildWalk(MirrorMgr& mgr, void (MirrorMgr::*visit)(ISpaceNode&)) : mgr(mgr), visit(visit) {}
    bool Visit(ISpaceNode* child) override {
        // Gather starts one of these walks per node and is called again from here, so the
        // recursion goes as deep as the tree.
        if (child != nullptr)
            (mgr.*visit)(*child);
        return true;
    }

private:
    MirrorMgr& mgr;
    void (MirrorMgr::*visit)(ISpaceNode&);
};

}  // namespace

MirrorMgr::MirrorMgr(IObjectScene& scene) : scene(scene), frontEnd(std::make_unique<ModelInstanceRenderer>()) {}

MirrorMgr::~MirrorMgr() = default;

ISpaceObject* MirrorMgr::FindByName(const char* text) {
    IMirror::Uuid uuid;
    if (text == nullptr || !ParseMirrorUuid(text, &uuid))
        return nullptr;
    const auto found =
        std::find_if(mirrors.begin(), mirrors.end(), [&](const IMirror* mirror) { return mirror->GetUuid() == uuid; });
    return found != mirrors.end() ? *found : nullptr;
}

void MirrorMgr::Update() {
    std::vector<Mirror*> used;
    // A mirror of another IMirror implementation fails the cast, so it is neither counted nor
    // cleared.
    for (IMirror* held : mirrors) {
        if (auto* mirror = dynamic_cast<Mirror*>(held); mirror != nullptr && mirror->WasUsed())
            used.push_back(mirror);
    }
    if (used.size() > 1) {
        common::LogWarning("more than 1 mirror : %d", static_cast<int>(used.size()));
        for (const Mirror* mirror : used)
            common::LogWarning("mirror name: %s", mirror->GetName().c_str());
    }
    for (Mirror* mirror : used)
        mirror->ClearUsed();
}

bool MirrorMgr::Add(ISpaceObject* object) {
    auto* mirror = object != nullptr && object->GetType() == kMirrorObject ? dynamic_cast<IMirror*>(object) : nullptr;
    if (mirror == nullptr)
        return false;
    mirrors.push_back(mirror);
    return true;
}

bool MirrorMgr::Remove(ISpaceObject* object) {
    // The search compares pointers without following object, so the null test can come after it.
    const auto found = std::find(mirrors.begin(), mirrors.end(), object);
    if (object == nullptr || object->GetType() != kMirrorObject || found == mirrors.end())
        return false;
    mirrors.erase(found);
    return true;
}

void MirrorMgr::ForEach(IObjectQuery& query, const char*) {
    // Walking a copy lets Test add or remove mirrors without invalidating the loop; such changes
    // show in the next ForEach.
    const std::vector<IMirror*> copy = mirrors;
    for (IMirror* mirror : copy) {
        if (!query.Test(mirror))
            return;
    }
}

void MirrorMgr::SetReflectMode(int32_t mode) {
    reflectMode = mode;
    for (IMirror* held : mirrors) {
        // Sky and all both switch reflection on here; they differ in GatherReflected, which walks
        // the scene for kReflectAll alone.
        if (auto* mirror = dynamic_cast<Mirror*>(held))
            mirror->SetReflection(mode != kReflectNone);
    }
}

void MirrorMgr::GatherReflected() {
    reflected.clear();
    // Unchanged models stay in their baskets from frame to frame; what the walk no longer reaches with
    // the flag (the flag cleared, the model gone) is taken out after it.
    const bool all = reflectMode == kReflectAll;
    // Refresh comes before the first model is offered and PrepareBaskets after the last, the same
    // order RenderView keeps.
    frontEnd->Refresh(!all);
    if (all) {
        if (SpaceNode* root = scene.GetRoot())
            Gather(*root);
        frontEnd->TakeOutUnoffered();
    }
    frontEnd->PrepareBaskets();
}

// The flag counts for the node's own object only. Children are visited either way, so a flagged
// child is found under an unflagged or empty parent.
void MirrorMgr::Gather(ISpaceNode& node) {
    ISpaceObject* object = node.GetObject();
    if (object != nullptr && (node.GetSceneFlag() & kReflectedNodeFlag) != 0) {
        IInstancingModel* model = object->GetType() == kModelObject ? InstancingModelOf(object) : nullptr;
        // A model that has no instancing interface, or that the baskets refuse, is drawn alone
        // like the other kinds.
        if (model == nullptr || !frontEnd->AddModel(model))
            reflected.push_back(object);
    }
    ChildWalk walk(*this, &MirrorMgr::Gather);
    node.QueryChildren(walk);
}

void MirrorMgr::DrawReflected(render::ISceneContext& view) {
    if (frontEnd->GetMemberCount() == 0 && reflected.empty())
        return;
    // Reflected effects that merge draw in the reflection, apart from the batches of the pass around it.
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    // The value from BeginPass must go back to EndPass, and everything submitted for the
    // reflection has to lie between the two calls.
    const size_t outer = merger.BeginPass();
    frontEnd->Render(view, 0);
    for (ISpaceObject* object : reflected)
        scene.SubmitObjectAlone(*object, view);
    merger.EndPass(outer, view);
}

uint32_t MirrorMgr::GetBatchedCount() const { return frontEnd->GetMemberCount(); }

}  // namespace zubo::world
