#pragma once

// The records the battle script functions answer, and how each becomes a script value: positions
// as {"x", "z"} dicts, movement records, the common configuration. Floats become script floats,
// integers script ints.
#include <Python.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/message_scheduler.h"
#include "engine/battle/regions.h"
#include "engine/battle/registration_records.h"
#include "engine/python/bind/converters.h"

namespace zubo::mapper {

struct Position3f {
    float x = 0.0f;
    float z = 0.0f;
    float y = 0.0f;
};

struct PositionInfo {
    float x = 0.0f;
    float z = 0.0f;
    float r = 0.0f;
    float o = 0.0f;
};

struct UnitCmd {
    int32_t type = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
};

// One {"id": id} dict a unit.
struct UnitIdRecord {
    int32_t id = 0;
};

PyObject* PositionToPython(const game::Position& position);
PyObject* TriggerUpdatesToPython(const std::vector<game::TriggerEvent>& events);

}  // namespace zubo::mapper

namespace zubo::python::bind {

template <>
struct Converter<game::Position> {
    static PyObject* ToPython(const game::Position& value) { return mapper::PositionToPython(value); }
};

template <>
struct Converter<mapper::Position3f> {
    static PyObject* ToPython(const mapper::Position3f& value);
};

template <>
struct Converter<mapper::PositionInfo> {
    static PyObject* ToPython(const mapper::PositionInfo& value);
};

template <>
struct Converter<mapper::UnitCmd> {
    static PyObject* ToPython(const mapper::UnitCmd& value);
};

template <>
struct Converter<mapper::UnitIdRecord> {
    static PyObject* ToPython(const mapper::UnitIdRecord& value);
};

// The keys are made once per list.
template <>
struct Converter<std::vector<game::MovementInfo>> {
    static PyObject* ToPython(const std::vector<game::MovementInfo>& records);
};

template <>
struct Converter<game::CommonConfig> {
    static PyObject* ToPython(const game::CommonConfig& value);
};

// The map size as a list of four ints.
template <>
struct Converter<std::array<int32_t, 4>> {
    static PyObject* ToPython(const std::array<int32_t, 4>& value);
};

}  // namespace zubo::python::bind
