/*
 * Reads script dictionaries into the engine's registration records, driven by tables. For each
 * record a Reader names its fields, the keys it refuses, its special rules and how errors are
 * reported. ReadRecord takes a snapshot of the keys, ReadEntries finds the field for each one, and
 * Store checks the value's type and writes it through a member pointer. Everything goes into a
 * local record that replaces the caller's only when all entries were accepted. Some records have
 * two readers, as the module's functions and the object's methods accept different keys.
 */
#include "engine/battle/python/script_records.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/battle/battle_log.h"

namespace zubo::mapper {
namespace {

using game::CommonConfig;
using game::GadgetTemplate;
using game::Position;
using game::TreeRegistrationInfo;
using game::UnitRegistrationInfo;

// The battle log's severity of a rejected record entry.
constexpr int32_t kRejectedEntry = 2;

// With kLog a rejection goes to the battle log and sets no script exception; with kRaise it
// becomes a TypeError. The reading function returns false either way.
enum class Report { kLog, kRaise };

// Ties a dictionary key to a record member. The kind of member pointer held also decides which
// script type the key accepts, so a new key needs only a table line.
template <typename R>
struct Field {
    const char* key;
    std::variant<int32_t R::*, float R::*, bool R::*, std::vector<Position> R::*> member;
};

// A key whose reporting differs from its reader's, and the values 0 to high it alone accepts.
struct KeyRule {
    const char* key;
    Report mismatch;
    // Has an effect only together with rangeMessage; without a message there is no range check,
    // and negative values pass too.
    int32_t high = std::numeric_limits<int32_t>::max();
    const char* rangeMessage = nullptr;
};

// The spans and strings are not copied, so they must refer to data that lives as long as the
// reader, as the static tables below do.
template <typename R>
struct Reader {
    const char* record;
    std::span<const Field<R>> fields;
    // Fields of the record this reader does not take.
    std::span<const char* const> excluded;
    // Applies to unrecognised keys, and to wrong types where no rule exists for the key. A value
    // that is not a dict or a list at all raises whatever is set here.
    Report report;
    // Whether the unrecognised-key message names the key.
    bool namesKey = true;
    std::span<const KeyRule> rules = {};
    // Called after each stored entry, not once at the end.
    void (*accepted)(R& record) = nullptr;
};

bool Reject(Report report, const std::string& message) {
    if (report == Report::kRaise) {
        PyErr_SetString(PyExc_TypeError, message.c_str());
    } else {
        // The message can contain a key chosen by the script, so it is passed as an argument and
        // not as the format, where a % in it would be interpreted.
        game::BattleLog(kRejectedEntry, "%s", message.c_str());
    }
    return false;
}

bool Mismatch(Report report, std::string_view key, const char* record, const char* expected) {
    return Reject(report, "Key '" + std::string(key) + "' type mismatch in struct " + record + ", expect " + expected);
}

bool NotOfKind(const char* what, const char* kind) {
    PyErr_Format(PyExc_TypeError, "%s must be a %s", what, kind);
    return false;
}

// Beyond single precision a value becomes the infinity of its sign, as the processor rounds it.
float ToSingle(double value) {
    // In C++ the cast of a finite double beyond float's range is undefined, so such values are
    // handled here: 1e39 becomes infinity and -1e39 negative infinity. Values already infinite and
    // NaN go through the plain cast.
    if (std::fabs(value) > static_cast<double>(FLT_MAX) && std::isfinite(value)) {
        return value > 0.0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// Declared early because of a cycle: a gadget's point list is read by ReadPoints, which reads each
// point as a record of its own.
template <typename R>
bool ReadRecord(PyObject* dict, const Reader<R>& reader, R& out);

const Field<Position> kPositionFields[] = {{"x", &Position::x}, {"z", &Position::z}};
const Reader<Position> kPointReader = {"Position", kPositionFields, {}, Report::kLog};

bool ReadPoints(PyObject* value, std::vector<Position>& out) {
    if (!PyList_Check(value)) {
        return NotOfKind("Key 'obs' of struct GadgetTemplate", "list");
    }
    // Points are gathered here first, so the target list stays as it was when any point fails.
    std::vector<Position> points;
    // The size is read again each time: a point's key may run script code that changes the list.
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(value); ++i) {
        PyObject* item = PyList_GET_ITEM(value, i);
        // The list only lends the item. If script code removed it from the list during the read,
        // it could be freed while still in use without this reference.
        Py_INCREF(item);
        Position point;
        const bool read = ReadRecord(item, kPointReader, point);
        Py_DECREF(item);
        if (!read) {
            return false;
        }
        points.push_back(point);
    }
    out = std::move(points);
    return true;
}

template <typename R>
bool Store(const Field<R>& field, const Reader<R>& reader, const KeyRule* rule, PyObject* value, R& record) {
    // A rule changes the reporting for its own key only, for a wrong type as well as for a value
    // out of range.
    const Report mismatch = rule != nullptr ? rule->mismatch : reader.report;
    return std::visit(
        [&](auto member) {
            using Member = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<Member, int32_t>) {
                // In Python 2 bool derives from int, so True is accepted and stored as 1. A Python
                // long is a separate type and is refused, however small.
                if (!PyInt_Check(value)) {
                    return Mismatch(mismatch, field.key, reader.record, "int");
                }
                const long read = PyInt_AS_LONG(value);
                // A long can be wider than 32 bits. There 2147483648 is refused as a mismatch and
                // not cut down to a negative number.
                if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max()) {
                    return Mismatch(mismatch, field.key, reader.record, "int");
                }
                // With high 1, the values 0 and 1 pass and 2 is rejected with the rule's own
                // message; with high 3, the same 2 is stored.
                if (rule != nullptr && rule->rangeMessage != nullptr && (read < 0 || read > rule->high)) {
                    return Reject(rule->mismatch, rule->rangeMessage);
                }
                record.*member = static_cast<int32_t>(read);
                return true;
            } else if constexpr (std::is_same_v<Member, float>) {
                // Ints are not converted: a script must write 1.0, as 1 is a mismatch.
                if (!PyFloat_Check(value)) {
                    return Mismatch(mismatch, field.key, reader.record, "float");
                }
                record.*member = ToSingle(PyFloat_AS_DOUBLE(value));
                return true;
            } else if constexpr (std::is_same_v<Member, bool>) {
                // True and False are single objects, so comparing addresses is enough, and the
                // ints 1 and 0 are refused.
                if (value != Py_True && value != Py_False) {
                    return Mismatch(mismatch, field.key, reader.record, "bool");
                }
                record.*member = value == Py_True;
                return true;
            } else {
                return ReadPoints(value, record.*member);
            }
        },
        field.member);
}

template <typename R>
const Field<R>* FindField(const Reader<R>& reader, std::string_view key) {
    // Tested before the field table, so an excluded key ends up as unrecognised although the
    // shared table lists it.
    for (const char* excluded : reader.excluded) {
        if (key == excluded) {
            return nullptr;
        }
    }
    for (const Field<R>& field : reader.fields) {
        if (key == field.key) {
            return &field;
        }
    }
    return nullptr;
}

template <typename R>
const KeyRule* FindRule(const Reader<R>& reader, std::string_view key) {
    for (const KeyRule& rule : reader.rules) {
        if (key == rule.key) {
            return &rule;
        }
    }
    return nullptr;
}

template <typename R>
bool ReadEntries(PyObject* dict, PyObject* keys, const Reader<R>& reader, R& record) {
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys); ++i) {
        PyObject* key = PyList_GET_ITEM(keys, i);
        // Keys that are not byte strings, unicode ones included, are passed over without a report.
        if (!PyString_Check(key)) {
            continue;
        }
        const std::string_view text(PyString_AS_STRING(key), static_cast<size_t>(PyString_GET_SIZE(key)));
        const Field<R>* field = FindField(reader, text);
        if (field == nullptr) {
            return Reject(reader.report, reader.namesKey
                                             ? "Unrecognized key '" + std::string(text) + "' in struct " + reader.record
                                             : std::string("Unrecognized key in struct ") + reader.record);
        }
        PyObject* value = PyDict_GetItem(dict, key);
        if (value == nullptr) {
            continue;  // removed by a key's own comparison
        }
        // PyDict_GetItem returns a borrowed reference, and storing a point list can run script
        // code that changes the dictionary, so the value is held until Store is done.
        Py_INCREF(value);
        const bool stored = Store(*field, reader, FindRule(reader, text), value, record);
        Py_DECREF(value);
        if (!stored) {
            return false;
        }
        if (reader.accepted != nullptr) {
            reader.accepted(record);
        }
    }
    return true;
}

template <typename R>
bool ReadRecord(PyObject* dict, const Reader<R>& reader, R& out) {
    if (!PyDict_Check(dict)) {
        return NotOfKind((std::string("Struct ") + reader.record).c_str(), "dict");
    }
    // A separate list of the keys, so the loop over it is not disturbed if script code changes the
    // dictionary meanwhile.
    PyObject* keys = PyDict_Keys(dict);
    if (keys == nullptr) {
        return false;
    }
    // No key is required: a member whose key is absent keeps the value this initialisation gives
    // it.
    R record{};
    const bool read = ReadEntries(dict, keys, reader, record);
    Py_DECREF(keys);
    if (read) {
        out = std::move(record);
    }
    return read;
}

using U = UnitRegistrationInfo;
// One table serves both unit readers; the module's reader hides the last two keys through its
// exclusion list.
const Field<U> kUnitFields[] = {
    {"id", &U::id},
    {"x", &U::x},
    {"z", &U::z},
    {"o", &U::o},
    {"radius", &U::radius},
    {"radius_hero", &U::radius_hero},
    {"model_radius", &U::model_radius},
    {"sight_day", &U::sight_day},
    {"sight_night", &U::sight_night},
    {"speed", &U::speed},
    {"steering_speed", &U::steering_speed},
    {"walkable_angle", &U::walkable_angle},
    {"priority", &U::priority},
    {"faction", &U::faction},
    {"dynamic_obstacle_group", &U::dynamic_obstacle_group},
    {"flying", &U::flying},
    {"short_range", &U::short_range},
    {"unobstructed_sight", &U::unobstructed_sight},
    {"dog_hunting_enabled", &U::dog_hunting_enabled},
    {"dog_hunting_dist", &U::dog_hunting_dist},
    {"dog_hunting_predict_dist", &U::dog_hunting_predict_dist},
    {"mroad_path_finding_type", &U::mroad_path_finding_type},
    {"mroad_moving_type", &U::mroad_moving_type},
};
const char* const kModuleUnitExcluded[] = {"mroad_path_finding_type", "mroad_moving_type"};
// The dynamic_obstacle_group rule adds a range to a reader that logs anyway. The three dog_hunting
// rules add none; they only make a wrong type raise where this reader would otherwise log it.
const KeyRule kModuleUnitRules[] = {
    {"dynamic_obstacle_group", Report::kLog, 1, "Key 'dynamic_obstacle_group' must be 0 or 1"},
    {"dog_hunting_enabled", Report::kRaise},
    {"dog_hunting_dist", Report::kRaise},
    {"dog_hunting_predict_dist", Report::kRaise},
};
const KeyRule kTypeUnitRules[] = {
    {"dynamic_obstacle_group", Report::kLog, 3, "Key 'dynamic_obstacle_group' must be 0, 1 ,2 or 3"},
};
// The two unit readers differ in four ways. This one logs by default, names an unrecognised key,
// refuses the two mroad keys and limits the obstacle group to 0 or 1. The one below raises by
// default, leaves the key's name out, takes every field and allows groups 0 to 3, though errors in
// the group are still only logged.
const Reader<U> kModuleUnitReader = {"UnitRegistrationInfo", kUnitFields, kModuleUnitExcluded,
                                     Report::kLog,           true,        kModuleUnitRules};
const Reader<U> kTypeUnitReader = {"UnitRegistrationInfo", kUnitFields, {}, Report::kRaise, false, kTypeUnitRules};

using T = TreeRegistrationInfo;
const Field<T> kTreeFields[] = {
    {"id", &T::id},         {"x", &T::x}, {"z", &T::z}, {"radius", &T::radius}, {"radius_sight", &T::radius_sight},
    {"height", &T::height}, {"o", &T::o},
};
const Reader<T> kTreeReader = {"TreeRegistrationInfo", kTreeFields, {}, Report::kLog};

using B = game::BuildingRegistrationInfo;
const Field<B> kBuildingFields[] = {
    {"id", &B::id},
    {"x", &B::x},
    {"z", &B::z},
    {"radius", &B::radius},
    {"sight_day", &B::sight_day},
    {"sight_night", &B::sight_night},
    {"faction", &B::faction},
    {"shape", &B::shape},
    {"o", &B::o},
    {"w", &B::w},
    {"true_sight", &B::true_sight},
    {"unobstructed_sight", &B::unobstructed_sight},
    {"blocker", &B::blocker},
};
const Reader<B> kBuildingReader = {"BuildingRegistrationInfo", kBuildingFields, {}, Report::kLog};

using L = game::BulletRegistrationInfo;
const Field<L> kBulletFields[] = {
    {"id", &L::id},
    {"source_id", &L::source_id},
    {"x", &L::x},
    {"z", &L::z},
    {"dx", &L::dx},
    {"dz", &L::dz},
    {"rz", &L::rz},
    {"speed", &L::speed},
    {"radius", &L::radius},
    {"sight_day", &L::sight_day},
    {"sight_night", &L::sight_night},
    {"target_id", &L::target_id},
    {"target_x", &L::target_x},
    {"target_y", &L::target_y},
    {"type", &L::type},
    {"faction", &L::faction},
};
const Reader<L> kBulletReader = {"BulletRegistrationInfo", kBulletFields, {}, Report::kLog};

using G = GadgetTemplate;
const Field<G> kGadgetFields[] = {
    {"id", &G::id},
    {"type", &G::type},
    {"faction", &G::faction},
    {"r", &G::r},
    {"shape_type", &G::shape_type},
    {"w1", &G::w1},
    {"w2", &G::w2},
    {"non_blocker", &G::non_blocker},
    {"obs", &G::obs},
};
const char* const kModuleGadgetExcluded[] = {"shape_type"};
const char* const kModuleRegionExcluded[] = {"type", "shape_type", "non_blocker"};
const char* const kTypeRegionExcluded[] = {"type", "non_blocker"};
// The region readers refuse the key "type", so a script cannot choose it; it is set here after
// each accepted entry.
void MarkRegion(G& record) { record.type = game::kGadgetStaticRegion; }
const Reader<G> kModuleGadgetReader = {"GadgetTemplate", kGadgetFields, kModuleGadgetExcluded, Report::kLog};
const Reader<G> kTypeGadgetReader = {"GadgetTemplate", kGadgetFields, {}, Report::kLog};
// Regions reuse the gadget table with some keys hidden. The object's reader below also takes
// shape_type, which this one refuses, just as the two gadget readers differ.
const Reader<G> kModuleRegionReader = {"GadgetTemplate", kGadgetFields, kModuleRegionExcluded, Report::kLog, true, {},
                                       MarkRegion};
const Reader<G> kTypeRegionReader = {"GadgetTemplate", kGadgetFields, kTypeRegionExcluded, Report::kLog, true, {},
                                     MarkRegion};

using C = CommonConfig;
const Field<C> kConfigFields[] = {
    {"sight_map_update_interval_main", &C::sight_map_update_interval_main},
    {"sight_map_update_interval_secondary", &C::sight_map_update_interval_secondary},
    {"sight_fade_away_time", &C::sight_fade_away_time},
    {"sight_fade_away_time_ex", &C::sight_fade_away_time_ex},
    {"sight_height_threshold", &C::sight_height_threshold},
    {"num_path_finding_processing", &C::num_path_finding_processing},
    {"near_sqr_distance", &C::near_sqr_distance},
};
const Reader<C> kConfigReader = {"CommonConfig", kConfigFields, {}, Report::kLog};

}  // namespace

bool ReadUnitRecord(PyObject* dict, RecordCaller caller, UnitRegistrationInfo& out) {
    // Any caller other than kModule gets the reader for object methods; the gadget and region
    // functions choose in the same way.
    return ReadRecord(dict, caller == RecordCaller::kModule ? kModuleUnitReader : kTypeUnitReader, out);
}

bool ReadTreeRecord(PyObject* dict, TreeRegistrationInfo& out) { return ReadRecord(dict, kTreeReader, out); }

bool ReadBuildingRecord(PyObject* dict, game::BuildingRegistrationInfo& out) {
    return ReadRecord(dict, kBuildingReader, out);
}

bool ReadBulletRecord(PyObject* dict, game::BulletRegistrationInfo& out) {
    return ReadRecord(dict, kBulletReader, out);
}

bool ReadGadgetRecord(PyObject* dict, RecordCaller caller, GadgetTemplate& out) {
    return ReadRecord(dict, caller == RecordCaller::kModule ? kModuleGadgetReader : kTypeGadgetReader, out);
}

bool ReadRegionRecord(PyObject* dict, RecordCaller caller, GadgetTemplate& out) {
    return ReadRecord(dict, caller == RecordCaller::kModule ? kModuleRegionReader : kTypeRegionReader, out);
}

bool ReadCommonConfig(PyObject* dict, CommonConfig& out) { return ReadRecord(dict, kConfigReader, out); }

bool ReadUnitIds(PyObject* list, const char* function, std::vector<int32_t>& out) {
    const bool isList = PyList_Check(list);
    std::vector<int32_t> ids;
    // Nothing in this loop runs script code, so the list cannot change and the borrowed items need
    // no references of their own.
    for (Py_ssize_t i = 0; isList && i < PyList_GET_SIZE(list); ++i) {
        PyObject* item = PyList_GET_ITEM(list, i);
        const long id = PyInt_Check(item) ? PyInt_AS_LONG(item) : std::numeric_limits<long>::max();
        if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()) {
            break;
        }
        ids.push_back(static_cast<int32_t>(id));
    }
    // Leaving the loop early makes ids shorter than the list, so comparing the sizes is enough to
    // notice it. An empty list passes and gives an empty result, and out is replaced only on
    // success.
    if (!isList || ids.size() != static_cast<size_t>(PyList_GET_SIZE(list))) {
        PyErr_Format(PyExc_TypeError, "%s expects a list of int", function);
        return false;
    }
    out = std::move(ids);
    return true;
}

}  // namespace zubo::mapper
