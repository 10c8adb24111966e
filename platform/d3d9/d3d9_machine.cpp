/*
 * Keeps the record of calls and the queues of injected results that the one process-wide machine
 * hands to the API functions.
 */
#include "platform/d3d9/d3d9_machine.h"

#include <cstdio>

namespace d3d9api {

// Each call takes one entry off its name's queue, so a queued D3D_OK lets a call through: D3D_OK,
// then D3DERR_INVALIDCALL fails the second call.
HRESULT D3D9Machine::Call(const char* name, const std::string& arguments) {
    calls.push_back(std::string(name) + "(" + arguments + ")");
    const auto found = failures.find(name);
    if (found == failures.end() || found->second.empty()) {
        return D3D_OK;
    }
    const HRESULT result = found->second.front();
    found->second.pop_front();
    return result;
}

size_t D3D9Machine::Count(const std::string& name) const {
    size_t count = 0;
    for (const std::string& call : calls) {
        // The bracket ends the name, so SetVertexShader does not also count
        // SetVertexShaderConstantF.
        count += call.compare(0, name.size() + 1, name + "(") == 0 ? 1 : 0;
    }
    return count;
}

std::string FormatNumbers(std::initializer_list<uint64_t> values) {
    std::string text;
    for (const uint64_t value : values) {
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    }
    return text;
}

std::string FormatPointer(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof(text), "%p", pointer);
    return text;
}

D3D9Machine& Machine() {
    static D3D9Machine machine;
    return machine;
}

}  // namespace d3d9api
