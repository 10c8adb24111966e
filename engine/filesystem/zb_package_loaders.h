/*
 * Binds each package format to the shared folder search. A creator makes a loader, the loader's
 * base finds files by GetExtension, and CreatePackage supplies the reader for each one found. The
 * loaders add no state of their own, so search and lookup rules are changed in the base class.
 */
#pragma once

#include <memory>

#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_package_file_loader.h"

namespace zubo::filesystem {

// The four package loaders differ only in their extension and the package they create; each
// creator is a process-wide singleton.

class ZBZpkLoader : public ZBPackageFileLoader {
public:
    // The dot is part of the value, because the base class appends it straight to the root and
    // also matches it as a suffix.
    std::string GetExtension() const override { return ".zpk"; }
    std::shared_ptr<ZBPackage> CreatePackage() override;
};

class ZBQvtLoader : public ZBPackageFileLoader {
public:
    std::string GetExtension() const override { return ".qvt"; }
    std::shared_ptr<ZBPackage> CreatePackage() override;
};

class ZBZipLoader : public ZBPackageFileLoader {
public:
    std::string GetExtension() const override { return ".zip"; }
    std::shared_ptr<ZBPackage> CreatePackage() override;
};

class ZBPpkLoader : public ZBPackageFileLoader {
public:
    std::string GetExtension() const override { return ".ppk"; }
    std::shared_ptr<ZBPackage> CreatePackage() override;
};

class ZBZpkLoaderCreator : public ZBFileLoaderCreator {
public:
    static std::shared_ptr<ZBZpkLoaderCreator> Instance();
    // The tag names the loader kind and, unlike the extension, has no dot.
    std::string GetTag() const override { return "zpk"; }
    // Each call gives a new loader with no packages yet; they are found by Init.
    std::shared_ptr<ZBFileLoader> Create() override { return std::make_shared<ZBZpkLoader>(); }
};

class ZBQvtLoaderCreator : public ZBFileLoaderCreator {
public:
    static std::shared_ptr<ZBQvtLoaderCreator> Instance();
    std::string GetTag() const override { return "qvt"; }
    std::shared_ptr<ZBFileLoader> Create() override { return std::make_shared<ZBQvtLoader>(); }
};

class ZBZipLoaderCreator : public ZBFileLoaderCreator {
public:
    static std::shared_ptr<ZBZipLoaderCreator> Instance();
    std::string GetTag() const override { return "zip"; }
    std::shared_ptr<ZBFileLoader> Create() override { return std::make_shared<ZBZipLoader>(); }
};

class ZBPpkLoaderCreator : public ZBFileLoaderCreator {
public:
    static std::shared_ptr<ZBPpkLoaderCreator> Instance();
    std::string GetTag() const override { return "ppk"; }
    std::shared_ptr<ZBFileLoader> Create() override { return std::make_shared<ZBPpkLoader>(); }
};

}  // namespace zubo::filesystem
