#include "engine/filesystem/zb_discrete_file_loader.h"

#include "engine/filesystem/ccz_support.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_stream_file.h"

namespace zubo::filesystem {

bool ZBDiscreteFileLoader::PrepareRoot(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
                                       const char* missingMessage) {
    root = withOpener->NormalizePath(withRoot);
    rootExists = withOpener->IsDirectory(root) || withOpener->CreateDirectories(root);
    if (!rootExists) {
        FsLog(0, missingMessage, withOpener->GetTag().c_str(), root.c_str());
    }
    return rootExists;
}

bool ZBDiscreteFileLoader::Init(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
                                int32_t withDepth) {
    PrepareRoot(withOpener, withRoot, "ZBDiscreteFileLoader opener %s, root %s is not existence or directory.");
    return true;
}

void ZBDiscreteFileLoader::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    if (!rootExists || name.empty()) {
        return;
    }
    std::shared_ptr<ZBRealFile> realFile = opener->Open(FilePath(name));
    if (!realFile) {
        return;
    }
    if (stream) {
        auto streamFile = std::make_shared<ZBStreamFile>();
        streamFile->Init(std::move(realFile), 0, 0);
        streamFile->SetName(name);
        file = std::move(streamFile);
    } else {
        std::shared_ptr<ZBMemoryFile> memory = ZBMemoryFile::Create(realFile->GetSize());
        // a file that shrank since it was opened is not handed out with a stale tail
        if (!memory || !ReadAt(*realFile, 0, memory->GetBuffer(), memory->GetSize())) {
            FsError("Failed to read file %s", realFile->GetPath().c_str());
            return;
        }
        memory->SetName(name);
        file = std::move(memory);
    }
    if (CczSupport::IsEnabled()) {
        file = CczSupport::Unpack(std::move(file));
    }
}

bool ZBDiscreteFileLoader::Exists(const std::string& name) { return rootExists && opener->Exists(FilePath(name)); }

bool ZBDiscreteFileLoader::GetRealPath(const std::string& name, std::string* realPath) {
    const std::string path = opener->NormalizePath(FilePath(name));
    if (path.empty() || !opener->Exists(path)) {
        return false;
    }
    if (realPath != nullptr) {
        *realPath = opener->GetPrefix() + path;
    }
    return true;
}

int64_t ZBDiscreteFileLoader::GetLastWriteTime(const std::string& name) {
    return rootExists ? opener->GetLastWriteTime(FilePath(name)) : 0;
}

bool ZBDiscreteFileLoader::WriteFile(const std::string& name, const void* data, uint32_t size) {
    return rootExists && opener->WriteFile(FilePath(name), data, size);
}

bool ZBDiscreteFileLoader::Remove(const std::string& name) { return rootExists && opener->Remove(FilePath(name)); }

uint32_t ZBDiscreteFileLoader::RemoveAll(const std::string& name) {
    return rootExists ? opener->RemoveAll(FilePath(name)) : 0;
}

void ZBDiscreteFileLoader::Reload() { rootExists = opener && opener->IsDirectory(root); }

std::shared_ptr<ZBDiscreteFileLoaderCreator> ZBDiscreteFileLoaderCreator::Instance() {
    static const auto instance = std::make_shared<ZBDiscreteFileLoaderCreator>();
    return instance;
}

std::shared_ptr<ZBFileLoader> ZBDiscreteFileLoaderCreator::Create() { return std::make_shared<ZBDiscreteFileLoader>(); }

}  // namespace zubo::filesystem
