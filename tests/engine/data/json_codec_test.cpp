// The JSON codec core driven by native callbacks, without the interpreter: a small value tree of
// our own on both sides, the entry points found by name, inputs that end at a guard page, and
// many threads at once.
#include "engine/data/json_codec.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One type for all kinds: kind decides which of the other fields counts. Children are owned by
// their parent, and their names stay empty in arrays.
struct Node {
    int kind = kJsonNull;
    std::string text;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double number = 0;
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> children;

    // Returns the node itself, so that calls can be chained.
    Node& Add(std::unique_ptr<Node> child, std::string name = {}) {
        children.emplace_back(std::move(name), std::move(child));
        return *this;
    }
};

std::unique_ptr<Node> Make(int kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    return node;
}

std::unique_ptr<Node> Integer(int kind, int64_t value) {
    auto node = Make(kind);
    node->integer = value;
    // Both integer fields are set from one value, so -1 as kJsonUnsignedLong reads as
    // 18446744073709551615.
    node->unsignedInteger = static_cast<uint64_t>(value);
    return node;
}

std::unique_ptr<Node> Text(int kind, std::string text) {
    auto node = Make(kind);
    node->text = std::move(text);
    return node;
}

std::unique_ptr<Node> Double(double value) {
    auto node = Make(kJsonDouble);
    node->number = value;
    return node;
}

Node* N(JsonValue value) { return static_cast<Node*>(value); }
// Uses the storage of the context's prv field itself as a counter. Nested containers have a
// context each and so a counter each, and there is nothing to free when the iteration ends.
size_t& Index(JsonTypeContext* tc) { return *reinterpret_cast<size_t*>(&tc->prv); }

// The callbacks capture nothing, which lets them convert to plain function pointers; what they
// need comes from the value and the context. The allocation functions stay null here, and
// EncodeWith relies on the encoding call to have filled in release.
JsonEncoder TreeEncoder() {
    JsonEncoder encoder{};
    encoder.beginTypeContext = [](JsonValue value, JsonTypeContext* tc) {
        tc->kind = N(value)->kind;
        // The counter must be reset before the first iterNext, since the context arrives without a
        // known value in it.
        Index(tc) = 0;
    };
    encoder.endTypeContext = [](JsonValue, JsonTypeContext*) {};
    encoder.getStringValue = [](JsonValue value, JsonTypeContext*, size_t* length) -> const char* {
        *length = N(value)->text.size();
        return N(value)->text.data();
    };
    encoder.getLongValue = [](JsonValue value, JsonTypeContext*) { return N(value)->integer; };
    encoder.getUnsignedLongValue = [](JsonValue value, JsonTypeContext*) { return N(value)->unsignedInteger; };
    encoder.getIntValue = [](JsonValue value, JsonTypeContext*) { return static_cast<int32_t>(N(value)->integer); };
    encoder.getDoubleValue = [](JsonValue value, JsonTypeContext*) { return N(value)->number; };
    // Steps past the child it announces, so the getters below use Index - 1. With two children it
    // returns 1, 1 and 0, and the counter ends at 3.
    encoder.iterNext = [](JsonValue value, JsonTypeContext* tc) {
        return Index(tc)++ < N(value)->children.size() ? 1 : 0;
    };
    encoder.iterEnd = [](JsonValue, JsonTypeContext*) {};
    encoder.iterGetValue = [](JsonValue value, JsonTypeContext* tc) -> JsonValue {
        return N(value)->children[Index(tc) - 1].second.get();
    };
    encoder.iterGetName = [](JsonValue value, JsonTypeContext* tc, size_t* length) -> const char* {
        const std::string& name = N(value)->children[Index(tc) - 1].first;
        *length = name.size();
        return name.data();
    };
    encoder.releaseObject = [](JsonValue) {};
    encoder.doublePrecision = 10;
    encoder.forceAscii = 1;
    encoder.escapeForwardSlashes = 1;
    return encoder;
}

// The text, or "error: " and the message.
std::string EncodeWith(const Node& node, JsonEncoder encoder, size_t bufferSize = 0) {
    // The encoder comes in by value, so what the call writes into it, such as offsets and the
    // error, does not reach the caller's copy. A size of 0 passes a null buffer and makes the
    // codec allocate from the start.
    std::vector<char> buffer(bufferSize);
    char* text =
        JSON_EncodeObject(const_cast<Node*>(&node), &encoder, bufferSize > 0 ? buffer.data() : nullptr, bufferSize);
    if (text == nullptr) {
        return std::string("error: ") + encoder.errorMessage;
    }
    // offset stands one past the terminating zero, hence the - 1. The strlen check below confirms
    // both the terminator and that no zero byte sits inside the text.
    std::string result(text, static_cast<size_t>(encoder.offset - encoder.start - 1));
    EXPECT_EQ(std::strlen(text), result.size());
    // The codec may have left the caller's buffer for memory of its own, and only that memory may
    // be released. The text has been copied by then.
    if (encoder.heap) {
        encoder.release(text);
    }
    return result;
}

std::string Encode(const Node& node) { return EncodeWith(node, TreeEncoder()); }

TEST(JsonEncoderTest, ScalarKindsAreWrittenInFull) {
    // Filled by a lambda because the nodes are unique_ptrs, which can't be copied out of an
    // initializer list. The smallest integers are there because their magnitude does not fit the
    // signed type, and the object ids because anything but 24 characters must be an error.
    const std::vector<std::pair<std::unique_ptr<Node>, std::string>> cases = [] {
        std::vector<std::pair<std::unique_ptr<Node>, std::string>> table;
        table.emplace_back(Integer(kJsonInt, INT32_MIN), "-2147483648");
        table.emplace_back(Integer(kJsonLong, INT64_MIN), "-9223372036854775808");
        table.emplace_back(Integer(kJsonLong, 0), "0");
        table.emplace_back(Integer(kJsonUnsignedLong, -1), "18446744073709551615");
        table.emplace_back(Make(kJsonTrue), "true");
        table.emplace_back(Text(kJsonRaw, "[1, 2]"), "[1, 2]");
        table.emplace_back(Text(kJsonObjectId, std::string(24, 'a')), "O" + std::string(24, 'a'));
        table.emplace_back(Text(kJsonObjectId, std::string(23, 'a')), "error: object id encoding error");
        table.emplace_back(Text(kJsonObjectId, std::string(25, 'a')), "error: object id encoding error");
        table.emplace_back(Text(kJsonString, std::string("a\0b", 3)), "\"a\\u0000b\"");
        return table;
    }();
    for (const auto& [node, expected] : cases) {
        EXPECT_EQ(Encode(*node), expected);
    }
}

TEST(JsonEncoderTest, DoublesFollowThePrecisionAndSwitchToExponentsPast1e16) {
    struct Case {
        int precision;
        double value;
        const char* expected;
    };
    // Ties show the rounding: at one digit 0.25 goes to the even 0.2, and at precision 0 both 2.5
    // and 3.5 go to their even neighbour, written without a point. A precision of 20 is cut to 15
    // digits, and -5 does not act like 0, which would drop the fraction of 0.5. A value rounded to
    // nothing keeps its sign, as in -0.0. 1e16 is still written in full; 1e17 has an exponent.
    const Case cases[] = {
        {10, 1.5, "1.5"},
        {10, 100.0, "100.0"},
        {10, -1e-11, "-0.0"},
        {1, 0.95, "1.0"},
        {1, 0.25, "0.2"},
        {1, 0.05, "0.1"},
        {0, 2.5, "2"},
        {0, 3.5, "4"},
        {20, 1.0 / 3, "0.333333333333333"},
        {-5, 0.5, "0.5"},
        {10, 1e16, "10000000000000000.0"},
        {10, 1e17, "1.000000000000000e+17"},
        // Far past 2^64: no conversion to an integer happens first.
        {10, -1e300, "-1.000000000000000e+300"},
        {10, 1.8446744073709552e19, "1.844674407370955e+19"},
    };
    for (const Case& c : cases) {
        JsonEncoder encoder = TreeEncoder();
        encoder.doublePrecision = c.precision;
        EXPECT_EQ(EncodeWith(*Double(c.value), encoder), c.expected) << c.value << " at " << c.precision;
    }
}

// Wraps an empty array depth times, so depth + 1 arrays come out: Nested(2) is [[[]]].
std::unique_ptr<Node> Nested(int depth) {
    auto node = Make(kJsonArray);
    for (int i = 0; i < depth; ++i) {
        auto outer = Make(kJsonArray);
        outer->Add(std::move(node));
        node = std::move(outer);
    }
    return node;
}

TEST(JsonEncoderTest, ARecursionLimitBelowOneMeans1024) {
    // 1025 arrays give 2 * 1025 brackets and just fit the limit of 1024, because the outermost
    // array is not counted as a step down. One more level is refused. The values 0 and -3 must
    // behave exactly like 1024.
    for (int limit : {0, -3, 1024}) {
        JsonEncoder encoder = TreeEncoder();
        encoder.recursionMaxDepth = limit;
        EXPECT_EQ(EncodeWith(*Nested(1024), encoder).size(), 2 * 1025u);
        encoder.recursionMaxDepth = limit;
        EXPECT_EQ(EncodeWith(*Nested(1025), encoder), "error: Maximum recursion level reached");
    }
    JsonEncoder shallow = TreeEncoder();
    shallow.recursionMaxDepth = 2;
    // A small positive limit is taken as it is: two steps down are allowed.
    EXPECT_EQ(EncodeWith(*Nested(2), shallow), "[[[]]]");
}

// The caller that chose the kind knows its own error and treats such text as void.
TEST(JsonEncoderTest, AnInvalidValueIsSkippedWithoutAnError) {
    Node array;
    array.kind = kJsonArray;
    // The separators are written by the array and not by its items, so the skipped value leaves an
    // empty place between two commas.
    array.Add(Integer(kJsonInt, 1)).Add(Make(kJsonInvalid)).Add(Integer(kJsonInt, 2));
    EXPECT_EQ(Encode(array), "[1,,2]");
}

TEST(JsonEncoderTest, ACallersBufferGrowsIntoOurOwnAndAFailedAllocationIsReported) {
    Node object;
    object.kind = kJsonObject;
    object.Add(Text(kJsonString, std::string(5000, 'x')), "name/");
    const std::string expected = "{\"name\\/\":\"" + std::string(5000, 'x') + "\"}";
    // The expected text has 5013 characters: 11 before the run of x, 5000 in it and 2 after. So
    // 5012 is just too small, 0 means no buffer at all, and 40000 leaves ample room.
    for (size_t size : {0u, 1u, 16u, 5012u, 6000u, 40000u}) {
        EXPECT_EQ(EncodeWith(object, TreeEncoder(), size), expected) << size;
    }
    JsonEncoder failing = TreeEncoder();
    failing.allocate = [](size_t) -> void* { return nullptr; };
    // With 16 bytes the text must move out of the caller's buffer, and that allocation fails. The
    // second case has no buffer, so already the first allocation fails. Both must end in the same
    // message and not in a write through null.
    EXPECT_EQ(EncodeWith(object, failing, 16), "error: Could not reserve memory block");
    failing = TreeEncoder();
    failing.allocate = [](size_t) -> void* { return nullptr; };
    EXPECT_EQ(EncodeWith(object, failing), "error: Could not reserve memory block");
}

// Decoding builds the same tree; live counts every node made and not yet released.
struct Builder {
    std::atomic<int> live{0};
    // Negative means no add is refused; n lets n adds through and refuses the next one.
    int addsBeforeFailure = -1;
};

// Gives up the unique_ptr, because from here on the decoder holds the node as a bare JsonValue. It
// must come back through Drop or be handed to a parent.
Node* Built(void* prv, std::unique_ptr<Node> node) {
    static_cast<Builder*>(prv)->live++;
    return node.release();
}

// Children are released from their unique_ptr first and dropped one by one. Deleting the parent
// alone would free them too, but without lowering live, and the leak check would then fail.
void Drop(void* prv, JsonValue value) {
    auto* node = N(value);
    for (auto& child : node->children) {
        Drop(prv, child.second.release());
    }
    static_cast<Builder*>(prv)->live--;
    delete node;
}

bool Adding(void* prv) {
    auto* builder = static_cast<Builder*>(prv);
    // The first test short-circuits, so a negative count is not touched. At 0 the add is refused
    // and the count passes to -1, which means that exactly one add fails in a decoding.
    return builder->addsBeforeFailure < 0 || builder->addsBeforeFailure-- > 0;
}

// The decoder keeps a pointer to the builder, so the builder must outlive it and the values it
// makes.
JsonDecoder TreeDecoder(Builder& builder) {
    JsonDecoder decoder{};
    decoder.prv = &builder;
    decoder.newString = [](void* prv, uint16_t* start, uint16_t* end) -> JsonValue {
        std::string text;
        // The text arrives as UTF-16 units with end exclusive. Units from 128 up are spelled as
        // numbers, so a test can see them singly: U+00E9 becomes <233>, and a character outside
        // the basic plane becomes two entries, its surrogates.
        for (uint16_t* unit = start; unit < end; ++unit) {
            text += *unit < 128 ? std::string(1, static_cast<char>(*unit)) : "<" + std::to_string(*unit) + ">";
        }
        return Built(prv, Text(kJsonString, text));
    };
    // Takes over name and value whatever the result, so the decoder must not release them after a
    // refusal. On success the value moves into the object and remains counted in live, while the
    // name gives up its text and is dropped.
    decoder.objectAddKey = [](void* prv, JsonValue object, JsonValue name, JsonValue value) -> int {
        if (!Adding(prv)) {
            Drop(prv, name);
            Drop(prv, value);
            return 0;
        }
        N(object)->Add(std::unique_ptr<Node>(N(value)), N(name)->text);
        Drop(prv, name);
        return 1;
    };
    // The same ownership rule as for objects: a refused item is dropped here and not by the
    // decoder.
    decoder.arrayAddItem = [](void* prv, JsonValue array, JsonValue value) -> int {
        if (!Adding(prv)) {
            Drop(prv, value);
            return 0;
        }
        N(array)->Add(std::unique_ptr<Node>(N(value)));
        return 1;
    };
    decoder.newTrue = [](void* prv) -> JsonValue { return Built(prv, Make(kJsonTrue)); };
    decoder.newFalse = [](void* prv) -> JsonValue { return Built(prv, Make(kJsonFalse)); };
    decoder.newNull = [](void* prv) -> JsonValue { return Built(prv, Make(kJsonNull)); };
    decoder.newObject = [](void* prv) -> JsonValue { return Built(prv, Make(kJsonObject)); };
    decoder.newArray = [](void* prv) -> JsonValue { return Built(prv, Make(kJsonArray)); };
    decoder.newInt = [](void* prv, int32_t value) -> JsonValue { return Built(prv, Integer(kJsonInt, value)); };
    decoder.newLong = [](void* prv, int64_t value) -> JsonValue { return Built(prv, Integer(kJsonLong, value)); };
    decoder.newUnsignedLong = [](void* prv, uint64_t value) -> JsonValue {
        // The cast keeps the bits and Integer turns them back, so values above INT64_MAX come
        // through unchanged.
        return Built(prv, Integer(kJsonUnsignedLong, static_cast<int64_t>(value)));
    };
    decoder.newDouble = [](void* prv, double value) -> JsonValue { return Built(prv, Double(value)); };
    decoder.newObjectId = [](void* prv, const char* text) -> JsonValue {
        // The characters are taken by count, since the pointer may lead into the input text, where
        // no zero need follow the id.
        return Built(prv, Text(kJsonObjectId, std::string(text, kJsonObjectIdLength)));
    };
    // The decoder uses this to give back a half-built tree when decoding fails, and live counts
    // those nodes down as well.
    decoder.releaseObject = Drop;
    // All three come from the same C heap, which is required for a block that is allocated by one,
    // resized by another and freed by the third.
    decoder.allocate = std::malloc;
    decoder.release = std::free;
    decoder.reallocate = std::realloc;
    return decoder;
}

// Decodes and writes the tree again (or "error: " and the message), checking nothing is left alive.
std::string RoundTrip(const char* text, size_t length, int preciseFloat = 0, int addsBeforeFailure = -1) {
    Builder builder;
    builder.addsBeforeFailure = addsBeforeFailure;
    JsonDecoder decoder = TreeDecoder(builder);
    decoder.preciseFloat = preciseFloat;
    // The builder lives for one call, so its count covers this decoding alone. A null value must
    // come with a message, and a tree that was built is dropped after being written, so live must
    // be 0 on both paths.
    JsonValue value = JSON_DecodeObject(&decoder, text, length);
    std::string result;
    if (value == nullptr) {
        EXPECT_NE(decoder.errorMessage, nullptr);
        result = std::string("error: ") + decoder.errorMessage;
    } else {
        JsonEncoder encoder = TreeEncoder();
        encoder.doublePrecision = 15;
        result = EncodeWith(*N(value), encoder);
        Drop(&builder, value);
    }
    EXPECT_EQ(builder.live.load(), 0) << text;
    return result;
}

// Passes the string's own size, so zeros inside the text reach the decoder.
std::string RoundTrip(const std::string& text, int preciseFloat = 0) {
    return RoundTrip(text.c_str(), text.size(), preciseFloat);
}

TEST(JsonDecoderTest, IntegersGoToTheirKindsByMagnitude) {
    // The kind follows the magnitude without the sign: 2147483648 is past the 32-bit limit, so
    // -2147483648 becomes a long although an int32_t could hold it. Unsigned starts at
    // 9223372036854775808 for positive numbers, while the same digits with a minus still fit a
    // long.
    const std::pair<const char*, int> cases[] = {
        {"2147483647", kJsonInt},
        {"-2147483647", kJsonInt},
        {"2147483648", kJsonLong},
        {"-2147483648", kJsonLong},
        {"9223372036854775807", kJsonLong},
        {"-9223372036854775808", kJsonLong},
        {"9223372036854775808", kJsonUnsignedLong},
        {"18446744073709551615", kJsonUnsignedLong},
    };
    for (const auto& [text, kind] : cases) {
        Builder builder;
        JsonDecoder decoder = TreeDecoder(builder);
        JsonValue value = JSON_DecodeObject(&decoder, text, std::strlen(text));
        ASSERT_NE(value, nullptr) << text;
        EXPECT_EQ(N(value)->kind, kind) << text;
        EXPECT_EQ(Encode(*N(value)), text);
        Drop(&builder, value);
    }
}

TEST(JsonDecoderTest, AFailingAddCallbackFailsTheDecodingAndReleasesEverything) {
    const std::string text = R"([1, {"a": [2, 3], "b": "x"}, 4])";
    // The text needs seven adds: three to the outer list, two to the inner one and two to the
    // object. Counts 0 to 5 refuse the first six in turn, in arrays and in the object, with
    // different amounts already built.
    for (int adds = 0; adds < 6; ++adds) {
        const std::string result = RoundTrip(text.c_str(), text.size(), 0, adds);
        EXPECT_EQ(result.rfind("error: Could not add the", 0), 0u) << adds << ": " << result;
    }
    EXPECT_EQ(RoundTrip(text), R"([1,{"a":[2,3],"b":"x"},4])");
}

TEST(JsonDecoderTest, AnEmbeddedZeroEndsTheTextAndTheLengthIsNeverPassed) {
    // The 11 bytes include the zero and the word after it, yet the result is the list alone and no
    // complaint about trailing data.
    EXPECT_EQ(RoundTrip(std::string("[1]\0garbage", 11)), "[1]");
    // Three bytes leave "[1,", so a value is missing after the comma.
    EXPECT_EQ(RoundTrip(std::string("[1,2]", 3)), "error: Expected object or value");
    // The four UTF-8 bytes encode U+1F600, which reaches newString as the surrogates 0xD83D and
    // 0xDE00, or 55357 and 56832.
    EXPECT_EQ(RoundTrip(std::string("\"\xf0\x9f\x98\x80\"", 6)), "\"<55357><56832>\"");
}

// Every text is placed so that its last byte is the last readable byte before a protected page.
class GuardPage {
public:
    GuardPage() : pageSize_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        void* block = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(block, MAP_FAILED);
        base_ = static_cast<char*>(block);
        // Only the second page is closed; the first one stays writable for Place. A read of one
        // byte beyond the boundary stops the program at once.
        EXPECT_EQ(mprotect(base_ + pageSize_, pageSize_, PROT_NONE), 0);
    }
    ~GuardPage() { munmap(base_, 2 * pageSize_); }
    const char* Place(const std::string& text) {
        // No terminating zero is written, as there is no room for one, so the decoder has to rely
        // on the length. The text must fit in one page, and the pointer is good until the next
        // Place, which writes over the same bytes.
        char* start = base_ + pageSize_ - text.size();
        std::memcpy(start, text.data(), text.size());
        return start;
    }

private:
    size_t pageSize_;
    char* base_ = nullptr;
};

TEST(JsonDecoderTest, InputEndingAtAGuardPageIsNeverReadPast) {
    GuardPage page;
    struct Case {
        const char* text;
        int preciseFloat;
        const char* expected;
    };
    // Most texts break off in the middle of something: an exponent, an escape, a UTF-8 sequence, a
    // keyword, a member. The last two are an object id of 23 characters, which fails, and one of
    // 24, which ends exactly at the page. preciseFloat selects the other way of reading numbers,
    // which must respect the end too.
    const Case cases[] = {
        {"123", 0, "123"},
        {"-1.25e2", 0, "-125.0"},
        {"-1.25e2", 1, "-125.0"},
        {"0.5", 1, "0.5"},
        {"1e", 1, "error: Trailing data"},
        {"-", 0, "0"},
        {"[1, 2]  ", 0, "[1,2]"},
        {"\"abc", 0, "error: Unmatched ''\"' when when decoding 'string'"},
        {"\"\\", 0, "error: Unterminated escape sequence when decoding 'string'"},
        {"\"\\ud83", 0, "error: Unterminated unicode escape sequence when decoding 'string'"},
        {"\"\xe2\x82", 0, "error: Invalid octet in UTF-8 sequence when decoding 'string'"},
        {"tru", 0, "error: Unexpected character found when decoding 'true'"},
        {"nul", 0, "error: Unexpected character found when decoding 'null'"},
        {"[1,", 0, "error: Expected object or value"},
        {"{\"a\"", 0, "error: No ':' found when decoding object value"},
        {"{\"a\":1", 0, "error: Unexpected character in found when decoding object value"},
        {"O0123456789abcdef0123456", 0, "error: Cannot create object id"},
        {"O0123456789abcdef01234567", 0, "O0123456789abcdef01234567"},
    };
    for (const Case& c : cases) {
        const std::string text(c.text);
        EXPECT_EQ(RoundTrip(page.Place(text), text.size(), c.preciseFloat), c.expected) << c.text;
    }
}

TEST(JsonCodecExportTest, TheEntryPointsAreFoundByNameInTheRunningProgram) {
    using EncodeFunction = char* (*)(JsonValue, JsonEncoder*, char*, size_t);
    using DecodeFunction = JsonValue (*)(JsonDecoder*, const char*, size_t);
    // The lookup needs the plain C name and a symbol that is visible to the dynamic linker. A
    // mangled or hidden function would give null here even though a direct call would link.
    auto encode = reinterpret_cast<EncodeFunction>(dlsym(RTLD_DEFAULT, "JSON_EncodeObject"));
    auto decode = reinterpret_cast<DecodeFunction>(dlsym(RTLD_DEFAULT, "JSON_DecodeObject"));
    ASSERT_NE(encode, nullptr);
    ASSERT_NE(decode, nullptr);
    Builder builder;
    JsonDecoder decoder = TreeDecoder(builder);
    const std::string text = R"({"a": [true, null, 2.5, "\u00e9"]})";
    JsonValue value = decode(&decoder, text.c_str(), text.size());
    ASSERT_NE(value, nullptr);
    JsonEncoder encoder = TreeEncoder();
    char* out = encode(value, &encoder, nullptr, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, R"({"a":[true,null,2.5,"<233>"]})");
    // No buffer was passed in, so the text is in the codec's own memory and goes back through the
    // encoder's release.
    encoder.release(out);
    Drop(&builder, value);
}

TEST(JsonCodecConcurrencyTest, ManyThreadsEncodeAndDecodeAtOnce) {
    // Mixes the kinds that take different paths: -2147483649 is too large for an int, the escapes
    // form a surrogate pair, and there are nested lists and an object id.
    const std::string text =
        R"({"list": [1, -2147483649, 1.5, "x\ud83d\ude00", {"deep": [[[]]]}], "id": O)" + std::string(24, 'f') + "}";
    const std::string expected = RoundTrip(text);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // Each RoundTrip has its own builder, decoder and encoder. The threads share text and
        // expected, which they just read, and the atomic counter, so a mismatch would point to
        // state shared inside the codec.
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (RoundTrip(text) != expected) {
                    mismatches++;
                }
            }
        });
    }
    // The threads refer to locals of this function, so they must be joined before it returns and
    // before the count is read.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
