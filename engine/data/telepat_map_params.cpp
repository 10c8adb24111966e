#include "engine/data/telepat_map_params.h"

#include <Python.h>
#include <google/protobuf/io/coded_stream.h>

#include <cmath>

namespace telepat {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSnap = 1e-6;
constexpr uint32_t kLowSteps = 255;
constexpr uint32_t kHighSteps = 65535;
constexpr int32_t kMapLimit = 3275;
constexpr uint16_t kMapEscape = 65535;

double Step(uint32_t steps) { return kTwoPi / steps; }

void WriteUInt16(CodedOutputStream& out, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    out.WriteRaw(bytes, 2);
}

bool ReadUInt16(CodedInputStream& in, uint16_t& value) {
    uint8_t bytes[2];
    if (!in.ReadRaw(bytes, 2)) {
        return false;
    }
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

}  // namespace

uint32_t QuantiseAngle(double value, uint32_t steps) {
    double turn = std::fmod(value, kTwoPi);
    if (std::fabs(turn) < kSnap) {
        turn = 0;
    } else if (turn < 0) {
        turn += kTwoPi;
    }
    const double step = std::trunc(turn / Step(steps));
    if (!std::isfinite(step) || step < 0) {
        return 0;
    }
    return step > steps ? steps : static_cast<uint32_t>(step);
}

bool LowO::Check(PyObject* value) { return IsScriptNumber(value); }

bool LowO::Serialize(CodedOutputStream& out, PyObject* value) {
    const auto byte = static_cast<uint8_t>(QuantiseAngle(ScriptNumber(value), kLowSteps));
    out.WriteRaw(&byte, 1);
    return true;
}

PyObject* LowO::ParseFromString(CodedInputStream& in) {
    uint8_t byte = 0;
    if (!in.ReadRaw(&byte, 1)) {
        SetError("ReadRaw error in LowO.");
        return nullptr;
    }
    return PyFloat_FromDouble(byte * Step(kLowSteps));
}

bool HighO::Serialize(CodedOutputStream& out, PyObject* value) {
    WriteUInt16(out, static_cast<uint16_t>(QuantiseAngle(ScriptNumber(value), kHighSteps)));
    return true;
}

PyObject* HighO::ParseFromString(CodedInputStream& in) {
    uint16_t steps = 0;
    if (!ReadUInt16(in, steps)) {
        SetError("ReadRaw error in HighO.");
        return nullptr;
    }
    return PyFloat_FromDouble(steps * Step(kHighSteps));
}

bool MapPosition::Check(PyObject* value) { return IsScriptNumber(value); }

bool MapPosition::Serialize(CodedOutputStream& out, PyObject* value) {
    const double position = ScriptNumber(value);
    if (!std::isfinite(position)) {
        SetError("MapPosition value is not a finite number");
        return false;
    }
    if (std::fabs(position) > kMapLimit) {
        WriteUInt16(out, kMapEscape);
        // The whole part's low 16 bits, taken without an integer conversion that could overflow.
        const auto wrapped = static_cast<int32_t>(std::fmod(std::trunc(position), 65536.0));
        WriteUInt16(out, static_cast<uint16_t>(wrapped));
        return true;
    }
    const auto tenths = static_cast<int32_t>((kMapLimit + position) * 10.0);
    WriteUInt16(out, static_cast<uint16_t>(tenths));
    return true;
}

PyObject* MapPosition::ParseFromString(CodedInputStream& in) {
    uint16_t encoded = 0;
    if (!ReadUInt16(in, encoded)) {
        SetError("ReadRaw error in MapPosition.");
        return nullptr;
    }
    if (encoded != kMapEscape) {
        return PyFloat_FromDouble(encoded / 10.0 - kMapLimit);
    }
    uint16_t whole = 0;
    if (!ReadUInt16(in, whole)) {
        SetError("ReadRaw error in MapPosition.");
        return nullptr;
    }
    return PyFloat_FromDouble(static_cast<int16_t>(whole));
}

}  // namespace telepat
