#include "engine/fx/param.h"

namespace zubo::fx {

uint32_t ParamCollection::Append(std::shared_ptr<Param> param) {
    const uint32_t hash = param->nameHash;
    params.push_back(std::move(param));
    const auto id = static_cast<uint32_t>(params.size());
    idByHash[hash] = id;
    return id;
}

uint32_t ParamCollection::Find(uint32_t nameHash) const {
    const auto found = idByHash.find(nameHash);
    return found == idByHash.end() ? 0 : found->second;
}

}  // namespace zubo::fx
