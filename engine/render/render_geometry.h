/*
 * Declares the concrete geometry behind the IRenderGeometry interface, with the getters a draw
 * reads it through. The source is a bare integer whose meaning depends on the kind recorded by the
 * setter last used.
 */
#pragma once

#include <vector>

#include "engine/render/i_render_geometry.h"

namespace zubo::render {

class IInstanceInfo;

class RenderGeometry : public IRenderGeometry {
public:
    void Assign(const IRenderGeometry& other) override;
    void SetSource(uintptr_t value) override;
    uintptr_t GetSource() const override { return source; }
    void SetWords(const uint32_t* values, uint32_t count) override;
    void SetWord(uint32_t value) override;
    void SetDrawRanges(const DrawRange* values, uint32_t count) override;
    void SetDrawRange(const DrawRange& range) override;
    void SetBufferSource(uintptr_t value) override;
    void SetCountSource(uintptr_t value) override;
    // Hands out the member itself, so a write through the pointer changes the source without
    // touching its kind or the dirty flag.
    uintptr_t* GetSourceAddress() override { return &source; }
    void SetSortWord(int32_t value) override { sortWord = value; }
    // The instances a pool source draws its blocks as, for this draw; null draws them once.
    void SetInstanceSource(IInstanceInfo* value) { instanceSource = value; }
    IInstanceInfo* GetInstanceSource() const { return instanceSource; }

    // Source cleared, lists emptied (their storage kept), marked dirty.
    void Reset();

    uint32_t GetSourceKind() const { return sourceKind; }
    const std::vector<DrawRange>& GetRanges() const { return ranges; }
    const std::vector<uint32_t>& GetWords() const { return words; }
    int32_t GetSortWord() const { return sortWord; }
    bool IsDirty() const { return dirty; }
    void ClearDirty() { dirty = false; }

private:
    uintptr_t source = 0;
    std::vector<DrawRange> ranges;
    std::vector<uint32_t> words;
    // 0 after SetSource, 1 after SetCountSource, 2 after SetBufferSource.
    uint32_t sourceKind = 0;
    // Starts true, so a new geometry counts as changed before anything is set.
    bool dirty = true;
    // Assign and Reset both leave this value as it is.
    int32_t sortWord = -1;
    // Not owned: this class never deletes it, so it must outlive its use here.
    IInstanceInfo* instanceSource = nullptr;
};

}  // namespace zubo::render
