// The stencil-driven extension passes on llvmpipe: the frame, stencil and depth they leave, read back
// whole and compared with numpy's model of the draws their state blocks describe.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/device/render_states.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/math3d/color.h"
#include "engine/render/camera_base.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/outline_technique.h"
#include "engine/render/ext/plane_shadow_technique.h"
#include "engine/render/ext/pre_pass_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/ext/gl/pass_renderer.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

using namespace gl;

using ext_gl_test::MakeScreenQuad;
using ext_gl_test::PassRenderer;
using ext_gl_test::Rect;

// Render states of a modelled draw, by the names the model reads.
using States = std::vector<std::pair<std::string, int>>;

// One draw as the model sees it: a rectangle in pixels with y growing downwards, a window depth
// from 0 to 1 and an RGBA colour from 0 to 1. The model takes the draws in list order, and that
// matters because later draws test the stencil left by earlier ones.
struct ModelDraw {
    Rect rect;
    float depth;
    std::array<float, 4> colour;
    States states;
};

// What the model expects of the frame: RGBA bytes top row first, stencil bytes and depth floats.
struct Frame {
    std::vector<uint8_t> colour;
    std::vector<uint8_t> stencil;
    std::vector<float> depth;
};

// A test starts its kinds with Init, files quads with AddItem, clears the frame, lays any stencil
// and calls Render on the kind. It then writes down the draws it expects, and ExpectSame compares
// ReadBack with the frame that Model computes from them. Clearing has to come before LayStencil,
// or the laid values would be lost.
class ExtPassesPixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_EXT_FIXTURES; }
    Attributes EffectAttributes() const override { return {{device::kUsagePosition, "position"}}; }
    void SetUpScene() override {
        drawHost->glDepth = true;
        InstallRenderMethods();
        renderer = std::make_unique<PassRenderer>(*host);
        renderer->viewportWidth = kWidth;
        renderer->viewportHeight = kHeight;
        // The kinds' Init reaches the renderer through the services, so this must be set before a
        // test body starts one.
        GetExtServices().renderer = renderer.get();
        // One scene unit is one pixel; the camera looks down +z from the origin.
        camera.SetOrthographic(static_cast<float>(kWidth), static_cast<float>(kHeight), 1.0f, 100.0f);
        // The scene and the draw host share this camera, so both work with the same projection.
        scene->SetCamera(&camera);
        drawHost->camera = &camera;
    }
    // The order runs from users to owners: first the kinds, then the scene, the tables and quads
    // it was given, the vertex buffers, and the renderer last, since Uninit and DestroyPrimitives
    // still need it.
    void TearDownScene() override {
        for (ExtTechnique* kind : std::initializer_list<ExtTechnique*>{
                 &OutlineTechnique::Instance(), &ShadowOnPlaneShaderTechnique::Instance(),
                 &PrePassTechnique::Instance(), &PreDepthTechnique::Instance()}) {
            // The kinds are shared instances, so all four are reset whichever ones the test
            // started. Anything left loaded would refer to a renderer that is about to go.
            kind->Uninit();
        }
        // The scene was handed render contexts that belong to the quads, so it goes before they
        // are destroyed.
        scene.reset();
        for (ParamTable* table : tables) {
            // Gives back the reference that the test got from Create or Clone.
            table->Release();
        }
        for (IPrimitives* quad : quads) {
            renderer->DestroyPrimitives(quad);
        }
        VertexBufferMgr::Instance().ReleaseAll();
        GetExtServices() = ExtServices{};
        renderer.reset();
    }

    // A quad over the pixel rectangle at a distance from the camera, filed with the kind for the layer.
    RenderContext* AddItem(ExtTechnique& kind, const Rect& rect, float distance, IParamTable* table = nullptr,
                           uint8_t layer = SceneContext::kMainViewLayer) {
        // The projection is orthographic, so the distance changes the depth of the quad but not
        // the pixels it covers.
        IPrimitives* quad = MakeScreenQuad(*renderer, rect, kWidth, kHeight);
        quads.push_back(quad);
        const Matrix world = Matrix::MakeTranslation(0.0f, 0.0f, distance);
        // The owner, table and matrix are set on the scene first, and AddExtContext files the item
        // under them. With a null table the item draws with the kind's own parameters.
        scene->SetOwnerTechnique(&kind);
        scene->SetNotifyOwner(table);
        scene->SetViewMatrix(world.Data());
        scene->AddExtContext(quad->GetRenderContext(), &ItemMaterial(), nullptr, layer);
        // Owner and table are dropped again so that nothing filed later picks them up by accident.
        scene->ClearOwnerTechnique();
        scene->SetNotifyOwner(nullptr);
        return quad->GetRenderContext();
    }
    // The items' own material: red.
    IMaterial& ItemMaterial() {
        // Made on first use and then shared by the items of a test. The passes are expected to
        // draw with their own effects, so red turning up in a frame would mean an item was drawn
        // with its own material.
        if (itemMaterial == nullptr) {
            itemMaterial = &renderer->materials.emplace_back(
                renderer->CreateTechnique("item.zfx", "Main", nullptr, false, nullptr));
        }
        return *itemMaterial;
    }
    // The window depth of a point at that distance.
    float WindowDepth(float distance) const {
        // Projects a point on the view axis, divides by w and maps -1..1 to 0..1. With the planes
        // at 1 and 100, distance 10 gives 9 / 99, about 0.091, and distance 20 gives 19 / 99,
        // about 0.192.
        const Matrix& projection = camera.GetProjection(false);
        const float z = distance * projection.m[2][2] + projection.m[3][2];
        const float w = distance * projection.m[2][3] + projection.m[3][3];
        return z / w * 0.5f + 0.5f;
    }
    // Stencil values laid down before the passes, with colour and depth untouched.
    void LayStencil(const Rect& rect, int value) {
        // Draws a plain quad whose only effect is on the stencil: the test passes everywhere, and
        // the pixel takes the reference value in all eight bits. Colour and depth writes are off,
        // so the model can start from the cleared frame plus these rectangles.
        TintPipeline(1, 1, 1);
        for (const auto& [state, setting] :
             std::vector<std::pair<unsigned, uint32_t>>{{device::kRsStencilEnable, 1},
                                                        {device::kRsStencilFunc, device::kCmpAlways},
                                                        {device::kRsStencilPass, device::kStencilReplace},
                                                        {device::kRsStencilRef, uint32_t(value)},
                                                        {device::kRsStencilWriteMask, 255},
                                                        {device::kRsColorWriteMask, 0},
                                                        {device::kRsDepthTest, 0},
                                                        {device::kRsDepthWrite, 0},
                                                        {device::kRsCullMode, 0}}) {
            Device().ApplyRenderState(state, setting);
        }
        DrawQuad(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                 static_cast<float>(rect.bottom));
    }

    // numpy's frame for the clears, stencil rectangles and draws.
    Frame Model(const std::array<float, 4>& clearColour, const std::vector<std::pair<Rect, int>>& stencil,
                const std::vector<ModelDraw>& draws) {
        // The model is a separate Python program. The frame is described to it as JSON, and it
        // writes colour, stencil and depth as three raw files that are read back here.
        std::ostringstream json;
        json << "{\"width\": " << kWidth << ", \"height\": " << kHeight << ", \"clear_depth\": 1.0,"
             << " \"clear_colour\": [" << clearColour[0] << ", " << clearColour[1] << ", " << clearColour[2] << ", "
             << clearColour[3] << "], \"stencil_rects\": [";
        for (size_t i = 0; i < stencil.size(); ++i) {
            const Rect& r = stencil[i].first;
            json << (i != 0 ? ", " : "") << "[" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                 << ", " << stencil[i].second << "]";
        }
        json << "], \"draws\": [";
        // Nine significant digits carry a float through text without loss, which the depths and
        // colours of the draws need. The clear colour is already written by then, but the tests
        // use only zeros and ones for it.
        json.precision(9);
        for (size_t i = 0; i < draws.size(); ++i) {
            const ModelDraw& d = draws[i];
            json << (i != 0 ? ", " : "") << "{\"rect\": [" << d.rect.left << ", " << d.rect.top << ", " << d.rect.right
                 << ", " << d.rect.bottom << "], \"depth\": " << d.depth << ", \"colour\": [" << d.colour[0] << ", "
                 << d.colour[1] << ", " << d.colour[2] << ", " << d.colour[3] << "], \"states\": {";
            for (size_t s = 0; s < d.states.size(); ++s) {
                json << (s != 0 ? ", " : "") << "\"" << d.states[s].first << "\": " << d.states[s].second;
            }
            json << "}}";
        }
        json << "]}";
        const std::string descriptionFile = zubo::testing::TempPath("ext_passes.json");
        const std::string colourFile = zubo::testing::TempPath("ext_passes.rgba");
        const std::string stencilFile = zubo::testing::TempPath("ext_passes.stencil");
        const std::string depthFile = zubo::testing::TempPath("ext_passes.depth");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program below opens the file.
        std::ofstream(descriptionFile) << json.str();
        const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_STENCIL_MODEL " " + descriptionFile +
                                    " " + colourFile + " " + stencilFile + " " + depthFile;
        // A failed run is reported but does not stop the function. An output file that is not
        // there reads as empty, and the size checks in ExpectSame then end the comparison.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Frame frame;
        frame.colour = ReadFile<uint8_t>(colourFile);
        frame.stencil = ReadFile<uint8_t>(stencilFile);
        frame.depth = ReadFile<float>(depthFile);
        return frame;
    }
    template <typename T>
    static std::vector<T> ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The count is in whole values, so 4096 bytes give 1024 floats, and bytes left over at the
        // end are dropped. T has to match what the model wrote, because the bytes are copied as
        // they are.
        std::vector<T> values(bytes.size() / sizeof(T));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
        return values;
    }
    // The frame the device holds, rows turned top first.
    Frame ReadBack() {
        Frame frame;
        frame.colour.resize(size_t{kWidth} * kHeight * 4);
        frame.stencil.resize(size_t{kWidth} * kHeight);
        frame.depth.resize(size_t{kWidth} * kHeight);
        // The GL calls go to the context's thread and fill local buffers captured by reference, so
        // the reads must be finished when this call returns.
        OnContextThread([&] {
            // Rows are packed without padding. With GL's default alignment of 4, a stencil row of
            // 6 bytes would take 8 and shift every row after it.
            GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
            GL.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.colour.data());
            GL.glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, frame.stencil.data());
            GL.glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, frame.depth.data());
        });
        // glReadPixels delivers the bottom row first, while the rectangles and the model count
        // from the top.
        FlipRows(frame.colour, 4);
        FlipRows(frame.stencil, 1);
        FlipRows(frame.depth, 1);
        return frame;
    }
    template <typename T>
    static void FlipRows(std::vector<T>& values, size_t perPixel) {
        const size_t row = size_t{kWidth} * perPixel;
        // Swaps the outermost rows and moves inwards. Five rows would swap 0 with 4 and 1 with 3,
        // leaving row 2 where it is.
        for (size_t top = 0, bottom = kHeight - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(values.begin() + top * row, values.begin() + (top + 1) * row,
                             values.begin() + bottom * row);
        }
    }
    // Every pixel within one step of colour, the stencil exact, depth within a float's rounding.
    static void ExpectSame(const Frame& drawn, const Frame& model) {
        // A size mismatch returns from here, before the loop would index past the end of a model
        // frame that came back short.
        ASSERT_EQ(model.colour.size(), drawn.colour.size());
        ASSERT_EQ(model.stencil.size(), drawn.stencil.size());
        int reported = 0;
        // Stops after eight differing pixels. A misplaced quad of 200 by 120 could otherwise print
        // thousands of failures.
        for (size_t pixel = 0; pixel < drawn.stencil.size() && reported < 8; ++pixel) {
            const int x = static_cast<int>(pixel % kWidth);
            const int y = static_cast<int>(pixel / kWidth);
            bool same = drawn.stencil[pixel] == model.stencil[pixel] &&
                        std::abs(drawn.depth[pixel] - model.depth[pixel]) < 1e-5f;
            // Alpha is compared along with the three colours, but the message prints only rgb. A
            // failure that shows equal numbers throughout is a difference in alpha.
            for (size_t c = 0; c < 4; ++c) {
                same = same && std::abs(int{drawn.colour[pixel * 4 + c]} - int{model.colour[pixel * 4 + c]}) <= 1;
            }
            if (!same) {
                ++reported;
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): stencil " << int{drawn.stencil[pixel]} << " model "
                              << int{model.stencil[pixel]} << ", depth " << drawn.depth[pixel] << " model "
                              << model.depth[pixel] << ", rgb " << int{drawn.colour[pixel * 4]} << " "
                              << int{drawn.colour[pixel * 4 + 1]} << " " << int{drawn.colour[pixel * 4 + 2]}
                              << " model " << int{model.colour[pixel * 4]} << " " << int{model.colour[pixel * 4 + 1]}
                              << " " << int{model.colour[pixel * 4 + 2]};
            }
        }
    }

    std::unique_ptr<PassRenderer> renderer;
    // The range matches the halving and shifting in WindowDepth; changing one means changing the
    // other.
    CameraBase camera{DepthRange::MinusOneToOne};
    std::unique_ptr<SceneContext> scene = std::make_unique<SceneContext>();
    // Quads and tables are raw pointers kept here so that TearDownScene can give them back even
    // when an assertion ends the test early.
    std::vector<IPrimitives*> quads;
    std::vector<ParamTable*> tables;
    IMaterial* itemMaterial = nullptr;
};

// Y grows downwards, so a negative y moves the rectangle up.
Rect Moved(const Rect& rect, int x, int y) { return {rect.left + x, rect.top + y, rect.right + x, rect.bottom + y}; }

// The outline's draws of one item with no depth test (its table's "Type" absent): the mark of its bit
// where the pixel holds none, the three copies moved by the width where the bit is not set (right and
// up, left and up, then down), and the bit cleared.
std::vector<ModelDraw> OutlineDraws(const Rect& item, int width, const std::array<float, 4>& colour) {
    // Read mask 1 means only the lowest stencil bit counts. A pixel holding 2 is read as 0 and so
    // counts as unmarked.
    const States common = {{"depth_test", 0},  {"depth_write", 0},  {"stencil_test", 1},      {"stencil_read_mask", 1},
                           {"stencil_ref", 1}, {"stencil_fail", 0}, {"stencil_depth_fail", 0}};
    // Appends the states that differ per pass. The names in the two lists do not overlap, so no
    // key appears twice in the JSON object.
    auto with = [&](States extra) {
        States states = common;
        states.insert(states.end(), extra.begin(), extra.end());
        return states;
    };
    // Write mask 1 leaves the other bits alone: over a pixel holding 2 the mark gives 3, and the
    // clear takes it back to 2.
    const States mark = with({{"stencil_func", 3}, {"stencil_pass", 2}, {"stencil_write_mask", 1}, {"colour_mask", 0}});
    const States moved =
        with({{"stencil_func", 5}, {"stencil_pass", 0}, {"stencil_write_mask", 1}, {"colour_mask", 15}});
    const States clear =
        with({{"stencil_func", 6}, {"stencil_pass", 1}, {"stencil_write_mask", 1}, {"colour_mask", 0}});
    // The mark must come before the copies, since it keeps them off the item, and the clear must
    // come last so that the next item starts without the bit. The depth of 0 is a filler, because
    // these draws test and write no depth.
    return {{item, 0, colour, mark},
            {Moved(item, width, -width), 0, colour, moved},
            {Moved(item, -width, -width), 0, colour, moved},
            {Moved(item, 0, width), 0, colour, moved},
            {item, 0, colour, clear}};
}

// The table holds nothing but the width, so the outline is expected in the default green.
TEST_F(ExtPassesPixelsTest, TheOutlineMarksDrawsThreeMovedCopiesAndClearsItsStencilBit) {
    OutlineTechnique& outline = OutlineTechnique::Instance();
    ASSERT_TRUE(outline.Init());
    // Width 3 pixels; "Type" absent, so the passes test no depth.
    ParamTable* table = tables.emplace_back(ParamTable::Create());
    table->AddParam("Width", 0, kParamFloat, 1);
    // Parameters are found by the hash of their name, and in this bare table the entry has to be
    // added before it can be set.
    table->SetFloat(common::HashString("Width"), 3.0f);
    const Rect item{400, 300, 600, 420};
    // With width 3 the copies cover x 403 to 603 and 397 to 597 at y 297 to 417, and x 400 to 600
    // at y 303 to 423. What shows is the part of them outside the item.
    AddItem(outline, item, 10.0f, table);
    // An item of another view layer is left alone.
    AddItem(outline, {100, 100, 200, 200}, 10.0f, table, 1);
    Clear();
    // Stencil 1 blocks the outline; over stencil 2 the mark adds bit 1.
    const std::vector<std::pair<Rect, int>> stencil = {{{380, 280, 460, 440}, 1}, {{560, 280, 640, 440}, 2}};
    for (const auto& [rect, value] : stencil) {
        // The same list goes to the device here and to the model below, so both begin from one
        // stencil picture.
        LayStencil(rect, value);
    }
    outline.Render(*scene);

    const std::array<float, 4> green{0, 1, 0, 1};
    ExpectSame(ReadBack(), Model({0, 0, 0, 0}, stencil, OutlineDraws(item, 3, green)));
}

TEST_F(ExtPassesPixelsTest, TheOutlineKeepsOffItsItemInAnUnmarkedFrameInTheColourOfEachItemsTable) {
    OutlineTechnique& outline = OutlineTechnique::Instance();
    ASSERT_TRUE(outline.Init());
    // One item's own table (as a model's variables are: a copy of the kind's) sets the colour and the
    // width; the other draws with the kind's table, in its default green, after it.
    ParamTable* own = tables.emplace_back(outline.GetParamTable()->Clone());
    const float colour[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    // The clone already carries the kind's parameters, so they are set without being added first.
    // It can be taken only after Init, which gives the kind its table.
    ASSERT_TRUE(own->SetVector4(common::HashString("EdgeColour"), colour));
    ASSERT_TRUE(own->SetFloat(common::HashString("Width"), 4.0f));
    const Rect first{100, 100, 300, 220};
    const Rect second{500, 300, 700, 420};
    AddItem(outline, first, 10.0f, own);
    // No table is given, so this item uses the kind's own, whose width is 1.
    AddItem(outline, second, 10.0f);
    Clear();
    outline.Render(*scene);

    const std::vector<ModelDraw> firstDraws = OutlineDraws(first, 4, {colour[0], colour[1], colour[2], colour[3]});
    std::vector<ModelDraw> draws = OutlineDraws(second, 1, {0, 1, 0, 1});
    // Items are drawn in the order they were filed, each with its complete mark, copies and clear,
    // so the first item's five draws go in front.
    draws.insert(draws.begin(), firstDraws.begin(), firstDraws.end());
    const Frame drawn = ReadBack();
    ExpectSame(drawn, Model({0, 0, 0, 0}, {}, draws));
    // The items' own pixels stay clear; a pixel just above the first item has its table's colour.
    auto pixel = [&](int x, int y) {
        // Four bytes per pixel with the top row first, which is the layout after ReadBack has
        // flipped the rows.
        const size_t at = (size_t{kWidth} * y + x) * 4;
        return std::array<int, 3>{drawn.colour[at], drawn.colour[at + 1], drawn.colour[at + 2]};
    };
    for (const Rect& rect : {first, second}) {
        // The centre of the first item is (200, 160). All the copies cover it, so black there
        // shows that the mark held them off.
        EXPECT_EQ(pixel((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), (std::array<int, 3>{0, 0, 0}));
    }
    // Row 98 lies inside the strip of four rows above the item. The expected bytes are 0.2, 0.6
    // and 1.0 times 255.
    EXPECT_EQ(pixel((first.left + first.right) / 2, first.top - 2), (std::array<int, 3>{51, 153, 255}));
    // This outline is one pixel wide, so row 299 is its only row above the item.
    EXPECT_EQ(pixel((second.left + second.right) / 2, second.top - 1), (std::array<int, 3>{0, 255, 0}));
}

// The casters overlap in x 400 to 500, y 350 to 400. Half-transparent black turns white 255 into
// about 128, while a second layer would give about 64, so double darkening cannot pass as
// rounding.
TEST_F(ExtPassesPixelsTest, ThePlanarShadowDarkensOverlappingCastersOnce) {
    ShadowOnPlaneShaderTechnique& shadow = ShadowOnPlaneShaderTechnique::Instance();
    ASSERT_TRUE(shadow.Init());
    shadow.SetBlend(true);
    const Rect first{300, 300, 500, 400};
    const Rect second{400, 350, 600, 450};
    AddItem(shadow, first, 10.0f);
    AddItem(shadow, second, 10.0f);
    // The frame is cleared to white because darkening would not show on black, and the stencil
    // starts at 0 so no pixel counts as shaded yet.
    Device().Clear(device::kClearColor | device::kClearDepth | device::kClearStencil, math3d::Color32(0xFFFFFFFF), 1.0f,
                   0);
    shadow.Render(*scene);
    // The technique is shared between tests, so blending is switched off again.
    shadow.SetBlend(false);

    const States states = {{"depth_test", 1},           {"depth_func", 0},   {"depth_write", 0},
                           {"stencil_test", 1},         {"stencil_func", 5}, {"stencil_ref", 145},
                           {"stencil_pass", 2},         {"stencil_fail", 0}, {"stencil_depth_fail", 0},
                           {"stencil_write_mask", 255}, {"colour_mask", 15}, {"blend", 1}};
    const std::array<float, 4> shade{0, 0, 0, 0.5f};
    // Both casters are at the same distance and write no depth, so the stencil alone keeps the
    // second one off the overlap, and the depth stays at its cleared 1.0.
    const Frame model = Model(
        {1, 1, 1, 1}, {}, {{first, WindowDepth(10.0f), shade, states}, {second, WindowDepth(10.0f), shade, states}});
    ExpectSame(ReadBack(), model);
}

// The rectangles overlap in x 400 to 500, y 350 to 450. There the pre-depth quad must leave the
// cleared depth, although at distance 10 it is nearer than the marked one at 20 and would pass a
// depth test.
TEST_F(ExtPassesPixelsTest, ThePrePassMarksStencilFourAndThePreDepthPassLaysDepthOnlyOutsideIt) {
    PrePassTechnique& prePass = PrePassTechnique::Instance();
    PreDepthTechnique& preDepth = PreDepthTechnique::Instance();
    ASSERT_TRUE(prePass.Init());
    ASSERT_TRUE(preDepth.Init());
    const Rect marked{300, 300, 500, 450};
    const Rect laid{400, 350, 650, 500};
    AddItem(prePass, marked, 20.0f);
    AddItem(preDepth, laid, 10.0f);
    Clear();
    // The pre-pass has to draw first: the pre-depth pass tests the stencil mark it leaves.
    prePass.Render(*scene);
    preDepth.Render(*scene);

    const States prePassStates = {{"depth_test", 1},         {"depth_func", 0},   {"depth_write", 0},
                                  {"stencil_test", 1},       {"stencil_func", 5}, {"stencil_ref", 4},
                                  {"stencil_pass", 2},       {"stencil_fail", 0}, {"stencil_depth_fail", 0},
                                  {"stencil_write_mask", 4}, {"colour_mask", 0}};
    // The block's reference is 0, but the draw's reference is 4.
    const States preDepthStates = {{"depth_test", 1},         {"depth_func", 0},   {"depth_write", 1},
                                   {"stencil_test", 1},       {"stencil_func", 5}, {"stencil_ref", 4},
                                   {"stencil_pass", 0},       {"stencil_fail", 0}, {"stencil_depth_fail", 0},
                                   {"stencil_write_mask", 0}, {"colour_mask", 0}};
    // The two colours are arbitrary, since both draws have the colour mask at 0.
    const Frame model = Model({0, 0, 0, 0}, {},
                              {{marked, WindowDepth(20.0f), {1, 0, 0, 1}, prePassStates},
                               {laid, WindowDepth(10.0f), {0, 0, 1, 1}, preDepthStates}});
    ExpectSame(ReadBack(), model);
}

// The sample game's depth pre-pass vertex shader (samples/res/shader/position_gl.vs, with the sample's
// flat_color_gl.ps) lays its depth where the quad is, as the test's own effect does: it takes the matrix the
// way the others do. The pre-pass effect names the sample's files as they are.
class SamplePreDepthPixelsTest : public ExtPassesPixelsTest {
protected:
    // The constructor body runs before gtest calls SetUp, so the folder is complete by the time an
    // effect is loaded from it. The member folder is built before this body and can be used here.
    SamplePreDepthPixelsTest() {
        const std::filesystem::path shaders = std::string(ZUBO_SAMPLE_RESOURCES) + "/shader";
        std::filesystem::create_directories(folder.Path() / "shader");
        for (const char* file : {"position_gl.vs", "flat_color_gl.ps"}) {
            // The shaders go into the root of the folder while the effect sits in its shader
            // subfolder, which is why the effect names them with "../". A missing sample file
            // makes copy_file throw, and the test fails at this point.
            std::filesystem::copy_file(shaders / file, folder.Path() / file);
        }
        std::ofstream(folder.Path() / "shader" / "predepth.fx")
            << "matrix4 wvp : WorldViewProjection;\n"
               "technique TShader {\n"
               "    pass P0 {\n"
               "        VertexShader = \"../position_gl.vs\" vs_3_0 VSMain;\n"
               "        PixelShader = \"../flat_color_gl.ps\" ps_3_0 PSMain;\n"
               "    }\n"
               "}\n";
    }
    // Replaces the fixture folder of the base, so the name that PreDepthTechnique asks for,
    // shader/predepth.fx, resolves to the effect written above.
    std::string EffectFolder() const override { return folder.Path().string(); }

    zubo::testing::ScratchFolder folder{"zubo-sample-predepth"};
};

// No pre-pass runs here and the stencil is 0 after Clear, so nothing blocks the quad and depth is
// expected over the whole rectangle.
TEST_F(SamplePreDepthPixelsTest, TheSamplesPreDepthPassLaysDepthWhereItsQuadIs) {
    PreDepthTechnique& preDepth = PreDepthTechnique::Instance();
    ASSERT_TRUE(preDepth.Init());
    const Rect laid{100, 350, 650, 500};
    AddItem(preDepth, laid, 10.0f);
    Clear();
    preDepth.Render(*scene);
    const States preDepthStates = {{"depth_test", 1},         {"depth_func", 0},   {"depth_write", 1},
                                   {"stencil_test", 1},       {"stencil_func", 5}, {"stencil_ref", 4},
                                   {"stencil_pass", 0},       {"stencil_fail", 0}, {"stencil_depth_fail", 0},
                                   {"stencil_write_mask", 0}, {"colour_mask", 0}};
    const Frame model = Model({0, 0, 0, 0}, {}, {{laid, WindowDepth(10.0f), {0, 0, 0, 1}, preDepthStates}});
    // The whole frame is compared, so depth laid outside the rectangle fails just as depth missing
    // inside it does.
    ExpectSame(ReadBack(), model);
}

}  // namespace
}  // namespace zubo::render
