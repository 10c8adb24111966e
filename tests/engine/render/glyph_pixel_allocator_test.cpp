// The glyph pixel buffers: their sizes, replacement, refusal, and glyphs of the packaged DejaVu and
// WenQuanYi fonts (fonts-dejavu-core, fonts-wqy-microhei) rasterised by FreeType into them.
#include "engine/render/glyph_pixel_allocator.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace zubo::render {
namespace {

using GlyphAllocation = std::function<uint32_t*(uint32_t width, uint32_t height)>;

struct GlyphMetrics {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
};

// A rasteriser over a FreeType face as a font's build drives one: it measures the glyph, asks for
// the buffer once it knows the bitmap's size, and writes width x height texels of white with the
// coverage in the fourth byte, row after row. A glyph without a bitmap asks for nothing.
class FreeTypeRasterizer {
public:
    FreeTypeRasterizer(const std::string& file, unsigned pixelSize) {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0) << file;
        EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, pixelSize), 0);
    }
    ~FreeTypeRasterizer() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }

    void RasterizeGlyph(uint16_t code, GlyphMetrics& metrics, const GlyphAllocation& allocate) {
        if (face == nullptr || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            return;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.buffer == nullptr) {
            return;
        }
        metrics = {bitmap.width, bitmap.rows, face->glyph->bitmap_left, -face->glyph->bitmap_top,
                   static_cast<int32_t>(face->glyph->advance.x >> 6)};
        uint8_t* texels = reinterpret_cast<uint8_t*>(allocate(bitmap.width, bitmap.rows));
        for (uint32_t row = 0; row < bitmap.rows; ++row) {
            for (uint32_t column = 0; column < bitmap.width; ++column, texels += 4) {
                const uint32_t coverage = bitmap.buffer[row * static_cast<uint32_t>(bitmap.pitch) + column];
                const uint8_t texel[4] = {255, 255, 255, static_cast<uint8_t>(coverage * 255 / bitmap.num_grays)};
                std::memcpy(texels, texel, 4);
            }
        }
    }
    // The glyph's coverage as FreeType renders it, for the comparison.
    uint8_t Coverage(uint32_t row, uint32_t column) const {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        return static_cast<uint8_t>(bitmap.buffer[row * static_cast<uint32_t>(bitmap.pitch) + column] * 255 /
                                    bitmap.num_grays);
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

}  // namespace
}  // namespace zubo::render

// The size a glyph buffer was asked for: a sanitizer's allocator tells it; without one, this program's
// array allocations keep it in a header before the block.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);

namespace {
size_t RequestedBytes(const void* block) { return __sanitizer_get_allocated_size(block); }
}  // namespace
#else
namespace {
constexpr size_t kSizeHeader = alignof(std::max_align_t);
size_t RequestedBytes(const void* block) {
    size_t size = 0;
    std::memcpy(&size, static_cast<const uint8_t*>(block) - kSizeHeader, sizeof(size));
    return size;
}
}  // namespace

void* operator new[](size_t size) {
    auto* block = static_cast<uint8_t*>(std::malloc(size + kSizeHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(block, &size, sizeof(size));
    return block + kSizeHeader;
}
void operator delete[](void* block) noexcept {
    if (block != nullptr) {
        std::free(static_cast<uint8_t*>(block) - kSizeHeader);
    }
}
void operator delete[](void* block, size_t) noexcept { operator delete[](block); }
#endif

namespace zubo::render {
namespace {

size_t AllocatedBytes(const boost::shared_array<uint8_t>& holder) { return RequestedBytes(holder.get()); }

TEST(GlyphPixelAllocatorTest, BuffersGrowByTheImageTheBuildMakes) {
    struct Case {
        bool stroke;
        bool shadow;
        uint32_t width;
        uint32_t height;
        uint32_t bytes;
    };
    for (const Case& c : {
             Case{false, false, 10, 20, 10 * 20 * 4},
             Case{true, false, 10, 20, 12 * 22 * 4},
             Case{false, true, 10, 20, 11 * 21 * 4},
             Case{true, true, 10, 20, 13 * 23 * 4},
             Case{false, false, 1, 1, 4},
             Case{true, true, 0, 0, 3 * 3 * 4},
         }) {
        boost::shared_array<uint8_t> holder;
        uint32_t* pixels = nullptr;
        GlyphPixelAllocator allocate(c.stroke, c.shadow, holder, pixels);
        uint32_t* made = allocate(c.width, c.height);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made, pixels);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(made), holder.get());
        EXPECT_EQ(holder.use_count(), 1);
        EXPECT_EQ(AllocatedBytes(holder), c.bytes) << c.stroke << c.shadow << " " << c.width << "x" << c.height;
        EXPECT_EQ(GlyphPixelAllocator::ByteCount(c.width, c.height, c.stroke, c.shadow), c.bytes);
    }
    EXPECT_EQ(GlyphPixelAllocator::ByteCount(0, 7, false, false), 0u);
}

TEST(GlyphPixelAllocatorTest, ASecondCallReplacesTheBuffer) {
    boost::shared_array<uint8_t> holder;
    uint32_t* pixels = nullptr;
    GlyphPixelAllocator allocate(true, false, holder, pixels);
    allocate(4, 4);
    const boost::shared_array<uint8_t> first = holder;
    EXPECT_EQ(first.use_count(), 2);
    uint32_t* second = allocate(8, 2);
    EXPECT_NE(holder.get(), first.get());
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(second), holder.get());
    EXPECT_EQ(AllocatedBytes(holder), 10u * 4 * 4);
    // Without another owner the buffer given up is freed (the leak checker would see it otherwise).
    allocate(1, 1);
    EXPECT_EQ(AllocatedBytes(holder), 3u * 3 * 4);
}

TEST(GlyphPixelAllocatorTest, CountsBeyondThirtyTwoBitsAreRefusedWithNothingChanged) {
    struct Case {
        bool stroke;
        bool shadow;
        uint32_t width;
        uint32_t height;
    };
    for (const Case& c : {
             Case{false, false, 32768, 32768},            // exactly 2^32 bytes
             Case{false, false, 65536, 65536},            // 2^34 bytes, 0 in 32-bit arithmetic
             Case{true, false, 0xFFFFFFFFu, 1},           // the grown width itself passes 32 bits
             Case{true, true, 0xFFFFFFFFu, 0xFFFFFFFFu},  // the product passes 64 bits
             Case{false, true, 0x7FFFFFFFu, 0},
         }) {
        EXPECT_FALSE(GlyphPixelAllocator::ByteCount(c.width, c.height, c.stroke, c.shadow).has_value())
            << c.width << "x" << c.height;
        boost::shared_array<uint8_t> holder(new uint8_t[16]);
        uint8_t* const before = holder.get();
        uint32_t* pixels = reinterpret_cast<uint32_t*>(before);
        GlyphPixelAllocator allocate(c.stroke, c.shadow, holder, pixels);
        EXPECT_THROW(allocate(c.width, c.height), std::bad_alloc);
        EXPECT_EQ(holder.get(), before);
        EXPECT_EQ(holder.use_count(), 1);
        EXPECT_EQ(pixels, reinterpret_cast<uint32_t*>(before));
    }
    // The largest count below 2^32 is still made.
    EXPECT_EQ(GlyphPixelAllocator::ByteCount(32767, 32768, false, false), 32767u * 32768u * 4u);
    EXPECT_EQ(GlyphPixelAllocator::ByteCount(32764, 32765, true, true), 32767u * 32768u * 4u);
}

constexpr uint32_t kUnwritten = 0xA5A5A5A5u;

// One build of a glyph: the rasteriser fills the buffer the allocator made, then the stroke or
// shadow image is made in that same buffer, every texel of the grown image written.
struct GlyphBuild {
    GlyphBuild(FreeTypeRasterizer& rasterizer, uint16_t code, bool stroke, bool shadow)
        : stroke(stroke), shadow(shadow) {
        GlyphPixelAllocator allocator(stroke, shadow, holder, pixels);
        // The buffer is marked before the rasteriser writes, to see how far it wrote.
        const GlyphAllocation allocate = [&](uint32_t width, uint32_t height) {
            ++calls;
            uint32_t* made = allocator(width, height);
            for (size_t i = 0; i < AllocatedBytes(holder) / 4; ++i) {
                made[i] = kUnwritten;
            }
            return made;
        };
        rasterizer.RasterizeGlyph(code, metrics, allocate);
    }

    uint32_t TexelCount() const { return static_cast<uint32_t>(AllocatedBytes(holder) / 4); }
    uint32_t GrownWidth() const { return metrics.width + GlyphPixelAllocator::Grow(stroke, shadow); }
    uint32_t GrownHeight() const { return metrics.height + GlyphPixelAllocator::Grow(stroke, shadow); }

    // The grown image written over the whole buffer: the glyph moved by one column and row for the
    // shadow; for the stroke widened by one texel on every side, each texel the glyph's strongest
    // neighbour.
    void DeriveGrownImage() {
        const uint32_t shift = stroke ? 1 : 0;
        const uint32_t offset = GlyphPixelAllocator::Grow(stroke, shadow) - shift;
        const uint32_t width = GrownWidth();
        const uint32_t height = GrownHeight();
        std::vector<uint32_t> glyph(pixels, pixels + metrics.width * metrics.height);
        for (uint32_t y = height; y-- > 0;) {
            for (uint32_t x = width; x-- > 0;) {
                uint32_t alpha = 0;
                const int64_t sourceY = int64_t{y} - offset;
                const int64_t sourceX = int64_t{x} - offset;
                for (int64_t dy = -int64_t{shift}; dy <= int64_t{shift}; ++dy) {
                    for (int64_t dx = -int64_t{shift}; dx <= int64_t{shift}; ++dx) {
                        const int64_t gy = sourceY + dy;
                        const int64_t gx = sourceX + dx;
                        if (gy >= 0 && gx >= 0 && gy < metrics.height && gx < metrics.width) {
                            alpha = std::max(alpha, glyph[gy * metrics.width + gx] >> 24);
                        }
                    }
                }
                pixels[y * width + x] = alpha << 24 | 0x00FFFFFFu;
            }
        }
    }

    bool stroke;
    bool shadow;
    boost::shared_array<uint8_t> holder;
    uint32_t* pixels = nullptr;
    GlyphMetrics metrics;
    int calls = 0;
};

TEST(GlyphPixelAllocatorTest, FreeTypeGlyphsFillTheirTexelsAndTheGrownImagesFit) {
    struct Face {
        std::string file;
        std::vector<uint16_t> codes;
    };
    const Face faces[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", {'A', 'g', 'W', '@', 0x00E9, 0x03A9}},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", {'Q', 'j', '%'}},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", {0x4E2D, 0x6587, 0x9F8D, 'M'}},
    };
    for (const Face& face : faces) {
        for (unsigned pixelSize : {12u, 31u}) {
            FreeTypeRasterizer rasterizer(face.file, pixelSize);
            for (uint16_t code : face.codes) {
                for (const auto& [stroke, shadow] : {std::pair{false, false}, {true, false}, {false, true}}) {
                    GlyphBuild build(rasterizer, code, stroke, shadow);
                    const std::string where = face.file + " " + std::to_string(pixelSize) + " U+" +
                                              std::to_string(code) + " " + std::to_string(stroke) +
                                              std::to_string(shadow);
                    ASSERT_EQ(build.calls, 1) << where;
                    ASSERT_GT(build.metrics.width * build.metrics.height, 0u) << where;
                    ASSERT_EQ(build.TexelCount(), build.GrownWidth() * build.GrownHeight()) << where;
                    const uint32_t written = build.metrics.width * build.metrics.height;
                    for (uint32_t i = 0; i < written; ++i) {
                        const uint32_t coverage = rasterizer.Coverage(i / build.metrics.width, i % build.metrics.width);
                        ASSERT_EQ(build.pixels[i], coverage << 24 | 0x00FFFFFFu) << where << " texel " << i;
                    }
                    for (uint32_t i = written; i < build.TexelCount(); ++i) {
                        ASSERT_EQ(build.pixels[i], kUnwritten) << where << " texel " << i;
                    }
                    build.DeriveGrownImage();
                }
            }
        }
    }
}

TEST(GlyphPixelAllocatorTest, AGlyphWithoutABitmapAsksForNoBuffer) {
    FreeTypeRasterizer rasterizer("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    GlyphBuild build(rasterizer, ' ', false, false);
    EXPECT_EQ(build.calls, 0);
    EXPECT_EQ(build.holder.get(), nullptr);
    EXPECT_EQ(build.pixels, nullptr);
}

}  // namespace
}  // namespace zubo::render
