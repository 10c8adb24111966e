#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mirel2d {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// The toolkit's variant: nothing, a byte, an integer, a float, a double, a boolean, a string, or
// an owned list or map of values. Copies are deep; a move hands the payload over and leaves the
// source NONE. Conversions never fail: an unsuitable value gives 0, false or "".
class Value {
public:
    enum class Type : int32_t {
        NONE = 0,
        BYTE,
        INTEGER,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP,
        INT_KEY_MAP,
    };

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    // A null text gives an empty string.
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(const ValueMapIntKey& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(const ValueMapIntKey& v);

    unsigned char asByte() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // Only for a value of that type.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return type == Type::NONE; }
    Type getType() const { return type; }
    // A line break, then the value; nested containers indented by tabs. For logs.
    std::string getDescription() const;
    // Frees what the value owns; it becomes NONE.
    void clear();

private:
    union Payload;
    // Keeps a container or string of the same type for reuse.
    void reset(Type newType);
    template <class T>
    Value& assignScalar(Type newType, T Payload::*member, T v);
    template <class T>
    Value& assignOwned(Type newType, T* Payload::*member, const T& v);

    union Payload {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } field;
    Type type;
};

// The value under the key; a null value when the key is missing (it reads as 0, false or "").
const Value& valueForKey(const ValueMap& map, const std::string& key);

}  // namespace mirel2d
