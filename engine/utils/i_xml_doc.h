#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/utils/watcher_object.h"

namespace zubo::utils {

// A view on one element of an XML document, text or binary. Paths are relative element paths
// ("client/uis/mirelui") below this view's element; null or "" means the element itself.
// Indices count child elements from 0. Getters always write their out-parameter (the default
// when the value is missing) and answer true only when the stored value came from the document.
// Character buffers are always bounded: at most size - 1 bytes are copied and a zero follows;
// a size of 0 writes nothing. Float arrays are copied only when they fit the caller's capacity.
// Operations one kind of document does not support do nothing and answer false, null or 0.
class IXmlDoc : public WatcherObject {
public:
    IXmlDoc(const IXmlDoc&) = delete;
    IXmlDoc& operator=(const IXmlDoc&) = delete;

    bool IsBinary() const { return binary; }

    // Gives the view back; views made from a document must be released by their takers.
    virtual void Release() = 0;
    virtual void Clear() = 0;
    virtual IXmlDoc* GetChild(const char* path, int index) = 0;
    virtual IXmlDoc* GetNode(const char* path) = 0;
    virtual bool LoadFile(const char* fileName) = 0;
    virtual bool Parse(const void* data, size_t length) = 0;
    virtual bool NewDocument(const char* rootName) = 0;
    virtual bool SaveFile(const char* fileName) = 0;
    virtual bool ParseText(const char* text) = 0;
    // Owned by the view, valid until the next call; null for binary documents.
    virtual const char* ToText() = 0;
    virtual bool GetName(char* out, size_t size, const char* defaultValue) = 0;
    // Binary only. On failure or when the array holds more than capacity floats, *count is 0.
    virtual bool GetFloatArray(const char* path, float* out, uint32_t capacity, uint32_t* count) = 0;
    virtual bool GetBool(const char* path, bool* out, bool defaultValue) = 0;
    virtual bool GetFloat(const char* path, float* out, float defaultValue) = 0;
    virtual bool GetInt(const char* path, int32_t* out, int32_t defaultValue) = 0;
    virtual bool GetString(const char* path, char* out, size_t size, const char* defaultValue) = 0;
    virtual bool GetString(const char* path, std::string* out, const char* defaultValue) = 0;
    virtual bool GetAttrFloatArray(const char* path, const char* name, float* out, uint32_t capacity,
                                   uint32_t* count) = 0;
    virtual bool GetAttrByIndex(int index, char* out, size_t size, const char* defaultValue) = 0;
    // The name of the attribute GetAttrByIndex reads at that index; true only when this view's
    // element carries it.
    virtual bool GetAttrNameByIndex(int index, std::string* out, const char* defaultValue) = 0;
    virtual bool GetAttrBool(const char* path, const char* name, bool* out, bool defaultValue) = 0;
    virtual bool GetAttrFloat(const char* path, const char* name, float* out, float defaultValue) = 0;
    virtual bool GetAttrUInt(const char* path, const char* name, uint32_t* out, uint32_t defaultValue) = 0;
    virtual bool GetAttrInt(const char* path, const char* name, int32_t* out, int32_t defaultValue) = 0;
    virtual bool GetAttrString(const char* path, const char* name, char* out, size_t size,
                               const char* defaultValue) = 0;
    virtual bool GetAttrString(const char* path, const char* name, std::string* out, const char* defaultValue) = 0;
    virtual int GetAttrCount() = 0;
    virtual int GetChildCount(const char* path) = 0;
    virtual bool GetChildName(const char* path, int index, char* out, size_t size, const char* defaultValue) = 0;
    virtual bool GetChildName(const char* path, int index, std::string* out, const char* defaultValue) = 0;
    virtual bool GetChildFloatArray(const char* path, int index, float* out, uint32_t capacity, uint32_t* count) = 0;
    virtual bool GetChildBool(const char* path, int index, bool* out, bool defaultValue) = 0;
    virtual bool GetChildFloat(const char* path, int index, float* out, float defaultValue) = 0;
    virtual bool GetChildInt(const char* path, int index, int32_t* out, int32_t defaultValue) = 0;
    virtual bool GetChildString(const char* path, int index, char* out, size_t size, const char* defaultValue) = 0;
    virtual bool GetChildAttrFloatArray(const char* path, int index, const char* name, float* out, uint32_t capacity,
                                        uint32_t* count) = 0;
    virtual bool GetChildAttrBool(const char* path, int index, const char* name, bool* out, bool defaultValue) = 0;
    virtual bool GetChildAttrFloat(const char* path, int index, const char* name, float* out, float defaultValue) = 0;
    virtual bool GetChildAttrInt(const char* path, int index, const char* name, int32_t* out, int32_t defaultValue) = 0;
    virtual bool GetChildAttrString(const char* path, int index, const char* name, char* out, size_t size,
                                    const char* defaultValue) = 0;
    virtual bool GetChildAttrString(const char* path, int index, const char* name, std::string* out,
                                    const char* defaultValue) = 0;
    // Setters answer true when the value was stored.
    virtual bool SetName(const char* name) = 0;
    virtual bool SetBool(const char* path, const bool* value) = 0;
    virtual bool SetFloat(const char* path, const float* value) = 0;
    virtual bool SetInt(const char* path, const int32_t* value) = 0;
    // Text documents replace an existing text only; an element without text stays unchanged.
    virtual bool SetString(const char* path, const char* text) = 0;
    virtual bool SetAttrBool(const char* path, const char* name, const bool* value) = 0;
    virtual bool SetAttrFloat(const char* path, const char* name, const float* value) = 0;
    virtual bool SetAttrUInt(const char* path, const char* name, const uint32_t* value) = 0;
    virtual bool SetAttrInt(const char* path, const char* name, const int32_t* value) = 0;
    virtual bool SetAttrString(const char* path, const char* name, const char* text) = 0;
    virtual bool SetChildName(const char* path, int index, const char* name) = 0;
    virtual bool SetChildBool(const char* path, int index, const bool* value) = 0;
    virtual bool SetChildFloat(const char* path, int index, const float* value) = 0;
    virtual bool SetChildInt(const char* path, int index, const int32_t* value) = 0;
    virtual bool SetChildString(const char* path, int index, const char* text) = 0;
    virtual bool SetChildAttrBool(const char* path, int index, const char* name, const bool* value) = 0;
    virtual bool SetChildAttrFloat(const char* path, int index, const char* name, const float* value) = 0;
    virtual bool SetChildAttrInt(const char* path, int index, const char* name, const int32_t* value) = 0;
    virtual bool SetChildAttrString(const char* path, int index, const char* name, const char* text) = 0;
    virtual IXmlDoc* AddChild(const char* name) = 0;
    virtual bool HasAttribute(const char* path, const char* name) = 0;
    virtual bool HasChildAttribute(const char* path, int index, const char* name) = 0;
    // Removes the element at the path, at any depth; false when nothing was removed.
    virtual bool RemoveNode(const char* path) = 0;
    // Deep-copies the other element's children, only into an element without children.
    virtual bool CopyChildrenFrom(IXmlDoc* other) = 0;
    virtual bool AppendChildrenFrom(IXmlDoc* other) = 0;
    virtual bool AttributesDiffer(IXmlDoc* other) = 0;

protected:
    explicit IXmlDoc(bool binary) : binary(binary) {}
    // Views are given back through Release.
    virtual ~IXmlDoc() = default;

    const bool binary;
};

}  // namespace zubo::utils
