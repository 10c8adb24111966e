/*
 * Manages a small pool of semantic ids and the data or textures registered under them. An id is
 * allocated, alone or shared under a name, then filled by the Register calls and given back by
 * Remove(). Entries own their contents: data is copied and textures are reference-counted. Id 0
 * stands for failure throughout.
 */
#include "engine/render/per_frame_semantic_mgr.h"

#include <algorithm>
#include <cstring>

#include "engine/render/i_texture.h"
#include "engine/render/semantic_name_table.h"

namespace zubo::render {
namespace {

constexpr uint32_t kPerFrameIdCount = 10;

bool IsPerFrameId(uint32_t id) {
    return id >= kFirstPerFrameSemantic && id < kFirstPerFrameSemantic + kPerFrameIdCount;
}

}  // namespace

void PerFrameSemanticData::Assign(const void* bytes, uint32_t count) {
    // The buffer is reallocated only when the size changes; at an equal size the bytes are
    // overwritten in place and GetData() keeps its address.
    if (count != size) {
        data = count != 0 ? std::make_unique<uint8_t[]>(count) : nullptr;
        size = count;
    }
    // A null source is allowed with size 0, so the copy must be skipped then.
    if (count != 0) {
        std::memcpy(data.get(), bytes, count);
    }
}

PerFrameSemanticTexture::~PerFrameSemanticTexture() { Assign(nullptr); }

void PerFrameSemanticTexture::Assign(ITexture* value) {
    // The new reference is taken before the old one is dropped: assigning the texture already held
    // could otherwise destroy it if this was its last reference.
    if (value != nullptr) {
        value->AddRef();
    }
    if (texture != nullptr) {
        texture->Release();
    }
    texture = value;
}

PerFrameSemanticMgr& PerFrameSemanticMgr::Instance() {
    static PerFrameSemanticMgr manager;
    return manager;
}

PerFrameSemanticMgr::PerFrameSemanticMgr() {
    for (uint32_t i = 0; i < kPerFrameIdCount; ++i) {
        // Pushed in ascending order and taken from the back, so 143 goes out first; an id given
        // back is the next one reused.
        freeIds.push_back(kFirstPerFrameSemantic + i);
    }
}

uint32_t PerFrameSemanticMgr::AllocateId() {
    if (freeIds.empty()) {
        return 0;
    }
    const uint32_t id = freeIds.back();
    freeIds.pop_back();
    return id;
}

uint32_t PerFrameSemanticMgr::AcquireNamedId(const std::string& name) {
    for (auto& [id, named] : namedIds) {
        if (named.name == name) {
            ++named.holders;
            return id;
        }
    }
    const uint32_t id = AllocateId();
    // A failed allocation is not recorded under the name, so a later call tries again.
    if (id != 0) {
        namedIds[id] = NamedId{name, 1};
    }
    return id;
}

bool PerFrameSemanticMgr::RegisterData(uint32_t id, uint32_t kind, const void* data, uint32_t size) {
    if (id == 0 || (data == nullptr && size != 0)) {
        return false;
    }
    auto found = entries.find(id);
    if (found == entries.end()) {
        // The kind is fixed when the entry is created; registering the id again changes the
        // contents but keeps the first kind.
        found = entries.emplace(id, std::make_unique<PerFrameSemanticData>(id, kind)).first;
    }
    auto* entry = dynamic_cast<PerFrameSemanticData*>(found->second.get());
    if (entry == nullptr) {
        return false;
    }
    entry->Assign(data, size);
    return true;
}

bool PerFrameSemanticMgr::RegisterTexture(uint32_t id, uint32_t kind, ITexture* texture) {
    if (id == 0) {
        return false;
    }
    auto found = entries.find(id);
    if (found == entries.end()) {
        found = entries.emplace(id, std::make_unique<PerFrameSemanticTexture>(id, kind)).first;
    }
    auto* entry = dynamic_cast<PerFrameSemanticTexture*>(found->second.get());
    if (entry == nullptr) {
        return false;
    }
    // A null texture is accepted: the entry stays, holding none.
    entry->Assign(texture);
    return true;
}

void PerFrameSemanticMgr::Remove(uint32_t id) {
    // The other holders of a name keep its value.
    if (auto named = namedIds.find(id); named != namedIds.end()) {
        // With two holders, the first Remove() leaves one and returns here; the second goes on to
        // drop everything.
        if (--named->second.holders != 0) {
            return;
        }
        namedIds.erase(named);
    }
    // Destroying a texture entry also releases its reference.
    entries.erase(id);
    // A second Remove must not free the id twice, or two registrants would share it.
    if (IsPerFrameId(id) && std::find(freeIds.begin(), freeIds.end(), id) == freeIds.end()) {
        // Ids outside 134 to 143 lose their entry above but never join the pool.
        freeIds.push_back(id);
    }
}

}  // namespace zubo::render
