#include "engine/python/mapper/result_records.h"

namespace zubo::mapper {

PyObject* PositionToPython(const game::Position& position) {
    return Py_BuildValue("{s:d,s:d}", "x", static_cast<double>(position.x), "z", static_cast<double>(position.z));
}

}  // namespace zubo::mapper

namespace zubo::python::bind {

PyObject* Converter<mapper::Position3f>::ToPython(const mapper::Position3f& value) {
    return Py_BuildValue("{s:d,s:d,s:d}", "x", static_cast<double>(value.x), "z", static_cast<double>(value.z), "y",
                         static_cast<double>(value.y));
}

PyObject* Converter<mapper::PositionInfo>::ToPython(const mapper::PositionInfo& value) {
    return Py_BuildValue("{s:d,s:d,s:d,s:d}", "x", static_cast<double>(value.x), "z", static_cast<double>(value.z), "r",
                         static_cast<double>(value.r), "o", static_cast<double>(value.o));
}

PyObject* Converter<mapper::UnitCmd>::ToPython(const mapper::UnitCmd& value) {
    return Py_BuildValue("{s:i,s:i,s:i}", "type", value.type, "param1", value.param1, "param2", value.param2);
}

PyObject* Converter<mapper::UnitIdRecord>::ToPython(const mapper::UnitIdRecord& value) {
    return Py_BuildValue("{s:i}", "id", value.id);
}

PyObject* Converter<game::MovementInfo>::ToPython(const game::MovementInfo& value) {
    return Py_BuildValue("{s:i,s:i,s:d,s:d,s:d,s:d}", "id", value.id, "type", value.kind, "x1",
                         static_cast<double>(value.x), "z1", static_cast<double>(value.y), "y1",
                         static_cast<double>(value.height), "o", static_cast<double>(value.orientation));
}

PyObject* Converter<game::CommonConfig>::ToPython(const game::CommonConfig& value) {
    return Py_BuildValue("{s:i,s:i,s:i,s:i,s:i,s:i,s:d}", "sight_map_update_interval_main",
                         value.sight_map_update_interval_main, "sight_map_update_interval_secondary",
                         value.sight_map_update_interval_secondary, "sight_fade_away_time", value.sight_fade_away_time,
                         "sight_fade_away_time_ex", value.sight_fade_away_time_ex, "sight_height_threshold",
                         value.sight_height_threshold, "num_path_finding_processing", value.num_path_finding_processing,
                         "near_sqr_distance", static_cast<double>(value.near_sqr_distance));
}

PyObject* Converter<std::array<int32_t, 4>>::ToPython(const std::array<int32_t, 4>& value) {
    return Py_BuildValue("[iiii]", value[0], value[1], value[2], value[3]);
}

}  // namespace zubo::python::bind
