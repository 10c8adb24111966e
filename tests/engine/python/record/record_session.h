#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/python/record/framing_recorder.h"
#include "tests/engine/python/support/host_harness.h"

namespace zubo::python::testing {

// One run of the script host under a framing recorder: recording (mode 1) or replaying (mode 2)
// the stream of an earlier run. The host starts at construction and ends at destruction, with
// whatever replayed data is left dropped.
class RecordSession {
public:
    // Scripts are added to the script root before the host starts.
    RecordSession(int32_t mode, bool trace, std::vector<uint8_t> stream = {}, std::set<std::string> files = {},
                  const std::map<std::string, std::string>& scripts = {});
    ~RecordSession();
    RecordSession(const RecordSession&) = delete;
    RecordSession& operator=(const RecordSession&) = delete;

    // One frame: it begins (a replay applies its records), the statements run in __main__, it ends.
    bool Frame(const std::string& code);

    FramingRecorder recorder;
    HostHarness harness;
    bool started = false;
};

}  // namespace zubo::python::testing
