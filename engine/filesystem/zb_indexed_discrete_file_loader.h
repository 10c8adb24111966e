#pragma once

#include <set>

#include "engine/filesystem/zb_discrete_file_loader.h"
#include "engine/utils/rw_lock.h"

namespace zubo::filesystem {

// A folder loader that answers only for names it has been told about, so that a name missing
// from a large writable folder costs a set lookup instead of a disk probe.
class ZBIndexedDiscreteFileLoader : public ZBDiscreteFileLoader {
public:
    void Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) override;
    bool Exists(const std::string& name) override;
    bool GetRealPath(const std::string& name, std::string* realPath) override;
    bool Register(const std::string& name) override;
    bool Unregister(const std::string& name) override;
    bool IndexDirectory(const std::string& folder, bool recursive) override;
    bool WriteFile(const std::string& name, const void* data, uint32_t size) override;
    bool Remove(const std::string& name) override;
    uint32_t RemoveAll(const std::string& name) override;
    void Reload() override;
    void Unload() override;
    bool Init(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
              int32_t withDepth) override;

private:
    bool Indexed(const std::string& name);
    void Forget(const std::string& name);
    void Remember(const std::string& name);

    std::set<std::string> index;
    common::RWLock indexLock;
};

class ZBIndexedDiscreteFileLoaderCreator : public ZBFileLoaderCreator {
public:
    static std::shared_ptr<ZBIndexedDiscreteFileLoaderCreator> Instance();
    std::string GetTag() const override { return "indexed_discrete"; }
    std::shared_ptr<ZBFileLoader> Create() override;
};

}  // namespace zubo::filesystem
