/*
 * Turns one frame entry of a sprite sheet into a SpriteFrame. makeSheetFrame picks the keys to
 * read by the sheet's format and passes pixel values to the frame, which derives the points
 * itself. For format 3 it may also attach a triangle mesh, whose number lists are parsed and
 * checked before a vertex is built. A bad mesh costs only the mesh, while an unknown format yields
 * no frame.
 */
#include "engine/mirel2d/mirel/nodes/sprite_frame_sheet.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/geometry_text.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d {
namespace {

// Integers separated by single spaces: one entry more than the text has spaces.
std::vector<uint16_t> NumberList(const std::string& text) {
    std::vector<uint16_t> numbers;
    size_t start = 0;
    while (true) {
        const size_t space = text.find(' ', start);
        const std::string piece = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // Text that is not a number reads as 0, and values past 65535 wrap, so 65537 becomes 1. An
        // empty text still gives one entry, 0, and two spaces in a row put a 0 between their
        // neighbours.
        numbers.push_back(static_cast<uint16_t>(std::atoi(piece.c_str())));
        if (space == std::string::npos) {
            return numbers;
        }
        start = space + 1;
    }
}

// The mesh of a format-3 frame; empty when its lists do not fit together (pairs of equal count,
// whole triangles, indices naming vertices that exist).
std::optional<PolygonInfo> MakeMesh(const ValueMap& frameDict, const Size& originalPixels, const Size& textureSize) {
    const std::vector<uint16_t> positions = NumberList(valueForKey(frameDict, "vertices").asString());
    const std::vector<uint16_t> uvs = NumberList(valueForKey(frameDict, "verticesUV").asString());
    std::vector<uint16_t> indices = NumberList(valueForKey(frameDict, "triangles").asString());
    const size_t vertexCount = positions.size() / 2;
    // Eight positions make four vertices, need eight texture coordinates and allow the indices 0
    // to 3. An empty list counts as one number, so it fails the pair or triangle test here.
    if (positions.size() % 2 != 0 || uvs.size() != positions.size() || indices.size() % 3 != 0) {
        return std::nullopt;
    }
    for (uint16_t index : indices) {
        // Checked before anything is built, because an index past the last vertex would make a
        // reader of the mesh leave the vertex array.
        if (index >= vertexCount) {
            return std::nullopt;
        }
    }
    const float scale = currentDirectorFacts().contentScaleFactor;
    std::vector<V3F_C4B_T2F> vertices(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        // The sheet measures y downwards from the top of the untrimmed picture, the mesh upwards
        // from its bottom. With a height of 100, a scale of 2 and the pair (40, 30), the vertex
        // lies at (20, 35).
        vertices[i].vertices =
            Vec3(positions[2 * i] / scale, (originalPixels.height - positions[2 * i + 1]) / scale, 0);
        vertices[i].colors = Color4B::WHITE;
        // Pixel positions become fractions of the whole texture: 64 in a texture 256 wide gives
        // 0.25. This needs the size from the sheet's metadata.
        vertices[i].texCoords = Tex2F{uvs[2 * i] / textureSize.width, uvs[2 * i + 1] / textureSize.height};
    }
    PolygonInfo mesh;
    mesh.setMesh(std::move(vertices), std::move(indices));
    // This rectangle is in pixels, while the vertices above are already in points.
    mesh.rect = Rect(0, 0, originalPixels.width, originalPixels.height);
    return mesh;
}

}  // namespace

SpriteFrame* makeSheetFrame(const std::string& name, const ValueMap& frameDict, int32_t format, const Size& textureSize,
                            Texture2D* texture) {
    auto number = [&](const char* key) { return valueForKey(frameDict, key).asFloat(); };
    auto text = [&](const char* key) { return valueForKey(frameDict, key).asString(); };
    switch (format) {
        case 0: {
            // The sign is dropped, so -64 counts as 64. A size of zero only brings the warning;
            // the frame is still made.
            const float originalWidth = std::abs(static_cast<float>(valueForKey(frameDict, "originalWidth").asInt()));
            const float originalHeight = std::abs(static_cast<float>(valueForKey(frameDict, "originalHeight").asInt()));
            if (originalWidth == 0 || originalHeight == 0) {
                logWithLevel(30, "%s : %s", kAddSpriteFramesFunction,
                             "mirel2d: WARNING: originalWidth/Height not found on the SpriteFrame. AnchorPoint won't "
                             "work as expected. Regenrate the .plist");
            }
            return SpriteFrame::createWithTexture(
                texture, Rect(number("x"), number("y"), number("width"), number("height")), false,
                Vec2(number("offsetX"), number("offsetY")), Size(originalWidth, originalHeight));
        }
        case 1:
        case 2:
            return SpriteFrame::createWithTexture(texture, rectFromText(text("frame")),
                                                  format == 2 && valueForKey(frameDict, "rotated").asBool(),
                                                  pointFromText(text("offset")), sizeFromText(text("sourceSize")));
        case 3: {
            const Size spriteSize = sizeFromText(text("spriteSize"));
            const Size sourceSize = sizeFromText(text("spriteSourceSize"));
            const Rect textureRect = rectFromText(text("textureRect"));
            // Only the origin comes from textureRect; width and height come from spriteSize. An
            // origin of (2, 4) with a sprite size of 50 by 30 gives the rect (2, 4, 50, 30),
            // whatever size textureRect states.
            SpriteFrame* frame = SpriteFrame::createWithTexture(
                texture, Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height),
                valueForKey(frameDict, "textureRotated").asBool(), pointFromText(text("spriteOffset")), sourceSize);
            if (frameDict.count("vertices") != 0) {
                // The frame is not null here, since initWithTexture always returns true. When the
                // mesh is rejected, the frame is returned with its rectangle alone.
                std::optional<PolygonInfo> mesh = MakeMesh(frameDict, sourceSize, textureSize);
                if (mesh) {
                    mesh->filename = name;
                    frame->setPolygonInfo(*mesh);
                } else {
                    logWithLevel(0, "mirel2d: SpriteFrameCache: the mesh of frame %s does not fit together, dropped",
                                 name.c_str());
                }
            }
            return frame;
        }
        default:
            // The cache takes null as a sign to skip this entry.
            return nullptr;
    }
}

}  // namespace mirel2d
