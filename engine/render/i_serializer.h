#pragma once

#include <cstdint>

namespace zubo::render {

// Value kinds of the typed attribute accessors. Kinds 1 to 5 are the basic kinds (a 32-bit word,
// a float's bits for kind 5); the others are reached through a pointer to the value.
enum SerializerValueKind : int32_t {
    kValueBool = 1,         // 32-bit, "True"/"False"
    kValueInt = 2,          // int32_t
    kValueUInt = 3,         // uint32_t
    kValueColor = 4,        // uint32_t, highest-addressed byte first in the text
    kValueFloat = 5,        // float
    kValueFloat3 = 6,       // float[3]
    kValueFloat4 = 7,       // float[4]
    kValueMatrix = 8,       // float[16]
    kValueNamedObject = 9,  // written from an ITexture* (its name); read as text
    kValueText = 10,        // characters
    kValueFloat2 = 13,      // float[2]
};

// Texts read as kinds 9 and 10 land in a caller buffer of at least this many bytes.
inline constexpr uint32_t kSerializerTextSize = 1024;

// Cursor-style reader and writer of render documents. After opening, the cursor stands above
// the root element: a reader enters the root by its name, walks with EnterChild or
// EnterOrAddChild and LeaveChild in matched pairs, and reads attributes of the node under the
// cursor. Character buffers are bounded by their size, always terminated when the size is not 0.
class ISerializer {
public:
    virtual ~ISerializer() = default;
    virtual bool NewDocument(const char* rootName) = 0;
    virtual bool Open(const void* data, uint32_t size) = 0;
    virtual bool OpenFile(const char* path) = 0;
    // 0 when the whole document reached the file; -1 when it could not be written or closed.
    virtual int32_t Save(const char* path) = 0;
    virtual void Close() = 0;
    virtual uint32_t GetDataSize() = 0;
    // Valid until the document changes or closes.
    virtual const void* GetData() = 0;
    virtual bool HasChild(const char* name) = 0;
    // The entry is saved in both cases; a failed enter leaves the cursor where it was.
    virtual bool EnterChild(uint32_t index) = 0;
    virtual bool EnterOrAddChild(const char* name) = 0;
    virtual void LeaveChild() = 0;
    virtual uint32_t GetChildCount() = 0;
    virtual void GetChildName(uint32_t index, char* out, uint32_t outSize) = 0;
    virtual bool HasAttribute(const char* name) = 0;
    virtual void SetValue(int32_t kind, const char* name, const void* value) = 0;
    virtual void SetBasicValue(int32_t kind, const char* name, uint32_t value) = 0;
    // Empty text when the attribute is missing.
    virtual void GetString(const char* name, char* out, uint32_t outSize) = 0;
    virtual void GetValue(int32_t kind, const char* name, void* out) = 0;
    virtual void GetBasicValue(int32_t kind, const char* name, void* out) = 0;
};

}  // namespace zubo::render
