#include "engine/python/mapper/mapper_constants.h"

#include <iterator>

namespace zubo::mapper {
namespace {

struct Constant {
    const char* name;
    long value;
};

constexpr Constant kConstants[] = {
    {"INVALID_MAP_HEIGHT", -10000},
    {"INVALID_POSITION", -123456789},
    {"INVALID_ORIENTATION", -10000},
    {"BULLET_TYPE_0", 0},
    {"BULLET_TYPE_1", 1},
    {"BULLET_TYPE_2", 2},
    {"BULLET_TYPE_3", 3},
    {"BULLET_TYPE_4", 4},
    {"SHAPE_CIRCLE", 0},
    {"SHAPE_AABB", 1},
    {"SHAPE_OBB", 2},
    {"GADGET_UNKNOWN", 0},
    {"GADGET_STATIC_OBSTACLES", 1},
    {"GADGET_STATIC_REGION", 2},
    {"GADGET_POLYGON_MASK", 3},
    {"GADGET_TRIGGER", 4},
    {"TRIGGER_SHAPE_CIRCLE", 1},
    {"TRIGGER_SHAPE_SQUARE", 2},
    {"CMD_NONE", 0},
    {"CMD_MOVE_TARGET", 1},
    {"CMD_MOVE_XY", 2},
    {"CMD_FOLLOWING", 3},
    {"CMD_TURING", 4},
    {"CMD_SPECIAL_MOVE", 5},
    {"CMD_ARRIVED", 100},
    {"CMD_BLOCKED", 101},
    {"CMD_IN_PROGRESS", 102},
    {"CMD_ERROR", 103},
    {"BULLET_HITTED", 1},
    {"BULLET_APPROACHING", 0},
    {"BULLET_DESTROYED", -1},
    {"AGGREGATE_PRIORITY_MASK", 0x0F},
    {"AGGREGATE_CIRCLE", 0},
    {"AGGREGATE_RECTANGLE", 0x10},
    {"AGGREGATE_FAN", 0x20},
    {"AGGREGATE_RING", 0x30},
    {"AGGREGATE_SHAPE_MASK", 0xF0},
    {"AGGREGATE_FACTION_FRIENDLY", 0x100},
    {"AGGREGATE_FACTION_HOSTILE", 0x200},
    {"AGGREGATE_FACTION_BOTH", 0x300},
    {"AGGREGATE_DIST_SORT", 0x400},
    {"TERRAIN_DEFAULT", 0},
    {"TERRAIN_SNOW", 32},
    {"TERRAIN_MASK", 32},
    {"TERRAIN_BLOCKER", 16},
    {"TERRAIN_GRASS", 8},
    {"TERRAIN_HIGHLAND", 4},
    {"TERRAIN_GRASS_EX", 2},
    {"SMV_DEFAULT", 0},
    {"SMV_UNREACHABLE_REGION", 11},
    {"SMV_NO_CHECK", 12},
    {"SMV_ARCHIMEDEAN", 21},
    {"SMV_CIRCLE", 22},
    {"MAIN_ROAD_PATH_DEFAULT", 0},
    {"MAIN_ROAD_PATH_RANDOM", 1},
    {"MAIN_ROAD_OPT_DEFAULT", 0},
    {"MAIN_ROAD_OPT_CUT", 1},
    {"MAIN_ROAD_PATH_FINDING_SHORTEST", 0},
    {"MAIN_ROAD_PATH_FINDING_MAIN_ROAD", 1},
    {"MAIN_ROAD_MOVING_DEFAULT", 0},
    {"MAIN_ROAD_MOVING_NO_STOP", 1},
    {"MAIN_ROAD_MOVING_PREDICT", 2},
    {"CHECK_PROCESS_AI_STATE_CPP_RETURN", -1},
    {"CHECK_PROCESS_AI_STATE_INVALID", 0},
    {"CHECK_PROCESS_AI_STATE_PREPARE", 1},
    {"CHECK_PROCESS_AI_STATE_ACTION", 2},
    {"CHECK_PROCESS_AI_STATE_TARGET_SELF", 3},
    {"CHECK_PROCESS_AI_STATE_INVALID_NO_SPELL", 4},
    {"CHECK_PROCESS_AI_STATE_INVALID_DIE", 5},
    {"CHECK_PROCESS_AI_STATE_INVALID_BLOCKED", 6},
    {"CHECK_PROCESS_AI_STATE_INVALID_MOVE_FAIL", 7},
    {"CHECK_PROCESS_AI_STATE_INVALID_REORIENTATE_FAIL", 8},
    {"CHECK_PROCESS_AI_STATE_INVALID_SPELL_CAST_FAIL", 9},
    {"CHECK_PROCESS_AI_STATE_INVALID_INVISIBLE", 10},
    {"CHECK_PROCESS_AI_STATE_INVALID_CANNOT_GIVEITEM", 11},
    {"FACTION_WILD", 0},
    {"MOVEMENT_NONE", 0},
    {"MOVEMENT_WALK", 1},
    {"MOVEMENT_STOP", 2},
    {"MOVEMENT_TELE", 3},
    {"MOVEMENT_SYNC", 4},
    {"MOVEMENT_FRAME_SYNC", 5},
    {"MOVEMENT_AOI", 6},
    {"MEAURE_SIGHT", 1},
    {"TURNING_ST_NONE", 0},
    {"TURNING_ST_LEFT", 1},
    {"TURNING_ST_RIGHT", 2},
};
static_assert(std::size(kConstants) == 87);

}  // namespace

bool AddMapperConstants(PyObject* module) {
    for (const Constant& constant : kConstants) {
        if (PyModule_AddIntConstant(module, constant.name, constant.value) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace zubo::mapper
