// The default programs, compiled from the sample's shader files through the device layer, each
// drawing one quad, against numpy's formula of the program (tests/fixtures/mirel2d/
// compose_program_cells.py); render thread off and on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/grabber.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/temp_path.h"
#include "tests/engine/mirelui/device_layer_frame.h"
#include "tests/engine/mirelui/frame_differences.h"

namespace zubo::mirelui {
namespace {

using mirel2d::GLProgram;

// Cells are 32 pixels square on a 48-pixel grid, which leaves 16 pixels of background between
// neighbours, so a quad that is too large or misplaced shows up in the comparison.
constexpr int kCell = 32;
constexpr int kPitch = 48;
constexpr int kColumns = 8;
const mirel2d::Color4B kVertexColour(255, 200, 160, 230);

// Which textures a program reads: the picture on unit 0 (and its alpha atlas on unit 1), or the
// alpha atlas alone on unit 0.
enum class Units { kNone, kPicture, kPictureAndAlpha, kAlphaOnly };

// One row of the program table: the name the cache knows the program by, the name of the formula
// the composer applies, the textures to bind, and the uniforms to set. Programs that should draw
// alike share a formula name. A uniform may hold at most four floats, as DrawCell copies it into
// an array of four.
struct Cell {
    const char* program;
    const char* kind;
    Units units;
    std::vector<std::pair<const char*, std::vector<float>>> uniforms;
};

// The four channels differ within each of these colours, so a shader that mixed up two channels
// would give a different result.
const std::vector<float> kCustom = {0.2f, 0.4f, 0.9f, 0.5f};
const std::vector<float> kTint = {0.5f, 0.8f, 1.0f, 0.9f};
const std::vector<float> kText = {0.9f, 0.3f, 0.6f, 1.0f};
const std::vector<float> kEffect = {0.1f, 0.7f, 0.2f, 0.8f};

// Every program the cache makes by default.
std::vector<Cell> Cells() {
    // Every label row gets both colours, whether or not its shader uses them; DrawCell leaves out
    // those the program lacks.
    const auto label = [](const char* name, const char* kind, Units units) {
        return Cell{name, kind, units, {{"u_textColor", kText}, {"u_effectColor", kEffect}}};
    };
    // A row's position in this list decides its place in the window. The 35 rows fill four lines
    // of eight and three cells of the fifth; the window has room for 40, and a longer list needs
    // more height in SetUp.
    std::vector<Cell> cells = {
        {"ShaderPositionTextureColor", "texcolor", Units::kPicture, {}},
        {"ShaderPositionTextureColor_noMVP", "texcolor", Units::kPicture, {}},
        {"ShaderPositionTextureColorGray_noMVP", "gray", Units::kPicture, {}},
        {"ShaderPositionTextureColorCustom_noMVP", "custom", Units::kPicture, {{"u_customColor", kCustom}}},
        {"ShaderPositionTextureColorAlphaTest", "alphatest", Units::kPicture, {{"CC_alpha_value", {0.5f}}}},
        {"ShaderPositionTextureColorAlphaTest_NoMV", "alphatest", Units::kPicture, {{"CC_alpha_value", {0.5f}}}},
        {"ShaderPositionColor", "color", Units::kNone, {}},
        {"ShaderPositionColorTexAsPointsize", "color", Units::kNone, {}},
        {"ShaderPositionColor_noMVP", "color", Units::kNone, {}},
        {"ShaderPositionTexture", "tex", Units::kPicture, {}},
        {"ShaderPositionTexture_uColor", "texucolor", Units::kPicture, {{"u_color", kTint}}},
        {"ShaderPositionTextureA8Color", "a8color", Units::kPicture, {}},
        {"ShaderPosition_uColor", "ucolor", Units::kNone, {{"u_color", kTint}}},
        {"ShaderPositionLengthTextureColor", "length", Units::kNone, {}},
        label("ShaderLabelDFNormal", "dfnormal", Units::kPicture),
        label("ShaderLabelDFGlow", "dfglow", Units::kPicture),
        label("ShaderLabelNormal", "label", Units::kPicture),
        label("ShaderLabelOutline", "outline", Units::kPicture),
        {"ShaderGray", "gray", Units::kPicture, {}},
        // The separate-alpha companions.
        {"ShaderPositionTextureColor_SeparateAlpha", "texcolor_sa", Units::kPictureAndAlpha, {}},
        {"ShaderPositionTextureColor_noMVP_SeparateAlpha", "texcolor_sa", Units::kPictureAndAlpha, {}},
        label("ShaderLabelNormal_SeparateAlpha", "label_sa", Units::kAlphaOnly),
        label("ShaderLabelOutline_SeparateAlpha", "outline_sa", Units::kPictureAndAlpha),
        label("ShaderLabelDFNormal_SeparateAlpha", "dfnormal_sa", Units::kPictureAndAlpha),
        label("ShaderLabelDFGlow_SeparateAlpha", "dfglow_sa", Units::kAlphaOnly),
        {"ShaderPositionTextureColorGray_noMVP_SeparateAlpha", "gray_sa", Units::kPictureAndAlpha, {}},
        {"ShaderPositionTextureColorCustom_noMVP_SeparateAlpha",
         "custom_sa",
         Units::kPictureAndAlpha,
         {{"u_customColor", kCustom}}},
        // Labels without the model-view matrix, and their companions.
        label("ShaderLabelNormal_NoMV", "label", Units::kPicture),
        label("ShaderLabelOutline_NoMV", "outline", Units::kPicture),
        label("ShaderLabelDFNormal_NoMV", "dfnormal", Units::kPicture),
        label("ShaderLabelDFGlow_NoMV", "dfglow", Units::kPicture),
        label("ShaderLabelNormal_SeparateAlpha_NoMV", "label_sa", Units::kAlphaOnly),
        label("ShaderLabelOutline_SeparateAlpha_NoMV", "outline_sa", Units::kPictureAndAlpha),
        label("ShaderLabelDFNormal_SeparateAlpha_NoMV", "dfnormal_sa", Units::kPictureAndAlpha),
        label("ShaderLabelDFGlow_SeparateAlpha_NoMV", "dfglow_sa", Units::kAlphaOnly),
    };
    return cells;
}

// A 4 x 4 picture whose texels differ in every channel, alpha from 30 to 255.
std::vector<uint8_t> PictureBytes() {
    // All values fit a byte: red runs from 40 to 220, green from 30 to 240, blue from 255 down to
    // 75, and alpha ends at 30 + 15 * 15 = 255.
    std::vector<uint8_t> bytes;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            bytes.push_back(static_cast<uint8_t>(40 + 60 * column));
            bytes.push_back(static_cast<uint8_t>(30 + 70 * row));
            bytes.push_back(static_cast<uint8_t>(255 - 30 * (row + column)));
            bytes.push_back(static_cast<uint8_t>(30 + 15 * (4 * row + column)));
        }
    }
    return bytes;
}

// Its alpha atlas: one luminance byte a texel, falling across it.
std::vector<uint8_t> AlphaBytes() {
    // The values run from 255 down to 30, the reverse of the picture's own alpha. At texel i the
    // two are 255 - 15i and 30 + 15i, which are never equal for a whole i, so a program that takes
    // alpha from the wrong texture is noticed.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 16; ++i) {
        bytes.push_back(static_cast<uint8_t>(255 - 15 * i));
    }
    return bytes;
}

// Two lower-case digits a byte with no separator, so the byte 9 becomes 09. The buffer of three
// holds the digits and the terminating zero.
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        text += digits;
    }
    return text;
}

std::string HexColour(const mirel2d::Color4B& colour) { return Hex({colour.r, colour.g, colour.b, colour.a}); }

// Draws each cell twice over, in effect: once on the device through Frame, and once as a line of
// text in describe, from which the numpy composer makes the expected picture. The two must agree
// on position, colour, textures and uniforms, so a change to a draw needs the same change in its
// line. The test parameter turns the render thread on or off.
class DeviceLayerPrograms : public DeviceLayerFrames, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        // That is 384 by 240 pixels, eight columns by five rows.
        Start(GetParam(), kPitch * kColumns, kPitch * 5);
        // Textures come from the device layer, so they can only be made once Start has set hal up.
        picture = MakePicture();
        alpha = hal->createTexture(4, 4, kLuminanceCode);
        ASSERT_TRUE(picture && alpha);

        alpha->updateData(0, AlphaBytes().data());
        // With point sampling each texel covers a block of 8 x 8 pixels in a 32-pixel cell, with
        // no filtering between texels for the composer to imitate.
        for (const auto& texture : {picture, alpha}) {
            texture->setTexParameters(1, 3, 3);
        }
        // The description opens with the size and background, then names the textures T and A that
        // later cell lines refer to. The stream goes back to decimal after the background, or the
        // coordinates that follow would be written in hexadecimal.
        describe << "size " << width << " " << height << " " << std::hex << kBackground << std::dec << "\n";
        describe << "texture T 4 4 4 " << Hex(PictureBytes()) << "\n";
        describe << "texture A 4 4 1 " << Hex(AlphaBytes()) << "\n";
    }

    void TearDown() override {
        // The textures belong to the device, so they're dropped before the base class takes it
        // down.
        picture.reset();
        alpha.reset();
        DeviceLayerFrames::TearDown();
    }

    // Through an image, as textures from files are made.
    std::shared_ptr<mirel2d::hal::Texture2D> MakePicture() {
        // The image is reference counted and is released on both paths. If the bytes are refused,
        // the result stays null and SetUp stops on it.
        auto* image = new mirel2d::Image();
        const std::vector<uint8_t> bytes = PictureBytes();
        std::shared_ptr<mirel2d::hal::Texture2D> made;
        if (image->initWithRawData(bytes.data(), static_cast<ptrdiff_t>(bytes.size()), 4, 4, 8, false)) {
            made = hal->createTextureFromImage(*image);
        }
        image->release();
        return made;
    }

    // A quad of the program at (x, y), texture coordinates (0, 0) at its top left.
    void DrawQuad(GLProgram* program, int x, int y, const mirel2d::Color4B& colour, int size = kCell) {
        // The bottom left corner is given and y grows upwards, while texture row 0 lies along the
        // top edge, so v is 0 at the top and 1 at the bottom.
        const float left = static_cast<float>(x);
        const float bottom = static_cast<float>(y);
        const float right = left + static_cast<float>(size);
        const float top = bottom + static_cast<float>(size);
        mirel2d::V3F_C4B_T2F_Quad quad{};
        quad.tl = {mirel2d::Vec3(left, top, 0), colour, {0, 0}};
        quad.bl = {mirel2d::Vec3(left, bottom, 0), colour, {0, 1}};
        quad.tr = {mirel2d::Vec3(right, top, 0), colour, {1, 0}};
        quad.br = {mirel2d::Vec3(right, bottom, 0), colour, {1, 1}};
        // The vertices lie in the order top left, bottom left, top right, bottom right. The two
        // triangles 0, 1, 2 and 3, 2, 1 share the diagonal from bottom left to top right.
        const uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
        auto vertices = hal->createVertexBuffer(&quad, sizeof(quad));
        auto indexBuffer = hal->createIndexBuffer(indices, sizeof(indices));
        auto slots = hal->createBufferSlots(mirel2d::hal::kVertexLayoutPosition3ColorTexture);
        ASSERT_TRUE(vertices && indexBuffer && slots);
        slots->setBuffer(0, vertices);
        program->use();
        // Only the model-view matrix is passed here, as identity. The projection comes from the
        // director facts that Start installed, which read the fixture's projection at the time of
        // the call, so changing that member moves later quads.
        program->setUniformsForBuiltins(mirel2d::Mat4::IDENTITY);
        hal->drawElements(mirel2d::hal::PrimitiveType::kTriangles, slots, indexBuffer, 0, 2);
        // With a render thread the draw may run after this function returns, so the buffers stay
        // referenced until StopDevice clears the list.
        kept.insert(kept.end(), {vertices, indexBuffer, slots});
    }

    // Draws one row of the table in the cell for its index and adds the matching line to the
    // description. If the program is missing, it returns early with neither, and the other cells
    // keep their places because these depend on the index alone.
    void DrawCell(const Cell& cell, int index) {
        GLProgram* program = mirel2d::GLProgramCache::getInstance()->getGLProgram(cell.program);
        ASSERT_NE(program, nullptr) << cell.program;
        const int x = CellX(index);
        const int y = CellY(index);
        program->use();
        std::string uniforms;
        for (const auto& [name, values] : cell.uniforms) {
            const mirel2d::hal::Uniform* uniform = program->getUniform(name);
            // Index 0 is taken to mean that the program has no such uniform. It's then left out of
            // the description as well, so the text lists just what was set.
            if (uniform->index == 0) {
                continue;
            }
            // Missing components stay zero: the single CC_alpha_value is handed over as 0.5, 0, 0,
            // 0, but the description gets only the one number, as CC_alpha_value=0.500000.
            float four[4] = {};
            std::copy(values.begin(), values.end(), four);
            program->setUniformWithData(uniform, four);
            uniforms += std::string(" ") + name + "=";
            for (size_t i = 0; i < values.size(); ++i) {
                uniforms += (i != 0 ? "," : "") + std::to_string(values[i]);
            }
        }
        const char* texture = "-";
        const char* alphaTexture = "-";
        switch (cell.units) {
            case Units::kNone:
                break;
            case Units::kPicture:
                picture->bind(0);
                texture = "T";
                break;
            case Units::kPictureAndAlpha:
                picture->bind(0);
                alpha->bind(1);
                texture = "T";
                alphaTexture = "A";
                break;
            // These programs read the atlas from unit 0, where others have the picture, so the
            // description names A in both places.
            case Units::kAlphaOnly:
                alpha->bind(0);
                texture = "A";
                alphaTexture = "A";
                break;
        }
        DrawQuad(program, x, y, kVertexColour);
        // For the first row this writes "cell texcolor 8 8 32 alpha ffc8a0e6 T -", with a dash for
        // a texture that isn't used.
        describe << "cell " << cell.kind << " " << x << " " << y << " " << kCell << " alpha "
                 << HexColour(kVertexColour) << " " << texture << " " << alphaTexture << uniforms << "\n";
    }

    // Writes the description to a file, runs the composer on it and returns the RGB bytes it
    // produced. Call it after all the cells are described, since lines added later aren't in the
    // picture. If the composer fails, the expectation reports the command and the result may be
    // empty.
    std::vector<uint8_t> NumpyFrame() {
        const std::string description = testing::TempPath("program_cells.txt");
        const std::string out = testing::TempPath("program_cells.rgb");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the composer opens it.
        std::ofstream(description) << describe.str();
        const std::string command =
            std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_PROGRAM_CELLS_COMPOSER " " + description + " " + out;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream file(out, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    void UseStraightAlphaBlend() { UseBlend({true, 5, 6, 0}); }
    void UseBlend(const mirel2d::hal::BlendStateDesc& blend) { hal->getRenderStates()->setBlendState(&blend); }
    void UseStencil(const mirel2d::hal::StencilStateDesc& stencil) {
        hal->getRenderStates()->setStencilState(&stencil);
    }

    // Centres a cell in its grid square, with (48 - 32) / 2 = 8 pixels on each side. Index 10 is
    // column 2 of row 1, so x is 2 * 48 + 8 = 104 and y is 48 + 8 = 56, counted from the bottom.
    static int CellX(int index) { return (index % kColumns) * kPitch + 8; }
    static int CellY(int index) { return (index / kColumns) * kPitch + 8; }
    // Writes only the text line; the caller draws the quad itself, at the same index. A clip must
    // bring its own leading space, as it's appended directly to the line.
    void DescribeColourCell(int index, const char* blend, const std::string& clip = "") {
        describe << "cell color " << CellX(index) << " " << CellY(index) << " " << kCell << " " << blend << " "
                 << HexColour(kVertexColour) << " - -" << clip << "\n";
    }
    GLProgram* ColourProgram() { return mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPositionColor"); }

    // Four vertices written at the second quad's place of a buffer of two through its mapping, drawn
    // by indices that reach them alone.
    void DrawMappedQuad(int x, int y) {
        const float left = static_cast<float>(x);
        const float bottom = static_cast<float>(y);
        // Both quads start as zeros. Had the mapping ignored its offset, indices 4 to 7 would
        // reach four vertices at the origin and the cell would stay empty.
        mirel2d::V3F_C4B_T2F_Quad quads[2]{};
        auto vertices = hal->createVertexBuffer(quads, sizeof(quads));
        void* mapped = nullptr;
        ASSERT_TRUE(vertices->map(sizeof(quads[0]), sizeof(quads[0]), &mapped));
        auto* quad = static_cast<mirel2d::V3F_C4B_T2F_Quad*>(mapped);
        quad->tl = {mirel2d::Vec3(left, bottom + kCell, 0), kVertexColour, {0, 0}};
        quad->bl = {mirel2d::Vec3(left, bottom, 0), kVertexColour, {0, 1}};
        quad->tr = {mirel2d::Vec3(left + kCell, bottom + kCell, 0), kVertexColour, {1, 0}};
        quad->br = {mirel2d::Vec3(left + kCell, bottom, 0), kVertexColour, {1, 1}};
        // The mapping ends before the draw, so that the written vertices are in the buffer when
        // it's used.
        vertices->unmap();
        // Four vertices a quad put the second one at 4 to 7; these are DrawQuad's indices with 4
        // added.
        const uint16_t indices[6] = {4, 5, 6, 7, 6, 5};
        auto indexBuffer = hal->createIndexBuffer(indices, sizeof(indices));
        auto slots = hal->createBufferSlots(mirel2d::hal::kVertexLayoutPosition3ColorTexture);
        slots->setBuffer(0, vertices);
        ColourProgram()->use();
        ColourProgram()->setUniformsForBuiltins(mirel2d::Mat4::IDENTITY);
        hal->drawElements(mirel2d::hal::PrimitiveType::kTriangles, slots, indexBuffer, 0, 2);
        kept.insert(kept.end(), {vertices, indexBuffer, slots});
    }

    static constexpr uint64_t kLuminanceCode = 6;
    // The two raster states differ in the last flag alone, so going from one to the other changes
    // only the scissor.
    static constexpr mirel2d::hal::RasterStateDesc kScissored{0, 0, false, true};
    static constexpr mirel2d::hal::RasterStateDesc kPlain{0, 0, false, false};
    std::shared_ptr<mirel2d::hal::Texture2D> picture;
    std::shared_ptr<mirel2d::hal::Texture2D> alpha;
    std::ostringstream describe;
};

TEST_P(DeviceLayerPrograms, EveryDefaultProgramDrawsItsFormula) {
    const std::vector<Cell> cells = Cells();
    const std::vector<uint8_t> frame = Frame([&] {
        UseStraightAlphaBlend();
        for (size_t i = 0; i < cells.size(); ++i) {
            DrawCell(cells[i], static_cast<int>(i));
        }
    });
    // The frame is complete by now, so every DrawCell has added its line before the composer runs.
    // An empty string means no differences.
    EXPECT_EQ(Differences(frame, NumpyFrame(), 2, width), "");
}

// The cache holds 19 base programs, 8 separate-alpha companions, 4 programs without model-view and
// their 4 companions, each with the built-in matrix its shaders place vertices by.
TEST_P(DeviceLayerPrograms, TheCacheMakesThirtyFivePrograms) {
    mirel2d::GLProgramCache* cache = mirel2d::GLProgramCache::getInstance();
    EXPECT_EQ(cache->size(), 35u);
    for (const Cell& cell : Cells()) {
        GLProgram* program = cache->getGLProgram(cell.program);
        ASSERT_NE(program, nullptr) << cell.program;
        // The mask has two bits, 0x10 and 0x04, and either is enough.
        EXPECT_NE(program->getBuiltInUniformFlags() & 0x14, 0) << cell.program;
    }
    // This agrees with the table above, where the first program reads the atlas alone and the
    // second reads the picture too.
    EXPECT_TRUE(cache->getGLProgram("ShaderLabelNormal_SeparateAlpha")->isTextureUseOnlyAlpha());
    EXPECT_FALSE(cache->getGLProgram("ShaderLabelOutline_SeparateAlpha")->isTextureUseOnlyAlpha());
}

// Additive blending, the scissor, the stencil, a range of a vertex buffer written through its mapping,
// and a render texture the grabber cleared and drew into, read back and drawn on the screen.
TEST_P(DeviceLayerPrograms, StatesAndTargetsDrawAsNumpySays) {
    constexpr int kTarget = 16;
    const mirel2d::Color4B garbage(9, 250, 9, 255);
    std::shared_ptr<mirel2d::hal::Texture2D> target = hal->createRenderTexture(kTarget, kTarget, 37, 0);
    ASSERT_NE(target, nullptr);
    auto* grabbed = new mirel2d::Texture2D();
    grabbed->initWithHalTexture(target);
    // Point sampling, as numpy takes texels (the toolkit's texture set its own).
    target->setTexParameters(1, 3, 3);
    auto* grabber = new mirel2d::Grabber();
    // The filler 0xEE is in neither expected colour, so a pixel that the read leaves untouched
    // can't pass for a right one.
    std::vector<uint8_t> readBack(kTarget * kTarget * 4, 0xEE);
    bool read = false;
    const std::vector<uint8_t> frame = Frame([&] {
        // Off the screen first: a colour over all of the target, which the grab's clear removes, then
        // a square in its middle, unblended.
        const mirel2d::Mat4 screen = projection;
        // The projection is set to the target's size, so one unit is one of its 16 pixels; the
        // quads below pick it up through the director facts.
        mirel2d::Mat4::createOrthographicOffCenter(0, kTarget, 0, kTarget, -1, 1, &projection);
        auto whole = hal->createOffscreenRenderTarget(target, 0);
        hal->setRenderTarget(whole);
        hal->setViewport(0, 0, kTarget, kTarget);
        DrawQuad(ColourProgram(), 0, 0, garbage, kTarget);
        grabber->grab(grabbed, 22);
        grabber->beforeRender(grabbed);
        // With blending off, the target receives the vertex colour byte for byte, alpha 230
        // included, which allows the exact comparison further down.
        UseBlend({false, 2, 1, 0});
        DrawQuad(ColourProgram(), 4, 4, kVertexColour, 8);
        grabber->afterRender(grabbed);
        read = hal->readBackColor(whole, kTarget, kTarget, readBack.data());
        // Without this the cells that follow would still be placed in the 16-unit space of the
        // target and miss their positions on the screen.
        projection = screen;
        hal->setViewport(0, 0, width, height);

        UseStraightAlphaBlend();
        DrawQuad(ColourProgram(), CellX(0), CellY(0), kVertexColour);
        UseBlend({true, 2, 2, 0});
        DrawQuad(ColourProgram(), CellX(1), CellY(1), kVertexColour);
        UseStraightAlphaBlend();
        // The device's scissor counts rows from the top.
        hal->getRenderStates()->setRasterState(&kScissored);
        // Cell 2 spans 8 to 40 from the bottom, and its middle part 16 to 32. In a window 240 high
        // that starts at row 240 - (8 + 24) = 208 from the top.
        hal->setScissor(CellX(2) + 8, height - (CellY(2) + 24), 16, 16);
        DrawQuad(ColourProgram(), CellX(2), CellY(2), kVertexColour);
        // The scissor is turned off again, or the remaining cells would be cut to this small
        // square.
        hal->getRenderStates()->setRasterState(&kPlain);
        // The stencil: a square marked without colour, then a quad drawn where it is marked.
        hal->clear(4, mirel2d::Color4F(0, 0, 0, 0), 1.0f, 0);
        UseStencil({true, 7, 0, 0, 2, 0xFF, 0xFF, 1});
        UseBlend({true, 1, 2, 0});
        // The marking square covers the same middle part of its cell as the scissor does of cell
        // 2, so both can be described with one clip formula.
        DrawQuad(ColourProgram(), CellX(3) + 8, CellY(3) + 8, kVertexColour, 16);
        UseStencil({true, 2, 0, 0, 0, 0xFF, 0, 1});
        UseStraightAlphaBlend();
        DrawQuad(ColourProgram(), CellX(3), CellY(3), kVertexColour);
        // The default description replaces the stencil state, as cells 4 and 5 are expected whole.
        UseStencil({});
        DrawMappedQuad(CellX(4), CellY(4));
        GLProgram* textured = mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTexture");
        target->bind(0);
        DrawQuad(textured, CellX(5), CellY(5), kVertexColour);
    });
    // If the read had failed, the buffer would still hold its filler and every pixel below would
    // be reported.
    ASSERT_TRUE(read);
    for (int y = 0; y < kTarget; ++y) {
        for (int x = 0; x < kTarget; ++x) {
            // The square drawn at (4, 4) with side 8 covers pixels 4 to 11. It's centred in the
            // 16, so the check holds whichever row the read puts first. Outside it the grab's
            // clear must have left zeros and none of the garbage colour.
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            const uint8_t* pixel = &readBack[(static_cast<size_t>(y) * kTarget + x) * 4];
            const std::vector<uint8_t> expected =
                inside ? std::vector<uint8_t>{255, 200, 160, 230} : std::vector<uint8_t>{0, 0, 0, 0};
            EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), expected) << x << "," << y;
        }
    }
    DescribeColourCell(0, "alpha");
    DescribeColourCell(1, "add");
    // Gives the left, bottom, right and top edges, counted from the bottom left as the cells are.
    // For cell 2 at (104, 8) the result is " clip=112,16,128,32".
    const auto clip = [](int x0, int y0) {
        return " clip=" + std::to_string(x0 + 8) + "," + std::to_string(y0 + 8) + "," + std::to_string(x0 + 24) + "," +
               std::to_string(y0 + 24);
    };
    DescribeColourCell(2, "alpha", clip(CellX(2), CellY(2)));
    DescribeColourCell(3, "alpha", clip(CellX(3), CellY(3)));
    DescribeColourCell(4, "alpha");
    // The composer gets the bytes that were read back as texture R, so the last cell tests how the
    // target is sampled on the screen; the bytes themselves were checked above.
    describe << "texture R " << kTarget << " " << kTarget << " 4 " << Hex(readBack) << "\n";
    describe << "cell tex " << CellX(5) << " " << CellY(5) << " " << kCell << " alpha " << HexColour(kVertexColour)
             << " R -\n";
    EXPECT_EQ(Differences(frame, NumpyFrame(), 2, width), "");
    // Both objects were made with new and are reference counted, so the test gives up its own
    // reference to each.
    grabber->release();
    grabbed->release();
    // The target was drawn from in the frame, so it's kept until the fixture drops its device
    // objects.
    kept.push_back(target);
}

// The built-in random values are four numbers from 0 to 1, set in the program's constants on the
// device; a program from source texts numbers its shaders.
TEST_P(DeviceLayerPrograms, RandomValuesLieBetweenZeroAndOne) {
    const char* vertex =
        "POSITION in vec4 position;\nuniform mat4 CC_MVPMatrix;\nvoid main() { gl_Position = CC_MVPMatrix * position; "
        "}\n";
    const char* pixel =
        "precision mediump float;\nuniform vec4 CC_Random01;\nvoid main() { gl_FragColor = CC_Random01; }\n";
    GLProgram* program = GLProgram::createWithByteArrays(vertex, pixel);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->getBuiltInUniformFlags() & 0x20, 0);
    // The values are random, so one draw could fall in range by luck; twenty draws of four values
    // make that less likely.
    for (int draw = 0; draw < 20; ++draw) {
        program->use();
        program->setUniformsForBuiltins(mirel2d::Mat4::IDENTITY);
        // The values start out of range, so a read that writes nothing fails the lower bound.
        float values[4] = {-1, -1, -1, -1};
        program->getUniformValue(&program->getBuiltInUniform(GLProgram::UNIFORM_RANDOM01), values);
        for (float value : values) {
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
        }
    }
}

// Each test runs once without and once with the render thread, and the suffix Off or On in its
// name tells which run failed.
INSTANTIATE_TEST_SUITE_P(RenderThread, DeviceLayerPrograms, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace zubo::mirelui
