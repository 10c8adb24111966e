#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vespra {

class ZipArchive;

// The entries of one folder of a zip archive.
class DirectoryInfo {
public:
    // Called once per entry, in list order.
    using Predicate = std::function<bool(const std::string& name)>;

    virtual ~DirectoryInfo() = default;
    // Entries the predicate accepts; all of them without one.
    virtual size_t Count(const Predicate& predicate) const = 0;
    virtual std::vector<std::string> Select(const Predicate& predicate) const = 0;
    // Every entry of the archive below this folder, as a path relative to it.
    virtual std::vector<std::string> ListWithPrefix() const = 0;
    virtual std::string GetName() const = 0;
};

class DirectoryInfoImpl : public DirectoryInfo {
public:
    // name: the lower-cased folder path without its final slash; the root is empty.
    DirectoryInfoImpl(std::weak_ptr<const ZipArchive> archive, std::string name)
        : archive(std::move(archive)), name(std::move(name)) {}

    void Add(std::string entry) { entries.push_back(std::move(entry)); }

    size_t Count(const Predicate& predicate) const override;
    std::vector<std::string> Select(const Predicate& predicate) const override;
    std::vector<std::string> ListWithPrefix() const override;
    std::string GetName() const override { return name; }

private:
    // Not owned: a folder kept past its archive lists nothing below it.
    std::weak_ptr<const ZipArchive> archive;
    std::string name;
    // Last path components, letter case as stored.
    std::vector<std::string> entries;
};

}  // namespace Vespra
