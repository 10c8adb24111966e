#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_vertex_data_loader.h"
#include "engine/world/model/model_files.h"
#include "tests/engine/world/model/mesh_test_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUBO_SANITIZER_ALLOCATOR 1
// The sanitizers' public allocator interface; GCC ships the runtime without its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace zubo::world::testing {
namespace {

// The largest single allocation while it is watching, through the sanitizer's allocator hooks or,
// without a sanitizer, through this program's operator new. The last watch's figure stays readable
// after it ends.
class AllocationWatch {
public:
    AllocationWatch() {
        largest = 0;
        watching = true;
    }
    ~AllocationWatch() { watching = false; }
    static size_t Largest() { return largest.load(); }
    static void OnAllocate(const volatile void*, size_t size) {
        if (watching.load(std::memory_order_relaxed)) {
            size_t seen = largest.load(std::memory_order_relaxed);
            while (size > seen && !largest.compare_exchange_weak(seen, size)) {
            }
        }
    }
    static void OnFree(const volatile void*) {}

private:
    static inline std::atomic<bool> watching{false};
    static inline std::atomic<size_t> largest{0};
};

#ifdef ZUBO_SANITIZER_ALLOCATOR
const int kHooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(&AllocationWatch::OnAllocate, &AllocationWatch::OnFree);
#endif

// What a load may allocate at most for a file: the arrays it widens, and room for the log.
size_t AllocationLimit(size_t fileSize) { return 16 * fileSize + 64 * 1024; }

// Where the vertex reader's last read ends: behind the first block offset of the section table.
// The writer puts the geometry block right behind the table's offset, so the offset is the u32
// at some position p whose table names p + 4 as its first block.
size_t TableEnd(const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        uint32_t table = 0;
        uint32_t first = 0;
        common::ByteCursor cursor(bytes.data(), bytes.size());
        if (cursor.ReadU32LEAt(at, table) && cursor.ReadU32LEAt(uint64_t{table} + 2, first) && first == at + 4) {
            return size_t{table} + 6;
        }
    }
    return bytes.size();
}

class MeshFileBoundsTest : public ::testing::Test {
protected:
    // The description of the fixture, loaded once per attempt as the manager would hand it.
    std::unique_ptr<utils::XmlDocHandle> Description(const std::string& gim) {
        auto doc = std::make_unique<utils::XmlDocHandle>();
        EXPECT_TRUE(LoadDescription(*doc, gim.c_str())) << gim;
        return doc;
    }

    // The vertex reader over the first size bytes; true when it built the data. What it
    // allocates from the mesh bytes on is watched.
    bool LoadVertexData(const std::string& gim, const std::vector<uint8_t>& bytes, size_t size) {
        auto doc = Description(gim);
        AllocationWatch watch;
        VertexDataPtr data(LoadGim(gim.c_str(), doc.get(), bytes.data(), size));
        return data != nullptr;
    }

    // The whole mesh-data load over the first size bytes; true when it loaded.
    bool LoadMeshData(const std::string& gim, const std::vector<uint8_t>& bytes, size_t size) {
        auto description = Description(gim);
        AllocationWatch watch;
        auto* data = new MeshData();
        data->AddRef();
        data->SetOutstandingParts(1);
        uint32_t headerWord = 0;
        common::ByteCursor(bytes.data(), bytes.size(), 4).ReadU32LE(headerWord);
        data->SetHeaderWord(headerWord);
        data->SetName(gim.c_str(), 0);
        data->TakeFiles(std::move(description), ResFile(new MemoryFile(bytes.data(), size)));
        const bool loaded = data->SyncLoad();
        data->Release();
        return loaded;
    }

    MeshFixtureFiles files;
    StandInTrackReader tracks;
};

// Every prefix of a good file is refused with a log line, and no load allocates far beyond
// the bytes it was given.
TEST_F(MeshFileBoundsTest, EveryCutFileIsRefused) {
    for (const char* name : {"static50000", "half50002", "skinned50003", "aux", "tracks50001", "tracks50003"}) {
        const std::vector<uint8_t> bytes = ReadFixture(std::string(name) + ".mesh");
        const std::string gim = std::string(name) + ".gim";
        ASSERT_FALSE(bytes.empty()) << name;
        const bool staticMesh = std::string(name) != "skinned50003";
        if (staticMesh) {
            ASSERT_TRUE(LoadMeshData(gim, bytes, bytes.size())) << name;
        } else {
            ASSERT_TRUE(LoadVertexData(gim, bytes, bytes.size())) << name;
        }
        // The vertex reader reads no further than the section table's first block offset.
        const size_t needed = staticMesh ? bytes.size() : TableEnd(bytes);
        for (size_t size = 0; size < needed; ++size) {
            // A log of its own, so that the lines kept so far do not count as the load's memory.
            zubo::testing::RecordingLog log;
            common::SetEngineLog(&log);
            const bool loaded = staticMesh ? LoadMeshData(gim, bytes, size) : LoadVertexData(gim, bytes, size);
            common::SetEngineLog(&files.log);
            EXPECT_FALSE(loaded) << name << " cut at " << size;
            EXPECT_FALSE(log.Lines().empty()) << name << " cut at " << size;
            EXPECT_LE(AllocationWatch::Largest(), AllocationLimit(bytes.size())) << name << " cut at " << size;
        }
    }
}

// Counts, offsets and indices that do not fit the file are refused before anything is allocated
// for them.
TEST_F(MeshFileBoundsTest, CountsOffsetsAndIndicesThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        // False where only the section table and its auxiliary blocks are wrong.
        bool vertexReaderRefuses;
        const char* line;
    };
    const Case cases[] = {
        {"huge_vertex_count", true, "positions and normals do not fit the file"},
        {"huge_triangle_count", true, "indices do not fit the file"},
        {"table_beyond_end", true, "the section table does not fit"},
        {"sub_mesh_vertices_beyond", true, "sub-mesh ranges exceed the vertex or triangle count"},
        {"sub_mesh_indices_beyond", true, "sub-mesh ranges exceed the vertex or triangle count"},
        {"five_uv_layers", true, "more than four texture-coordinate layers"},
        {"index_not_below_vertices", true, "an index is not below the vertex count"},
        {"aux_huge_vertex_count", false, "auxiliary block 1 does not fit the file"},
        {"aux_block_beyond_end", false, "auxiliary block 1 does not fit the file"},
        {"aux_index_not_below_vertices", false, "auxiliary block 1 does not fit the file"},
        {"huge_block_count", false, "section table does not fit the file"},
        {"aux_block_repeated", false, "auxiliary blocks overlap"},
        {"huge_usage_count", false, "usage entries do not fit the file"},
        {"huge_track", true, "sub-mesh track 0 cannot be read"},
        {"huge_morph", true, "morph block does not fit the file"},
    };
    for (const Case& c : cases) {
        const std::string gim = std::string("broken/") + c.name + ".gim";
        const std::vector<uint8_t> bytes = ReadFixture(std::string("broken/") + c.name + ".mesh");
        ASSERT_FALSE(bytes.empty()) << c.name;
        EXPECT_FALSE(LoadMeshData(gim, bytes, bytes.size())) << c.name;
        EXPECT_LE(AllocationWatch::Largest(), AllocationLimit(bytes.size())) << c.name;
        EXPECT_TRUE(files.log.Contains(c.line)) << c.name << ": " << c.line;
        EXPECT_EQ(LoadVertexData(gim, bytes, bytes.size()), !c.vertexReaderRefuses) << c.name;
        EXPECT_LE(AllocationWatch::Largest(), AllocationLimit(bytes.size())) << c.name;
    }
    for (const char* name : {"no_bones", "bones_255"}) {
        const std::string gim = std::string("broken/") + name + ".gim";
        const std::vector<uint8_t> bytes = ReadFixture(std::string("broken/") + name + ".mesh");
        EXPECT_FALSE(LoadVertexData(gim, bytes, bytes.size())) << name;
    }
    EXPECT_TRUE(files.log.Contains("the skeleton section does not fit"));
}

TEST_F(MeshFileBoundsTest, AllocationsAreWatched) {
    AllocationWatch watch;
    std::vector<uint8_t> block(123457);
    EXPECT_GE(AllocationWatch::Largest(), block.size());
}

// A file with tracks is refused cleanly while no track reader is installed.
TEST(MeshFileTracks, TracksNeedTheTrackReader) {
    MeshFixtureFiles files;
    VertexDataPtr data(LoadGim("tracks50003.gim", nullptr, nullptr, 0));
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(files.log.Contains("mesh file has sub-mesh tracks and no track reader is installed"));
}

}  // namespace
}  // namespace zubo::world::testing

#ifndef ZUBO_SANITIZER_ALLOCATOR
void* operator new(size_t size) {
    zubo::world::testing::AllocationWatch::OnAllocate(nullptr, size);
    if (void* block = std::malloc(size != 0 ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
#endif
