/*
 * Gathers like effects into batches during a pass and draws them together at its end. An Add call
 * builds a table key, finds the pass's batch through the hash table or takes one from its pool,
 * and hands it the effect. DrawAndReset draws and releases the batches from passStart on.
 * BeginPass and EndPass nest by moving passStart over one shared list, so they must be paired, the
 * inner pass ending first.
 */
#include "engine/world/effects/sfx_render_merger.h"

#include <cstddef>

#include "engine/render/draw_statistics.h"
#include "engine/world/effects/sfx_batches.h"

namespace zubo::world {
namespace {

// 2048 slots: a power of two, as the masks need, and twice the kept batches, so 1024 of them are
// filed without growth.
constexpr size_t kFirstTableSize = 2 * SfxRenderMerger::kKeptBatchRoom;
// Refused batches beyond these are not told of: their keys are not kept.
constexpr size_t kMostRefusalsKept = 256;

// The merge key sits in the upper half of the table key, so its bits are mixed downwards before
// the mask drops them.
size_t SlotOf(uint64_t key, size_t mask) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<size_t>(key) & mask;
}

// Callers cast the result to SameVertexSfx for the first four kinds and to SameInstancedSfx for
// the GPU kinds, so a new kind must go through the Add method that matches its batch type.
SameSfxBase* TakeBatch(SfxRenderMerger::Kind kind) {
    switch (kind) {
        case SfxRenderMerger::Kind::kParticlePolies:
            return SameParticlePolies::Take();
        case SfxRenderMerger::Kind::kSprites:
            return SameSpritefies::Take();
        case SfxRenderMerger::Kind::kPolyTubes:
            return SamePolyTubes::Take();
        case SfxRenderMerger::Kind::kPolyTubeExes:
            return SamePolyTubeEies::Take();
        case SfxRenderMerger::Kind::kGpuParticles:
            return SameGpuParticlePolies::Take();
        case SfxRenderMerger::Kind::kGpuPolyTubes:
            return SameGpuPolyTubeFx::Take();
    }
    return nullptr;
}

}  // namespace

SfxRenderMerger& SfxRenderMerger::Instance() {
    // Never destroyed: a static one would end before effects that other statics keep.
    static SfxRenderMerger* const merger = new SfxRenderMerger();
    return *merger;
}

SfxRenderMerger::SfxRenderMerger() : table(kFirstTableSize) {
    batches.reserve(kKeptBatchRoom);
    batchKeys.reserve(kKeptBatchRoom);
}

uint64_t SfxRenderMerger::TableKey(Kind kind, uint32_t key, int32_t format, bool ownIndices) {
    // Key 1, kPolyTubes (2), format 3 and own indices give 0x0000000100020301. Just the low 8 bits
    // of the format count.
    return uint64_t{key} << 32 | uint64_t{static_cast<uint8_t>(kind)} << 16 |
           uint64_t{static_cast<uint8_t>(format)} << 8 | (ownIndices ? 1u : 0u);
}

SameSfxBase* SfxRenderMerger::Find(uint64_t tableKey) const {
    const size_t mask = table.size() - 1;
    // Probes slot by slot from the key's home, wrapping at the end. The walk ends because Insert
    // keeps at least half of the slots free.
    for (size_t i = SlotOf(tableKey, mask);; i = (i + 1) & mask) {
        const Slot& slot = table[i];
        // A slot with another stamp counts as empty. Entries are never taken out singly, so the
        // key cannot lie beyond such a gap.
        if (slot.stamp != stamp)
            return nullptr;
        if (slot.key == tableKey)
            return slot.batch;
    }
}

void SfxRenderMerger::Insert(uint64_t tableKey, SameSfxBase* batch) {
    // In a table of 2048 the 1025th entry makes 2050 and doubles it first.
    if (2 * (filed + 1) > table.size())
        Grow();
    const size_t mask = table.size() - 1;
    size_t i = SlotOf(tableKey, mask);
    // The key is not looked for here: callers insert after Find has failed, or into an emptied
    // table.
    while (table[i].stamp == stamp)
        i = (i + 1) & mask;
    table[i] = {tableKey, batch, stamp};
    ++filed;
}

void SfxRenderMerger::Grow() {
    std::vector<Slot> old;
    old.swap(table);
    table.assign(2 * old.size(), Slot{});
    const uint32_t live = stamp;
    // New slots carry stamp 0, so stamp 1 makes them all empty. The old entries fill about a
    // quarter of the doubled table, so Insert does not grow it again.
    stamp = 1;
    filed = 0;
    for (const Slot& slot : old) {
        if (slot.stamp == live)
            Insert(slot.key, slot.batch);
    }
}

void SfxRenderMerger::Refile(size_t from) {
    // A stamp that comes round again would bring back stale slots.
    if (++stamp == 0) {
        table.assign(table.size(), Slot{});
        stamp = 1;
    }
    filed = 0;
    // batchKeys[i] belongs to batches[i], so both lists must change together.
    for (size_t i = from; i < batches.size(); ++i)
        Insert(batchKeys[i], batches[i]);
}

void SfxRenderMerger::AddVertices(Kind kind, IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue) {
    const uint32_t vertices = effect.GetMergedVertexCount();
    const uint32_t triangles = effect.GetMergedTriangleCount();
    if (vertices == 0)
        return;
    const int32_t format = effect.GetMergedFormat();
    const bool ownIndices = !effect.UsesPoolQuadIndices();
    const uint64_t tableKey = TableKey(kind, key, format, ownIndices);
    auto* batch = static_cast<SameVertexSfx*>(Find(tableKey));
    if (batch == nullptr) {
        batch = static_cast<SameVertexSfx*>(TakeBatch(kind));
        if (batch == nullptr)
            return;
        // Set once, when the batch is taken: later effects that find it match these values through
        // the table key.
        batch->kind = kind;
        batch->key = key;
        batch->merger = this;
        batch->format = format;
        batch->quadIndices = !ownIndices;
        batches.push_back(batch);
        batchKeys.push_back(tableKey);
        Insert(tableKey, batch);
    }
    batch->Add(effect, vertices, triangles, queue);
}

void SfxRenderMerger::AddPolyTube(IMergeableSfx& effect, uint32_t key, uint32_t segments,
                                  render::ISceneContext& queue) {
    if (segments != 0)
        AddVertices(Kind::kPolyTubes, effect, key, queue);
}

void SfxRenderMerger::AddPolyTubeEx(IMergeableSfx& effect, uint32_t key, uint32_t segments,
                                    render::ISceneContext& queue) {
    if (segments != 0)
        AddVertices(Kind::kPolyTubeExes, effect, key, queue);
}

void SfxRenderMerger::AddInstanced(Kind kind, IInstancedSfx& effect, uint32_t key, uint32_t weight,
                                   render::ISceneContext&) {
    // GPU kinds have no format or index source to tell apart, so both are zero; the kind bits keep
    // them from meeting a vertex batch.
    const uint64_t tableKey = TableKey(kind, key, 0, false);
    auto* batch = static_cast<SameInstancedSfx*>(Find(tableKey));
    if (batch == nullptr) {
        batch = static_cast<SameInstancedSfx*>(TakeBatch(kind));
        if (batch == nullptr)
            return;
        batch->kind = kind;
        batch->key = key;
        batch->merger = this;
        batches.push_back(batch);
        batchKeys.push_back(tableKey);
        Insert(tableKey, batch);
    }
    batch->Add(effect, weight);
}

void SfxRenderMerger::Forget(IMergeableSfx& effect) {
    for (SameSfxBase* batch : batches)
        batch->Forget(effect);
}

void SfxRenderMerger::Forget(IInstancedSfx& effect) {
    for (SameSfxBase* batch : batches)
        batch->Forget(effect);
}

void SfxRenderMerger::DrawAndReset(render::ISceneContext& queue) {
    for (size_t i = passStart; i < batches.size(); ++i) {
        batches[i]->Draw(queue);
        batches[i]->Release();
    }
    batches.resize(passStart);
    batchKeys.resize(passStart);
    // Starting at the end files nothing and just empties the table, which would otherwise still
    // lead Find to released batches.
    Refile(batches.size());
    lastDrawCount = drawCount;
    drawCount = 0;
    render::GetFrameDrawStatistics().mergedSfxDraws += lastDrawCount;
}

size_t SfxRenderMerger::BeginPass() {
    // With 5 batches waiting and passStart 0, this answers 0 and moves passStart to 5. EndPass
    // then draws from 5 on and files 0 to 4 again.
    const size_t outer = std::exchange(passStart, batches.size());
    Refile(batches.size());
    return outer;
}

void SfxRenderMerger::EndPass(size_t outer, render::ISceneContext& queue) {
    // Drawing must come before passStart moves back, or the outer pass's batches would be drawn
    // into this queue too.
    DrawAndReset(queue);
    passStart = outer;
    Refile(outer);
}

uint32_t SfxRenderMerger::GetWaitingGroupCount() const {
    uint32_t groups = 0;
    for (const SameSfxBase* batch : batches)
        groups += batch->GetGroupCount();
    return groups;
}

bool SfxRenderMerger::FirstRefusal(Kind kind, uint32_t key) {
    // Once the set is full the answer is false even for a new key, so the set stops growing.
    if (refusals.size() >= kMostRefusalsKept)
        return false;
    return refusals.insert(uint64_t{key} << 8 | static_cast<uint8_t>(kind)).second;
}

}  // namespace zubo::world
