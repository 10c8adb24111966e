#pragma once

#include <array>
#include <cstdint>
#include <string>

struct _object;
typedef struct _object PyObject;

namespace zubo::python {

// A time value as records hold it, in the field order of the C calendar-time structure:
// seconds, minutes, hours, day of month (1-31), month (0-11), years since 1900, day of week
// (0-6, Sunday 0), day of year (0-365), daylight-saving flag.
using TimeFields = std::array<int32_t, 9>;

// From a script time structure (time.struct_time or any nine-item sequence of integers, Monday
// day 0, day of year from 1); false with a script error set when it is not one.
bool TimeFieldsFromScript(PyObject* time, TimeFields& fields);
// A new time.struct_time of the fields, or null with a script error set.
PyObject* ScriptTimeFromFields(const TimeFields& fields);
// The C library's asctime text of the fields, "Sun Sep 16 01:03:52 1973\n"; names out of range
// read "???".
std::string AsctimeText(const TimeFields& fields);

}  // namespace zubo::python
