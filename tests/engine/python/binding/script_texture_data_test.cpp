// render.texture's get_data and flush_data over a recording texture: the array holds its own copy
// of the locked texels, which flush_data writes back.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/python/binding/texture_script_fixture.h"

namespace zubo::python::testing {
namespace {

// Checks the round trip of texels between a texture and a Python array: get_data locks the texture
// and copies its bytes out, and flush_data copies them back and unlocks. The tests work on a
// script global t that wraps a recording texture, and read the texture's lock flag, texels and
// journal after each step. What they pin down is which array may write back, how many bytes it may
// write, and when the lock ends if the script never flushes.
class ScriptTextureDataTest : public TextureScriptFixture {
protected:
    // A 256 x 4 texture whose rows are 1024 bytes, texel i holding 0xAA000000 + i.
    RecordingScriptTexture& LockableTexture() {
        RecordingScriptTexture& texture = ScriptTexture("pixels");
        texture.width = 256;
        texture.height = 4;
        // 256 texels of 4 bytes fill the 1024-byte row exactly, so there is no padding and array
        // index equals texel index. The whole texture is 1024 texels, or 4096 bytes.
        texture.FillPixels(1024, 0xAA000000u);
        return texture;
    }
};

TEST_F(ScriptTextureDataTest, TheArrayHoldsEveryTexelAndWritesReachTheTextureAtFlush) {
    RecordingScriptTexture& texture = LockableTexture();
    ASSERT_TRUE(Exec("a = t.get_data()"));
    // The last element is 0xAA000000 + 1023, which is 0xaa0003ff. The L suffix appears because
    // Python 2 returns items of an 'I' array as longs.
    EXPECT_EQ(Eval("type(a).__name__, a.typecode, len(a), hex(a[0]), hex(a[1023])"),
              "('array', 'I', 1024, '0xaa000000L', '0xaa0003ffL')");
    EXPECT_TRUE(texture.locked);
    ASSERT_TRUE(Exec("a[0] = 0x11223344\na[1023] = 0x55667788"));
    // The texture still has its old texel although a[0] was assigned, which shows that the array
    // is a copy and not a view of the locked memory.
    EXPECT_EQ(texture.TexelAt(0), 0xAA000000u);
    ASSERT_TRUE(Exec("t.flush_data(a)"));
    EXPECT_EQ(texture.TexelAt(0), 0x11223344u);
    EXPECT_EQ(texture.TexelAt(1023), 0x55667788u);
    EXPECT_FALSE(texture.locked);
    // A flush empties the array it was given, so the script cannot go on using stale texels by
    // mistake.
    EXPECT_EQ(Eval("len(a)"), "0");
    EXPECT_EQ(renderer.journal, (TextureJournal{"pixels Lock 0 0 0", "pixels Unlock 0 0"}));
    // Kept after the flush, the array is an ordinary empty array.
    ASSERT_TRUE(Exec("a.append(5)\na.extend(range(3000))"));
    // One appended item plus 3000 from the range. That is more than the 1024 the array once held,
    // so its storage has to grow normally after the flush.
    EXPECT_EQ(Eval("len(a)"), "3001");
}

TEST_F(ScriptTextureDataTest, RowsKeepTheirPaddingAndAnArrayResizedWritesNoMoreThanTheLock) {
    RecordingScriptTexture& texture = ScriptTexture("padded");
    texture.width = 3;
    texture.height = 2;
    // Three texels take 12 bytes of each 16-byte row, leaving one element of padding per row. Two
    // rows give 32 bytes, so the array has 8 elements, and indexes 3 and 7 are padding.
    texture.FillPixels(16, 0);
    ASSERT_TRUE(Exec("a = t.get_data(True)"));
    EXPECT_EQ(Eval("a.tolist()"), "[0L, 1L, 2L, 3L, 4L, 5L, 6L, 7L]");
    ASSERT_TRUE(Exec("a.extend(range(100000))\na[7] = 99"));
    ASSERT_TRUE(Exec("t.flush_data(a)"));
    // Locked for reading: nothing goes back.
    EXPECT_EQ(texture.TexelAt(7), 7u);
    // The array grows to 100008 elements, which also moves its storage, yet only the 32 bytes that
    // were locked go back. Index 7 lies within them and is written.
    ASSERT_TRUE(Exec("a = t.get_data()\na.extend(range(100000))\na[7] = 99\nt.flush_data(a)"));
    EXPECT_EQ(texture.pixels.size(), 32u);
    EXPECT_EQ(texture.TexelAt(7), 99u);
    // A shortened array writes only what it still has: elements 0 and 1 go back, and texel 2 keeps
    // its value.
    ASSERT_TRUE(Exec("a = t.get_data()\ndel a[2:]\na[0] = 42\nt.flush_data(a)"));
    EXPECT_EQ(texture.TexelAt(0), 42u);
    EXPECT_EQ(texture.TexelAt(2), 2u);
}

TEST_F(ScriptTextureDataTest, OnlyTheArrayHandedOutWritesBack) {
    RecordingScriptTexture& texture = LockableTexture();
    // The foreign array has the right type and more than enough elements, but it is not the one
    // get_data returned. Flushing it ends the lock without writing, and empties it, while a keeps
    // its 1024 elements.
    ASSERT_TRUE(Exec("import array\na = t.get_data()\nother = array.array('I', [7] * 2000)\nt.flush_data(other)"));
    EXPECT_EQ(texture.TexelAt(0), 0xAA000000u);
    EXPECT_FALSE(texture.locked);
    EXPECT_EQ(Eval("len(other), len(a)"), "(0, 1024)");
    EXPECT_EQ(Eval("t.flush_data([1, 2])"), "<error: exceptions.TypeError: an array is required!>");
    // The type must be array itself: an instance of a subclass is refused just like a list.
    EXPECT_EQ(Eval("t.flush_data(type('sub', (array.array,), {})('I'))"),
              "<error: exceptions.TypeError: an array is required!>");
}

TEST_F(ScriptTextureDataTest, AnArrayDroppedUnflushedLeavesTheLockUntilTheTextureGoes) {
    RecordingScriptTexture& texture = LockableTexture();
    // The append makes the array reallocate before it is dropped. Neither step touches the lock,
    // which belongs to the texture object and not to the array.
    ASSERT_TRUE(Exec("a = t.get_data()\na.append(1)\ndel a"));
    EXPECT_TRUE(texture.locked);
    EXPECT_EQ(texture.pixels.size(), 4096u);
    // Destroying the script texture unlocks first and then gives up its reference. The journal
    // shows a single Unlock, with no write back.
    ASSERT_TRUE(Exec("del t"));
    EXPECT_FALSE(texture.locked);
    EXPECT_EQ(texture.references, 0);
    EXPECT_EQ(renderer.journal, (TextureJournal{"pixels Lock 0 0 0", "pixels Unlock 0 0"}));
}

TEST_F(ScriptTextureDataTest, ASecondLockStartsAfresh) {
    RecordingScriptTexture& texture = LockableTexture();
    // The second get_data ends the first lock before taking its own, so first is no longer the
    // array that may write. Flushing it unlocks the texture but drops its change to element 0.
    ASSERT_TRUE(Exec("first = t.get_data()\nsecond = t.get_data()\nfirst[0] = 1\nt.flush_data(first)"));
    EXPECT_EQ(texture.TexelAt(0), 0xAA000000u);
    EXPECT_FALSE(texture.locked);
    EXPECT_EQ(renderer.journal,
              (TextureJournal{"pixels Lock 0 0 0", "pixels Unlock 0 0", "pixels Lock 0 0 0", "pixels Unlock 0 0"}));
}

TEST_F(ScriptTextureDataTest, OnlyThirtyTwoBitTexturesThatLockHandOutData) {
    RecordingScriptTexture& texture = LockableTexture();
    // The depth is checked before a lock is tried. Once it is back at 32, the failing lock is
    // reached and gives its own message, and the texture is left unlocked.
    texture.bitsPerPixel = 16;
    EXPECT_EQ(Eval("t.get_data()"), "<error: exceptions.RuntimeError: only support 32bit texture locking!>");
    texture.bitsPerPixel = 32;
    texture.lockFails = true;
    EXPECT_EQ(Eval("t.get_data()"), "<error: exceptions.RuntimeError: texture lock failed!>");
    EXPECT_FALSE(texture.locked);
}

}  // namespace
}  // namespace zubo::python::testing
