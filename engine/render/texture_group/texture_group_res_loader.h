#pragma once

#include "engine/game/i_res_loader.h"

namespace zubo::render {

class TextureGroupMgr;

// The asynchronous loader's factory of texture-group resources (type code 20): groups made by the manager, not
// loaded yet.
class TextureGroupResLoader final : public game::IResLoader {
public:
    // Lives as long as the process, as the loader it is registered with may.
    static TextureGroupResLoader& Instance();

    explicit TextureGroupResLoader(TextureGroupMgr& groups) : groups(groups) {}

    common::AsyncData* Create(const char* name, uint32_t flags) override;
    void Notify(void*) override {}

private:
    TextureGroupMgr& groups;
};

}  // namespace zubo::render
