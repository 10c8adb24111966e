/*
 * Builds the concrete packages and the shared creators for the four loaders. The base loader calls
 * CreatePackage for each candidate file, so the result must be a new object, since a package holds
 * the index of just one file.
 */
#include "engine/filesystem/zb_package_loaders.h"

#include "engine/filesystem/zb_ppk.h"
#include "engine/filesystem/zb_qvt.h"
#include "engine/filesystem/zb_zip.h"
#include "engine/filesystem/zb_zpk.h"

namespace zubo::filesystem {

std::shared_ptr<ZBPackage> ZBZpkLoader::CreatePackage() { return std::make_shared<ZBZpk>(); }
std::shared_ptr<ZBPackage> ZBQvtLoader::CreatePackage() { return std::make_shared<ZBQvt>(); }
std::shared_ptr<ZBPackage> ZBZipLoader::CreatePackage() { return std::make_shared<ZBZip>(); }
std::shared_ptr<ZBPackage> ZBPpkLoader::CreatePackage() { return std::make_shared<ZBPpk>(); }

std::shared_ptr<ZBZpkLoaderCreator> ZBZpkLoaderCreator::Instance() {
    // The static is built on the first call, and the language makes that initialisation happen
    // once even when threads race to it. Later calls return another reference to the same creator.
    static const auto instance = std::make_shared<ZBZpkLoaderCreator>();
    return instance;
}

std::shared_ptr<ZBQvtLoaderCreator> ZBQvtLoaderCreator::Instance() {
    static const auto instance = std::make_shared<ZBQvtLoaderCreator>();
    return instance;
}

std::shared_ptr<ZBZipLoaderCreator> ZBZipLoaderCreator::Instance() {
    static const auto instance = std::make_shared<ZBZipLoaderCreator>();
    return instance;
}

std::shared_ptr<ZBPpkLoaderCreator> ZBPpkLoaderCreator::Instance() {
    static const auto instance = std::make_shared<ZBPpkLoaderCreator>();
    return instance;
}

}  // namespace zubo::filesystem
