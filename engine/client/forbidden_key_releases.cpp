/*
 * Gathers key numbers in a set, from a text or from the engine configuration, and answers whether
 * a key is among them. Loading again adds to the earlier keys, and repeats have no effect.
 */
#include "engine/client/forbidden_key_releases.h"

#include <cstdlib>
#include <vector>

#include "engine/utils/engine_config.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/string_utils.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"

namespace zubo::toolkit {

ForbiddenKeyReleases& ForbiddenKeyReleases::Instance() {
    static ForbiddenKeyReleases list;
    return list;
}

void ForbiddenKeyReleases::AddFromText(const std::string& text) {
    std::vector<std::string> pieces;
    if (!common::SplitString(text, " ", pieces)) {
        return;
    }
    for (const std::string& piece : pieces) {
        // A piece without a leading number counts as 0, so "16 x" adds 16 and 0.
        keys.insert(std::atoi(piece.c_str()));
    }
}

void ForbiddenKeyReleases::LoadFromConfiguration() {
    utils::XmlDocHandle config;
    // When the configuration cannot be loaded, the options and the list both stay as they were.
    if (!utils::LoadEngineConfig(&config)) {
        return;
    }
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    std::string text;
    config->GetAttrString("client", "ForbidUpKeyboards", &text, "");
    if (!text.empty()) {
        AddFromText(text);
    }
}

bool ForbiddenKeyReleases::Contains(int32_t key) const { return keys.count(key) != 0; }

}  // namespace zubo::toolkit
