#pragma once

// The battlefield calls of the script functions whose arguments or results need more than the
// format's values: points from two floats, records read from dicts, results filled through an
// output argument. The module's functions and the script type's methods share them; a null
// result fails the call without an exception of its own unless one was set.
#include <Python.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/python/mapper/result_records.h"
#include "engine/python/mapper/script_records.h"

namespace zubo::mapper::calls {

using game::BattleField;

inline game::Position ToPosition(const Vector2& point) { return {point.x, point.y}; }

// Reads the record, then answers whether the battlefield added it.
template <typename Record, typename Read>
PyObject* AddRecord(BattleField& field, PyObject* dict, Read read, bool (BattleField::*add)(const Record&)) {
    Record record;
    if (!read(dict, record)) {
        return nullptr;
    }
    return PyBool_FromLong((field.*add)(record) ? 1 : 0);
}

template <RecordCaller Caller>
PyObject* AddUnit(BattleField& field, PyObject* dict) {
    auto read = [](PyObject* d, game::UnitRegistrationInfo& record) { return ReadUnitRecord(d, Caller, record); };
    return AddRecord(field, dict, read, &BattleField::AddUnit);
}

inline PyObject* AddTree(BattleField& field, PyObject* dict) {
    return AddRecord(field, dict, &ReadTreeRecord, &BattleField::AddTree);
}

template <RecordCaller Caller>
PyObject* AddGadgets(BattleField& field, PyObject* dict) {
    auto read = [](PyObject* d, game::GadgetTemplate& record) { return ReadGadgetRecord(d, Caller, record); };
    return AddRecord(field, dict, read, &BattleField::AddGadgets);
}

template <RecordCaller Caller>
PyObject* AddRegion(BattleField& field, PyObject* dict) {
    auto read = [](PyObject* d, game::GadgetTemplate& record) { return ReadRegionRecord(d, Caller, record); };
    return AddRecord(field, dict, read, &BattleField::AddRegion);
}

inline PyObject* ApplyCommonConfiguration(BattleField& field, PyObject* dict) {
    game::CommonConfig config;
    if (!ReadCommonConfig(dict, config)) {
        return nullptr;
    }
    field.ApplyCommonConfiguration(config);
    Py_RETURN_NONE;
}

// A unit the battlefield does not hold fails the call.
inline PyObject* GetUnitPos(BattleField& field, int id) {
    Vector2 position;
    if (!field.GetUnitPos(id, position)) {
        return nullptr;
    }
    return PositionToPython(ToPosition(position));
}

// A position the battlefield fills, or none when it reports failure.
template <bool (BattleField::*Get)(int32_t, Vector2&)>
std::optional<game::Position> FilledPosition(BattleField& field, int id) {
    Vector2 position;
    if (!(field.*Get)(id, position)) {
        return std::nullopt;
    }
    return ToPosition(position);
}

inline void MockSetOrientation(BattleField& field, int id, float angle) { field.MockSetOrientation(id, angle); }

inline float GetHeight(BattleField& field, float x, float z) { return field.GetHeight({x, z}); }

inline int GetStrategyMapType(BattleField& field, float x, float z) { return field.GetStrategyMapType({x, z}); }

inline float GetIntersection(BattleField& field, float x, float z, float radius) {
    return field.GetIntersection({x, z}, radius);
}

inline bool HasTreeAround(BattleField& field, float x, float z, float radius) {
    return field.HasTreeAround({x, z}, radius);
}

inline int NumTreesAround(BattleField& field, float x, float z, float radius) {
    return field.NumTreesAround({x, z}, radius);
}

// The kind argument is read and not used.
inline std::optional<std::vector<int32_t>> AggregateTrees(BattleField& field, float x, float z, float radius, int) {
    std::vector<int32_t> ids;
    if (!field.AggregateTrees({x, z}, radius, &ids)) {
        return std::nullopt;
    }
    return ids;
}

inline bool IsNotReachable(BattleField& field, float x1, float z1, float x2, float z2) {
    return field.IsNotReachable({x1, z1}, {x2, z2});
}

inline bool IsNotWalkable(BattleField& field, float x1, float z1, float x2, float z2) {
    return field.IsNotWalkable({x1, z1}, {x2, z2});
}

inline std::vector<game::MovementInfo> GetAllMovementInfo(BattleField& field, int faction, unsigned char unreliable) {
    std::vector<game::MovementInfo> records;
    field.GetAllMovementInfo(records, static_cast<uint8_t>(faction), unreliable);
    return records;
}

inline std::vector<game::Position> ToPositions(const std::vector<Vector2>& points) {
    std::vector<game::Position> out;
    out.reserve(points.size());
    for (const Vector2& point : points) {
        out.push_back(ToPosition(point));
    }
    return out;
}

// The module answers the walk only.
inline std::optional<std::vector<game::Position>> GetWalkPoints(BattleField& field, int id) {
    std::vector<Vector2> walk;
    std::vector<Vector2> road;
    std::vector<Vector2> lastLeg;
    if (!field.GetWayPoints(id, walk, road, lastLeg)) {
        return std::nullopt;
    }
    return ToPositions(walk);
}

// The operation's truth as its byte.
inline int GetAOIInformation(BattleField& field, int id) { return field.GetAOIInformation(id) ? 1 : 0; }

}  // namespace zubo::mapper::calls
