#pragma once

#include <cstddef>
#include <cstdint>

// The JSON codec core: the encoder learns each value through callbacks and the decoder builds
// every value through callbacks, so native code outside the script module can drive both. The
// records are plain C so that a caller finds the entry points by name in the executable.
extern "C" {

using JsonValue = void*;

enum JsonKind : int {
    kJsonNull = 0,
    kJsonTrue = 1,
    kJsonFalse = 2,
    kJsonInt = 3,
    kJsonLong = 4,
    kJsonUnsignedLong = 5,
    kJsonDouble = 6,
    kJsonString = 7,
    kJsonRaw = 8,
    kJsonArray = 9,
    kJsonObject = 10,
    kJsonObjectId = 11,
    kJsonObjectFromItems = 12,
    kJsonInvalid = 13,
};

// The text of an object identifier, after its letter O.
constexpr size_t kJsonObjectIdLength = 24;

struct JsonTypeContext {
    int kind;
    void* prv;
    void* encoderPrv;
};

struct JsonEncoder {
    void (*beginTypeContext)(JsonValue value, JsonTypeContext* tc);
    void (*endTypeContext)(JsonValue value, JsonTypeContext* tc);
    const char* (*getStringValue)(JsonValue value, JsonTypeContext* tc, size_t* outLength);
    int64_t (*getLongValue)(JsonValue value, JsonTypeContext* tc);
    uint64_t (*getUnsignedLongValue)(JsonValue value, JsonTypeContext* tc);
    int32_t (*getIntValue)(JsonValue value, JsonTypeContext* tc);
    double (*getDoubleValue)(JsonValue value, JsonTypeContext* tc);
    int (*iterNext)(JsonValue value, JsonTypeContext* tc);
    void (*iterEnd)(JsonValue value, JsonTypeContext* tc);
    JsonValue (*iterGetValue)(JsonValue value, JsonTypeContext* tc);
    const char* (*iterGetName)(JsonValue value, JsonTypeContext* tc, size_t* outLength);
    void (*releaseObject)(JsonValue value);
    void* (*allocate)(size_t size);
    void* (*reallocate)(void* block, size_t size);
    void (*release)(void* block);
    int recursionMaxDepth;
    int doublePrecision;
    int forceAscii;
    int encodeHtmlChars;
    int escapeForwardSlashes;
    int sortKeys;
    int indent;
    void* prv;
    const char* errorMessage;
    JsonValue errorValue;
    char* start;
    char* offset;
    char* end;
    int heap;
    int level;
};

// Returns the zero-terminated text (the caller's buffer or a block from the encoder's allocate),
// or null with errorMessage set.
char* JSON_EncodeObject(JsonValue value, JsonEncoder* encoder, char* buffer, size_t bufferSize);

// The add callbacks return 0 when they could not take the member or item; the decoding then fails.
struct JsonDecoder {
    JsonValue (*newString)(void* prv, uint16_t* start, uint16_t* end);
    int (*objectAddKey)(void* prv, JsonValue object, JsonValue name, JsonValue value);
    int (*arrayAddItem)(void* prv, JsonValue array, JsonValue value);
    JsonValue (*newTrue)(void* prv);
    JsonValue (*newFalse)(void* prv);
    JsonValue (*newNull)(void* prv);
    JsonValue (*newObject)(void* prv);
    JsonValue (*newArray)(void* prv);
    JsonValue (*newInt)(void* prv, int32_t value);
    JsonValue (*newLong)(void* prv, int64_t value);
    JsonValue (*newUnsignedLong)(void* prv, uint64_t value);
    JsonValue (*newDouble)(void* prv, double value);
    JsonValue (*newObjectId)(void* prv, const char* text);
    void (*releaseObject)(void* prv, JsonValue value);
    void* (*allocate)(size_t size);
    void (*release)(void* block);
    void* (*reallocate)(void* block, size_t size);
    const char* errorMessage;
    const char* errorOffset;
    int preciseFloat;
    void* prv;
};

// Decodes one value from the length bytes at text (a zero byte, or the length, ends the text);
// null with errorMessage set on failure.
JsonValue JSON_DecodeObject(JsonDecoder* decoder, const char* text, size_t length);
}
