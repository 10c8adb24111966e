#include "engine/world/sfx/texture_trim_info.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {
namespace {

// Bands between an outer ring of four points (0 to 3) and an inner ring (4 to 7), as the authoring
// side lays them out.
constexpr uint32_t kInsideIndices[] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 4, 0, 3, 0, 7};

// "u,v" (the pieces are split at spaces); a piece without two numbers keeps what was scanned, zeros for
// the rest.
Vector2 ScanPoint(std::string_view piece) {
    Vector2 point;
    const char* end = piece.data() + piece.size();
    auto [next, error] = std::from_chars(piece.data(), end, point.x);
    if (error != std::errc{})
        return point;
    if (next < end && *next == ',')
        ++next;
    std::from_chars(next, end, point.y);
    return point;
}

void AppendFramePoints(const std::string& vertices, std::vector<Vector2>& points) {
    size_t start = 0;
    while (start < vertices.size()) {
        size_t stop = vertices.find(' ', start);
        if (stop == std::string::npos)
            stop = vertices.size();
        if (stop > start)
            points.push_back(ScanPoint(std::string_view(vertices).substr(start, stop - start)));
        start = stop + 1;
    }
}

}  // namespace

void ReadTextureTrimInfo(utils::IXmlDoc& node, TextureTrimInfo& info) {
    info = TextureTrimInfo{};
    XmlView trim{node.GetNode("TextureTrimInfo")};
    if (trim == nullptr)
        return;
    trim->GetAttrBool("", "InsideTrimming", &info.insideTrimming, false);
    trim->GetAttrUInt("", "pointsNumPerFrame", &info.pointsNumPerFrame, 0);
    const int frames = trim->GetChildCount("");
    for (int i = 0; i < frames; ++i) {
        std::string vertices;
        trim->GetChildAttrString("", i, "Vertices", &vertices, "");
        AppendFramePoints(vertices, info.points);
    }
    const uint32_t pointCount = static_cast<uint32_t>(info.points.size());
    // An outline drawn at once lives in one block of a vertex pool, its 16-bit indices within it.
    if (info.pointsNumPerFrame > pointCount || info.pointsNumPerFrame > SfxVertexPools::kVerticesPerPool ||
        (info.insideTrimming && pointCount < TextureTrimInfo::kInsidePoints)) {
        common::LogWarning("texture trim info with %u points per frame and %u points is ignored",
                           info.pointsNumPerFrame, pointCount);
        info.points.clear();
        return;
    }
    if (info.insideTrimming) {
        info.indices.assign(std::begin(kInsideIndices), std::end(kInsideIndices));
        return;
    }
    for (uint32_t i = 0; i + 2 < info.pointsNumPerFrame; ++i)
        info.indices.insert(info.indices.end(), {0, i + 1, i + 2});
}

}  // namespace zubo::world
