// Icon, cursor and animated-cursor files made by ImageMagick, read back by us and compared with
// ImageMagick's own reading of the same entry.
#include "platform/win32/icon_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_icons.h"
#include "tests/support/x_display.h"

namespace winapi::detail {
namespace {

using Bytes = std::vector<uint8_t>;

class IconFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) / ("icon-files-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // Runs ImageMagick's convert; its standard output.
    std::string Convert(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "convert");
        int code = -1;
        std::string output = zubo::testing::ProgramOutput(arguments, &code);
        EXPECT_EQ(code, 0);
        return output;
    }
    Bytes Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // ImageMagick's straight-alpha pixels of one entry, as our ARGB words.
    std::vector<uint32_t> Expected(const std::string& entry) {
        const std::string rgba = Convert({entry, "-depth", "8", "rgba:-"});
        std::vector<uint32_t> argb(rgba.size() / 4);
        for (size_t i = 0; i < argb.size(); ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(rgba.data()) + i * 4;
            argb[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
        return argb;
    }

    std::filesystem::path folder;
};

TEST_F(IconFileTest, TheEntryNearestTheWantedSizeMatchesImageMagick) {
    Convert({"-size", "20x20", "xc:none", "-fill", "rgba(255,0,0,0.5)", "-draw", "rectangle 2,2 9,9", "-fill", "blue",
             "-draw", "rectangle 10,10 17,17", "-define", "icon:auto-resize=32,16", Path("two.ico")});
    const Bytes bytes = Read("two.ico");
    const struct {
        int32_t wanted;
        int32_t side;
        const char* entry;
    } cases[] = {{32, 32, "[0]"}, {16, 16, "[1]"}, {20, 16, "[1]"}, {48, 32, "[0]"}};
    for (const auto& c : cases) {
        IconPicture picture;
        ASSERT_TRUE(ReadIconFile(bytes.data(), bytes.size(), c.wanted, picture)) << c.wanted;
        EXPECT_EQ(picture.width, c.side);
        EXPECT_EQ(picture.height, c.side);
        EXPECT_EQ(picture.hotspotX, 0);
        EXPECT_EQ(picture.argb, Expected(Path("two.ico") + c.entry)) << c.wanted;
    }
}

TEST_F(IconFileTest, PaletteEntriesTakeTheirMask) {
    Convert({"-size", "16x16", "xc:yellow", "-fill", "none", "-draw", "color 0,0 reset", "-fill", "navy", "-draw",
             "rectangle 4,4 11,11", "-colors", "3", "-type", "PaletteAlpha", Path("palette.ico")});
    const Bytes bytes = Read("palette.ico");
    IconPicture picture;
    ASSERT_TRUE(ReadIconFile(bytes.data(), bytes.size(), 32, picture));
    EXPECT_EQ(picture.width, 16);
    EXPECT_EQ(picture.argb, Expected(Path("palette.ico")));
}

// ImageMagick writes its .cur files with the icon type; the cursor type and hot spot are set here.
Bytes CursorFrom(Bytes icon, uint16_t hotspotX, uint16_t hotspotY) {
    icon[2] = 2;
    icon[6 + 4] = static_cast<uint8_t>(hotspotX);
    icon[6 + 5] = static_cast<uint8_t>(hotspotX >> 8);
    icon[6 + 6] = static_cast<uint8_t>(hotspotY);
    icon[6 + 7] = static_cast<uint8_t>(hotspotY >> 8);
    return icon;
}

void AppendChunk(Bytes& out, const char* id, const Bytes& body) {
    out.insert(out.end(), id, id + 4);
    const auto size = static_cast<uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(size >> shift));
    }
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) {
        out.push_back(0);
    }
}

// RIFF "ACON": a header chunk, then the frame list with the given frames.
Bytes AnimatedCursor(const std::vector<Bytes>& frames) {
    Bytes list{'f', 'r', 'a', 'm'};
    for (const Bytes& frame : frames) {
        AppendChunk(list, "icon", frame);
    }
    Bytes body{'A', 'C', 'O', 'N'};
    AppendChunk(body, "anih", Bytes(36, 0));
    AppendChunk(body, "LIST", list);
    Bytes file;
    AppendChunk(file, "RIFF", body);
    return file;
}

TEST_F(IconFileTest, CursorsKeepTheirHotSpotAndAnimatedOnesShowTheFirstFrame) {
    Convert({"-size", "32x32", "xc:none", "-fill", "lime", "-draw", "rectangle 0,0 15,15", Path("first.cur")});
    Convert({"-size", "32x32", "xc:red", Path("second.cur")});
    const Bytes first = CursorFrom(Read("first.cur"), 3, 4);
    const Bytes second = CursorFrom(Read("second.cur"), 9, 9);
    IconPicture picture;
    ASSERT_TRUE(ReadIconFile(first.data(), first.size(), 32, picture));
    EXPECT_EQ(picture.hotspotX, 3);
    EXPECT_EQ(picture.hotspotY, 4);
    const std::vector<uint32_t> expected = Expected(Path("first.cur"));
    EXPECT_EQ(picture.argb, expected);
    const Bytes animated = AnimatedCursor({first, second});
    IconPicture frame;
    ASSERT_TRUE(ReadAnimatedCursorFirstFrame(animated.data(), animated.size(), 32, frame));
    EXPECT_EQ(frame.hotspotX, 3);
    EXPECT_EQ(frame.argb, expected);
}

TEST_F(IconFileTest, CutOrForgedFilesAreRefused) {
    Convert({"-size", "8x8", "xc:teal", Path("small.ico")});
    const Bytes whole = Read("small.ico");
    IconPicture picture;
    ASSERT_TRUE(ReadIconFile(whole.data(), whole.size(), 32, picture));
    // Every cut loses the mask or more; none reads past what it has.
    for (size_t size = 0; size + 1 < whole.size(); ++size) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ReadIconFile(cut.data(), cut.size(), 32, picture)) << size;
    }
    Bytes huge = whole;
    // The bitmap header's width: 65536 would ask for gigabytes.
    const size_t header = huge[18] | huge[19] << 8 | huge[20] << 16;
    huge[header + 6] = 1;
    EXPECT_FALSE(ReadIconFile(huge.data(), huge.size(), 32, picture));
    const Bytes animated = AnimatedCursor({whole});
    for (size_t size : {size_t{12}, size_t{30}, animated.size() - 1}) {
        EXPECT_FALSE(ReadAnimatedCursorFirstFrame(animated.data(), size, 32, picture)) << size;
    }
    EXPECT_FALSE(ReadAnimatedCursorFirstFrame(whole.data(), whole.size(), 32, picture));
}

TEST_F(IconFileTest, LoadingFromFilesTellsWhyItFailed) {
    errno = 0;
    EXPECT_EQ(LoadImageA(nullptr, Path("missing.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(errno, ENOENT);
    std::ofstream(Path("text.ico")) << "no icon here";
    errno = 0;
    EXPECT_EQ(LoadCursorFromFileA(Path("text.ico").c_str()), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
}  // namespace winapi::detail
