#pragma once

// The scripts' dicts read into battle records. A record starts from its defaults; each string key
// of the dict must name a field and its value must have the field's type (int within 32 bits,
// float, or exactly True or False), else the reading stops at the first rejected entry and
// nothing of the record is kept. A rejected entry is logged through the battle log (the calling
// function then fails without an exception of its own) or raised as TypeError, as each reader
// reports; PyErr_Occurred tells the two apart. An argument, "obs" value or point of the wrong
// container kind raises TypeError before the reader looks inside it.
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/registration_records.h"

namespace zubo::mapper {

// The module's readers and the script type's take different keys and report differently.
enum class RecordCaller { kModule, kType };

bool ReadUnitRecord(PyObject* dict, RecordCaller caller, game::UnitRegistrationInfo& out);
bool ReadTreeRecord(PyObject* dict, game::TreeRegistrationInfo& out);
bool ReadBuildingRecord(PyObject* dict, game::BuildingRegistrationInfo& out);
bool ReadBulletRecord(PyObject* dict, game::BulletRegistrationInfo& out);
bool ReadGadgetRecord(PyObject* dict, RecordCaller caller, game::GadgetTemplate& out);
// Every accepted key also sets the template's type to a static region.
bool ReadRegionRecord(PyObject* dict, RecordCaller caller, game::GadgetTemplate& out);
bool ReadCommonConfig(PyObject* dict, game::CommonConfig& out);

// The unit ids of a group command: a list of ints within 32 bits, else TypeError naming the function.
bool ReadUnitIds(PyObject* list, const char* function, std::vector<int32_t>& out);

}  // namespace zubo::mapper
