/*
 * Compares time.localtime and the time records with expectations written beforehand by a stock
 * interpreter. The expectations file supplies the time zone and the instants; every instant goes
 * from script to fields, to record bytes, through the replay factory and back to a script time,
 * and both ends must show the same tuple. Sundays get an extra check because the record and Python
 * number weekdays differently.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game/memory_record_stream.h"
#include "engine/python/python.h"
#include "engine/python/record/script_time_fields.h"
#include "engine/python/record/script_value_records.h"
#include "tests/engine/python/record/record_test_support.h"
#include "tests/engine/python/support/host_harness.h"

namespace zubo::python::testing {
namespace {

// The weekday is the seventh of nine 4-byte fields, so it starts at byte 24.
constexpr size_t kWeekdayOffset = 6 * 4;

struct Instant {
    long seconds;
    std::string fields;  // as Python shows the tuple
    bool sunday;
};

// The expectations stock python2.7 wrote at build time (tests/fixtures/record).
std::vector<Instant> ReadExpectations(std::string& zone) {
    std::ifstream in(ZUBO_LOCALTIME_EXPECTATIONS);
    std::string line;
    std::vector<Instant> instants;
    while (std::getline(in, line)) {
        // The zone follows the five characters of the marker.
        if (line.rfind("# TZ=", 0) == 0) {
            zone = line.substr(5);
            continue;
        }
        std::istringstream words(line);
        Instant instant{};
        words >> instant.seconds;
        std::vector<std::string> values;
        for (std::string value; words >> value;)
            values.push_back(value);
        // A data line has the seconds and then nine values; blank lines and other comments fall
        // out here.
        if (values.size() != 9)
            continue;
        instant.fields = "(";
        for (size_t i = 0; i < values.size(); ++i)
            instant.fields += (i > 0 ? ", " : "") + values[i];
        instant.fields += ")";
        // Python counts weekdays from Monday as 0, which makes Sunday 6.
        instant.sunday = values[6] == "6";
        instants.push_back(instant);
    }
    return instants;
}

// A time structure's own repr carries field names, so it is turned into a plain tuple first to
// match the expected text. The argument stays the caller's; null or a failed conversion gives
// <error> and leaves no exception pending.
std::string Repr(PyObject* object) {
    PyObject* tuple = object != nullptr ? PySequence_Tuple(object) : nullptr;
    PyObject* shown = tuple != nullptr ? PyObject_Repr(tuple) : nullptr;
    std::string text = shown != nullptr ? PyString_AsString(shown) : "<error>";
    Py_XDECREF(shown);
    Py_XDECREF(tuple);
    PyErr_Clear();
    return text;
}

// Switches the process's time zone for its lifetime. The C library holds on to the zone it has
// parsed, so tzset has to follow each change of TZ.
class ScopedZone {
public:
    explicit ScopedZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ"))
            previous = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedZone() {
        if (previous.empty())
            unsetenv("TZ");
        else
            setenv("TZ", previous.c_str(), 1);
        tzset();
    }

private:
    std::string previous;
};

// A year of instants (a Sunday, 31 December, both daylight-saving changes, leap days) through
// time.localtime, a time record's bytes, the replay factory and back to a time structure.
TEST(LocaltimeReferenceTest, TimeRecordsGiveBackWhatStockPythonAnswers) {
    std::string zone;
    const std::vector<Instant> instants = ReadExpectations(zone);
    ASSERT_GE(instants.size(), 10u);
    ASSERT_FALSE(zone.empty());
    // Declared before the harness, so the zone is in place when the interpreter starts and is
    // restored after the harness is gone.
    ScopedZone scopedZone(zone);
    HostHarness harness;
    ASSERT_TRUE(harness.Start());
    const int32_t state = Python::Instance().EnsureGIL();
    PyObject* time = PyImport_ImportModule("time");
    ASSERT_NE(time, nullptr);
    size_t sundays = 0;
    for (const Instant& instant : instants) {
        PyObject* local =
            PyObject_CallMethod(time, const_cast<char*>("localtime"), const_cast<char*>("(l)"), instant.seconds);
        EXPECT_EQ(Repr(local), instant.fields) << instant.seconds;
        TimeFields fields{};
        ASSERT_TRUE(TimeFieldsFromScript(local, fields));
        Py_XDECREF(local);
        PyTmRecordData record(kLocaltime, fields, 0);
        const Bytes bytes = Serialized(record);
        // Nine fields of four bytes, with no trace id in front.
        ASSERT_EQ(bytes.size(), 36u);
        // The factory type takes just a stream, so the lambda supplies the kind.
        std::unique_ptr<common::IRecordData> replayed(
            ReadBytes([](common::IRecordStream& stream) { return ReadScriptValue(kLocaltime, stream); }, bytes));
        ASSERT_NE(replayed, nullptr);
        // Apply makes the value available to TakeValue, which answers 0 when it had one to give.
        replayed->Apply(0);
        TimeFields back{};
        ASSERT_EQ(PyTmReplayData::TakeValue(kLocaltime, back), 0);
        PyObject* remade = ScriptTimeFromFields(back);
        EXPECT_EQ(Repr(remade), instant.fields) << instant.seconds;
        if (instant.sunday) {
            ++sundays;
            // The record follows the C convention with Sunday as 0, while the script sees 6.
            // Copying the number across unchanged would turn Sunday into Monday.
            EXPECT_EQ(bytes[kWeekdayOffset], 0) << instant.seconds;
            PyObject* weekday = PyObject_GetAttrString(remade, "tm_wday");
            EXPECT_EQ(PyInt_AsLong(weekday), 6) << instant.seconds;
            Py_XDECREF(weekday);
        }
        Py_XDECREF(remade);
    }
    // Makes sure the expectations really contain Sundays, since otherwise the branch above would
    // never be tested.
    EXPECT_GE(sundays, 3u);
    Py_DECREF(time);
    Python::Instance().ReleaseGIL(state);
}

}  // namespace
}  // namespace zubo::python::testing
