#include "engine/qllib/ipc_binding.h"

#include "platform/win32/win32_library.h"

namespace zubo::qllib {

IpcBinding& Binding() {
    static IpcBinding binding;
    return binding;
}

bool BindEntries(IpcBinding& binding) {
    for (size_t i = 0; i < kIpcEntryCount; ++i) {
        const IpcEntry& entry = kIpcEntries[i];
        if (entry.need == EntryNeed::kFromVersion500) {
            const auto version = reinterpret_cast<GetVersionFunction>(binding.entries[0]);
            if (version == nullptr || version() < kRoomConfigVersion) {
                binding.entries[i] = nullptr;
                continue;
            }
        }
        binding.entries[i] = winapi::GetProcAddress(binding.module, entry.name);
        if (binding.entries[i] == nullptr && entry.need != EntryNeed::kOptional) {
            return false;
        }
    }
    return true;
}

}  // namespace zubo::qllib
