/*
 * Runs an emitter whose particles each carry a complete effect loaded from another .sfx file.
 * InitFromData makes one effect for each particle slot in advance, hangs it under the emitter's
 * space node and leaves it hidden. A particle's birth places and restarts its slot's effect, each
 * frame moves it along, and its death hides it for the next particle in that slot. Settings made
 * on the emitter are passed on to the carried effects, live or not. A process-wide count limits
 * how many effects these objects hold together, and ReleaseCarried gives an object's share back.
 */
#include "engine/world/effects/particle_res.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/sfx/track_math.h"

namespace zubo::world {
namespace {

// The process-wide list, newest first, and the effects its objects hold.
std::vector<ParticleRes*>& Objects() {
    static std::vector<ParticleRes*> objects;
    return objects;
}
int32_t g_effectCount = 0;
// Never set back, so the limit is reported once in the life of the process.
bool g_limitReported = false;

bool HasSfxExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // Only the part from the last dot counts, in any letter case: "fire.SFX" passes and
    // "fire.sfx.bak" does not.
    std::string extension = name.substr(dot);
    // tolower is undefined for negative values, so each character goes in as unsigned.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sfx";
}

// Goes through the whole tree, so a carried file is found at any depth.
void CollectCarriedFiles(const SfxBaseData& node, std::vector<std::string>& out) {
    if (node.GetKind() == SfxBaseData::kParticleRes)
        out.emplace_back(static_cast<const ParticleResData&>(node).sfxName);
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
        CollectCarriedFiles(*node.GetChild(i), out);
}

// Whether the file, or a file its particles carry in turn, carries the file named own.
bool CarriesFile(const std::string& file, const std::string& own, std::set<std::string>& seen) {
    // A file that cannot be loaded counts as carrying nothing.
    SfxFileData* data = SfxDataMgr::Instance().CreateRes(file.c_str(), SfxDataMgr::kLoadNow);
    if (data == nullptr)
        return false;
    const std::string name = data->GetName().c_str();
    std::vector<std::string> carried;
    // A file seen before adds no names again, which ends the recursion when files carry each
    // other. With own a.sfx, b.sfx is opened first; if it lists a.sfx, that is opened next and its
    // name matches.
    if (seen.insert(name).second && data->GetRoot() != nullptr)
        CollectCarriedFiles(*data->GetRoot(), carried);
    // The names are copied out by now, so the data is released before the recursion opens further
    // files.
    data->Release();
    if (name == own)
        return true;
    return std::any_of(carried.begin(), carried.end(),
                       [&](const std::string& next) { return CarriesFile(next, own, seen); });
}

}  // namespace

ParticleRes::ParticleRes() : Emitter(SfxBaseData::kParticleRes) {}

ParticleRes::~ParticleRes() {
    std::vector<ParticleRes*>& objects = Objects();
    // Without this, the limit report would walk over a dead object.
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
}

ParticleRes* ParticleRes::Create() {
    auto* made = new ParticleRes;
    Objects().insert(Objects().begin(), made);
    return made;
}

int32_t ParticleRes::GetEffectCount() { return g_effectCount; }

bool ParticleRes::IsOverLimit() {
    if (g_effectCount < kEffectLimit)
        return false;
    if (!g_limitReported) {
        g_limitReported = true;
        common::LogWarning("Particle sfx reach limit: current %d, max %d", g_effectCount, kEffectLimit);
        for (ParticleRes* object : Objects()) {
            if (ISpaceNode* node = object->GetSpaceNode())
                common::LogWarning("%s, cost %d sfx", object->sfxName.c_str(), node->GetChildCount());
        }
    }
    return true;
}

size_t ParticleRes::SlotOf(const Particle& particle) const { return static_cast<size_t>(&particle - records.data()); }

// index counts the live particles, not the slots. The result is null for a particle whose slot got
// no effect.
SfxBase* ParticleRes::GetParticleRes(int32_t index) const {
    if (index < 0 || index >= liveCount)
        return nullptr;
    const size_t slot = SlotOf(*particles[static_cast<size_t>(index)]);
    return slot < carried.size() ? carried[slot].effect : nullptr;
}

bool ParticleRes::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kParticleRes)
        return false;
    // Comes first so that this object's old effects no longer count when the limit is tested
    // below.
    ReleaseCarried();
    if (!Emitter::InitFromData(data, flags))
        return false;
    const auto& res = static_cast<const ParticleResData&>(*data);
    if (res.sfxName[0] == '\0') {
        common::LogError("Paraticle's res name is empty!");
        return false;
    }
    sfxName = res.sfxName;
    if (!HasSfxExtension(sfxName)) {
        common::LogError("a .sfx postfix required!");
        return false;
    }
    // Each carried effect would make the file's effects again, without end.
    std::set<std::string> seen;
    if (!fileName.empty() && CarriesFile(sfxName, fileName, seen)) {
        common::LogError("ParticleRes %s carries its own file %s", sfxName.c_str(), fileName.c_str());
        return false;
    }
    spinAxis = res.spinAxis;
    spinAxis.Normalize();
    minScale = res.minScale;
    maxScale = res.maxScale;
    alongMoveDir = res.alongMoveDir;
    // One entry for each particle slot, whether or not it gets an effect.
    carried.assign(static_cast<size_t>(capacity), Carried{});
    ISpaceNode* node = GetSpaceNode();
    for (Carried& slot : carried) {
        // At the limit the remaining slots carry nothing.
        if (IsOverLimit())
            break;
        SfxBase* effect = SfxFactory::Instance().CreateSfx(sfxName.c_str(), false, flags);
        ISpaceNode* effectNode = effect != nullptr ? effect->GetSpaceNode() : nullptr;
        if (effectNode == nullptr || node == nullptr || !node->AddChild(effectNode, false)) {
            // Exactly one of the two is released: the node when the effect has one, otherwise the
            // effect itself. Effects made for earlier slots stay held and counted until
            // ReleaseCarried.
            if (effect != nullptr) {
                if (effectNode != nullptr)
                    effectNode->Release();
                else
                    effect->Release();
            }
            common::LogError("ParticleRes Created failed");
            return false;
        }
        effect->Shutdown(true);
        Hide(*effect);
        slot.effect = effect;
        slot.node = effectNode;
        // Both counts grow only once the slot owns its effect, so ReleaseCarried can subtract held
        // from the total.
        ++held;
        ++g_effectCount;
    }
    return true;
}

void ParticleRes::Hide(SfxBase& effect) { effect.SetVisible(false, true, false); }

void ParticleRes::InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) {
    Emitter::InitParticle(particle, position, velocity, timeOffset);
    const size_t index = SlotOf(particle);
    if (index >= carried.size())
        return;
    Carried& slot = carried[index];
    // The random flag raises only the upper end of the range: with no base angle and no spread,
    // the angle is drawn between 0 and kEmitterPi. It is kept in the slot because Place needs it
    // again when the effect follows the movement.
    slot.angle = origDegree + Draw(-origDegreeRandom, origDegreeRandom + (randomOrigRotate ? kEmitterPi : 0.0f));
    if (alongMoveDir) {
        slot.rotation = math3d::MakeRotationFromDirection(particle.velocity, slot.angle);
    } else {
        slot.rotation =
            slot.angle != 0.0f ? math3d::MakeAxisAngleRotation(spinAxis, slot.angle) : math3d::Matrix3::Identity();
        // A spin about the fixed axis is combined with the emitter's world rotation; an effect
        // aimed along its velocity does not take that rotation.
        slot.rotation = slot.rotation * worldParts.rotation;
    }
    slot.scale = particleScale * Draw(minScale, maxScale);
    if (slot.effect == nullptr)
        return;
    // The rotation and scale must be set before this. Placing comes before showing, so the effect
    // does not appear where the slot's previous particle left it.
    Place(particle, slot);
    slot.effect->SetVisible(true, true, false);
    slot.effect->Restart();
    slot.effect->SetActive(true);
}

void ParticleRes::Place(const Particle& particle, Carried& slot) {
    ISpaceNode* node = slot.effect->GetSpaceNode();
    if (node == nullptr)
        return;
    // Aims the effect again as the velocity turns. A particle standing still has no direction, so
    // the last rotation stays.
    if (alongMoveDir && !particle.velocity.IsZero())
        slot.rotation = math3d::MakeRotationFromDirection(particle.velocity, slot.angle);
    math3d::Transform placed;
    placed.translation = particle.position;
    placed.scale = slot.scale;
    placed.SetRotation(slot.rotation);
    // Set in world space, although the node hangs under the emitter's own node.
    node->SetWorldTransform(placed);
}

void ParticleRes::OnParticleDead(Particle& particle) {
    const size_t index = SlotOf(particle);
    if (index >= carried.size() || carried[index].effect == nullptr)
        return;
    Hide(*carried[index].effect);
    // The effect stays in its slot, ready for InitParticle to restart it.
    carried[index].effect->Shutdown(true);
}

void ParticleRes::UpdateFrame() {
    SfxBase::UpdateFrame();
    // The emitter moves its particles before the effects are placed, so the effects do not trail a
    // frame behind.
    Update(curTime - prevTime);
    for (int32_t i = 0; i < liveCount; ++i) {
        const Particle& particle = *particles[static_cast<size_t>(i)];
        const size_t index = SlotOf(particle);
        if (index < carried.size() && carried[index].effect != nullptr)
            Place(particle, carried[index]);
    }
}

template <typename Visit>
void ParticleRes::ForEachEffect(Visit visit) {
    // Covers the slots without a live particle too, so a setting is already in place when the next
    // particle is born there.
    for (Carried& slot : carried) {
        if (slot.effect != nullptr)
            visit(*slot.effect);
    }
}

void ParticleRes::HideAll() {
    ForEachEffect([](SfxBase& effect) {
        Hide(effect);
        effect.Shutdown(true);
    });
}

// Not a pure query: when the emitter cannot be rendered, the effects still visible are hidden
// here, since they are objects of their own.
bool ParticleRes::IsRenderable() {
    const bool renderable = Emitter::IsRenderable();
    if (!renderable) {
        ForEachEffect([](SfxBase& effect) {
            if (effect.IsVisible())
                Hide(effect);
        });
    }
    return renderable;
}

void ParticleRes::Shutdown(bool directly) {
    Emitter::Shutdown(directly);
    // A shutting-down emitter lets its particles' effects play on.
    if (state != kShuttingDown)
        HideAll();
}

void ParticleRes::Restart() {
    HideAll();
    Emitter::Restart();
    // Drops the particles without reporting them dead; HideAll has already stopped their effects.
    liveCount = 0;
}

void ParticleRes::SetAlphaPercent(float percent) {
    Emitter::SetAlphaPercent(percent);
    ForEachEffect([percent](SfxBase& effect) { effect.SetAlphaPercent(percent); });
}

void ParticleRes::SetFrameRate(float rate) {
    Emitter::SetFrameRate(rate);
    ForEachEffect([rate](SfxBase& effect) { effect.SetFrameRate(rate); });
}

void ParticleRes::SetFirstPerson(bool on) {
    Emitter::SetFirstPerson(on);
    ForEachEffect([on](SfxBase& effect) { effect.SetFirstPerson(on); });
}

void ParticleRes::SetForegroundBypass(bool on) {
    Emitter::SetForegroundBypass(on);
    ForEachEffect([on](SfxBase& effect) { effect.SetForegroundBypass(on); });
}

void ParticleRes::SetShakePercent(float percent) {
    ForEachEffect([percent](SfxBase& effect) { effect.SetShakePercent(percent); });
}

void ParticleRes::EnableFrameSkipping(bool on) {
    Emitter::EnableFrameSkipping(on);
    ForEachEffect([on](SfxBase& effect) {
        // Effects that already have the setting are left alone.
        if (effect.IsFrameSkippingEnabled() != on)
            effect.EnableFrameSkipping(on);
    });
}

uint32_t ParticleRes::GetMemSize() const {
    return Emitter::GetMemSize() +
           static_cast<uint32_t>(sizeof(ParticleRes) - sizeof(Emitter) + carried.capacity() * sizeof(Carried));
}

void ParticleRes::ReleaseCarried() {
    // The node releases its children before the objects on it: only effects still hanging under it
    // are released here, and the others' addresses are only compared.
    if (ISpaceNode* node = GetSpaceNode()) {
        // Runs from the last child to the first, so removing one does not shift those still to be
        // visited. Children that belong to no slot stay.
        for (int32_t i = node->GetChildCount() - 1; i >= 0; --i) {
            ISpaceNode* child = node->GetChild(i);
            const bool ours = std::any_of(carried.begin(), carried.end(),
                                          [child](const Carried& slot) { return slot.node == child; });
            if (ours) {
                node->RemoveChild(child);
                child->Release();
            }
        }
    }
    carried.clear();
    // held goes back to 0 with this, so a second call subtracts nothing.
    g_effectCount = std::max(0, g_effectCount - held);
    held = 0;
}

void ParticleRes::ReleaseResources() {
    // Reaches the effects through the space node, so it runs before the base releases its own
    // resources.
    ReleaseCarried();
    Emitter::ReleaseResources();
}

}  // namespace zubo::world
