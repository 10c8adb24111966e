#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/utils/xml_doc_handle.h"

namespace zubo::utils {

class ZuboConfigItemBase;

namespace config_test {

// Puts every registered option back to the value and found flag it had when made, so tests
// that load documents into the process-wide registry do not leak values into each other.
class ConfigRegistrySnapshot {
public:
    ConfigRegistrySnapshot();
    ~ConfigRegistrySnapshot();
    ConfigRegistrySnapshot(const ConfigRegistrySnapshot&) = delete;
    ConfigRegistrySnapshot& operator=(const ConfigRegistrySnapshot&) = delete;

    // One option's saved state; restores it when destroyed.
    struct Saved;

private:
    std::vector<std::unique_ptr<Saved>> saved_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string FilePath(const std::string& name) const;
    // Writes the bytes as they are and answers the file's path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// A text or binary document parsed from the bytes, chosen as the handle chooses.
bool LoadDocument(XmlDocHandle& handle, const std::string& bytes);

// Every registered option with this section and key, in registration order.
std::vector<ZuboConfigItemBase*> FindOptions(const std::string& section, const std::string& key);

}  // namespace config_test
}  // namespace zubo::utils
