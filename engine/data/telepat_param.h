#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/telepat_base.h"

typedef struct _object PyObject;

namespace google::protobuf::io {
class CodedInputStream;
class CodedOutputStream;
}  // namespace google::protobuf::io

namespace telepat {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

// Codes below kList are the built-in kinds, the four from kList on the instance kinds.
enum TypeCode : int32_t {
    kUnknownType = 0,
    kStr = 1,
    kObjectId = 2,
    kUInt32 = 3,
    kBool = 4,
    kFloat = 5,
    kDouble = 6,
    kSInt32 = 7,
    kLowO = 8,
    kHighO = 256,
    kMapPosition = 257,
    kNormalDict = 258,
    kList = 4096,
    kFixDict = 4097,
    kConstString = 4098,
    kTuple = 4099,
};

// The code of a type name, kUnknownType for any other text.
int32_t TypeCodeOf(std::string_view name);
inline bool IsMetaType(int32_t code) { return code >= kList; }

// Longest Str on the wire, and longest text a NormalDict encode callable may return.
inline constexpr uint32_t kStringLimit = 16384;

// One parameter kind: which script values it takes and how they look on the wire.
class Param : public TelepatBase {
public:
    explicit Param(int32_t typeCode, std::string name = {}) : typeCode_(typeCode), name_(std::move(name)) {}
    virtual ~Param() = default;
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    int32_t TypeCode() const { return typeCode_; }
    const std::string& Name() const { return name_; }

    virtual bool Check(PyObject* value) = 0;
    virtual bool Serialize(CodedOutputStream& out, PyObject* value) = 0;
    // A new script value, or null with the error text set.
    virtual PyObject* ParseFromString(CodedInputStream& in) = 0;
    // The fewest bytes one value takes, so that counts from the wire can be held to the bytes left.
    virtual size_t MinimumSize() const = 0;
    // Script values one value makes, counting into tuples (which take no bytes of their own) but
    // not into the kinds that do.
    virtual uint64_t SizelessValues() const { return 1; }
    // How deeply decoding one value nests: 1 for a kind without parts.
    uint32_t Depth() const { return depth_; }

protected:
    void SetDepth(uint32_t depth) { depth_ = depth; }

private:
    int32_t typeCode_;
    std::string name_;
    uint32_t depth_ = 1;
};

// A default value in the slot its kind reads.
struct DefaultValue {
    uint32_t uint32 = 0;
    int32_t sint32 = 0;
    bool boolean = false;
    float real32 = 0;
    double real64 = 0;
};

// One parameter of a message or one field of a FixDict.
struct ParamDef {
    std::string name;
    Param* kind = nullptr;  // owned by the type set
    DefaultValue defaultValue;
    bool hasDefault = false;
    uint16_t fieldIndex = 65535;

    // Whether the value equals the default, compared the way its kind compares.
    bool EqualsDefault(PyObject* value) const;
    // The default as a new script value; null when there is none.
    PyObject* NewDefaultScriptValue() const;
};

// Values of exactly int or float, as floating point.
bool IsScriptNumber(PyObject* value);
double ScriptNumber(PyObject* value);
// An int or long as a 64-bit integer; false with OverflowError pending when it does not fit.
bool ScriptInteger(PyObject* value, int64_t& out);
// Bytes the decoder may still read.
size_t BytesLeft(const CodedInputStream& in);

}  // namespace telepat
