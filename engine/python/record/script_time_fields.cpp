#include "engine/python/record/script_time_fields.h"

#include <Python.h>

#include <cstdio>

namespace zubo::python {
namespace {

enum Field { kSecond, kMinute, kHour, kDay, kMonth, kYear, kWeekday, kYearDay, kDaylightSaving };

constexpr int32_t kYearBase = 1900;

// Script items in their order (year, month, day, hour, minute, second, weekday, day of year,
// daylight saving) and the record field each one fills.
constexpr Field kScriptOrder[9] = {kYear, kMonth, kDay, kHour, kMinute, kSecond, kWeekday, kYearDay, kDaylightSaving};

// Script value of a record field: the calendar counts from 1900, months and days of year from 1,
// and weeks from Monday.
long ScriptValue(Field field, long value) {
    switch (field) {
        case kYear:
            return value + kYearBase;
        case kMonth:
        case kYearDay:
            return value + 1;
        case kWeekday:
            return (value + 6) % 7;
        default:
            return value;
    }
}

// Values past 32 bits wrap, as they would in the record's field.
int32_t RecordValue(Field field, long value) {
    switch (field) {
        case kYear:
            return static_cast<int32_t>(value - kYearBase);
        case kMonth:
        case kYearDay:
            return static_cast<int32_t>(value - 1);
        case kWeekday:
            return static_cast<int32_t>((value + 1) % 7);
        default:
            return static_cast<int32_t>(value);
    }
}

}  // namespace

bool TimeFieldsFromScript(PyObject* time, TimeFields& fields) {
    if (!PySequence_Check(time) || PySequence_Size(time) != 9) {
        PyErr_SetString(PyExc_TypeError, "a time structure of nine items is required");
        return false;
    }
    for (int i = 0; i < 9; ++i) {
        PyObject* item = PySequence_GetItem(time, i);
        const long value = item != nullptr ? PyInt_AsLong(item) : -1;
        Py_XDECREF(item);
        if (value == -1 && PyErr_Occurred() != nullptr)
            return false;
        fields[kScriptOrder[i]] = RecordValue(kScriptOrder[i], value);
    }
    return true;
}

PyObject* ScriptTimeFromFields(const TimeFields& fields) {
    PyObject* items = PyTuple_New(9);
    if (items == nullptr)
        return nullptr;
    for (int i = 0; i < 9; ++i) {
        PyObject* value = PyInt_FromLong(ScriptValue(kScriptOrder[i], fields[kScriptOrder[i]]));
        if (value == nullptr) {
            Py_DECREF(items);
            return nullptr;
        }
        PyTuple_SET_ITEM(items, i, value);
    }
    PyObject* time = PyImport_ImportModule("time");
    PyObject* made = time != nullptr
                         ? PyObject_CallMethod(time, const_cast<char*>("struct_time"), const_cast<char*>("(O)"), items)
                         : nullptr;
    Py_XDECREF(time);
    Py_DECREF(items);
    return made;
}

std::string AsctimeText(const TimeFields& fields) {
    static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int32_t weekday = fields[kWeekday];
    const int32_t month = fields[kMonth];
    char text[96];
    std::snprintf(text, sizeof(text), "%.3s %.3s%3d %.2d:%.2d:%.2d %lld\n",
                  weekday >= 0 && weekday < 7 ? kDays[weekday] : "???",
                  month >= 0 && month < 12 ? kMonths[month] : "???", fields[kDay], fields[kHour], fields[kMinute],
                  fields[kSecond], static_cast<long long>(fields[kYear]) + kYearBase);
    return text;
}

}  // namespace zubo::python
