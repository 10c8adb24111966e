#pragma once

#include <cstdint>
#include <string>

namespace zubo::toolkit {

// The marks by which running clients count each other across processes: each marked client
// holds an exclusive lock on one slot file of a shared folder for as long as it runs (the
// system drops the lock when the process ends, however it ends).
class RunningClientMarks {
public:
    static constexpr int32_t kSlotCount = 64;

    // The folder of the slot files; by default "zubo-clients-<uid>" in the temporary folder.
    static void SetFolder(const std::string& folder);
    static std::string Folder();
    // The number of slots held by running clients, this process's own marks included.
    static int32_t CountMarked();

    RunningClientMarks() = default;
    ~RunningClientMarks();
    RunningClientMarks(const RunningClientMarks&) = delete;
    RunningClientMarks& operator=(const RunningClientMarks&) = delete;

    // Takes a free slot; false when every slot is held or the folder cannot be used.
    bool Mark();
    void Unmark();
    bool IsMarked() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};

}  // namespace zubo::toolkit
