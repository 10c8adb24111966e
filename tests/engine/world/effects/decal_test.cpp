// The decal factory and a scene's decal manager over stand-ins of the decal objects and renderer decals,
// with the recording device's buffers keeping what the manager uploads.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/decal/i_decal.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/effects/decal_mgr.h"
#include "engine/world/effects/decal_object_base.h"
#include "engine/world/effects/decal_object_maker.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "engine/world/effects/vertex_decal_object.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

// A renderer decal that notes the pieces it is given and sets the texture coordinates to (0.25, 0.75).
class RecordingDecal final : public render::IDecal {
public:
    // The texture is kept only to be compared and is not owned.
    explicit RecordingDecal(render::ITexture* texture) : texture(texture) {}
    // The decal is made with new and deletes itself here; the private destructor keeps it off the
    // stack.
    void Release() override { delete this; }
    void Render(render::ISceneContext&) override {}
    render::ICameraBase* GetCamera() override { return &projector; }
    // The pieces are those of the latest build, while the count of clears runs on over the decal's
    // whole life.
    void ClearPieces() override {
        ++clears;
        pieces.clear();
    }
    // Only the first draw range is kept. A record without ranges throws here rather than passing
    // as an empty piece.
    void AddPiece(const float*, const render::RenderGeometry& record) override {
        pieces.push_back(record.GetRanges().at(0));
    }
    void SetVisible(bool) override {}
    bool IsVisible() override { return true; }
    void SetTexture(render::ITexture* value) override { texture = value; }
    render::ITexture* GetTexture() override { return texture; }
    void SetContextWord(uint32_t) override {}
    uint32_t GetContextWord() override { return 0; }
    void SetTechnique(render::ITechnique* value) override { technique = value; }
    render::ITechnique* GetTechnique() override { return technique; }
    render::IMaterial* GetMaterial() override { return nullptr; }
    void SetBlendMode(uint32_t index) override { blendIndex = index; }
    void SetTextureRect(const float* low, const float* high) override { rect = {low[0], low[1], high[0], high[1]}; }
    void GetTextureRect(float* low, float* high) override {
        low[0] = rect[0];
        low[1] = rect[1];
        high[0] = rect[2];
        high[1] = rect[3];
    }
    void SetQueueOffset(uint8_t value) override { queueOffset = value; }
    uint8_t GetQueueOffset() override { return queueOffset; }
    // A vertex takes 24 bytes: the position at 0, the colour at 12 and the texture coordinates at
    // 16, the only part written here. The values lie strictly between 0 and 1, so they cannot be
    // mistaken for the fixed corner coordinates.
    void ComputeTexCoords(const render::DecalVertexList& vertices) override {
        ++computed;
        for (uint32_t i = 0; i < vertices.count; ++i) {
            const float uv[2] = {0.25f, 0.75f};
            std::memcpy(vertices.data + i * 24 + 16, uv, sizeof(uv));
        }
    }

    render::ITexture* texture;
    std::vector<render::DrawRange> pieces;
    int clears = 0;
    int computed = 0;
    // One unsigned byte, so a negative render level wraps round.
    uint8_t queueOffset = 0;
    uint32_t blendIndex = 0;
    std::array<float, 4> rect{0, 0, 1, 1};
    render::ITechnique* technique = nullptr;
    // A real camera, so that a test can read back the view and projection a decal object has set.
    render::CameraBase projector{render::DepthRange::ZeroToOne};

private:
    ~RecordingDecal() override = default;
};

// A decal object: pixel or vertex, quad or cut into `clipped` vertices, noting what it is shown.
class StandInDecal final : public DecalObjectBase {
public:
    StandInDecal(bool pixel, RecordingDecal* decal) : pixel(pixel), decal(decal) {}
    // Counted and then passed on to the base, so that IsVisible still gives the real state.
    void SetVisible(bool show, bool keepOwn, bool fromParent) override {
        ++visibilityCalls;
        DecalObjectBase::SetVisible(show, keepOwn, fromParent);
    }
    bool IsPixelDecal() const override { return pixel; }
    bool IsQuad() const override { return quad; }
    render::IDecal* GetRenderDecal() override { return decal; }
    // Only the vertex count is reported; the buffer is left unwritten. More vertices than the
    // capacity is a failure that leaves the caller's count alone.
    bool Clip(uint8_t*, uint32_t capacity, uint32_t* count) override {
        ++clips;
        if (clipped > capacity)
            return false;
        *count = clipped;
        return true;
    }
    void SetTexture(render::ITexture*) override {}
    render::ITexture* GetTexture() override { return nullptr; }
    render::IMaterial* GetMaterial() override { return nullptr; }
    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() override { return color; }
    bool SetUVRect(const Vector2&, const Vector2&) override { return false; }
    bool GetUVRect(Vector2*, Vector2*) override { return false; }
    render::ICameraBase* GetProjector() override { return nullptr; }
    void SetBlendMode(int32_t) override {}
    void SetDrawEnabled(bool) override {}

    bool pixel;
    uint32_t color = 0xFFFFFFFF;
    // Owned and released with this object; null for a pixel decal.
    RecordingDecal* decal;
    bool quad = true;
    // Used once quad is false. Nine stands for three triangles, more than a quad's six vertices.
    uint32_t clipped = 0;
    int clips = 0;
    int visibilityCalls = 0;

private:
    ~StandInDecal() override {
        if (decal != nullptr)
            decal->Release();
    }
};

class StandInDecalMaker final : public IDecalObjectMaker {
public:
    bool IsPixelDecalSupported() override { return supported; }
    IDecalObject* MakePixelDecal(render::ITexture*) override { return new StandInDecal(true, nullptr); }
    // The cast holds because DecalRenderer makes no other kind of renderer decal.
    IDecalObject* MakeVertexDecal(render::IDecal* decal) override {
        return new StandInDecal(false, static_cast<RecordingDecal*>(decal));
    }

    bool supported = true;
};

class DecalRenderer final : public DrawItemRenderer {
public:
    // With makesDecals off this returns null, which is how a test makes the creation of a vertex
    // decal fail.
    render::IDecal* CreateDecal(render::ITexture* texture) override {
        return makesDecals ? new RecordingDecal(texture) : nullptr;
    }
    render::ITexture* GetDecalFalloffTexture() override { return builtin; }
    bool makesDecals = true;
    render::ITexture* builtin = nullptr;
};

class DecalTest : public ::testing::Test {
protected:
    // The factory is shared by the whole process, so its maker and mode are changed for the test
    // and put back in the destructor. With pixel decals off, the scene's decals are vertex decals
    // unless a test turns them on.
    DecalTest() {
        renderer.builtin = &builtin;
        DecalObjFactory::Instance().SetMaker(&maker);
        DecalObjFactory::Instance().SetPixelDecal(false);
    }
    ~DecalTest() override {
        // The scene has to go first, while the factory, the maker and the device that its decals
        // came from are still there. Left to the members' own destruction, it would go only after
        // the factory was cleared.
        scene.reset();
        DecalObjFactory::Instance().Clear();
        // The factory keeps a pointer to the maker, which is a member of this fixture and about to
        // end.
        DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
        DecalObjFactory::Instance().SetPixelDecal(true);
    }
    StandInDecal* Add(render::ITexture* texture) { return static_cast<StandInDecal*>(scene->CreateDecal(texture)); }
    // New decals hang under the scene's default node, so its children's objects are passed as the
    // visible ones, in the order of creation and without a visibility test.
    std::vector<ISpaceObject*> InView() const {
        std::vector<ISpaceObject*> out;
        for (int32_t i = 0; i < scene->GetDefaultNode()->GetChildCount(); ++i)
            out.push_back(scene->GetDefaultNode()->GetChild(i)->GetObject());
        return out;
    }
    // A reference to the buffer's live bytes: the next build changes them, so a test that compares
    // two frames copies them first. It needs a vertex buffer, which is still null before geometry
    // has been built.
    const std::vector<uint8_t>& Uploaded() const {
        return static_cast<zubo::testing::RecordingVertexBuffer*>(scene->GetDecalMgr()->GetVertexBuffer())->Bytes();
    }

    // Declared first and so destroyed last, after the textures and the scene.
    zubo::testing::RecordingDevice device;
    DecalRenderer renderer;
    StandInDecalMaker maker;
    CountedTexture builtin{16, 16};
    CountedTexture painted{64, 64};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(DecalTest, TheFactoryChoosesTheKindAndNamesInTurn) {
    zubo::testing::EngineWideLog log;
    DecalObjFactory& factory = DecalObjFactory::Instance();
    factory.SetPixelDecal(true);
    EXPECT_TRUE(log.Contains("pixel decal enable: true"));
    IDecalObject* pixel = factory.CreateDecal(&painted);
    ASSERT_NE(pixel, nullptr);
    EXPECT_TRUE(pixel->IsPixelDecal());
    // Pixel decals are still switched on, but the maker cannot make them, so the factory falls
    // back to a vertex decal.
    maker.supported = false;
    IDecalObject* vertex = factory.CreateDecal(&painted);
    ASSERT_NE(vertex, nullptr);
    EXPECT_FALSE(vertex->IsPixelDecal());
    ASSERT_NE(vertex->GetRenderDecal(), nullptr);
    EXPECT_EQ(vertex->GetRenderDecal()->GetTexture(), &painted);
    renderer.makesDecals = false;
    // A renderer that makes no decal gives a null result, and the failed attempt does not enter
    // the live count below.
    EXPECT_EQ(factory.CreateDecal(&painted), nullptr);
    const std::string first = pixel->GetName();
    const std::string second = vertex->GetName();
    EXPECT_EQ(first.rfind("Decal_", 0), 0u);
    // Only the difference is checked, because the factory lives on between tests and its numbers
    // need not start at a known value. The six characters of the prefix are cut off, so Decal_7
    // gives 7.
    EXPECT_EQ(std::stoi(second.substr(6)), std::stoi(first.substr(6)) + 1);
    EXPECT_EQ(factory.GetLiveCount(), 2u);
    // The log line gives the two decals that were still alive, counted before they are cleared.
    factory.Clear();
    EXPECT_TRUE(log.Contains("There're 2 decal object in the factory"));
    EXPECT_EQ(factory.GetLiveCount(), 0u);
}

// The program's own decals: vertex decals whose projector spans the node's box from its top face.
TEST_F(DecalTest, TheProgramsVertexDecalFollowsItsNode) {
    DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
    // Switched on, yet the result is a vertex decal: the program's own maker does not offer the
    // pixel kind.
    DecalObjFactory::Instance().SetPixelDecal(true);
    IDecalObject* decal = scene->CreateDecal(&painted);
    ASSERT_NE(decal, nullptr);
    EXPECT_FALSE(decal->IsPixelDecal());
    EXPECT_EQ(decal->GetType(), kDecalObject);
    auto& recording = *static_cast<RecordingDecal*>(decal->GetRenderDecal());
    SpaceNode& node = *static_cast<SpaceNode*>(decal->GetSpaceNode());
    const math3d::BoundingBox& local = node.GetBoundingBox(kLocalSpace);
    EXPECT_EQ(local.max, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(local.min, Vector3(-0.5f, -0.5f, -0.5f));
    node.SetScale({2, 3, 4});
    node.SetPosition({1, 2, 3});
    // The projector is read straight after this, so the new scale and position have to be applied
    // first.
    node.Flush();
    // Orthographic over x 2 and z 4, depth 1 to 3: the box's bottom centre lies at depth 3.
    const Vector3 bottom = Vector3(1, 0.5f, 3).TransformAffine(recording.projector.GetViewMatrix());
    EXPECT_NEAR(bottom.z, 3.0f, 1e-4f);
    render::CameraBase expected{render::DepthRange::ZeroToOne};
    expected.SetOrthographic(2, 4, 1, 3);
    EXPECT_TRUE(recording.projector.GetProjection(false).NearlyEquals(expected.GetProjection(false)));
    decal->SetRenderLevel(-3);
    // -3 goes into an unsigned byte as 256 - 3 = 253.
    EXPECT_EQ(recording.queueOffset, 253);
    static_cast<VertexDecalObject*>(decal)->SetDrawEnabled(false);
    EXPECT_EQ(recording.clears, 1);
    // The manager writes its quad like any other while pixel decals are off.
    DecalObjFactory::Instance().SetPixelDecal(false);
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_EQ(recording.pieces.size(), 1u);
}

TEST_F(DecalTest, DecalsAreCutAgainOnlyWhenStale) {
    StandInDecal* cut = Add(&painted);
    cut->quad = false;
    cut->clipped = 9;
    EXPECT_TRUE(cut->IsStale());
    scene->GetDecalMgr()->BuildGeometry(InView());
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_EQ(cut->clips, 1) << "the second frame takes the cached triangles";
    EXPECT_FALSE(cut->IsStale());
    // Changing the flag is enough to throw away the cached triangles, even though the node has not
    // moved.
    cut->SetDecalFlag(false);
    EXPECT_TRUE(cut->IsStale());
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_EQ(cut->clips, 2);
    uint8_t room[24 * 8];
    // Starts at 99 so that the zero below can only come from the failed call.
    uint32_t count = 99;
    EXPECT_FALSE(cut->GetVertices(room, 8, &count)) << "nine do not fit in eight";
    EXPECT_EQ(count, 0u);

    // The stale check after a move is made on the program's own decal, whose quad really depends
    // on its node.
    DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
    IDecalObject* quad = scene->CreateDecal(&painted);
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_FALSE(quad->IsStale());
    // A copy, because the next build writes into the same buffer.
    const std::vector<uint8_t> before = Uploaded();
    auto& node = *static_cast<SpaceNode*>(quad->GetSpaceNode());
    node.SetPosition({5, 0, 0});
    node.Flush();
    EXPECT_TRUE(quad->IsStale()) << "a move makes the quad again";
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_NE(Uploaded(), before);
}

TEST_F(DecalTest, AVertexDecalsSlotsReachItsRendererDecal) {
    DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
    IDecalObject* decal = scene->CreateDecal(&painted);
    ASSERT_NE(decal, nullptr);
    auto& recording = *static_cast<RecordingDecal*>(decal->GetRenderDecal());
    EXPECT_EQ(decal->GetProjector(), &recording.projector);
    EXPECT_EQ(decal->GetTexture(), &painted);
    decal->SetTexture(&builtin);
    EXPECT_EQ(recording.texture, &builtin);
    EXPECT_TRUE(decal->SetUVRect({0.25f, 0.5f}, {0.75f, 1.0f}));
    EXPECT_EQ(recording.rect, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    Vector2 low, high;
    EXPECT_TRUE(decal->GetUVRect(&low, &high));
    EXPECT_EQ(high, (Vector2{0.75f, 1.0f}));
    // The blend mode goes as its render-state index.
    for (const auto& [mode, index] : {std::pair{0, 1u}, {1, 4u}, {3, 3u}, {6, 1u}, {7, 1u}, {5, 2u}, {40, 2u}}) {
        // Several modes share an index: 0, 6 and 7 give 1, while 5 and 40 give 2. The mode
        // therefore cannot be read back from the index.
        decal->SetBlendMode(mode);
        EXPECT_EQ(recording.blendIndex, index) << mode;
    }
    decal->SetColor(0x40FFFFFF);
    EXPECT_EQ(decal->GetColor(), 0x40FFFFFFu);
    EXPECT_TRUE(decal->GetDecalFlag());
    // The flag starts set, so clearing it is the change that shows the setter works.
    decal->SetDecalFlag(false);
    EXPECT_FALSE(decal->GetDecalFlag());
    EXPECT_FALSE(decal->IsDebugDraw()) << "no debug box without a box line mesh";
    decal->SetEffectFile("");
    EXPECT_EQ(decal->GetEffect(), nullptr);
    EXPECT_EQ(recording.technique, nullptr);
}

TEST_F(DecalTest, FiveThousandQuadsFillTheBufferAndTheNextIsLeftOut) {
    std::vector<StandInDecal*> decals;
    // One more than fits: 5000 quads of six vertices are 30000 vertices, or 720000 bytes at 24
    // each.
    for (int i = 0; i < 5001; ++i)
        decals.push_back(Add(&painted));
    scene->GetDecalMgr()->BuildGeometry(InView());
    int drawn = 0;
    // The sum alone would not tell which decal was dropped, so the last two are looked at
    // separately below.
    for (StandInDecal* decal : decals)
        drawn += static_cast<int>(decal->decal->pieces.size());
    EXPECT_EQ(drawn, 5000);
    const render::DrawRange& last = decals[4999]->decal->pieces.at(0);
    // The quad at index 4999 starts at vertex 4999 * 6 = 29994 and draws two triangles from six
    // vertices.
    EXPECT_EQ(last, (render::DrawRange{29994, 2, 0, 6, 29994, 0}));
    // The decal that does not fit gets no piece at all, and those before it keep theirs.
    EXPECT_TRUE(decals[5000]->decal->pieces.empty());
}

TEST_F(DecalTest, QuadsWithTheBuiltInTextureTakeFixedCoordinates) {
    StandInDecal* fixed = Add(&builtin);
    fixed->GetSpaceNode()->SetPosition({10, 0, 0});
    StandInDecal* projected = Add(&painted);
    projected->SetColor(0x80402010);
    // The built-in texture again, but nine vertices: the fixed coordinates exist only for a quad's
    // six, so this one has to be projected.
    StandInDecal* cut = Add(&builtin);
    cut->quad = false;
    cut->clipped = 9;
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_EQ(fixed->decal->computed, 0);
    EXPECT_EQ(projected->decal->computed, 1);
    EXPECT_EQ(cut->decal->computed, 1) << "more than a quad's vertices";
    const std::vector<uint8_t>& bytes = Uploaded();
    // Two triangles that share the diagonal: (0,0), (1,1), (0,1) and then (0,0), (1,0), (1,1).
    const float kU[6] = {0, 1, 0, 0, 1, 1}, kV[6] = {0, 1, 1, 0, 0, 1};
    // The first number of the draw range is the starting vertex, which leads to the decal's own
    // bytes in the shared buffer.
    const uint32_t first = fixed->decal->pieces.at(0)[0];
    for (uint32_t i = 0; i < 6; ++i) {
        float vertex[6];
        std::memcpy(vertex, &bytes[(first + i) * 24], 12);
        // The copy skips the four colour bytes, so the array holds the position in 0 to 2 and the
        // texture coordinates in 3 and 4.
        std::memcpy(vertex + 3, &bytes[(first + i) * 24 + 16], 8);
        EXPECT_FLOAT_EQ(vertex[3], kU[i]) << i;
        EXPECT_FLOAT_EQ(vertex[4], kV[i]) << i;
        // The corners lie half a unit to either side of the node, at x 9.5 or 10.5, and flat at
        // the node's own height.
        EXPECT_NEAR(std::abs(vertex[0] - 10.0f), 0.5f, 1e-6f) << "the quad's corner moved with its node";
        EXPECT_FLOAT_EQ(vertex[1], 0.0f);
    }
    float uv[2];
    std::memcpy(uv, &bytes[projected->decal->pieces.at(0)[0] * 24 + 16], 8);
    // 0.25 is the mark of the recording decal, so it shows that the projected coordinates also
    // reached the upload.
    EXPECT_FLOAT_EQ(uv[0], 0.25f);
    uint32_t color = 0;
    std::memcpy(&color, &bytes[projected->decal->pieces.at(0)[0] * 24 + 12], 4);
    // Vertices carry the device's colour layout, so the wanted value goes through the same
    // conversion.
    EXPECT_EQ(color, ToDeviceColor(0x80402010)) << "each quad in its decal's colour";
}

TEST_F(DecalTest, PixelDecalsNeverBuildGeometry) {
    DecalObjFactory::Instance().SetPixelDecal(true);
    Add(&painted);
    scene->GetDecalMgr()->BuildGeometry(InView());
    EXPECT_FALSE(scene->GetDecalMgr()->HasGeometry());
    // With nothing to cut, the buffer is not even created, so Uploaded cannot be used here.
    EXPECT_EQ(scene->GetDecalMgr()->GetVertexBuffer(), nullptr);
}

TEST_F(DecalTest, OnlyAChangedVisibilityReachesTheDecals) {
    StandInDecal* decal = Add(&painted);
    // Creating a decal may already have set its visibility, so only the calls from here on are
    // counted.
    const int before = decal->visibilityCalls;
    DecalObjMgr& manager = *scene->GetDecalMgr();
    manager.SetVisible(true);
    // The manager starts out visible, so showing it again changes nothing and is not passed on.
    EXPECT_EQ(decal->visibilityCalls, before);
    manager.SetVisible(false);
    EXPECT_EQ(decal->visibilityCalls, before + 1);
    EXPECT_FALSE(decal->IsVisible());
    manager.BuildGeometry(InView());
    // Not even a clear happens: the build returns before it touches the decals.
    EXPECT_EQ(decal->decal->clears, 0) << "a hidden manager builds nothing";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    uint32_t count = 0;
    document->GetAttrUInt("DecalObjMgr", "num", &count, 0);
    // A hidden decal still counts. Both the variable and the default are 0, so the 1 has to come
    // from the dump.
    EXPECT_EQ(count, 1u);
}

}  // namespace
}  // namespace zubo::world::testing
