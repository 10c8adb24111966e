#include "engine/utils/engine_config.h"

#include "engine/utils/default_engine_config.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::utils {

bool LoadEngineConfig(XmlDocHandle* handle) { return LoadEngineConfigFile(handle, kEngineConfigFileName); }

bool LoadEngineConfigFile(XmlDocHandle* handle, const char* fileName) {
    if (handle == nullptr) {
        return false;
    }
    if (handle->LoadFile(fileName)) {
        return true;
    }
    // A document made for a file that failed to parse parses the built-in text in its
    // place; a binary one refuses it. The terminating zero goes with the text.
    return handle->LoadBuffer(kDefaultEngineConfig, kDefaultEngineConfigLength + 1);
}

}  // namespace zubo::utils
