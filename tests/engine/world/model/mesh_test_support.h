#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/i_file.h"
#include "engine/game/res_file_system.h"
#include "engine/render/i_material_group_data.h"
#include "engine/utils/byte_cursor.h"
#include "engine/world/model/i_track_reader.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/memory_material_group_data.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world::testing {

// The fixture folder that tests/fixtures/meshes/make_mesh_fixtures.py wrote at build time.
inline std::string FixturePath(const std::string& name) { return std::string(ZUBO_MESH_FIXTURES) + "/" + name; }

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An expectation array the fixture writer computed with numpy.
template <typename T>
std::vector<T> ReadExpected(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadFixture(name);
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

// Vertex data loaded outside a manager belong to the test.
struct VertexDataDeleter {
    void operator()(MeshVertexData* data) const { delete data; }
};
using VertexDataPtr = std::unique_ptr<MeshVertexData, VertexDataDeleter>;

// A file over bytes the test keeps.
class MemoryFile final : public game::IFile {
public:
    MemoryFile(const uint8_t* bytes, size_t size) : bytes(bytes), size(static_cast<uint32_t>(size)) {}
    const uint8_t* GetBuffer() override { return bytes; }
    std::shared_ptr<uint8_t[]> GetBufferShared() override { return nullptr; }
    uint32_t GetSize() override { return size; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Tell() override { return 0; }
    bool IsStream() override { return false; }
    bool IsEOF() override { return true; }
    int32_t Seek(int32_t, int32_t) override { return -1; }
    void Release() override { delete this; }

private:
    const uint8_t* bytes;
    uint32_t size;
};

// The resource file system over the fixture folder.
class MeshFixtureFiles : public zubo::testing::ResFolderFiles {
public:
    MeshFixtureFiles() : ResFolderFiles(ZUBO_MESH_FIXTURES) {}
};

// The tests' track reader: a sub-mesh track is a u32 frame count and four bytes per frame; a
// socket track keeps its key times and loop flag.
class StandInTrack final : public ITrackData {
public:
    StandInTrack(uint32_t frames, std::vector<float> times, bool loop)
        : frames(frames), times(std::move(times)), loop(loop) {}
    uint32_t GetFrameCount() override { return frames; }
    size_t GetMemorySize() override { return 8 + 4 * frames; }

    uint32_t frames;
    std::vector<float> times;
    bool loop;
};

class StandInTrackReader final : public ITrackReader {
public:
    StandInTrackReader() { SetTrackReader(this); }
    ~StandInTrackReader() override { SetTrackReader(nullptr); }

    std::unique_ptr<ITrackData> ReadSubMeshTrack(common::ByteCursor& cursor) override {
        uint32_t frames = 0;
        if (!cursor.ReadU32LE(frames) || !cursor.Skip(uint64_t{frames} * 4)) {
            return nullptr;
        }
        return std::make_unique<StandInTrack>(frames, std::vector<float>(), true);
    }
    std::unique_ptr<ITrackData> ReadSocketTrack(utils::IXmlDoc&, const std::vector<float>& times, bool loop) override {
        return std::make_unique<StandInTrack>(1, times, loop);
    }
};

// A technique known by its name, standing for a lost effect when it is a placeholder.
class NamedTechnique final : public zubo::testing::NullTechnique {
public:
    NamedTechnique(std::string name, bool placeholder) : name(std::move(name)), placeholder(placeholder) {}
    const char* GetName() override { return name.c_str(); }
    bool IsPlaceholder() override { return placeholder; }

    std::string name;
    bool placeholder;
};

// A material of a technique that declares the macros it is given.
inline std::unique_ptr<render::stand_in::StandInMaterial> MacroMaterial(render::ITechnique* technique,
                                                                        std::vector<std::string> macros) {
    auto material = std::make_unique<render::stand_in::StandInMaterial>(technique);
    material->macros = std::move(macros);
    return material;
}

using zubo::testing::MemoryMaterialGroupData;

// A renderer that hands out one material group, or none, and records what the models ask for.
class MaterialRenderer final : public zubo::testing::NullRenderer {
public:
    render::IMaterialGroupData* LoadMaterialGroupData(const char* path) override {
        groupRequests.emplace_back(path);
        if (group != nullptr) {
            group->AddRef();
        }
        return group;
    }
    render::ITechnique* CreateTechniqueByFullName(const char* name) override {
        techniqueRequests.emplace_back(name);
        return &plainTechnique;
    }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique* technique) override {
        made.push_back(MacroMaterial(technique, {}));
        return made.back().get();
    }

    MemoryMaterialGroupData* group = nullptr;
    NamedTechnique plainTechnique{"<ModelNormalTech>::TNoShader", false};
    std::vector<std::string> groupRequests;
    std::vector<std::string> techniqueRequests;
    std::vector<std::unique_ptr<render::stand_in::StandInMaterial>> made;
};

}  // namespace zubo::world::testing
