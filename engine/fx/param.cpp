/*
 * Shapes the value buffers of effect parameters and files the parameters under identifiers and
 * name hashes. SetName has to come before ParamCollection::Append, because the collection reads
 * the hash once, when the parameter is added.
 */
#include "engine/fx/param.h"

#include <limits>

#include "engine/fx/log_interface.h"
#include "engine/utils/hashing.h"

namespace zubo::fx {

bool Param::Init(ParamKind type, uint32_t newDimension, uint32_t newCount) {
    kind = ParamKind::None;
    dimension = 0;
    count = 0;
    size = 0;
    value = {};
    text = {};

    // Computed in 64 bits so that the limit check below sees the true size: 65536 x 65536 booleans
    // are 4294967296 bytes, which would be 0 in 32 bits.
    uint64_t bytes = 0;
    switch (type) {
        case ParamKind::Int:
        case ParamKind::Float:
            bytes = uint64_t{newDimension} * newCount * 4;
            break;
        case ParamKind::Bool:
            bytes = uint64_t{newDimension} * newCount;
            break;
        case ParamKind::Sampler:
            // A dimension or count of 0 passes as well as 1. Either way the value buffer stays
            // empty, since the content lives in the texture member.
            if (newDimension > 1 || newCount > 1) {
                LogError("texture type do not support multi-dimension or array!");
                return false;
            }
            break;
        case ParamKind::String:
            if (newDimension > 1 || newCount > 1) {
                LogError("string type do not support multi-dimension or array!");
                return false;
            }
            break;
        default:
            LogError("Unknown Param Type %d", static_cast<int>(type));
            return false;
    }
    if (bytes > std::numeric_limits<uint32_t>::max()) {
        LogError("Param %s of %u x %u elements is too large!", name.c_str(), newDimension, newCount);
        return false;
    }
    // New values start as zeros, whatever an earlier Init left behind.
    value.assign(bytes, 0);
    size = static_cast<uint32_t>(bytes);
    kind = type;
    dimension = newDimension;
    count = newCount;
    return true;
}

void Param::SetName(const std::string& newName) {
    name = newName;
    nameHash = common::HashStdString(name);
}

void* Param::GetValue() {
    switch (kind) {
        case ParamKind::Int:
        case ParamKind::Float:
        case ParamKind::Bool:
            return value.data();
        case ParamKind::String:
            return text.data();
        default:
            return nullptr;
    }
}

uint32_t ParamCollection::Append(std::shared_ptr<Param> param) {
    // Read before the pointer is moved away on the next line.
    const uint32_t hash = param->nameHash;
    params.push_back(std::move(param));
    const auto id = static_cast<uint32_t>(params.size());
    // With a repeated hash, Find returns the newest parameter, while the older one stays in the
    // list and can still be reached by its identifier.
    idByHash[hash] = id;
    return id;
}

uint32_t ParamCollection::Find(uint32_t nameHash) const {
    const auto found = idByHash.find(nameHash);
    return found == idByHash.end() ? 0 : found->second;
}

Param* ParamCollection::Get(uint32_t id) const {
    return id == 0 || id > params.size() ? nullptr : params[id - 1].get();
}

}  // namespace zubo::fx
