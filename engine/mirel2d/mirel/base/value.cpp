#include "engine/mirel2d/mirel/base/value.h"

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <utility>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/base/truncation.h"

namespace mirel2d {
namespace {

std::string Tabs(int depth) { return depth < 1 ? std::string() : std::string(static_cast<size_t>(depth), '\t'); }

std::string Describe(const Value& value, int depth);

template <class Map>
std::string DescribeMap(const Map& map, int depth) {
    std::ostringstream text;
    if (depth > 0) {
        text << "\n";
    }
    text << Tabs(depth) << "{\n";
    for (const auto& [key, entry] : map) {
        text << Tabs(depth + 1) << key << ": " << Describe(entry, depth + 1);
    }
    text << Tabs(depth) << "}\n";
    return text.str();
}

std::string Describe(const Value& value, int depth) {
    switch (value.getType()) {
        case Value::Type::VECTOR: {
            std::ostringstream text;
            if (depth > 0) {
                text << "\n";
            }
            text << Tabs(depth) << "[\n";
            int i = 0;
            for (const Value& element : value.asValueVector()) {
                text << Tabs(depth + 1) << i++ << ": " << Describe(element, depth + 1);
            }
            text << Tabs(depth) << "]\n";
            return text.str();
        }
        case Value::Type::MAP:
            return DescribeMap(value.asValueMap(), depth);
        case Value::Type::INT_KEY_MAP:
            return DescribeMap(value.asIntKeyMap(), depth);
        default:
            return value.asString() + "\n";
    }
}

}  // namespace

Value::Value() : type(Type::NONE) { std::memset(&field, 0, sizeof(field)); }

Value::Value(unsigned char v) : Value() { *this = v; }
Value::Value(int v) : Value() { *this = v; }
Value::Value(float v) : Value() { *this = v; }
Value::Value(double v) : Value() { *this = v; }
Value::Value(bool v) : Value() { *this = v; }
Value::Value(const char* v) : Value() { *this = v; }
Value::Value(const std::string& v) : Value() { *this = v; }
Value::Value(const ValueVector& v) : Value() { *this = v; }

Value::Value(ValueVector&& v) : Value() {
    field.vectorVal = new ValueVector(std::move(v));
    type = Type::VECTOR;
}

Value::Value(const ValueMap& v) : Value() { *this = v; }
Value::Value(const ValueMapIntKey& v) : Value() { *this = v; }
Value::Value(const Value& other) : Value() { *this = other; }
Value::Value(Value&& other) noexcept : Value() { *this = std::move(other); }

Value::~Value() { clear(); }

Value& Value::operator=(const Value& other) {
    if (this == &other) {
        return *this;
    }
    // The other value may live inside this one's container: copied aside before that goes.
    if (type == Type::VECTOR || type == Type::MAP || type == Type::INT_KEY_MAP) {
        Value copy(other);
        return *this = std::move(copy);
    }
    reset(other.type);
    switch (other.type) {
        case Type::STRING:
            if (field.strVal != other.field.strVal) {
                *field.strVal = *other.field.strVal;
            }
            break;
        case Type::VECTOR:
            *field.vectorVal = *other.field.vectorVal;
            break;
        case Type::MAP:
            *field.mapVal = *other.field.mapVal;
            break;
        case Type::INT_KEY_MAP:
            *field.intKeyMapVal = *other.field.intKeyMapVal;
            break;
        default:
            field = other.field;
            break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    // Taken before this value is cleared: the other may live inside this one's container.
    const Payload taken = other.field;
    const Type takenType = other.type;
    std::memset(&other.field, 0, sizeof(other.field));
    other.type = Type::NONE;
    clear();
    field = taken;
    type = takenType;
    return *this;
}

template <class T>
Value& Value::assignScalar(Type newType, T Payload::*member, T v) {
    reset(newType);
    field.*member = v;
    return *this;
}

template <class T>
Value& Value::assignOwned(Type newType, T* Payload::*member, const T& v) {
    // Copied first: v may live inside what this value holds now.
    T copy(v);
    reset(newType);
    *(field.*member) = std::move(copy);
    return *this;
}

Value& Value::operator=(unsigned char v) { return assignScalar(Type::BYTE, &Payload::byteVal, v); }
Value& Value::operator=(int v) { return assignScalar(Type::INTEGER, &Payload::intVal, v); }
Value& Value::operator=(float v) { return assignScalar(Type::FLOAT, &Payload::floatVal, v); }
Value& Value::operator=(double v) { return assignScalar(Type::DOUBLE, &Payload::doubleVal, v); }
Value& Value::operator=(bool v) { return assignScalar(Type::BOOLEAN, &Payload::boolVal, v); }

Value& Value::operator=(const char* v) {
    return assignOwned(Type::STRING, &Payload::strVal, std::string(v != nullptr ? v : ""));
}

Value& Value::operator=(const std::string& v) { return assignOwned(Type::STRING, &Payload::strVal, v); }
Value& Value::operator=(const ValueVector& v) { return assignOwned(Type::VECTOR, &Payload::vectorVal, v); }
Value& Value::operator=(const ValueMap& v) { return assignOwned(Type::MAP, &Payload::mapVal, v); }
Value& Value::operator=(const ValueMapIntKey& v) { return assignOwned(Type::INT_KEY_MAP, &Payload::intKeyMapVal, v); }

unsigned char Value::asByte() const {
    switch (type) {
        case Type::BYTE:
            return field.byteVal;
        case Type::INTEGER:
            return static_cast<unsigned char>(field.intVal);
        case Type::FLOAT:
            return truncateToByte(field.floatVal);
        case Type::DOUBLE:
            return truncateToByte(field.doubleVal);
        case Type::BOOLEAN:
            return field.boolVal ? 1 : 0;
        case Type::STRING:
            return static_cast<unsigned char>(std::atoi(field.strVal->c_str()));
        default:
            return 0;
    }
}

int Value::asInt() const {
    switch (type) {
        case Type::BYTE:
            return field.byteVal;
        case Type::INTEGER:
            return field.intVal;
        case Type::FLOAT:
            return truncateToInt32(field.floatVal);
        case Type::DOUBLE:
            return truncateToInt32(field.doubleVal);
        case Type::BOOLEAN:
            return field.boolVal ? 1 : 0;
        case Type::STRING:
            return std::atoi(field.strVal->c_str());
        default:
            return 0;
    }
}

// Every kind widens to double exactly, so one rounding to float gives the direct conversion.
float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type) {
        case Type::BYTE:
            return field.byteVal;
        case Type::INTEGER:
            return field.intVal;
        case Type::FLOAT:
            return field.floatVal;
        case Type::DOUBLE:
            return field.doubleVal;
        case Type::BOOLEAN:
            return field.boolVal ? 1.0 : 0.0;
        case Type::STRING:
            return utils::atof(field.strVal->c_str());
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (type) {
        case Type::BYTE:
            return field.byteVal != 0;
        case Type::INTEGER:
            return field.intVal != 0;
        case Type::FLOAT:
            return field.floatVal != 0.0f;
        case Type::DOUBLE:
            return field.doubleVal != 0.0;
        case Type::BOOLEAN:
            return field.boolVal;
        case Type::STRING:
            return *field.strVal != "0" && *field.strVal != "false";
        default:
            return false;
    }
}

std::string Value::asString() const {
    std::ostringstream text;
    switch (type) {
        case Type::BYTE:
            text << static_cast<char>(field.byteVal);
            break;
        case Type::INTEGER:
            text << field.intVal;
            break;
        case Type::FLOAT:
            text << std::fixed << std::setprecision(7) << field.floatVal;
            break;
        case Type::DOUBLE:
            text << std::fixed << std::setprecision(16) << field.doubleVal;
            break;
        case Type::BOOLEAN:
            text << (field.boolVal ? "true" : "false");
            break;
        case Type::STRING:
            return *field.strVal;
        default:
            break;
    }
    return text.str();
}

ValueVector& Value::asValueVector() { return *field.vectorVal; }
const ValueVector& Value::asValueVector() const { return *field.vectorVal; }
ValueMap& Value::asValueMap() { return *field.mapVal; }
const ValueMap& Value::asValueMap() const { return *field.mapVal; }
ValueMapIntKey& Value::asIntKeyMap() { return *field.intKeyMapVal; }
const ValueMapIntKey& Value::asIntKeyMap() const { return *field.intKeyMapVal; }

std::string Value::getDescription() const { return "\n" + Describe(*this, 0); }

void Value::clear() {
    switch (type) {
        case Type::STRING:
            delete field.strVal;
            break;
        case Type::VECTOR:
            delete field.vectorVal;
            break;
        case Type::MAP:
            delete field.mapVal;
            break;
        case Type::INT_KEY_MAP:
            delete field.intKeyMapVal;
            break;
        default:
            break;
    }
    std::memset(&field, 0, sizeof(field));
    type = Type::NONE;
}

void Value::reset(Type newType) {
    if (type == newType) {
        return;
    }
    clear();
    switch (newType) {
        case Type::STRING:
            field.strVal = new std::string();
            break;
        case Type::VECTOR:
            field.vectorVal = new ValueVector();
            break;
        case Type::MAP:
            field.mapVal = new ValueMap();
            break;
        case Type::INT_KEY_MAP:
            field.intKeyMapVal = new ValueMapIntKey();
            break;
        default:
            break;
    }
    type = newType;
}

const Value& valueForKey(const ValueMap& map, const std::string& key) {
    static const Value none;
    const auto found = map.find(key);
    return found != map.end() ? found->second : none;
}

}  // namespace mirel2d
