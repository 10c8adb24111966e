/*
 * Exercises single parameter values: how a type fixes element count and storage, which setters and
 * getters accept it, and how values compare, assign and print. A value starts zeroed, checks type
 * and size on access and, if given a dirty flag, marks it on change. Storage is inline up to 16
 * bytes; beyond that it comes from a pool for the size or from the heap. The pools are shared by
 * the whole process, so their counts are compared with a starting count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/material/param_storage_pool.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/param_value.h"

namespace zubo::render {
namespace {

// declared is the count passed to the constructor, count is what the value makes of it. They
// differ where the type has a fixed shape: a kParamFloat3 declared with 7 holds 3 floats in 12
// bytes.
struct SizeCase {
    uint32_t type;
    uint32_t declared;
    uint32_t count;
    uint32_t bytes;
};

TEST(ParamValue, TypesFixTheirCountAndStorage) {
    // Array counts are in floats, also for kParamFloat4Array: 8 means two vectors and 32 bytes.
    // The last case asks for 2^30 floats, whose 2^32 bytes do not fit a 32-bit size, so it ends up
    // empty like an unknown type.
    const SizeCase cases[] = {
        {kParamBool, 1, 1, 4},
        {kParamInt, 1, 1, 4},
        {kParamInt2, 1, 1, 4},
        {kParamInt3, 1, 1, 4},
        {kParamFloat, 1, 1, 4},
        {kParamFloat3, 7, 3, 12},
        {kParamFloat4, 1, 4, 16},
        {kParamMatrix, 4, 16, 64},
        {kParamOpaque, 1, 1, 4},
        {kParamFloatArray, 5, 5, 20},
        {kParamFloat4Array, 8, 8, 32},
        {kParamFloat2, 9, 2, 8},
        // A texture holds a reference object, so its storage is pointer-sized.
        {kParamTexture, 1, 1, sizeof(void*)},
        // Unknown types and oversized arrays hold nothing.
        {0, 1, 0, 0},
        {14, 1, 0, 0},
        {kParamFloatArray, 1u << 30, 0, 0},
    };
    for (const SizeCase& c : cases) {
        ParamValue value(c.type, c.declared);
        EXPECT_EQ(value.GetCount(), c.count) << c.type;
        EXPECT_EQ(value.GetSize(), c.bytes) << c.type;
        // Compares every byte with zero, so fresh storage, pooled blocks included, must be
        // cleared.
        EXPECT_EQ(std::vector<uint8_t>(value.GetData(), value.GetData() + value.GetSize()),
                  std::vector<uint8_t>(c.bytes, 0))
            << c.type;
    }
}

TEST(ParamValue, SettersAndGettersCheckTheType) {
    ParamValue boolean(kParamBool, 1);
    ParamValue integer(kParamInt2, 1);
    ParamValue real(kParamFloat, 1);
    const float four[4] = {1, 2, 3, 4};
    float out[16] = {};
    bool flag = false;
    int32_t whole = 0;
    float single = 0;
    EXPECT_TRUE(boolean.SetBool(true));
    EXPECT_TRUE(boolean.GetBool(flag));
    EXPECT_TRUE(flag);
    // Bool, int and float all take 4 bytes, so only the type check keeps one from being written or
    // read as another.
    EXPECT_FALSE(boolean.SetInt(3));
    EXPECT_FALSE(boolean.GetFloat(single));
    EXPECT_TRUE(integer.SetInt(-7));
    EXPECT_TRUE(integer.GetInt(whole));
    EXPECT_EQ(whole, -7);
    EXPECT_FALSE(integer.SetFloat(1.0f));
    EXPECT_FALSE(integer.SetBool(true));
    EXPECT_TRUE(real.SetFloat(2.5f));
    EXPECT_TRUE(real.GetFloat(single));
    EXPECT_EQ(single, 2.5f);
    EXPECT_FALSE(real.SetMatrix(out));
    EXPECT_FALSE(real.SetVector4(four));
    EXPECT_FALSE(real.SetTexture(nullptr));
    uint32_t id = 0;
    EXPECT_FALSE(real.GetTexture(id));
    ParamValue matrix(kParamMatrix, 16);
    // The count is in vectors of four floats. One vector fills the first 4 of the matrix's 16
    // floats; five would need 20 and are refused.
    EXPECT_TRUE(matrix.SetVectorArray(four, 1));
    EXPECT_FALSE(matrix.SetVectorArray(out, 5));
    EXPECT_TRUE(matrix.GetMatrix(out));
    EXPECT_EQ(out[3], 4.0f);
    ParamValue texture(kParamTexture, 1);
    EXPECT_TRUE(texture.SetTexture(nullptr));
    // An empty texture value has no identity to give.
    EXPECT_FALSE(texture.GetTexture(id));
    // The storage of a texture is a pointer, so float writes must not reach it.
    EXPECT_FALSE(texture.SetFloats(four, 1));
}

TEST(ParamValue, FloatCountsBoundSetsAndGets) {
    ParamValue array(kParamFloatArray, 4);
    const float values[5] = {1, 2, 3, 4, 5};
    float out[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(array.SetFloats(values, 5));
    // Setting may cover fewer floats than the value holds, but getting needs the exact count: for
    // this array of 4, both 2 and 5 are refused. The refused set of 5 also leaves nothing behind,
    // as the zeros below show.
    EXPECT_TRUE(array.SetFloats(values, 2));
    EXPECT_FALSE(array.GetFloats(out, 2));
    EXPECT_FALSE(array.GetFloats(out, 5));
    ASSERT_TRUE(array.GetFloats(out, 4));
    // A shorter set writes only its first floats.
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{1, 2, 0, 0, 9}));
    ParamValue vector3(kParamFloat3, 1);
    EXPECT_TRUE(vector3.SetVector3(values));
    EXPECT_FALSE(vector3.GetVector4(out));
    EXPECT_TRUE(vector3.GetVector3(out));
    EXPECT_EQ(out[2], 3.0f);
    // A float declared with more elements keeps its 4-byte storage: nothing is written past it.
    ParamValue wide(kParamFloat, 3);
    EXPECT_EQ(wide.GetCount(), 3u);
    // Three floats match the count but need 12 bytes, so the storage size has to be checked as
    // well as the count.
    EXPECT_FALSE(wide.SetFloats(values, 3));
}

TEST(ParamValue, EqualsHasAToleranceForFloatsOnly) {
    struct Case {
        uint32_t type;
        uint32_t count;
        float a;
        float b;
        bool equal;
    };
    // The tolerance lies between 0.00009 and 0.0002 in these cases: 1.0 equals 1.00009 but not
    // 1.0002. It applies to each float type except matrices and vector arrays.
    const Case cases[] = {
        {kParamFloat, 1, 1.0f, 1.00009f, true},
        {kParamFloat, 1, 1.0f, 1.0002f, false},
        {kParamFloat2, 2, 0.5f, 0.50005f, true},
        {kParamFloat3, 3, 0.5f, 0.6f, false},
        {kParamFloat4, 4, -2.0f, -2.00005f, true},
        {kParamFloatArray, 6, 3.0f, 3.00009f, true},
        // Matrices and vector arrays are never equal, not even to themselves.
        {kParamMatrix, 16, 1.0f, 1.0f, false},
        {kParamFloat4Array, 8, 1.0f, 1.0f, false},
        {kParamOpaque, 1, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        ParamValue a(c.type, c.count);
        ParamValue b(c.type, c.count);
        // Each value is filled with one repeated float through SetBytes, which works for any type
        // here because all sizes are multiples of 4.
        std::vector<float> first(a.GetSize() / 4, c.a);
        std::vector<float> second(b.GetSize() / 4, c.b);
        ASSERT_TRUE(a.SetBytes(first.data(), a.GetSize()));
        ASSERT_TRUE(b.SetBytes(second.data(), b.GetSize()));
        EXPECT_EQ(a.Equals(b), c.equal) << c.type << " " << c.a << " " << c.b;
    }
    ParamValue shortArray(kParamFloatArray, 2);
    ParamValue longArray(kParamFloatArray, 3);
    EXPECT_FALSE(shortArray.Equals(longArray));
    ParamValue integer(kParamInt, 1);
    ParamValue real(kParamFloat, 1);
    // Both hold four zero bytes, yet differing types are never equal.
    EXPECT_FALSE(integer.Equals(real));
    ParamValue one(kParamInt, 1);
    ParamValue other(kParamInt, 1);
    one.SetInt(5);
    other.SetInt(6);
    EXPECT_FALSE(one.Equals(other));
    ParamValue emptyTexture(kParamTexture, 1);
    ParamValue otherEmpty(kParamTexture, 1);
    EXPECT_TRUE(emptyTexture.Equals(otherEmpty));
}

TEST(ParamValue, ChangesMarkTheBoundFlag) {
    bool dirty = false;
    ParamValue value(kParamFloat, 1);
    // The value stores just the pointer, so the flag must outlive it. Here dirty is declared first
    // and is destroyed last.
    value.SetDirtyFlag(&dirty);
    // A refused set changes nothing and so must not mark the flag.
    EXPECT_FALSE(value.SetInt(1));
    EXPECT_FALSE(dirty);
    // The value already holds 0, so this succeeds without marking. The return value says that the
    // type fits, not that something changed.
    EXPECT_TRUE(value.SetFloatIfChanged(0.0f));
    EXPECT_FALSE(dirty);
    // Below the equality tolerance, yet the bytes differ.
    EXPECT_TRUE(value.SetFloatIfChanged(0.00001f));
    EXPECT_TRUE(dirty);
    dirty = false;
    const float raw = 4.0f;
    // Eight is cut to the one float the value holds, so a single float is enough as the source.
    // Raw writes leave the flag alone.
    value.SetFloatsRaw(&raw, 8);
    EXPECT_FALSE(dirty);
    float out = 0;
    value.GetFloat(out);
    EXPECT_EQ(out, 4.0f);
    // Writes back the 4.0 the value already holds and still marks the flag: plain SetFloat does
    // not compare, SetFloatIfChanged does.
    EXPECT_TRUE(value.SetFloat(out));
    EXPECT_TRUE(dirty);
}

TEST(ParamValue, AssignTakesValuesOfItsTypeAndShorterFloatArrays) {
    const float floats[4] = {1, 2, 3, 4};
    ParamValue weights(kParamFloatArray, 2);
    weights.SetFloats(floats, 2);
    struct Case {
        uint32_t type;
        uint32_t count;
        bool taken;
        std::vector<float> held;  // after the assignment
    };
    // The source holds {1, 2}. A float array of 3 takes it and reads {1, 2, 0}; one of 1 is too
    // short and is refused rather than cut. The vector array has the same 8 bytes but another
    // type, so it stays at zero.
    const Case cases[] = {
        {kParamFloatArray, 2, true, {1, 2}},
        {kParamFloatArray, 3, true, {1, 2, 0}},
        {kParamFloatArray, 1, false, {0}},
        {kParamFloat4Array, 2, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        bool dirty = false;
        ParamValue target(c.type, c.count);
        target.SetDirtyFlag(&dirty);
        EXPECT_EQ(target.Assign(weights), c.taken);
        // The flag follows the result, so a refused assignment leaves the target clean.
        EXPECT_EQ(dirty, c.taken);
        EXPECT_EQ(target.GetCount(), c.count) << "keeps its own shape";
        std::vector<float> held(c.count);
        ASSERT_TRUE(target.GetFloats(held.data(), c.count));
        EXPECT_EQ(held, c.held);
    }
    ParamValue flag(kParamBool, 1);
    flag.SetBool(true);
    ParamValue other(kParamBool, 1);
    EXPECT_TRUE(other.Assign(flag));
    bool read = false;
    EXPECT_TRUE(other.GetBool(read) && read);
    ParamValue number(kParamInt, 1);
    EXPECT_FALSE(number.Assign(flag));
}

TEST(ParamValue, LargerStorageComesFromThePoolOfItsSize) {
    const size_t before32 = ParamStoragePool<32>::Instance().GetLiveCount();
    const size_t before64 = ParamStoragePool<64>::Instance().GetLiveCount();
    {
        ParamValue array(kParamFloatArray, 8);
        ParamValue matrix(kParamMatrix, 16);
        // Eight floats are 32 bytes and sixteen are 64, so each value takes one block from the
        // pool of exactly its size.
        EXPECT_EQ(ParamStoragePool<32>::Instance().GetLiveCount(), before32 + 1);
        EXPECT_EQ(ParamStoragePool<64>::Instance().GetLiveCount(), before64 + 1);
        // 24 bytes and 36 floats come from the heap; 16 bytes stay inline.
        ParamValue odd(kParamFloatArray, 6);
        ParamValue big(kParamFloatArray, 36);
        ParamValue small(kParamFloat4, 4);
        EXPECT_EQ(odd.GetHeapBytes(), 24u);
        EXPECT_EQ(big.GetHeapBytes(), 144u);
        EXPECT_EQ(small.GetHeapBytes(), 0u);
        // Pool blocks count as heap bytes too; only inline storage reports 0.
        EXPECT_EQ(matrix.GetHeapBytes(), 64u);
        // A copy of the same size keeps its storage; a new size starts from zeros.
        ParamValue target(kParamMatrix, 16);
        // Valid until the Reset below, which gives this block up for a larger one. If assignment
        // replaced storage of equal size, the pointer would differ after it.
        const uint8_t* storage = target.GetData();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        matrix.SetMatrix(identity);
        target = matrix;
        EXPECT_EQ(target.GetData(), storage);
        EXPECT_EQ(std::memcmp(target.GetData(), identity, 64), 0);
        // From 64 to 128 bytes: the old matrix content must not show through in the new array.
        target.Reset(kParamFloatArray, 32);
        EXPECT_EQ(target.GetSize(), 128u);
        EXPECT_EQ(std::vector<uint8_t>(target.GetData(), target.GetData() + 128), std::vector<uint8_t>(128, 0));
    }
    // Leaving the scope returns each block, including the one target gave up in Reset, so both
    // pools are back at their starting counts.
    EXPECT_EQ(ParamStoragePool<32>::Instance().GetLiveCount(), before32);
    EXPECT_EQ(ParamStoragePool<64>::Instance().GetLiveCount(), before64);
}

TEST(ParamValue, TextFormsFollowTheEngineFloatText) {
    struct Case {
        uint32_t type;
        std::vector<float> floats;
        std::string text;
    };
    // Six decimals, joined by commas without spaces. A magnitude as small as 0.00001 prints as
    // 0.000000, so text does not bring back the exact value.
    const Case cases[] = {
        {kParamFloat, {1.5f}, "1.500000"},
        {kParamFloat3, {1, 0.00001f, -2}, "1.000000,0.000000,-2.000000"},
        {kParamFloat2, {0.25f, 4}, "0.250000,4.000000"},
    };
    for (const Case& c : cases) {
        // Declared with 1, but the type sets the count, so GetSize matches the number of floats
        // listed in each case.
        ParamValue value(c.type, 1);
        ASSERT_TRUE(value.SetBytes(c.floats.data(), value.GetSize()));
        std::string text;
        value.ToString(text);
        EXPECT_EQ(text, c.text);
    }
    ParamValue integer(kParamInt, 1);
    integer.SetInt(-12);
    std::string text;
    integer.ToString(text);
    EXPECT_EQ(text, "-12");
    ParamValue boolean(kParamBool, 1);
    boolean.SetBool(true);
    // text still holds "-12" from the integer, so ToString has to replace the string, not append
    // to it.
    boolean.ToString(text);
    EXPECT_EQ(text, "true");
    const float pair[2] = {0.5f, -0.00001f};
    // A negative number that rounds to zero loses its sign here; plain printf formatting would
    // give -0.000000.
    EXPECT_EQ(FormatFloatPair(pair), "0.500000,0.000000");
}

}  // namespace
}  // namespace zubo::render
