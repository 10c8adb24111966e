/*
 * Loads a skeleton with its atlas and draws it as a scene node. Loading goes from atlas to
 * attachment loader to reader to skeleton data, and the node owns each of these. Drawing walks the
 * slots in draw order, copies each attachment's template vertices into the frame's batch storage,
 * writes world positions and colour over them, and queues a triangles command, first passing the
 * triangles through the clipper while a clip is open. Bounding boxes and debug outlines share one
 * scratch buffer, separate from the batch.
 */
#include "engine/mirel2d/spine/nodes/skeleton_renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/nodes/attachment_vertices.h"
#include "engine/mirel2d/spine/nodes/skeleton_batch.h"
#include "engine/mirel2d/spine/nodes/toolkit_attachment_loader.h"
#include "engine/mirel2d/spine/skeleton.h"
#include "engine/mirel2d/spine/skeleton_binary.h"
#include "engine/mirel2d/spine/skeleton_clipping.h"
#include "engine/mirel2d/spine/skeleton_json.h"

namespace spine {

namespace {

using mirel2d::BlendFunc;
using mirel2d::V3F_C4B_T2F;

// The device's blend codes.
constexpr uint32_t kOne = 2;
constexpr uint32_t kInverseSourceColor = 4;
constexpr uint32_t kSourceAlpha = 5;
constexpr uint32_t kInverseSourceAlpha = 6;
constexpr uint32_t kDestinationColor = 9;
// The step from one vertex to the next counted in floats, so that positions and texture
// coordinates can be written straight into interleaved vertices.
constexpr int kVertexFloats = sizeof(V3F_C4B_T2F) / sizeof(float);

// World positions of bounding boxes and debug shapes, shared by every skeleton node; grows only.
std::vector<float>& worldVertices() {
    static std::vector<float> buffer;
    return buffer;
}

// The contents last only until the next caller writes, and growing may move the buffer, so fetch
// the pointer anew for each use and never keep it.
float* worldVerticesOfLength(size_t length) {
    std::vector<float>& buffer = worldVertices();
    if (buffer.size() < length) {
        buffer.resize(length);
    }
    return buffer.data();
}

// Only normal and additive depend on premultiplied. Optimised additive gets the same factors as
// normal; what then still sets its vertices apart is the shift of their texture coordinates in
// paint.
BlendFunc blendFor(BlendMode mode, bool premultiplied, bool optimised) {
    const uint32_t source = premultiplied ? kOne : kSourceAlpha;
    switch (mode) {
        case BlendMode::kAdditive:
            return {source, optimised ? kInverseSourceAlpha : kOne};
        case BlendMode::kMultiply:
            return {kDestinationColor, kInverseSourceAlpha};
        case BlendMode::kScreen:
            return {kOne, kInverseSourceColor};
        case BlendMode::kNormal:
        default:
            return {source, kInverseSourceAlpha};
    }
}

// Clamping comes first because converting a float outside the byte's range is undefined. The
// fraction is dropped: 63.75 gives 63.
uint8_t byteOf(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

void paint(V3F_C4B_T2F* vertices, size_t count, const mirel2d::Color4B& color, bool shift) {
    for (size_t i = 0; i < count; ++i) {
        vertices[i].colors = color;
        if (shift) {
            // Adds to what is there, so it must run once per fresh copy. draw paints batch
            // vertices, never the attachment's template, or the shift would pile up frame after
            // frame.
            vertices[i].texCoords.u += 1.0f;
            vertices[i].texCoords.v += 1.0f;
        }
    }
}

}  // namespace

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    return mirel2d::autoreleasedIfInitialised(new SkeletonRenderer(), [&](SkeletonRenderer* node) {
        return node->initFromJsonFile(skeletonDataFile, atlasFile, scale);
    });
}

SkeletonRenderer* SkeletonRenderer::createWithFileData(const char* skeletonFile, const char* atlasFile, float scale) {
    // Tested before the call below, since building a std::string from a null pointer is undefined.
    if (skeletonFile == nullptr || atlasFile == nullptr) {
        mirel2d::log("Spine: a skeleton node needs a skeleton file and an atlas file");
        return nullptr;
    }
    return createWithFile(skeletonFile, atlasFile, scale);
}

// An initialisation that stopped halfway leaves some pointers null, and deleting null does
// nothing. debugShapes is reference counted, so it is released instead, and needs the test because
// release is called through it.
SkeletonRenderer::~SkeletonRenderer() {
    if (ownsSkeletonData) {
        delete skeletonData;
    }
    if (ownsSkeleton) {
        delete skeleton;
    }
    delete atlas;
    delete attachmentLoader;
    delete clipper;
    if (debugShapes != nullptr) {
        debugShapes->release();
    }
}

bool SkeletonRenderer::initFromJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    // The texture loader is local and lives only while the atlas is read.
    ToolkitTextureLoader textures;
    std::unique_ptr<Atlas> read = Atlas::createFromFile(atlasFile, textures);
    if (read == nullptr) {
        mirel2d::log("Spine: cannot make a skeleton node over the atlas %s", atlasFile.c_str());
        return false;
    }
    return initFromJsonFile(skeletonFile, std::move(read), scale);
}

bool SkeletonRenderer::initFromJsonFile(const std::string& skeletonFile, std::unique_ptr<Atlas> given, float scale) {
    return initFromFile<SkeletonJson>(skeletonFile, std::move(given), scale);
}

bool SkeletonRenderer::initFromBinaryFile(const std::string& skeletonFile, std::unique_ptr<Atlas> given, float scale) {
    return initFromFile<SkeletonBinary>(skeletonFile, std::move(given), scale);
}

template <typename Reader>
bool SkeletonRenderer::initFromFile(const std::string& skeletonFile, std::unique_ptr<Atlas> given, float scale) {
    if (given == nullptr) {
        return false;
    }
    // Ownership passes to the node before the reading starts: the loader refers to the atlas and
    // the reader to the loader, and the destructor frees both if the reading fails.
    atlas = given.release();
    attachmentLoader = new ToolkitAttachmentLoader(*atlas);
    Reader reader(*attachmentLoader, scale);
    if (!initFromData(reader.readSkeletonDataFile(skeletonFile))) {
        mirel2d::log("Spine: cannot make a skeleton node from %s", skeletonFile.c_str());
        return false;
    }
    return true;
}

bool SkeletonRenderer::initFromData(std::unique_ptr<SkeletonData> data) {
    // Null data is refused before Node::init is tried. On either failure the unique_ptr still owns
    // the data and frees it.
    if (data == nullptr || !Node::init()) {
        return false;
    }
    skeletonData = data.release();
    ownsSkeletonData = true;
    skeleton = new Skeleton(*skeletonData);
    ownsSkeleton = true;
    // Virtual, and called from initialisation rather than a constructor, so a derived node's
    // override runs. The skeleton must already be in place.
    setUpSkeleton();
    return true;
}

void SkeletonRenderer::setUpSkeleton() {
    // Only the first node finds the shared buffer empty; worldVerticesOfLength enlarges it later
    // when a mesh needs more.
    if (worldVertices().empty()) {
        worldVertices().resize(1000);
    }
    if (clipper == nullptr) {
        clipper = new SkeletonClipping();
    }
    blendFunc = BlendFunc{kOne, kInverseSourceAlpha};
    premultipliedAlpha = false;
    setGLProgramState(mirel2d::GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP"));
    skeleton->setToSetupPose();
    // World transforms are computed here so that a draw before any update already has valid bone
    // positions.
    skeleton->updateWorldTransform();
}

void SkeletonRenderer::onEnter() {
    Node::onEnter();
    // The node asks for updates only between onEnter and onExit, so a skeleton outside the running
    // scene stands still.
    scheduleUpdate();
}

void SkeletonRenderer::onExit() {
    Node::onExit();
    unscheduleUpdate();
}

void SkeletonRenderer::update(float dt) {
    Node::update(dt);
    if (ownsSkeleton) {
        skeleton->update(dt * timeScale);
    }
}

AttachmentVertices* SkeletonRenderer::getMeshVertices(MeshAttachment* attachment) const {
    // The cast is unchecked, so the loader must have stored an AttachmentVertices. A null renderer
    // object stays null, and draw skips the slot.
    return static_cast<AttachmentVertices*>(attachment->getRendererObject());
}

AttachmentVertices* SkeletonRenderer::getRegionVertices(RegionAttachment* attachment) const {
    return static_cast<AttachmentVertices*>(attachment->getRendererObject());
}

void SkeletonRenderer::draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) {
    // Leaves before the debug shapes too, so a fully transparent skeleton shows no outlines
    // either.
    if (skeleton == nullptr || getDisplayedOpacity() == 0 || skeleton->color.a == 0.0f) {
        return;
    }
    SkeletonBatch* batch = SkeletonBatch::getInstance();
    const mirel2d::Color3B& displayed = getDisplayedColor();
    const Color node{displayed.r / 255.0f, displayed.g / 255.0f, displayed.b / 255.0f, getDisplayedOpacity() / 255.0f};
    const Color& tint = skeleton->color;
    for (Slot* slot : skeleton->getDrawOrder()) {
        Attachment* attachment = slot->attachment;
        if (attachment == nullptr || slot->color.a == 0.0f) {
            // A slot that draws nothing must still be reported to the clipper, because a clip may
            // end at this very slot; without the call it would go on cutting the slots that
            // follow.
            clipper->clipEnd(*slot);
            continue;
        }
        mirel2d::TrianglesCommand::Triangles triangles;
        AttachmentVertices* prepared = nullptr;
        Color attachmentColor;
        Bounds bounds;
        RegionAttachment* region = nullptr;
        MeshAttachment* mesh = nullptr;
        if (attachment->getType() == AttachmentType::kRegion) {
            region = static_cast<RegionAttachment*>(attachment);
            attachmentColor = region->color;
        } else if (attachment->getType() == AttachmentType::kMesh) {
            mesh = static_cast<MeshAttachment*>(attachment);
            attachmentColor = mesh->color;
        } else if (attachment->getType() == AttachmentType::kClipping) {
            // The one path that skips clipEnd for its slot: the clip has just been opened and must
            // last into the following slots.
            clipper->clipStart(*slot, static_cast<ClippingAttachment*>(attachment));
            continue;
        } else {
            clipper->clipEnd(*slot);
            continue;
        }
        if (attachmentColor.a != 0.0f) {
            prepared = region != nullptr ? getRegionVertices(region) : getMeshVertices(mesh);
        }
        // Nothing to draw: a clear attachment, no prepared vertices, or a mesh without triangles.
        if (prepared == nullptr || prepared->triangles.indexCount == 0) {
            clipper->clipEnd(*slot);
            continue;
        }
        // Works on a copy because the template belongs to the attachment and keeps its plain
        // texture coordinates and white colour for the next draw.
        triangles.verts = batch->allocateVertices(prepared->vertices.size());
        std::memcpy(static_cast<void*>(triangles.verts), prepared->vertices.data(),
                    prepared->vertices.size() * sizeof(V3F_C4B_T2F));
        auto* positions = reinterpret_cast<float*>(triangles.verts);
        if (region != nullptr) {
            // Writes x and y at the start of each vertex and steps over the rest, so the copied
            // texture coordinates stay intact.
            region->computeWorldVertices(slot->getBone(), positions, 0, kVertexFloats);
        } else if ((optFlags & kClipBoundedVertices) != 0) {
            // Only this branch fills bounds. For regions, or without the flag, they stay empty,
            // and the clipper is later given null in their place.
            mesh->computeWorldVertices(*slot, 0, mesh->worldVerticesLength, positions, 0, kVertexFloats, &bounds);
        } else {
            mesh->computeWorldVertices(*slot, 0, mesh->worldVerticesLength, positions, 0, kVertexFloats);
        }
        triangles.vertCount = prepared->vertices.size();
        // Points at the attachment's own indices without copying them, so an attachment drawn
        // unclipped must live until the renderer has run the command.
        triangles.indices = prepared->triangles.indices;
        triangles.indexCount = prepared->triangles.indexCount;

        // On a scale of 0 to 255: a node at half opacity (taken as 0.5) with an attachment alpha
        // of 0.5 and the rest at 1 gives 63.75.
        const float alpha = tint.a * node.a * slot->color.a * attachmentColor.a * 255.0f;
        if (alpha == 0.0f) {
            // Possible because this slot's vertices are the last block handed out.
            batch->deallocateVertices(triangles.vertCount);
            clipper->clipEnd(*slot);
            continue;
        }
        // With premultiplied alpha the colour is scaled by the alpha itself: full red at alpha
        // 63.75 becomes 63 instead of 255.
        const float multiplier = premultipliedAlpha ? alpha : 255.0f;
        const float red = tint.r * node.r * attachmentColor.r * multiplier;
        const float green = tint.g * node.g * attachmentColor.g * multiplier;
        const float blue = tint.b * node.b * attachmentColor.b * multiplier;
        const mirel2d::Color4B color(byteOf(red * slot->color.r), byteOf(green * slot->color.g),
                                     byteOf(blue * slot->color.b), byteOf(alpha));
        const BlendMode mode = slot->getData().blendMode;
        const bool shift = blendModeOptimized && mode == BlendMode::kAdditive;
        const BlendFunc blend = blendFor(mode, premultipliedAlpha, blendModeOptimized);
        mirel2d::Texture2D* texture = prepared->texture;

        if (!clipper->isClipping()) {
            batch->addCommand(renderer, getGlobalZOrder(), texture, getGLProgramState(), blend, triangles, transform,
                              flags);
            paint(triangles.verts, triangles.vertCount, color, shift);
        } else {
            auto* first = reinterpret_cast<float*>(triangles.verts);
            const int floatCount = static_cast<int>(triangles.vertCount) * kVertexFloats;
            const int indexCount = static_cast<int>(triangles.indexCount);
            // Starts at the first vertex's texture coordinates and advances by the same stride as
            // the positions, so both run over the same vertices.
            float* uvs = &triangles.verts[0].texCoords.u;
            if (optFlags == 0) {
                clipper->clipTriangles(first, floatCount, triangles.indices, indexCount, uvs, kVertexFloats);
            } else {
                clipper->clipTriangles(first, floatCount, triangles.indices, indexCount, uvs, kVertexFloats,
                                       bounds.isEmpty() ? nullptr : &bounds, optFlags);
            }
            // The clipper's results are in its own vectors, so the source block can go back now.
            // It has to happen before the clipped vertices are allocated, as only the latest block
            // can be returned, and the new one may then reuse its space.
            batch->deallocateVertices(triangles.vertCount);
            const std::vector<float>& positions = clipper->getClippedVertices();
            const std::vector<float>& coordinates = clipper->getClippedUVs();
            const std::vector<uint16_t>& indices = clipper->getClippedTriangles();
            // No indices means the clip cut everything away, and no command is queued.
            if (!indices.empty()) {
                mirel2d::TrianglesCommand::Triangles clipped;
                // Positions are x, y pairs: 10 floats make 5 vertices.
                clipped.vertCount = positions.size() / 2;
                clipped.verts = batch->allocateVertices(clipped.vertCount);
                clipped.indexCount = indices.size();
                clipped.indices = batch->allocateIndices(clipped.indexCount);
                // Copied into the batch because the next clipped slot overwrites the clipper's
                // vectors, while the command is drawn only later.
                std::memcpy(clipped.indices, indices.data(), indices.size() * sizeof(uint16_t));
                batch->addCommand(renderer, getGlobalZOrder(), texture, getGLProgramState(), blend, clipped, transform,
                                  flags);
                for (size_t v = 0; v < clipped.vertCount; ++v) {
                    V3F_C4B_T2F& vertex = clipped.verts[v];
                    // Batch memory still holds values from earlier use, so position and texture
                    // coordinates are both set here, and paint sets the colour.
                    vertex.vertices = mirel2d::Vec3(positions[2 * v], positions[2 * v + 1], 0.0f);
                    vertex.texCoords = {coordinates[2 * v], coordinates[2 * v + 1]};
                }
                paint(clipped.verts, clipped.vertCount, color, shift);
            }
        }
        clipper->clipEnd(*slot);
    }
    // Closes a clip whose end slot never came up in the draw order, so that it cannot carry over
    // into the next draw.
    clipper->clipEnd();
    if (debugSlots || debugBones) {
        drawDebugShapes(renderer, transform, flags);
    }
}

void SkeletonRenderer::drawDebugShapes(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) {
    mirel2d::Director* director = mirel2d::Director::getInstance();
    director->pushMatrix(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
    director->loadMatrix(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW, transform);
    // Made on the first debug draw and retained, as the node keeps it across frames; its shapes
    // are cleared and rebuilt each time.
    if (debugShapes == nullptr) {
        debugShapes = mirel2d::DrawNode::create();
        debugShapes->retain();
    }
    debugShapes->clear();
    if (debugSlots) {
        for (const std::unique_ptr<Slot>& slot : skeleton->getSlots()) {
            if (slot->attachment == nullptr || slot->attachment->getType() != AttachmentType::kRegion) {
                continue;
            }
            // Four corners of two floats each, packed with a stride of 2. They are copied into
            // corners before the next slot overwrites the buffer.
            float* world = worldVerticesOfLength(8);
            static_cast<RegionAttachment*>(slot->attachment)->computeWorldVertices(slot->getBone(), world, 0, 2);
            const mirel2d::Vec2 corners[4] = {
                {world[0], world[1]}, {world[2], world[3]}, {world[4], world[5]}, {world[6], world[7]}};
            debugShapes->drawPoly(corners, 4, true, mirel2d::Color4F(0, 0, 1, 1));
        }
    }
    if (debugBones) {
        for (const std::unique_ptr<Bone>& bone : skeleton->getBones()) {
            const float length = bone->getData().length;
            // The far end is the point (length, 0) of the bone's own space. With length 10, a = 0,
            // c = 1 and the bone at (5, 5), it lies at (5, 15).
            debugShapes->drawLine(mirel2d::Vec2(bone->worldX, bone->worldY),
                                  mirel2d::Vec2(length * bone->a + bone->worldX, length * bone->c + bone->worldY),
                                  mirel2d::Color4F(1, 0, 0, 1));
        }
        // Parents come before their children, so the first bone is a root, and it alone gets a
        // blue point. The separate loop adds the points after all the lines.
        bool first = true;
        for (const std::unique_ptr<Bone>& bone : skeleton->getBones()) {
            debugShapes->drawPoint(mirel2d::Vec2(bone->worldX, bone->worldY), 4,
                                   first ? mirel2d::Color4F(0, 0, 1, 1) : mirel2d::Color4F(0, 1, 0, 1));
            first = false;
        }
    }
    debugShapes->draw(renderer, transform, flags);
    director->popMatrix(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
}

// Encloses the region and mesh vertices of the current pose, in any slot whatever its colour. Only
// the node's own scale and position are applied to the skeleton's coordinates.
mirel2d::Rect SkeletonRenderer::getBoundingBox() const {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = -std::numeric_limits<float>::max();
    float maxY = -std::numeric_limits<float>::max();
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    bool any = false;
    if (skeleton != nullptr) {
        for (const std::unique_ptr<Slot>& slot : skeleton->getSlots()) {
            Attachment* attachment = slot->attachment;
            int length = 0;
            float* world = nullptr;
            if (attachment == nullptr) {
                continue;
            }
            if (attachment->getType() == AttachmentType::kRegion) {
                length = 8;
                world = worldVerticesOfLength(8);
                static_cast<RegionAttachment*>(attachment)->computeWorldVertices(slot->getBone(), world, 0, 2);
            } else if (attachment->getType() == AttachmentType::kMesh) {
                auto* mesh = static_cast<MeshAttachment*>(attachment);
                length = mesh->worldVerticesLength;
                // Asked for once per slot, since a larger mesh may make the buffer grow and move.
                world = worldVerticesOfLength(static_cast<size_t>(length));
                mesh->computeWorldVertices(*slot, 0, length, world, 0, 2);
            } else {
                continue;
            }
            for (int i = 0; i + 1 < length; i += 2) {
                // Scaled before comparing, so a negative scale still gives an ordered box: x from
                // 10 to 20 at scale -1 becomes -20 to -10.
                const float x = world[i] * scaleX;
                const float y = world[i + 1] * scaleY;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
                any = true;
            }
        }
    }
    const mirel2d::Vec2& position = getPosition();
    // Without any vertex the limits still hold their starting extremes, so an empty rectangle at
    // the node's position is returned instead.
    if (!any) {
        return mirel2d::Rect(position.x, position.y, 0, 0);
    }
    return mirel2d::Rect(position.x + minX, position.y + minY, maxX - minX, maxY - minY);
}

void SkeletonRenderer::setToSetupPose() { skeleton->setToSetupPose(); }

void SkeletonRenderer::setBonesToSetupPose() { skeleton->setBonesToSetupPose(); }

void SkeletonRenderer::setSlotsToSetupPose() { skeleton->setSlotsToSetupPose(); }

bool SkeletonRenderer::setSkin(const std::string& skinName) {
    // An empty name is passed on as null, the same as in the overload below.
    return skeleton->setSkin(skinName.empty() ? nullptr : skinName.c_str());
}

bool SkeletonRenderer::setSkin(const char* skinName) {
    // The null test must come first, as the second test reads the first character.
    return skeleton->setSkin(skinName == nullptr || *skinName == '\0' ? nullptr : skinName);
}

int32_t SkeletonRenderer::containsPoint(const std::string&, float, float) const { return 0; }

}  // namespace spine
