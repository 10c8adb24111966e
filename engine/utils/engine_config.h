#pragma once

namespace zubo::utils {

class XmlDocHandle;

// The configuration document's file name, looked for in the current directory.
inline constexpr const char* kEngineConfigFileName = "zubo.xml";

// Loads zubo.xml into the handle, or the built-in configuration when the file cannot be
// read or parsed. True when a document was parsed.
bool LoadEngineConfig(XmlDocHandle* handle);
// The same with the configuration file named by the caller.
bool LoadEngineConfigFile(XmlDocHandle* handle, const char* fileName);

}  // namespace zubo::utils
