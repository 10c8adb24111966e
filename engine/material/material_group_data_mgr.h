#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

#include <atomic>

#include "engine/game/i_event_sink.h"
#include "engine/game/i_res_loader.h"
#include "engine/render/i_render_quality_listener.h"
#include "engine/utils/critical_section.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class MaterialGroupData;

// The one owner of material-group data: every object comes from its pool, is kept in its set while
// it lives and goes back to the pool at its last release. Nothing is shared by path: each request
// makes a new object. It makes the data of resource type 19 for the asynchronous loader.
class MaterialGroupDataMgr final : public game::IResLoader, public IRenderQualityListener {
public:
    static constexpr uint32_t kSlotsPerBlock = 2048;

    static MaterialGroupDataMgr& Instance();

    // A new object named by the path with one reference, loaded at once when asked; null when the
    // load fails (nothing stays registered) or the pool is exhausted.
    MaterialGroupData* CreateRes(const char* path, bool loadNow);
    // Loaded at once through its resource load.
    MaterialGroupData* LoadGroupData(const char* path);
    // Reads the group document in the bytes; null when they do not hold one.
    MaterialGroupData* CreateFromBuffer(const void* data, size_t size);
    MaterialGroupData* CreateCopy(MaterialGroupData& source);
    MaterialGroupData* CreateEmpty();
    // The last release: unless somebody holds the object again, it leaves the set and the pool.
    // An object this manager did not make is refused.
    void Destroy(MaterialGroupData* data);
    // Shut-down: warns of every object still held and unfiles it (its last release destroys it, without the
    // renderer, which goes first); the others are destroyed.
    void DestroyAll();
    // The renderer's quality changed: every object reloads its file for it.
    void OnRenderQualityChanged(int32_t quality) override;
    // Where the groups' reload events go (the game, from the renderer's start); without one a
    // quality change reloads nothing.
    void SetEventSink(common::IEventSink* sink) { events.store(sink); }
    common::IEventSink* GetEventSink() const { return events.load(); }
    // True when any object reloaded its changed file.
    bool ReloadChanged();
    // "MaterialGroupDataMgr" with one "MaterialGroupData" per object.
    void DumpStatistics(utils::IXmlDoc& parent);
    size_t GetPoolBytes();
    size_t GetCount();

    // The loader's face: an unloaded object named by the path.
    common::AsyncData* Create(const char* name, uint32_t flags) override;
    void Notify(void*) override {}

private:
    MaterialGroupDataMgr() = default;
    ~MaterialGroupDataMgr() override = default;

    // With one reference; null when the pool is exhausted or no renderer is published.
    MaterialGroupData* NewData(const char* name);
    // Returns an object that never reached the set to the pool.
    void Discard(MaterialGroupData* data);
    MaterialGroupData* Register(MaterialGroupData* data);

    common::CriticalSection lock;
    std::set<MaterialGroupData*> objects;
    // Still referenced at shut-down: their last release destroys them.
    std::set<MaterialGroupData*> unfiled;
    std::atomic<common::IEventSink*> events{nullptr};
};

}  // namespace zubo::render
