#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix4.h"
#include "engine/world/space/convex_areas.h"
#include "engine/world/space/i_streaming_unit.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class Scene;
class SceneAsyncTask;
class SceneNode;
class VisibilityChunk;

// A scene's load manager: keeps what lies around its viewers loaded. Chunked scenes stream square chunks
// of a 320 x 320 presence grid ring by ring, and the files of convex and point areas; plain scene files
// load when a viewer's load box touches their box. Every load is a task on the asynchronous loader,
// finished here in submission order; one unloaded node stays cached, detached, for a quick return. Made
// by the scene on first need and destroyed with it. Main thread.
class SceneLoadMgr final : public IStreamingUnit {
public:
    static constexpr int32_t kGridHalf = 160;
    static constexpr int32_t kGridRowWords = 10;
    static constexpr size_t kGridWords = 3200;
    static constexpr size_t kChunkRecordDigits = kGridWords * 8;
    static constexpr float kDefaultChunkSize = 640.0f;
    static constexpr float kDefaultViewRange = 800.0f;
    // The viewer chunk of a viewer that has none.
    static constexpr int32_t kNoViewerChunk = 321;

    struct Viewer {
        int32_t id = 0;
        int32_t terrainViewer = -1;
        int32_t navigationViewer = -1;
        // Apart from the coordinates: (321, 321) is also a real chunk just off the grid.
        bool hasChunk = false;
        int32_t chunkX = kNoViewerChunk;
        int32_t chunkZ = kNoViewerChunk;
        float viewRange = kDefaultViewRange;
        float terrainRange = 0.0f;
        float detourRange = 0.0f;
        uint32_t areaHash = 0;
        math3d::BoundingBox loadBox;
        Vector3 position{3.4028235e38f, 0.0f, 3.4028235e38f};
    };

    struct SceneFileRecord {
        bool loaded = false;
        math3d::BoundingBox localBox;
        math3d::BoundingBox worldBox;
        Matrix matrix;
        std::string name;
        std::string path;
        int32_t id = 0;
    };

    SceneLoadMgr(Scene& scene, float chunkSize);
    ~SceneLoadMgr();
    SceneLoadMgr(const SceneLoadMgr&) = delete;
    SceneLoadMgr& operator=(const SceneLoadMgr&) = delete;

    // A chunked scene (its "SceneHeader") or a plain scene file ("Scene", streamed by its "Bounding");
    // false (logged) for a file that does not open or parse, or that the rules refuse.
    bool AddSceneFile(const char* path, int32_t* outId, const Matrix* matrix);
    void UnloadById(int32_t id);

    int32_t AddViewer();
    // Viewer 0 and unknown ids are refused (logged).
    bool RemoveViewer(int32_t id);
    // The streaming step: loads and unloads around the viewer's new position. The scene may be gone
    // afterwards (destroyed by the game's area callback).
    void UpdateViewer(int32_t id, const Vector3& position);
    bool GetViewerPosition(int32_t id, Vector3& out) const;
    float GetViewRange(int32_t id) const;
    void SetTerrainRange(int32_t id, float range) override;
    float GetTerrainRange(int32_t id) const;
    void SetDetourRange(int32_t id, float range);
    float GetDetourRange(int32_t id) const;
    const std::vector<Viewer>& GetViewers() const { return viewers; }

    // 1 when nothing is pending.
    float GetLoadProgress() const;
    // True for a loaded node or a pending task of the name; a cached node of the name is attached again.
    bool IsNodeLoaded(const std::string& name);
    // Whether the streamed node at the position is loaded (attached again when it is the cached one): the
    // chunk's, or in plain-file mode every file's whose box holds the position in x and z; a pending task
    // does not count.
    bool IsNodeLoadedAt(const Vector3& position);
    // "x_z", the name of a chunk's node and file.
    static std::string ChunkName(int32_t x, int32_t z);
    bool IsChunkPresent(int32_t x, int32_t z) const;
    void SetChunkPresent(int32_t x, int32_t z, bool present);
    SceneNode* GetOrCreateChunkNode(int32_t x, int32_t z, bool create);
    SceneNode* FindNodeByName(const std::string& name) const;
    // The grid as 25,600 upper-case hexadecimal digits, 8 a word, most significant first.
    std::string WriteChunkRecord() const;
    // False, leaving the grid, for a text that is not 25,600 hexadecimal digits.
    bool ReadChunkRecord(const std::string& text);
    void GetChunkRecord(float& size, std::array<uint32_t, kGridWords>& grid) const;
    // Finishes the completed tasks at the front of the pending list, in submission order.
    void Update();
    // Two names may share a hash: the map keeps both.
    void CollectNodes(std::multimap<uint32_t, SceneNode*>& out) const;
    const std::vector<SceneAsyncTask*>& GetPendingTasks() const { return pending; }
    bool IsPlainFileMode() const { return plainFileMode; }
    int32_t GetMode() const { return mode; }

    // Chunk visibility: the groups of "<content>/vis.config", looked for once per chunked scene file.
    void LoadVisConfig();
    void CreateVisibilityTask(int32_t row, int32_t col);
    // False when the scene has no chunk visibility data or holds a chunk of that row and col.
    bool AddVisibilityData(VisibilityChunk* chunk);
    // The task joins the pending list and the asynchronous loader; the manager holds it until it finishes.
    void SubmitTask(SceneAsyncTask* task);
    // When the scene builds navigation: a building task for the box snapped outward to every layer's tile
    // grid; nothing without a navigation object or layers.
    void RequestNavigationBuild(const math3d::BoundingBox& box);
    // Attaches a loaded node under the scene root; false (logged) when the root refuses it.
    bool AddChunkNode(SceneNode* node);

    // IStreamingUnit
    float GetProgress() const override { return GetLoadProgress(); }
    bool HasChunk(int32_t x, int32_t z) const override { return IsChunkPresent(x, z); }
    float GetChunkSize() const override { return chunkSize; }
    size_t GetMemoryEstimate() const override;
    int32_t GetState() const override { return mode; }
    void SetViewRange(int32_t id, float range) override;
    void Unload(int32_t fileId) override { UnloadById(fileId); }

private:
    Viewer* FindViewer(int32_t id);
    const Viewer* FindViewer(int32_t id) const;
    void CreateChunkTask(int32_t x, int32_t z, int32_t priority);
    void CreateAreaTask(const std::string& name, bool pointArea);
    void LoadChunksAround(const Viewer& viewer, float radius);
    bool IsAreaOfKind(const std::string& name) const;
    // Whether a loaded node or a pending task of that chunk, area or load state stays.
    bool Stays(int32_t loadState, const std::string& name, int32_t x, int32_t z, const math3d::BoundingBox& box,
               bool moved, const ConvexAreas::Names& areas, const ConvexAreas::Names& points) const;
    void UnloadNode(SceneNode* node);
    // In plain-file mode the file of that id streamed out (its node unloaded or its task cancelled): it
    // loads again when a viewer comes back.
    void ForgetFileLoad(int32_t id);
    void ReRange(Viewer& viewer);
    // UpdateViewer's step, inside the scene's script pass.
    void MoveViewer(int32_t id, const Vector3& position);
    void SetRangeField(int32_t id, float range, float Viewer::*field);
    float GetRangeField(int32_t id, float Viewer::*field) const;
    bool ReadHeader(utils::IXmlDoc& header);
    // The settings a scene file gives its scene: "Global" (content path, environment, lights, preset
    // cameras, mirrors) and the element's vegetation, level of detail, audio, navigation and collision.
    void ApplySceneWide(utils::IXmlDoc& element, const char* path);
    // The document's convex areas, point areas and triggers, these moved by the placement.
    void ApplyAreasAndTriggers(utils::IXmlDoc& root, const Matrix* matrix);
    // "<content>/preload.scn" read into the scene's "Preload" node, its earlier content cleared; without
    // the file, with global audio on, the content folder's scene-wide sounds alone.
    void LoadPreload();

    int32_t mode = 0;
    int32_t submittedCount = 0;
    int32_t completedCount = 0;
    Scene& scene;
    float chunkSize;
    std::array<uint32_t, kGridWords> presence{};
    std::vector<SceneFileRecord> files;
    std::vector<SceneAsyncTask*> pending;
    struct CachedNode {
        SceneNode* node = nullptr;
        double stamp = 0.0;
    };
    // Nodes go by name hash and then name, so two names of one hash never share an entry.
    using NodeKey = std::pair<uint32_t, std::string>;
    static NodeKey KeyOf(const std::string& name);
    std::map<NodeKey, CachedNode> cache;
    std::map<NodeKey, SceneNode*> loaded;
    // Visibility groups by (row, col): the chunks handed to the scene, and the latest task of each group
    // while it is pending.
    using GroupKey = std::pair<int32_t, int32_t>;
    std::map<GroupKey, VisibilityChunk*> handedChunks;
    std::map<GroupKey, const SceneAsyncTask*> pendingGroups;
    bool plainFileMode = false;
    std::vector<Viewer> viewers;
    std::string lastFile;
    // The content folder whose preload file and irradiance volumes were read last, once one was.
    std::optional<std::string> sideFilesOf;
    bool visConfigRead = false;
    int32_t nextFileId = 0;
};

}  // namespace zubo::world
