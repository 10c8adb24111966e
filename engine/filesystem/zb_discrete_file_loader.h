#pragma once

#include "engine/filesystem/zb_file_loader.h"

namespace zubo::filesystem {

// Serves every file under its root folder; the file of a name is root + '\' + name.
class ZBDiscreteFileLoader : public ZBFileLoader {
public:
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    bool GetRealPath(const std::string& name, std::string* realPath) override;
    int64_t GetLastWriteTime(const std::string& name) override;
    bool WriteFile(const std::string& name, const void* data, uint32_t size) override;
    bool Remove(const std::string& name) override;
    uint32_t RemoveAll(const std::string& name) override;
    void Reload() override;
    void Unload() override { rootExists = false; }
    bool Init(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
              int32_t withDepth) override;

protected:
    std::string FilePath(const std::string& name) const { return root + '\\' + name; }
    bool PrepareRoot(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
                     const char* missingMessage);

    bool rootExists = false;
};

class ZBDiscreteFileLoaderCreator : public ZBFileLoaderCreator {
public:
    static std::shared_ptr<ZBDiscreteFileLoaderCreator> Instance();
    std::string GetTag() const override { return "discrete"; }
    std::shared_ptr<ZBFileLoader> Create() override;
};

}  // namespace zubo::filesystem
