/*
 * Reads a shader map from a zip archive: curves, curve animations, static switch tables and shader
 * data. Open checks the header and loads all curves up front, because LoadCurveAnim later links
 * animations to them by name. The other loaders open their entry on each call and parse the bytes
 * through a MemoryReader, with null standing for both missing and damaged entries.
 */
#include "engine/fx/vespra_shader_map_archive.h"

#include <cstring>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_directory_info.h"
#include "engine/fx/vespra_log.h"
#include "engine/fx/vespra_stream.h"
#include "engine/fx/vespra_unroll_static_switch.h"
#include "engine/fx/vespra_zip_archive.h"

namespace Vespra {

namespace {

constexpr char kTag[8] = {'Q', 'u', 'o', 'r', 'l', 'i', 'n', 'e'};
constexpr size_t kHeaderSize = 16;
constexpr size_t kTagOffset = 8;

}  // namespace

std::shared_ptr<ShaderMapArchive> ShaderMapArchive::Open(std::shared_ptr<IStream> stream) {
    if (stream == nullptr) {
        return nullptr;
    }
    // Taken before the stream is moved into the zip; it sets the curve budget below.
    const uint64_t mapSize = stream->GetSize();
    std::shared_ptr<ZipArchive> zip = ZipArchive::Open(std::move(stream));
    if (zip == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<IStream> header = zip->OpenFile("Header");
    uint8_t bytes[kHeaderSize];
    // The tag is compared only once all 16 bytes have arrived, so a short header is rejected
    // without looking at unfilled bytes.
    if (header == nullptr || header->Read(bytes, sizeof bytes) != sizeof bytes ||
        std::memcmp(bytes + kTagOffset, kTag, sizeof kTag) != 0) {
        return nullptr;
    }
    uint32_t version = 0;
    MemoryReader reader(bytes, sizeof bytes);
    reader.SerializeInt(version);
    std::shared_ptr<ShaderMapArchive> archive(new ShaderMapArchive(std::move(zip), version));
    archive->LoadCurves(mapSize * kMaxInflateRatio);
    return archive;
}

// Gives nullopt for a missing entry but an empty vector for an empty one. A short read shrinks the
// result to the bytes actually delivered.
std::optional<std::vector<uint8_t>> ShaderMapArchive::ReadEntry(const std::string& entry) const {
    const std::shared_ptr<IStream> stream = zip->OpenFile(entry);
    if (stream == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(stream->GetSize());
    bytes.resize(stream->Read(bytes.data(), stream->GetSize()));
    return bytes;
}

void ShaderMapArchive::LoadCurves(uint64_t budget) {
    const std::shared_ptr<DirectoryInfo> folder = zip->GetDirectory("CurveResources");
    if (folder == nullptr) {
        return;
    }
    // The curves stay for the map's life: however many names share one entry's data, what they
    // hold together is bounded by the map's size, as a single entry is.
    uint64_t kept = 0;
    for (const std::string& name : folder->Select(nullptr)) {
        const std::optional<std::vector<uint8_t>> bytes = ReadEntry("CurveResources/" + name);
        if (!bytes) {
            continue;
        }
        // Counted before parsing, so damaged curves use up budget too. With a budget of 1000 and
        // entries of 600, 300 and 200 bytes, the third makes 1100 and ends the loading; the map
        // still opens with the curves kept so far.
        kept += bytes->size();
        if (kept > budget) {
            Log(2, "ShaderMapArchive::LoadCurves Curve resources hold more than their map can (at %s)\n", name.c_str());
            return;
        }
        MemoryReader reader(bytes->data(), bytes->size());
        zubo::RefPtr<CurveData> curve(new CurveData);
        // Damaged curve data is left out rather than kept half read.
        if (curve->Read(reader)) {
            curves.push_back(std::move(curve));
        }
    }
}

// An empty entry counts as absent here, whereas HasUnrollStaticSwitch asks the zip directly.
bool ShaderMapArchive::Exists(const std::string& entry) const {
    const std::shared_ptr<IStream> stream = zip->OpenFile(entry);
    return stream != nullptr && stream->GetSize() != 0;
}

uint32_t ShaderMapArchive::GetCurveAnimCount() const {
    const std::shared_ptr<DirectoryInfo> folder = zip->GetDirectory("CurveAnims");
    if (folder == nullptr) {
        return 0;
    }
    // Header lies in the same folder but is no animation: Header, 0 and 1 count as 2.
    return static_cast<uint32_t>(folder->Count([](const std::string& name) { return name != "Header"; }));
}

// The number is the entry's decimal name, so 12 reads CurveAnims/12. The maker supplies the
// object, and a null from it ends the load.
zubo::RefPtr<CurveAnimation> ShaderMapArchive::LoadCurveAnim(uint32_t n, CurveAnimationMaker make) const {
    const std::optional<std::vector<uint8_t>> bytes = ReadEntry("CurveAnims/" + std::to_string(n));
    if (!bytes) {
        return nullptr;
    }
    MemoryReader reader(bytes->data(), bytes->size());
    std::string curveName;
    // The curve's name comes before the animation's own fields, so it has to be read first.
    reader.SerializeString(curveName);
    zubo::RefPtr<CurveAnimation> animation = make();
    if (animation == nullptr) {
        return nullptr;
    }
    animation->Serialize(reader);
    // A damaged entry reads as a missing one rather than as an animation of made-up values.
    if (reader.IsError()) {
        return nullptr;
    }
    // The first curve of that name wins and is shared with the archive. If none matches, which
    // includes curves dropped by LoadCurves, the animation is still returned, with its data as the
    // maker and Serialize left it.
    for (const zubo::RefPtr<CurveData>& curve : curves) {
        if (curve->GetName() == curveName) {
            animation->data = curve;
            break;
        }
    }
    if ((animation->flags & CurveAnimation::kPlaysWhenLoaded) != 0) {
        // Starts over: time 0 already lies inside [0, duration].
        animation->flags |= CurveAnimation::kPlaying;
        animation->time = 0.0f;
    }
    return animation;
}

bool ShaderMapArchive::HasUnrollStaticSwitch(const std::string& path) const {
    return zip->Exists(path + "/UnrollStaticSwitch");
}

std::shared_ptr<UnrollStaticSwitchData> ShaderMapArchive::LoadUnrollStaticSwitch(const std::string& path) const {
    const std::optional<std::vector<uint8_t>> bytes = ReadEntry(path + "/UnrollStaticSwitch");
    if (!bytes) {
        return nullptr;
    }
    MemoryReader reader(bytes->data(), bytes->size());
    auto table = std::make_shared<UnrollStaticSwitchData>();
    // A table that fails to parse gives null like a missing one, so HasUnrollStaticSwitch can be
    // true while this returns nothing.
    if (!table->Read(reader)) {
        return nullptr;
    }
    return table;
}

// The version from the header picks the layout. Below 3, dataKey holds everything and
// expressionKey is ignored; from 3 on, each key names its own entry.
std::shared_ptr<ShaderData> ShaderMapArchive::LoadShaderData(const std::string& dataKey,
                                                             const std::string& expressionKey) const {
    std::optional<std::vector<uint8_t>> bytes = ReadEntry(dataKey);
    if (!bytes) {
        return nullptr;
    }
    auto data = std::make_shared<ShaderData>();
    if (version < 3) {
        // Older maps keep the expressions and then the blob in one entry.
        MemoryReader reader(bytes->data(), bytes->size());
        uint32_t blobSize = 0;
        if (!SerializeExpressionSet(reader, data->expressions)) {
            return nullptr;
        }
        reader.SerializeInt(blobSize);
        // Checked before the resize, so a damaged size cannot ask for more memory than the entry
        // has bytes left.
        if (reader.IsError() || blobSize > reader.Remaining()) {
            return nullptr;
        }
        data->blob.resize(blobSize);
        reader.Serialize(data->blob.data(), blobSize);
        return data;
    }
    // The whole entry is the blob here, with no size in front, so its bytes are moved rather than
    // copied.
    data->blob = std::move(*bytes);
    const std::optional<std::vector<uint8_t>> expressions = ReadEntry(expressionKey + "u");
    // A missing expression entry is accepted and leaves the set as constructed, but one that is
    // present and unreadable fails the whole load.
    if (expressions) {
        MemoryReader reader(expressions->data(), expressions->size());
        if (!SerializeExpressionSet(reader, data->expressions)) {
            return nullptr;
        }
    }
    return data;
}

}  // namespace Vespra
